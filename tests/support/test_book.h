// Small books pressed from token texts written out one by one, so that a test controls
// every byte the layout sees. Chapters start at checkpoints; "@" in a token list marks one
// more checkpoint; the help page defaults to 25 short rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "book/edition.h"
#include "support/temporary_folder.h"

namespace txr::testing {

using TokenList = std::vector<std::string>;

inline constexpr const char* checkpointMarker = "@";

struct TestChapter {
  std::string title;  // empty: a chapter without a title
  TokenList tokens;
};

struct TestBookSpec {
  TokenList helpPage;  // empty: 25 rows of "Help row N."
  std::vector<TestChapter> chapters;
  bool withPicture = false;
  std::uint16_t pictureWidth = 64;  // its pixel (x, y) has grey (x / 4 + y) % 16
  std::uint16_t pictureHeight = 40;
  // Tokens the stream holds after the end code, as in a hand-made book: their words are in
  // the word list, but the text never reaches them.
  TokenList afterEndCode{};
};

// The default help page: 25 rows, the first word of which occurs nowhere else.
TokenList defaultHelpPage();

class TestBook {
 public:
  explicit TestBook(const TestBookSpec& spec);

  const std::string folder() const { return folder_.path().string(); }
  const TemporaryFolder& files() const { return folder_; }
  const Edition& edition() const { return *edition_; }
  // Every token's text in stream order (token number n is entry n - 1), the end code last.
  const std::vector<std::string>& streamTexts() const { return streamTexts_; }
  // The token number of each checkpoint.
  const std::vector<std::uint32_t>& checkpointTokens() const { return checkpointTokens_; }

 private:
  TemporaryFolder folder_;
  std::unique_ptr<Edition> edition_;
  std::vector<std::string> streamTexts_;
  std::vector<std::uint32_t> checkpointTokens_;
};

}  // namespace txr::testing
