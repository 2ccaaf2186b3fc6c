// A help page too short for the first checkpoint gets one token per row; the end code closes
// the stream as a token of its own.
#include "press/pipeline/book_press.h"

#include "layout/formatting_codes.h"
#include "press/encoding/font_encoder.h"
#include "press/source/capitalisation.h"

namespace txr::press {
namespace {

// Takes a parsed source through the steps that make a finished book. pressBook calls arrangeBook,
// which fills a PressedBook in order: stored tokens, checkpoint plan, classes, edition.
// bookContentOf then gathers what encodeBook needs, so it must run after those steps. The first
// step to fail ends the press, and its error is returned in place of a book.
EditionFile editionOf(const EditionTexts& texts, const CheckpointPlan& plan) {
  EditionFile edition{texts, {}};
  for (const ChapterEntry& entry : plan.chapters) edition.chapters.push_back({entry.checkpoint, entry.title});
  return edition;
}

// Counts the tokens through the one that ends the help page, so an end at index 4 gives 5. Without
// such an end all tokens count.
std::size_t helpTokenCount(const std::vector<ShownToken>& tokens) {
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    if (tokens[t].boundaryAfter == BoundaryKind::HelpEnd) return t + 1;
  }
  return tokens.size();
}

// Copies the stream, adding a token break after each line break until the help page ends. The
// added break takes the line break's source position.
DisplayStream withRowBreaks(const DisplayStream& stream) {
  DisplayStream out;
  bool inHelp = true;
  for (const DisplayItem& item : stream) {
    out.push_back(item);
    if (item.kind == ItemKind::Boundary && item.byte == static_cast<std::uint8_t>(BoundaryKind::HelpEnd)) inHelp = false;
    if (inHelp && item.kind == ItemKind::Code && item.byte == codes::LineBreak) {
      out.push_back({ItemKind::Boundary, static_cast<std::uint8_t>(BoundaryKind::TokenBreak), item.at});
    }
  }
  return out;
}

}  // namespace

std::optional<SourceError> storedTokensOf(const ParsedSource& source, std::vector<ShownToken>& tokens) {
  std::vector<ShownToken> shown;
  if (auto error = tokenize(source.stream, shown)) return error;
  if (helpTokenCount(shown) < minCheckpointGap) {
    // The first attempt's tokens are dropped, so that the second starts from an empty list.
    shown.clear();
    if (auto error = tokenize(withRowBreaks(source.stream), shown)) return error;
  }
  tokens = storeCapitalisation(shown);
  // Added after the capitals are stored, so the end code passes through neither tokenize nor
  // storeCapitalisation.
  tokens.push_back({{codes::EndOfBook}, false, {}, std::nullopt});
  return std::nullopt;
}

BookContent bookContentOf(const PressedBook& book, const std::optional<PictureImage>& picture) {
  BookContent content;
  content.classWords = book.classed.classWords;
  // These are the tokens assignClasses returned, not the stored ones in book.tokens.
  content.tokens = book.classed.tokens;
  content.checkpointTokens = book.plan.tokens;
  content.endOfBookToken = book.plan.endOfBook;
  content.fontGlyphs = defaultBookGlyphs();
  content.picture = picture;
  return content;
}

// On an error `book` keeps what the earlier steps put in it; pressBook drops its own copy then.
std::optional<SourceError> arrangeBook(const ParsedSource& source, PressedBook& book) {
  if (auto error = storedTokensOf(source, book.tokens)) return error;
  if (auto error = planCheckpoints(book.tokens, source.chapters, book.plan)) return error;
  book.classed = assignClasses(book.tokens);
  book.edition = editionOf(source.edition, book.plan);
  return std::nullopt;
}

PressResult pressBook(const ParsedSource& source, const std::optional<PictureImage>& picture) {
  PressResult result;
  PressedBook book;
  if (auto error = arrangeBook(source, book)) {
    result.sourceError = error;
    return result;
  }
  EncodeResult encoded = encodeBook(bookContentOf(book, picture));
  if (!encoded.book) {
    result.formatError = encoded.error;
    return result;
  }
  // The files are filled in last, once the encoder has accepted the content.
  book.files = std::move(*encoded.book);
  result.book = std::move(book);
  return result;
}

}  // namespace txr::press
