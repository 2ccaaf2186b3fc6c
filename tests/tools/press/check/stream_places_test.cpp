// The places the check reads from the stream: the end code, and the opening of the note that
// holds a line start, counted only in mark strings.
#include <gtest/gtest.h>

#include <algorithm>

#include "press/check/stream_places.h"
#include "press/folder/book_folder.h"
#include "support/test_book.h"

namespace txr::press::testing {
namespace {

using txr::testing::TestBook;
using txr::testing::TestBookSpec;

class StreamPlaces : public ::testing::Test {
 protected:
  StreamPlaces() : book_(TestBookSpec{{}, {{"One", {"word\xCCword", " \xCC", "inside", "\xCC ", "after", ".|"}}}, false}) {}

  const BookData& data() {
    if (!loaded_) {
      std::string error;
      loaded_ = loadBookFolder(book_.folder(), error);
      EXPECT_TRUE(loaded_) << error;
    }
    return *loaded_->data;
  }

  // The token number of the first token with this text.
  std::uint32_t tokenOf(const std::string& text) const {
    const auto& texts = book_.streamTexts();
    return static_cast<std::uint32_t>(std::find(texts.begin(), texts.end(), text) - texts.begin()) + 1;
  }

  TestBook book_;
  std::optional<LoadedBook> loaded_;
};

TEST_F(StreamPlaces, FindTheEndCode) {
  EXPECT_EQ(endCodeToken(data()), book_.streamTexts().size());
}

TEST_F(StreamPlaces, FindTheNoteCodeThatOpensTheNoteHoldingALineStart) {
  const LineStart opening{tokenOf(" \xCC"), 1};
  struct Case {
    LineStart start;
    std::optional<LineStart> opening;
  };
  const Case cases[] = {
      {{tokenOf("inside"), 6}, opening},          // inside the note
      {{tokenOf(" \xCC"), 1}, opening},           // at its opening code
      {{tokenOf("\xCC "), 2}, opening},           // at its closing code, before it acts
      {{tokenOf(" \xCC"), 2}, std::nullopt},      // at the space before it
      {{tokenOf("\xCC "), 1}, std::nullopt},      // after the note
      {{tokenOf("after"), 5}, std::nullopt},
      {{tokenOf("word\xCCword"), 4}, std::nullopt},  // a note code in a word is a character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(noteOpeningBefore(data(), c.start), c.opening)
        << "token " << c.start.tokenNumber << ", " << int{c.start.charsRemaining} << " bytes to its end";
  }
}

}  // namespace
}  // namespace txr::press::testing
