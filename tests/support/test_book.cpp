// Classes by frequency: words used once go to class 6 in stream order (the end code last),
// the rest fill classes 0 to 5 from the most frequent down.
#include "support/test_book.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

#include "platform/character_set.h"
#include "press/encoding/book_encoder.h"
#include "press/encoding/font_encoder.h"
#include "startup/edition_file.h"

namespace txr::testing {
namespace {

// How many words classes 0 to 5 can hold, 9135 together. A repeated word beyond that falls through
// to class 6, with a new entry for each use.
constexpr std::array<std::size_t, 6> classSizes{15, 32, 128, 256, 512, 8192};

press::Bytes bytesOf(const std::string& text) { return press::Bytes(text.begin(), text.end()); }

void writeFile(const std::string& path, const press::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Titles in a spec are bytes of the book's character set, while edition.txt is UTF-8.
std::string utf8Of(const std::string& codes) {
  std::string text;
  for (const char c : codes) appendUtf8(text, unicodeOfCode(static_cast<std::uint8_t>(c)));
  return text;
}

}  // namespace

// 100 tokens: four for each of the 25 rows. "helpful" stands in for "help" in the first row only.
TokenList defaultHelpPage() {
  TokenList page{"helpful"};
  for (int row = 1; row <= 25; ++row) {
    if (row > 1) page.push_back("help");
    page.push_back("row");
    page.push_back(std::to_string(row));
    page.push_back(".|");
  }
  return page;
}

// Collects the tokens and checkpoints, sorts the words into classes, encodes and writes the book
// files, then writes the edition and parses it back. Any step that fails throws, and the folder
// goes with the unfinished object.
TestBook::TestBook(const TestBookSpec& spec) : edition_(std::make_unique<Edition>()) {
  std::vector<std::uint32_t> chapterCheckpoints;
  // A marker adds no text; it records how many tokens come before it. After the default help page
  // of 100 tokens that number is 100.
  auto addTokens = [this](const TokenList& tokens) {
    for (const std::string& token : tokens) {
      if (token == checkpointMarker) {
        checkpointTokens_.push_back(static_cast<std::uint32_t>(streamTexts_.size()));
      } else {
        streamTexts_.push_back(token);
      }
    }
  };
  // Checkpoint 0 is the help page, so it has to come before any chapter.
  checkpointTokens_.push_back(0);
  addTokens(spec.helpPage.empty() ? defaultHelpPage() : spec.helpPage);
  for (const TestChapter& chapter : spec.chapters) {
    checkpointTokens_.push_back(static_cast<std::uint32_t>(streamTexts_.size()));
    // Chapters are known by checkpoint index, not token number. After a help page without markers
    // the first chapter is 1; if that chapter holds two markers, the next one is 4.
    chapterCheckpoints.push_back(static_cast<std::uint32_t>(checkpointTokens_.size() - 1));
    addTokens(chapter.tokens);
  }
  // The checkpoint table has a fixed size: too many is an error, and unused entries repeat the
  // last one.
  if (checkpointTokens_.size() > checkpointCount) throw std::invalid_argument("too many checkpoints");
  while (checkpointTokens_.size() < checkpointCount) checkpointTokens_.push_back(checkpointTokens_.back());
  streamTexts_.push_back(std::string(1, '\xC4'));

  // The words after the end code are counted and encoded with the rest but stay out of
  // streamTexts(). A "@" among them is plain text, not a marker.
  std::vector<std::string> storedTexts = streamTexts_;
  storedTexts.insert(storedTexts.end(), spec.afterEndCode.begin(), spec.afterEndCode.end());
  std::map<std::string, unsigned> frequency;
  for (const std::string& text : storedTexts) ++frequency[text];
  std::vector<std::string> common;
  for (const auto& [text, count] : frequency) {
    if (count > 1) common.push_back(text);
  }
  // The map hands over the words in byte order and the stable sort keeps it for equal counts, so
  // the same spec always gives the same classes.
  std::stable_sort(common.begin(), common.end(),
                   [&frequency](const std::string& a, const std::string& b) { return frequency[a] > frequency[b]; });
  press::BookContent content;
  std::map<std::string, Token> tokenOf;
  std::size_t next = 0;
  // With 20 repeated words, the 15 most frequent become class 0, values 0 to 14, and the other
  // five class 1, values 0 to 4.
  for (std::uint8_t wordClass = 0; wordClass < 6 && next < common.size(); ++wordClass) {
    for (std::size_t value = 0; value < classSizes[wordClass] && next < common.size(); ++value, ++next) {
      content.classWords[wordClass].push_back(bytesOf(common[next]));
      tokenOf[common[next]] = Token{wordClass, static_cast<std::uint32_t>(value)};
    }
  }
  for (const std::string& text : storedTexts) {
    const auto known = tokenOf.find(text);
    if (known != tokenOf.end()) {
      content.tokens.push_back(known->second);
    } else {
      // The value is the word's place in class 6, so it has to be taken before the word is added.
      const auto value = static_cast<std::uint32_t>(content.classWords[6].size());
      content.classWords[6].push_back(bytesOf(text));
      content.tokens.push_back(Token{6, value});
    }
  }
  std::copy(checkpointTokens_.begin(), checkpointTokens_.end(), content.checkpointTokens.begin());
  // The end code was added last, so the size is its token number, counting from 1: 100 help
  // tokens, 3 chapter tokens and the end code give 104.
  content.endOfBookToken = static_cast<std::uint32_t>(streamTexts_.size());
  content.fontGlyphs = press::defaultBookGlyphs();
  if (spec.withPicture) {
    press::PictureImage picture;
    picture.width = spec.pictureWidth;
    picture.height = spec.pictureHeight;
    for (unsigned y = 0; y < picture.height; ++y) {
      // Pixel (8, 3) gets 8 / 4 + 3 = 5. At the default width of 64 each row runs through all 16
      // greys.
      for (unsigned x = 0; x < picture.width; ++x) picture.pixels.push_back(static_cast<std::uint8_t>((x / 4 + y) % 16));
    }
    content.picture = picture;
  }
  const press::EncodeResult encoded = press::encodeBook(content);
  if (!encoded.book) throw std::runtime_error("the test book does not encode: " + encoded.error);
  writeFile(folder_.file("TXR314.DCO"), encoded.book->bookFile);
  writeFile(folder_.file("TXR314.TCO"), encoded.book->streamFile);
  if (!encoded.book->pictureFile.empty()) writeFile(folder_.file("TXR314.PCO"), encoded.book->pictureFile);

  EditionFile edition{{"Test Book", "Test Author", "2026", {"The end of the test book.", "Thank you for reading.", "Goodbye."}},
                      {}};
  for (std::size_t i = 0; i < spec.chapters.size(); ++i) {
    const std::string& title = spec.chapters[i].title;
    edition.chapters.push_back({chapterCheckpoints[i], title.empty() ? std::nullopt : std::optional(utf8Of(title))});
  }
  const std::string editionText = writeEditionFile(edition);
  // The temporary stream is closed at the end of this statement, so the file is complete on disk.
  std::ofstream(folder_.file("edition.txt")) << editionText;
  // Parsing the written text back makes edition() agree with edition.txt and shows a format error
  // here, not in a later test.
  const EditionParseResult parsed = parseEdition(editionText);
  if (!parsed.error.empty()) throw std::runtime_error("test edition: " + parsed.error);
  *edition_ = parsed.edition;
}

}  // namespace txr::testing
