// What a book source means once its markup is read: the characters the reader is to show, in
// the case it is to show them, and the layout codes between them, each with the source place
// it came from. The press turns this into tokens; dump turns tokens back into it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace txr::press {

struct SourcePosition {
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

enum class ItemKind : std::uint8_t {
  Character,  // a shown character (a space is a space cell)
  Code,       // a layout code applied inside a mark string
  Boundary,   // a checkpoint must stand here: the token before ends, a new one begins
};

// A token break only ends the token; the help page uses it to reach enough tokens.
enum class BoundaryKind : std::uint8_t { HelpEnd, ChapterStart, TokenBreak };

struct DisplayItem {
  ItemKind kind = ItemKind::Character;
  std::uint8_t byte = 0;  // the character or code; for a boundary its BoundaryKind
  SourcePosition at;
};

using DisplayStream = std::vector<DisplayItem>;

inline DisplayItem characterItem(std::uint8_t byte, SourcePosition at) { return {ItemKind::Character, byte, at}; }
inline DisplayItem codeItem(std::uint8_t byte, SourcePosition at) { return {ItemKind::Code, byte, at}; }

// A refusal of the input: where it is and what is wrong.
struct SourceError {
  SourcePosition at;
  std::string message;
};

}  // namespace txr::press
