// The checks that let the reader's hot paths trust a loaded book: tables in order, and one
// decoding pass over the whole token stream at load.
#pragma once

#include <array>
#include <cstdint>

#include "book/book_data.h"

namespace txr {

// Class 0 starts at word 1 and the bases ascend (equal bases make empty classes) up to W.
bool classBasesValid(const std::array<std::uint32_t, wordClassCount + 1>& classBase);
// Checkpoint 0 is the stream's start, the tokens ascend, the end of the book lies after the
// last checkpoint, and every record keeps 1 to 8 bits of its byte.
bool checkpointTableValid(const CheckpointTable& checkpoints);
// Decodes from the start to the end code (the one-byte word C4 of class 6, not its first
// word): every token names a word of its class, every escape a word of class 6, every
// checkpoint record stands where decoding arrives, and the end of the book is not past the
// end code. Expects the tables to have passed the checks above.
bool tokenStreamValid(const BookData& book);

}  // namespace txr
