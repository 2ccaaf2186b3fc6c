// Paging forward through the whole sample book shows every word of its text once, in order,
// at the narrowest, the default and the widest margins.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>

#include "book/stream_cursor.h"
#include "support/program_files.h"
#include "support/screens.h"

namespace txr::testing {
namespace {

bool isLetter(std::uint8_t code) {
  return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ||
         (code >= 0x80 && code <= 0xA8);
}

std::uint8_t lowered(std::uint8_t code) { return code >= 'A' && code <= 'Z' ? static_cast<std::uint8_t>(code + 0x20) : code; }

// Splits codes into runs of letters, lowered.
void addWords(std::span<const std::uint8_t> codes, std::vector<std::string>& words, std::string& current) {
  for (const std::uint8_t code : codes) {
    if (isLetter(code)) {
      current += static_cast<char>(lowered(code));
    } else if (!current.empty()) {
      words.push_back(current);
      current.clear();
    }
  }
}

// The words of the running text from chapter 1 to the end, notes shown in full.
std::vector<std::string> streamWords(const Reader& reader) {
  const BookData& book = reader.book;
  StreamCursor cursor;
  seekDecoderToCheckpoint(cursor, book, 1);
  std::vector<std::string> words;
  std::string current;
  bool inNote = false;
  while (true) {
    const std::span<const std::uint8_t> text = wordText(book, wordNumberOf(book, decodeNextToken(cursor, book)));
    if (text.size() == 1 && text[0] == 0xC4) break;
    const bool markString = !isLetter(text[0]) && !(text[0] >= 0x24 && text[0] <= 0x26) && text[0] >= 0x20;
    if (!markString) {
      addWords(text, words, current);
      if (!current.empty()) words.push_back(current), current.clear();
      continue;
    }
    for (const std::uint8_t byte : text) {
      if (byte == 0xCC) {
        if (!current.empty()) words.push_back(current), current.clear();
        if (!inNote) words.push_back("note");
        inNote = !inNote;
      } else {
        addWords(std::span(&byte, 1), words, current);
      }
    }
  }
  if (!current.empty()) words.push_back(current);
  return words;
}

// A row's end ends its last word.
void addRowWords(const ReaderSession& session, unsigned row, std::vector<std::string>& words) {
  std::string current;
  addWords(rowCodes(session, row), words, current);
  if (!current.empty()) words.push_back(current);
}

TEST(PageForward, TheSampleBooksScreensJoinWithoutALostOrRepeatedWord) {
  for (const TestSettings margins : {TestSettings{0, 0, 4, 2}, TestSettings{12, 12, 4, 2}, TestSettings{19, 19, 4, 2}}) {
    // The text files alone: without its picture the book opens straight at its text.
    TemporaryFolder folder;
    for (const char* name : {"TXR314.DCO", "TXR314.TCO"}) {
      std::filesystem::copy_file(sampleBookFolder() / name, folder.file(name));
    }
    writeConfigFile(folder.file("TXR314.CNF"), settingsRecord(margins));
    ReaderSession session(folder.path().string(), sampleEdition());
    session.run("Enter");
    std::vector<std::string> shown;
    for (int screen = 0; screen < 2000 && !session.reader().layout.positioning.endOfBook; ++screen) {
      for (unsigned row = 0; row < 25; ++row) addRowWords(session, row, shown);
      session.run("PgDn");
    }
    // The last screen, whose rows end at the end of the book.
    for (unsigned row = 0; row < 25; ++row) addRowWords(session, row, shown);
    ASSERT_TRUE(session.reader().layout.positioning.endOfBook);
    const std::vector<std::string> expected = streamWords(session.reader());
    const auto [differs, _] = std::mismatch(shown.begin(), shown.end(), expected.begin(), expected.end());
    const std::size_t at = static_cast<std::size_t>(differs - shown.begin());
    std::string context;
    for (std::size_t i = at >= 3 ? at - 3 : 0; i < at + 4 && i < expected.size(); ++i) context += expected[i] + " ";
    EXPECT_EQ(shown.size(), expected.size());
    EXPECT_EQ(at, expected.size()) << "margins " << int{margins.leftMargin} << "/" << int{margins.rightMargin}
                                   << ": the screens differ from the text at \"" << context << "\", showing \""
                                   << (at < shown.size() ? shown[at] : std::string("(nothing)")) << "\"";
  }
}

}  // namespace
}  // namespace txr::testing
