// calloc creates the BookData in its storage (an aggregate begins its life there), every byte
// zero; only the checkpoint records start otherwise.
#include "book/fresh_book_data.h"

#include <new>
#include <type_traits>

namespace txr {

static_assert(std::is_aggregate_v<BookData> && std::is_trivially_destructible_v<BookData>,
              "BookData must be able to begin its life in allocated storage");

FreshBookData freshBookData() {
  auto* book = static_cast<BookData*>(std::calloc(1, sizeof(BookData)));
  if (book == nullptr) throw std::bad_alloc();
  book->checkpoints = CheckpointTable{};
  return FreshBookData(book);
}

}  // namespace txr
