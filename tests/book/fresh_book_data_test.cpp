// The book's data from fresh zero pages starts as a value-initialised one, byte for byte: a
// member given a default other than zero must be set there too.
#include "book/fresh_book_data.h"

#include <gtest/gtest.h>

#include <cstring>

namespace txr {
namespace {

TEST(FreshBookData, StartsAsAValueInitialisedBookData) {
  const auto initialised = std::make_unique<BookData>();
  const FreshBookData fresh = freshBookData();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(std::memcmp(fresh.get(), initialised.get(), sizeof(BookData)), 0);
  EXPECT_EQ(fresh->checkpoints.records[checkpointCount - 1].bitsLeft, 8);
}

}  // namespace
}  // namespace txr
