// The edition texts of a book read from another format: each text shortened at a word
// boundary to its width, with a warning, and a closing notice that names the book.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "press/source/book_source.h"

namespace txr::press {

// A text shortened at a word boundary to at most `width` characters.
std::string shortenAtWord(std::string_view text, unsigned width);

// `pressedFrom` says what the book was pressed from ("a plain text"), for the notice.
EditionTexts importedEdition(const std::string& title, const std::string& author, const std::string& year,
                             std::string_view pressedFrom, std::vector<std::string>& warnings);

}  // namespace txr::press
