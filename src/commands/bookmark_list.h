// The user's bookmarks as the configuration file keeps them: bodies one after another in a
// fixed store, each 12 bytes of position and a label of up to 77 characters.
#pragma once

#include <cstdint>
#include <span>

#include "core/config_state.h"
#include "core/copy_state.h"
#include "core/format_state.h"

namespace txr {

inline constexpr std::uint16_t bookmarkBodyBytes = 12;
inline constexpr std::uint8_t maxLabelLength = 77;

struct BookmarkRecord {
  LineStart lineStart{};
  std::uint8_t notesMode = 0;
  std::uint8_t leftMargin = 0;
  std::uint8_t rightMargin = 0;
  std::uint8_t column = 0;
  std::span<const std::uint8_t> label{};
};

// Appends a body (12 bytes, the label length at offset 11, then the label); false when the
// store cannot take it.
bool appendBookmark(BookmarkList& list, std::span<const std::uint8_t> body);
// The bookmark with this index, counting from 0, found by walking the store.
BookmarkRecord bookmarkAt(const BookmarkList& list, unsigned index);
// The bytes of bookmark `index`'s body and label.
std::span<const std::uint8_t> bookmarkBytes(const BookmarkList& list, unsigned index);
void removeBookmark(BookmarkList& list, unsigned index);
// Appends a bookmark for a selected word with this label; false, and nothing added, when the
// store cannot take it.
bool addBookmark(BookmarkList& list, const SelectionRecord& word, std::span<const std::uint8_t> label);
// Gives bookmark `index` this label, the records after it moving with the change; false, and
// nothing changed, when the store cannot take it.
bool replaceLabel(BookmarkList& list, unsigned index, std::span<const std::uint8_t> label);

}  // namespace txr
