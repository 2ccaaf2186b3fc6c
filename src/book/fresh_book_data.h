// The book's data for a program that loads a book: sized for the largest book the format
// holds, yet only the pages the loader writes are ever touched.
#pragma once

#include <cstdlib>
#include <memory>

#include "book/book_data.h"

namespace txr {

struct FreeBookData {
  void operator()(BookData* book) const { std::free(book); }
};

using FreshBookData = std::unique_ptr<BookData, FreeBookData>;

// Equal to a value-initialised BookData, in zero pages fresh from the system, so that the
// pages of its arrays stay unmapped until written.
FreshBookData freshBookData();

}  // namespace txr
