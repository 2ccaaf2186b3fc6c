// The body's layout rules. Between two paragraphs stands a paragraph break; a paragraph after
// lines starts with one more empty row per blank source line beyond the first; lines after a
// paragraph end its last line first. A chapter start ends its line with the reset code, so the
// state there is the one a checkpoint seek restores.
#include "press/source/body_builder.h"

#include "layout/formatting_codes.h"

namespace txr::press {
namespace {

constexpr std::uint8_t italicsBit = 1;
constexpr std::uint8_t quotationBit = 2;
constexpr std::uint8_t poetryBit = 4;
constexpr std::uint8_t noteBit = 8;

std::uint8_t styleBitOf(std::uint8_t code) {
  switch (code) {
    case codes::Italics: return italicsBit;
    case codes::Quotation: return quotationBit;
    case codes::Poetry: return poetryBit;
    case codes::Note: return noteBit;
    default: return 0;
  }
}

}  // namespace

void BodyBuilder::append(std::span<const DisplayItem> text) {
  for (const DisplayItem& item : text) {
    if (item.kind == ItemKind::Code) styleBits_ ^= styleBitOf(item.byte);
    stream_.push_back(item);
  }
}

void BodyBuilder::endOpenLine(SourcePosition at) {
  if (last_ == Last::Prose) code(codes::LineBreak, at);
  last_ = Last::Lines;
}

void BodyBuilder::emptyRows(unsigned count, SourcePosition at) {
  for (unsigned i = 0; i < count; ++i) code(codes::LineBreak, at);
}

void BodyBuilder::paragraph(std::span<const DisplayItem> text, bool quotation, SourcePosition at) {
  if (last_ == Last::Prose) {
    code(codes::ParagraphBreak, at);
  } else if (blankLines_ > 0) {
    emptyRows(blankLines_ - 1, at);
    code(codes::ParagraphBreak, at);
  } else {
    for (int i = 0; i < 3; ++i) stream_.push_back(characterItem(' ', at));
  }
  blankLines_ = 0;
  if (quotation) code(codes::Quotation, at);
  append(text);
  if (quotation) code(codes::Quotation, at);
  last_ = Last::Prose;
}

void BodyBuilder::line(LineKind kind, std::span<const DisplayItem> text, SourcePosition at) {
  endOpenLine(at);
  emptyRows(blankLines_, at);
  blankLines_ = 0;
  if (kind == LineKind::Centred) code(codes::CentreLine, at);
  if (kind == LineKind::RightAligned) code(codes::RightAlign, at);
  append(text);
  code(codes::LineBreak, at);
}

void BodyBuilder::rule(SourcePosition at) {
  endOpenLine(at);
  emptyRows(blankLines_, at);
  blankLines_ = 0;
  code(codes::Rule, at);
}

void BodyBuilder::stars(SourcePosition at) {
  endOpenLine(at);
  emptyRows(blankLines_, at);
  blankLines_ = 0;
  code(codes::StarLine, at);
}

void BodyBuilder::poemStart(SourcePosition at) {
  endOpenLine(at);
  emptyRows(blankLines_, at);
  blankLines_ = 0;
  code(codes::Poetry, at);
  styleBits_ ^= poetryBit;
}

void BodyBuilder::poemEnd(SourcePosition at) {
  code(codes::Poetry, at);
  styleBits_ ^= poetryBit;
}

std::optional<SourceError> BodyBuilder::chapter(std::optional<std::string> title, SourcePosition at) {
  if (styleBits_ != 0) {
    const char* what = (styleBits_ & noteBit)        ? "a note"
                       : (styleBits_ & italicsBit)   ? "italics"
                       : (styleBits_ & quotationBit) ? "a quotation"
                                                     : "a poem";
    return SourceError{at, std::string("a chapter cannot start while ") + what + " is still open"};
  }
  if (last_ == Last::Nothing && chapters_.empty()) {
    // The first chapter starts where the help page ends, which is a checkpoint already.
    blankLines_ = 0;
    chapters_.push_back({std::move(title), at});
    return std::nullopt;
  }
  if (chapters_.empty()) chapters_.push_back({frontMatterTitle_, {}});
  endOpenLine(at);
  if (blankLines_ > 0) emptyRows(blankLines_ - 1, at);
  blankLines_ = 0;
  code(codes::ResetFormat, at);
  code(codes::LineBreak, at);
  stream_.push_back({ItemKind::Boundary, static_cast<std::uint8_t>(BoundaryKind::ChapterStart), at});
  chapters_.push_back({std::move(title), at});
  return std::nullopt;
}

void BodyBuilder::finish() {
  if (chapters_.empty()) chapters_.push_back({frontMatterTitle_, {}});
}

}  // namespace txr::press
