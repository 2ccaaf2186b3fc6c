// The number that "Chapter" shows for a chapter without a title, in the go-to menu and on the
// position line alike.
#include "layout/chapter_index.h"

#include <gtest/gtest.h>

namespace txr {
namespace {

TEST(UntitledChapterNumber, CountsFromTheFourthChapterAndKeepsTheFirstTwo) {
  struct Case {
    unsigned ordinal, number;
  };
  for (const Case entry : {Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{4, 1}, Case{6, 3}, Case{34, 31}}) {
    EXPECT_EQ(untitledChapterNumber(entry.ordinal), entry.number) << "chapter " << entry.ordinal;
  }
}

}  // namespace
}  // namespace txr
