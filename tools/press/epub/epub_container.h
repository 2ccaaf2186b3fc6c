// An EPUB's ZIP container, read in memory through libzip: entries are looked up by name and
// read into memory, never extracted. Hostile containers are refused when opened: entry names
// that are absolute or climb out with "..", encrypted entries, and sizes or expansion ratios
// beyond any book's (a zip bomb).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace txr::press {

inline constexpr std::size_t maxContainerEntries = 10000;
inline constexpr std::uint64_t maxEntryBytes = 64ull << 20;
inline constexpr std::uint64_t maxContainerBytes = 256ull << 20;
// Text and pictures shrink ten times at most; a thousand is a bomb.
inline constexpr std::uint64_t maxExpansion = 1000;

class EpubContainer {
 public:
  // Nothing, with `error` set, for a file that is no ZIP container or a hostile one.
  static std::unique_ptr<EpubContainer> open(std::vector<std::uint8_t> bytes, std::string& error);
  ~EpubContainer();
  EpubContainer(const EpubContainer&) = delete;
  EpubContainer& operator=(const EpubContainer&) = delete;

  bool contains(std::string_view name) const { return entries_.find(std::string(name)) != entries_.end(); }
  // The entry's bytes, or nothing with `error` set.
  std::optional<std::string> read(std::string_view name, std::string& error);

 private:
  EpubContainer() = default;
  std::vector<std::uint8_t> bytes_;  // libzip reads from this buffer
  zip* archive_ = nullptr;
  std::map<std::string, std::uint64_t, std::less<>> entries_;  // name, index
  std::uint64_t bytesRead_ = 0;
};

// Why a container's entry name is refused, or empty for a name that stays inside the book.
std::string entryNameFault(std::string_view name);

}  // namespace txr::press
