// Assembles the three book files from their encoded sections, after checking what the
// tokens say against the word table.
#include "press/encoding/book_encoder.h"

#include "book/book_file_format.h"
#include "press/encoding/font_encoder.h"
#include "press/encoding/token_stream_encoder.h"
#include "press/encoding/word_list_encoder.h"

namespace txr::press {
namespace {

// Builds the bytes of the book, stream and picture files from a word table and its tokens. Two
// checks come before any encoding: classCapacityFault on the class sizes, then tokenFault on what
// the tokens name and where they end. The word list, the token stream, a picture if there is one
// and the font are then encoded, and joinBookFile combines the font and word sections while stream
// and picture stay separate. The first message from a check or encoder stops the work, so a result
// holds either a book or an error.
constexpr std::uint8_t endCodeByte = 0xC4;

// Reports the first class over its limit. The once class is left out of the loop, so its size is
// not limited here. With a width of 4, class 0 may hold 15 words, values 0 to 14, and another
// class 16.
std::string classCapacityFault(const BookContent& content) {
  for (unsigned c = 0; c < onceWordClass; ++c) {
    // Class 0's value 15 is the escape, so it holds one word less than its width allows.
    const std::size_t limit = (std::size_t{1} << classValueWidths[c]) - (c == 0 ? 1 : 0);
    if (content.classWords[c].size() > limit) {
      return "class " + std::to_string(c) + " words: limit " + std::to_string(limit) + ", amount " +
             std::to_string(content.classWords[c].size());
    }
  }
  return {};
}

// Every token must name a word of its class, and the tokens must reach the end code (the
// class-6 word C4, never the first once word) no earlier than the end of the book.
std::string tokenFault(const BookContent& content) {
  const auto& onceWords = content.classWords[onceWordClass];
  // Starting at 1 passes over the first once word; with no words or just one, the search ends at
  // once and the message below follows.
  std::size_t endCode = 1;
  while (endCode < onceWords.size() && onceWords[endCode] != Bytes{endCodeByte}) ++endCode;
  if (endCode >= onceWords.size()) return "class 6 holds no end code (the word C4) after its first word";
  for (std::size_t t = 0; t < content.tokens.size(); ++t) {
    const Token token = content.tokens[t];
    // The class is tested first because it indexes classWords. A value equal to the class's size
    // is already one too many.
    if (token.wordClass > onceWordClass || token.value >= content.classWords[token.wordClass].size()) {
      return "token " + std::to_string(t) + " names no word of class " + std::to_string(token.wordClass);
    }
    // The first end code settles the result, and tokens after it are not looked at.
    if (token.wordClass == onceWordClass && token.value == endCode) {
      // t + 1 counts the tokens up to and including the end code: with the end code at t = 9, an
      // endOfBookToken of 10 passes and 11 is refused.
      if (content.endOfBookToken > t + 1) {
        return "the end of the book (token " + std::to_string(content.endOfBookToken) + ") lies after the end code";
      }
      return {};
    }
  }
  return "the tokens never reach the end code";
}

}  // namespace

EncodeResult encodeBook(const BookContent& content) {
  EncodeResult result;
  result.error = classCapacityFault(content);
  if (result.error.empty()) result.error = tokenFault(content);
  if (!result.error.empty()) return result;
  const WordListEncoding words = encodeWordList(content.classWords);
  if (!words.error.empty()) {
    result.error = words.error;
    return result;
  }
  const StreamEncoding stream = encodeTokenStream(content.tokens, content.checkpointTokens, content.endOfBookToken);
  if (!stream.error.empty()) {
    result.error = stream.error;
    return result;
  }
  EncodedBook book;
  if (content.picture) {
    PictureEncoding picture = encodePicture(*content.picture);
    if (!picture.error.empty()) {
      result.error = picture.error;
      return result;
    }
    book.pictureFile = std::move(picture.file);
    // The move above took only the file, so packedBytes can still be read.
    book.sizes.picturePackedBytes = picture.packedBytes;
  }

  const Bytes font = encodeFontRuns(content.fontGlyphs);
  BookFileSections sections;
  sections.font = font;
  sections.classCount = wordClassCount;
  sections.classBase.assign(words.classBase.begin(), words.classBase.end());
  // These counts and the text sizes below go into 16 bits, so each must be at most 65535 by now; a
  // larger one would lose its high bits.
  sections.header = {static_cast<std::uint16_t>(words.wordEndCount), static_cast<std::uint16_t>(words.lengths.size()),
                     stream.checkpoints};
  sections.lengths = words.lengths;
  sections.textSizes = {static_cast<std::uint16_t>(words.texts.size()), static_cast<std::uint16_t>(words.fragments.size())};
  sections.fragments = words.fragments;
  sections.texts = words.texts;
  book.bookFile = joinBookFile(sections);
  book.streamFile = stream.streamFile;

  book.sizes.fontBytes = static_cast<std::uint32_t>(font.size());
  book.sizes.wordEndCount = words.wordEndCount;
  book.sizes.lengthBytes = static_cast<std::uint32_t>(words.lengths.size());
  book.sizes.fragmentBytes = static_cast<std::uint32_t>(words.fragments.size());
  book.sizes.fragmentCount = words.fragmentCount;
  book.sizes.textBytes = static_cast<std::uint32_t>(words.texts.size());
  book.sizes.storedTextBytes = words.storedTextBytes;
  book.sizes.restoredTextBytes = words.restoredTextBytes;
  book.sizes.streamBytes = static_cast<std::uint32_t>(stream.streamFile.size());
  // Set last, so the early returns above leave `book` empty.
  result.book = std::move(book);
  return result;
}

}  // namespace txr::press
