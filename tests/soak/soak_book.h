// The books a soak run reads: the sample book, a generated book near the format's capacity,
// generated books of any seed, and books heavy with notes from the tests' generator. Each is
// made once into a folder of its own, which every run copies.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "book/edition.h"
#include "support/temporary_folder.h"

namespace txr::soak {

enum class BookKind : std::uint8_t { Sample, Capacity, Generated, Notes };

std::optional<BookKind> bookKindNamed(std::string_view name);
std::string_view bookKindName(BookKind kind);

class SoakBook {
 public:
  // Generated and note books differ by seed; the sample and the capacity book are fixed.
  SoakBook(BookKind kind, std::uint64_t seed);

  BookKind kind() const { return kind_; }
  const std::string& folder() const { return folder_; }
  const Edition& edition() const { return edition_; }
  bool hasPicture() const;
  // How to make the same book again, for a report.
  const std::string& recipe() const { return recipe_; }

 private:
  BookKind kind_;
  testing::TemporaryFolder made_;
  std::string folder_;
  Edition edition_{};
  std::string recipe_;
};

}  // namespace txr::soak
