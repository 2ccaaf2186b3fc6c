// Token dispatch on the first byte; inside a mark string each byte acts by the mark table.
#include "layout/token_interpreter.h"

#include "core/reader.h"
#include "layout/formatting_codes.h"
#include "layout/line_composer.h"
#include "layout/notes.h"
#include "layout/positioning.h"

namespace txr {
namespace {

using namespace line_flags;
using namespace style_bits;

// Only ASCII letters change, by the 0x20 between their two cases; digits, punctuation and high
// codes pass through.
std::uint8_t swapLetterCase(std::uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<std::uint8_t>(byte - 0x20);
  if (byte >= 'A' && byte <= 'Z') return static_cast<std::uint8_t>(byte + 0x20);
  return byte;
}

LayoutFlow applyMarkByte(Reader& reader, std::uint8_t byte) {
  LayoutState& layout = reader.layout;
  switch (byte) {
    case '.':
    case '?':
    case '!':
      // The state changes before the cell is placed, but the mark is drawn in the current
      // attribute, which is not recomputed here.
      layout.formatState = markStateEffect(layout.formatState, byte);
      return putCell(reader, makeCell(byte, layout.currentAttribute));
    case ' ':
      return placeSpace(reader);
    case codes::CentreLine:
    case codes::RightAlign:
    case codes::ResetFormat:
      // The reset leaves the colour as it is until the next style code.
      layout.formatState = markStateEffect(layout.formatState, byte);
      return LayoutFlow::Continue;
    case codes::Italics:
    case codes::Poetry:
    case codes::Quotation:
      layout.formatState = markStateEffect(layout.formatState, byte);
      // The attribute follows from the styles, so it is recomputed at once for the cells that come
      // after.
      layout.currentAttribute = attributeForStyles(layout.formatState);
      return LayoutFlow::Continue;
    case '-': {
      const LayoutFlow flow = putCell(reader, makeCell(byte, layout.currentAttribute));
      // A break after the hyphen is recorded only if the hyphen was placed with the layout going
      // on; any other flow goes straight to the caller.
      return flow == LayoutFlow::Continue ? markBreakAfter(reader) : flow;
    }
    case codes::Note:
      return noteCode(reader);
    case codes::Rule:
      return horizontalRule(reader);
    case codes::StarLine:
      return starLine(reader);
    case codes::ParagraphBreak:
      return paragraphBreak(reader);
    case codes::LineBreak:
      return lineBreak(reader);
    case codes::FourSpaces:
      return fourSpaces(reader);
    case codes::Dash:
      return dash(reader);
    default:
      return putCell(reader, makeCell(byte, layout.currentAttribute));
  }
}

}  // namespace

LayoutFlow placeWord(Reader& reader, std::span<const std::uint8_t> text, bool spaceBefore) {
  LayoutState& layout = reader.layout;
  ComposerState& composer = layout.composer;
  composer.currentText = text;
  composer.currentByte = 0;
  // A word at the start of the line or glued to a mark gets no space before it.
  if (spaceBefore && composer.writePos != composer.textStart && !composer.glueNext) {
    const LayoutFlow flow = placeSpace(reader);
    if (flow != LayoutFlow::Continue) return flow;
  }
  const Capitalisation capitals = capitalisationFor(layout.formatState);
  // The spent case flags are cleared here, after the space: if placeSpace leaves early, they are
  // still set for this word.
  layout.formatState &= static_cast<FormatState>(~capitals.flagsCleared);
  const auto shownCell = [&](std::size_t i) {
    std::uint8_t byte = text[i];
    if (capitals.lowerAll) {
      // Despite the flag's name, this turns small letters into capitals. The first byte is tested
      // because it may be a capital already: in "Word" the W (0x57) stays and o (0x6F) becomes O
      // (0x4F).
      if (i > 0 || byte >= 0x61) byte = static_cast<std::uint8_t>(byte - 0x20);
    } else if (i == 0 && capitals.invertFirst) {
      // Swapping works both ways: "the" is shown as "The", and "God" as "god".
      byte = swapLetterCase(byte);
    }
    return makeCell(byte, layout.currentAttribute);
  };
  // The last cell lands one before the sum, so a word of 8 at position 70 fits a run limit of 78
  // exactly, filling 70 to 77.
  if (composer.writePos + static_cast<int>(text.size()) <= composer.runLimit) {
    // The whole word stays inside the run limit: no cell can end the line.
    for (std::size_t i = 0; i < text.size(); ++i) composer.rowBuffer[static_cast<std::size_t>(composer.writePos++)] = shownCell(i);
    // The cursor is left on the last byte, where the cell-by-cell loop below would leave it too.
    if (!text.empty()) composer.currentByte = text.size() - 1;
  } else {
    for (std::size_t i = 0; i < text.size(); ++i) {
      composer.currentByte = i;
      const LayoutFlow flow = putCell(reader, shownCell(i));
      if (flow != LayoutFlow::Continue) return flow;
    }
  }
  // Glue lasts for one word, so the next word gets its space again unless a mark string comes
  // between.
  composer.glueNext = false;
  return LayoutFlow::Continue;
}

LayoutFlow applyMarkString(Reader& reader, std::span<const std::uint8_t> text, std::size_t first) {
  ComposerState& composer = reader.layout.composer;
  composer.currentText = text;
  composer.currentByte = first;
  // The note code may move the layout to a later token; the loop follows the composer.
  while (composer.currentByte < composer.currentText.size()) {
    const LayoutFlow flow = applyMarkByte(reader, composer.currentText[composer.currentByte]);
    // Set before the flow is tested, so the next word is glued even when this byte stops the
    // string.
    composer.glueNext = true;
    if (flow != LayoutFlow::Continue) return flow;
    ++composer.currentByte;
  }
  return LayoutFlow::Continue;
}

LayoutFlow interpretToken(Reader& reader, std::span<const std::uint8_t> text) {
  if (text.empty()) return LayoutFlow::Continue;
  const std::uint8_t first = text[0];
  if (isWordLike(first)) return placeWord(reader, text, true);
  // The control codes act only as a token's sole byte; inside a longer string they go through
  // applyMarkByte like the rest.
  if (text.size() == 1) {
    LayoutState& layout = reader.layout;
    if (first == codes::CaseMark) {
      // Nothing is placed: the flag waits in the format state until placeWord reads it for a
      // following word.
      layout.formatState |= CaseMark;
      return LayoutFlow::Continue;
    }
    if (first == codes::AllCaps) {
      layout.formatState |= CaseMark | AllCaps;
      return LayoutFlow::Continue;
    }
    if (first == codes::EndOfBook) {
      // This path bypasses placeWord and applyMarkString, which otherwise set the cursor, so it is
      // set here before the last line is ended.
      reader.layout.composer.currentText = text;
      reader.layout.composer.currentByte = 0;
      return endOfBookReached(reader);
    }
  }
  return applyMarkString(reader, text, 0);
}

}  // namespace txr
