// The section sizes are read from the book file's own size fields; the word texts' size
// before letter restoration is the sum of the stored lengths.
#include "press/folder/book_stats.h"

#include <lzma.h>

#include <algorithm>
#include <cstdio>

#include "book/book_file_format.h"
#include "book/packed_text.h"
#include "layout/formatting_codes.h"
#include "platform/character_set.h"
#include "press/classes/class_assignment.h"
#include "press/source/capitalisation.h"
#include "press/source/tokenizer.h"

namespace txr::press {
namespace {

// Turns a loaded book into the stats report, as text or as JSON. statsReport first has
// readSections split the raw book file, because the stored sizes can be had only from the file's
// own fields, and takes the restored sizes from the decoded data. capacityUses pairs those sizes
// with their limits. The token texts are then rendered as plain text and compressed with xz, which
// gives the yardstick for the closing ratio. Both output forms print from the same computed
// values, so a new figure has to be added to each of them.
std::string percentText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

// The amounts are taken as given, and both report forms print the entries in this order. The TB
// and LB entries share one limit, since each is bounded by what its size field can hold.
std::vector<CapacityUse> capacityUses(const SectionSizes& sizes, std::uint64_t picturePlanes) {
  return {
      {"word-end entries", sizes.wordEndCount, wordEndCapacity},
      {"word-text bytes after letter restoration", sizes.restoredTextBytes, wordTextPoolCapacity},
      {"word-text bytes before letter restoration", sizes.storedTextBytes, decodedTextsCapacity},
      {"stream bytes", sizes.streamBytes, streamBufferCapacity},
      {"packed fragment bytes (MB)", sizes.fragmentBytes, fragmentBytesCapacity},
      {"packed word-text bytes (TB)", sizes.textBytes, sizeFieldLimit},
      {"packed word-length bytes (LB)", sizes.lengthBytes, sizeFieldLimit},
      {"picture planes bytes", picturePlanes, picturePlanesCapacity},
  };
}

// Works in two passes: the token texts are gathered first, since showCapitalisation takes the
// whole sequence at once, and its shown tokens are then written out as UTF-8.
std::string renderPlainText(const std::vector<std::vector<std::uint8_t>>& texts) {
  std::vector<ShownToken> stored;
  for (const auto& text : texts) {
    // Only a text that is exactly the one end code stops the gathering, and nothing after it is
    // shown.
    if (text.size() == 1 && text[0] == codes::EndOfBook) break;
    // The emptiness test has to come before text[0]; an empty text counts as a mark, not a word.
    stored.push_back({text, !text.empty() && beginsWord(text[0]), {}, std::nullopt});
  }
  std::string out;
  bool lastWasWord = false;
  for (const ShownToken& token : showCapitalisation(stored)) {
    // The space between two neighbouring words is not in their texts, so it is supplied here. Next
    // to a mark none is added, and the mark's own bytes decide the spacing.
    if (token.word && lastWasWord) out += ' ';
    for (std::uint8_t b : token.bytes) {
      // Bytes are read as layout codes only in marks; the bytes of a word go straight to
      // utf8OfCode.
      if (!token.word) {
        if (b == codes::LineBreak) { out += '\n'; continue; }
        if (b == codes::ParagraphBreak) { out += "\n\n"; continue; }
        if (b == codes::Dash) { out += "--"; continue; }
        if (b == codes::FourSpaces) { out += "    "; continue; }
        if (b == codes::Rule || b == codes::StarLine) { out += "\n* * *\n"; continue; }
        // Drops the remaining layout codes from C0 to D0, while C2, CB and CF go on to utf8OfCode.
        // The tests above have to stay first, or this range would swallow any of their codes that
        // lie in it.
        if (b >= 0xC0 && b <= 0xD0 && b != 0xC2 && b != 0xCB && b != 0xCF) continue;
      }
      out += utf8OfCode(b);
    }
    lastWasWord = token.word;
  }
  return out + "\n";
}

std::optional<std::uint64_t> xzSize(std::string_view text) {
  // The stream encoder, like xz itself, leaves the sizes out of the block header, so the
  // count is what xz writes to the byte (the buffer encoder would add them).
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_easy_encoder(&stream, 9 | LZMA_PRESET_EXTREME, LZMA_CHECK_CRC64) != LZMA_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<const std::uint8_t*>(text.data());
  stream.avail_in = text.size();
  std::vector<std::uint8_t> buffer(1 << 16);
  lzma_ret result = LZMA_OK;
  // The whole text is already in memory, so LZMA_FINISH is passed from the first call. LZMA_OK
  // means the output buffer filled up and there is more to come; each round overwrites the buffer,
  // because only the byte count is wanted.
  while (result == LZMA_OK) {
    stream.next_out = buffer.data();
    stream.avail_out = buffer.size();
    result = lzma_code(&stream, LZMA_FINISH);
  }
  const std::uint64_t compressed = stream.total_out;
  lzma_end(&stream);
  // Any other ending leaves a partial count, which must not pass for the compressed size.
  if (result != LZMA_STREAM_END) return std::nullopt;
  return compressed;
}

namespace {

struct SectionBytes {
  std::uint32_t font = 0, classes = 0, checkpoints = 0, lengths = 0, fragments = 0, texts = 0;
  std::uint32_t wordEndCount = 0;
  std::uint32_t storedTextBytes = 0;  // the word texts before letter restoration
};

// The sizes of the book file's sections, from its own size fields; false when the file is
// shorter than they say.
bool readSections(const std::vector<std::uint8_t>& file, SectionBytes& out) {
  const std::optional<BookFileSections> sections = splitBookFile(file);
  if (!sections) return false;
  const WordListHeader& header = sections->header;
  std::vector<std::uint32_t> wordEnds(header.wordEndCount);
  // An empty word list is refused here, which also keeps the back() below valid.
  if (wordEnds.empty() || !decodeWordLengths(sections->lengths, header.wordEndCount, wordEnds)) return false;
  out.font = static_cast<std::uint32_t>(sections->font.size());
  // The class section has no byte size of its own to read, so it is worked out from the class
  // count; the checkpoint section has a fixed size.
  out.classes = static_cast<std::uint32_t>(classBaseBytes * sections->classCount);
  out.checkpoints = checkpointSectionsBytes;
  out.lengths = header.lengthBytes;
  out.fragments = sections->textSizes.fragmentBytes;
  out.texts = sections->textSizes.textBytes;
  out.wordEndCount = header.wordEndCount;
  // The word ends are running totals, so the last one is the size of all stored texts: lengths 3,
  // 5 and 2 give ends 3, 8 and 10, and 10 is reported.
  out.storedTextBytes = wordEnds.back();
  return true;
}

}  // namespace

// Returns nothing, with error set, only when readSections refuses the book file. A failed xz run
// still gives a report, with null in the JSON or a note in the text.
std::optional<std::string> statsReport(const LoadedBook& book, bool json, std::string& error) {
  SectionBytes sections;
  if (!readSections(book.bookFile, sections)) {
    error = "the book file is shorter than its sections say";
    return std::nullopt;
  }
  SectionSizes sizes;
  sizes.wordEndCount = sections.wordEndCount;
  sizes.lengthBytes = sections.lengths;
  sizes.fragmentBytes = sections.fragments;
  sizes.textBytes = sections.texts;
  sizes.storedTextBytes = sections.storedTextBytes;
  const std::uint32_t wordEnds = book.data->words.wordEndCount;
  // The same last-end rule, but on the loaded word list, whose ends count the texts after letter
  // restoration. The range check keeps the index inside the table, and a count outside it is
  // reported as 0.
  sizes.restoredTextBytes = wordEnds > 0 && wordEnds <= wordEndCapacity ? book.data->words.wordEnd[wordEnds - 1] : 0;
  sizes.streamBytes = static_cast<std::uint32_t>(book.fileBytes[1]);
  const TitlePicture& picture = book.data->picture;
  const std::uint64_t planes = picture.present ? picturePlanesBytes(picture.width, picture.height) : 0;
  const std::vector<CapacityUse> uses = capacityUses(sizes, planes);

  std::uint64_t bits = 0;
  // A token's cost depends only on its class. Three tokens of 8, 8 and 12 bits would make 28 bits
  // and print as 9.3 per token.
  for (const Token& token : book.tokens) bits += tokenBits[token.wordClass];
  const double bitsPerToken = book.tokens.empty() ? 0.0 : static_cast<double>(bits) / static_cast<double>(book.tokens.size());
  const auto& cp = book.data->checkpoints.tokens;
  // UINT32_MAX marks that no gap has been seen yet; the text report prints it as 0.
  std::uint32_t smallest = UINT32_MAX, largest = 0;
  for (unsigned i = 1; i < checkpointCount; ++i) {
    const std::uint32_t gap = cp[i] - cp[i - 1];
    // Checkpoints that repeat the one before would pull the minimum down to 0, so they are
    // skipped: 0, 500, 500, 900 gives a spacing of 400 to 500. The stretch from the last
    // checkpoint to the end of the book is not measured.
    if (gap == 0) continue;
    smallest = std::min(smallest, gap);
    largest = std::max(largest, gap);
  }
  const std::string plain = renderPlainText(book.texts);
  const std::optional<std::uint64_t> xz = xzSize(plain);
  // The picture file is left out, so that the ratio compares text with text.
  const std::uint64_t total = book.fileBytes[0] + book.fileBytes[1];

  std::string out;
  if (json) {
    out += "{\n  \"capacities\": [\n";
    for (std::size_t i = 0; i < uses.size(); ++i) {
      out += "    {\"name\": " + jsonString(uses[i].name) + ", \"amount\": " + std::to_string(uses[i].amount) +
             ", \"limit\": " + std::to_string(uses[i].limit) + ", \"percent\": " + percentText(uses[i].percent()) + "}" +
             (i + 1 < uses.size() ? ",\n" : "\n");
    }
    out += "  ],\n  \"tokens\": " + std::to_string(book.tokens.size()) + ",\n  \"bitsPerToken\": " +
           percentText(bitsPerToken) + ",\n";
    out += "  \"sections\": {\"font\": " + std::to_string(sections.font) + ", \"classes\": " +
           std::to_string(sections.classes) + ", \"checkpoints\": " + std::to_string(sections.checkpoints) +
           ", \"lengths\": " + std::to_string(sections.lengths) + ", \"fragments\": " + std::to_string(sections.fragments) +
           ", \"texts\": " + std::to_string(sections.texts) + ", \"stream\": " + std::to_string(book.fileBytes[1]) +
           ", \"picture\": " + std::to_string(book.fileBytes[2]) + "},\n";
    out += "  \"checkpointTokens\": [";
    for (unsigned i = 0; i < checkpointCount; ++i) out += std::to_string(cp[i]) + (i + 1 < checkpointCount ? ", " : "");
    // The table holds one entry more than checkpointCount, and that last one is the end of the
    // book.
    out += "],\n  \"endOfBook\": " + std::to_string(cp[checkpointCount]) + ",\n";
    out += "  \"bookBytes\": " + std::to_string(total) + ",\n  \"plainTextBytes\": " + std::to_string(plain.size()) +
           ",\n  \"xzBytes\": " + (xz ? std::to_string(*xz) : std::string("null")) + "\n}\n";
    return out;
  }
  out += "capacities:\n";
  for (const CapacityUse& use : uses) {
    out += "  " + use.name + ": " + std::to_string(use.amount) + " of " + std::to_string(use.limit) + " (" +
           percentText(use.percent()) + "%)\n";
  }
  out += "tokens: " + std::to_string(book.tokens.size()) + ", " + percentText(bitsPerToken) + " bits per token\n";
  out += "sections: font " + std::to_string(sections.font) + ", classes " + std::to_string(sections.classes) +
         ", checkpoints " + std::to_string(sections.checkpoints) + ", lengths " + std::to_string(sections.lengths) +
         ", fragments " + std::to_string(sections.fragments) + ", texts " + std::to_string(sections.texts) + ", stream " +
         std::to_string(book.fileBytes[1]) + ", picture " + std::to_string(book.fileBytes[2]) + " bytes\n";
  out += "checkpoint spacing: " + std::to_string(smallest == UINT32_MAX ? 0 : smallest) + " to " + std::to_string(largest) +
         " tokens; at";
  for (unsigned i = 0; i < checkpointCount; ++i) out += " " + std::to_string(cp[i]);
  out += ", end " + std::to_string(cp[checkpointCount]) + "\n";
  out += "size: " + std::to_string(total) + " bytes (book and stream files) for " + std::to_string(plain.size()) +
         " bytes of plain text";
  if (xz) {
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.3f", static_cast<double>(total) / static_cast<double>(*xz));
    out += "; xz -9e: " + std::to_string(*xz) + " bytes, ratio " + ratio +
           "\n";
  } else {
    out += "; xz -9e: no memory for the compressor\n";
  }
  return out;
}

}  // namespace txr::press
