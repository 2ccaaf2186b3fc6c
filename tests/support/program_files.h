// Where the build put the programs and the sample book, and the sample edition's texts as the
// terminal shows them.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "book/edition.h"

namespace txr::testing {

// A program of the build, by its name: txr314, txrplay or txrpress.
std::filesystem::path programPath(std::string_view name);
std::filesystem::path sampleBookFolder();
// Copies the sample book's files (the three book files and edition.txt) into `folder`.
void copySampleBook(const std::filesystem::path& folder);
const Edition& sampleEdition();

// Fixed-width edition text in UTF-8, through the character set.
std::string editionText(std::span<const std::uint8_t> codes);

}  // namespace txr::testing
