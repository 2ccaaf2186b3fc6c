// The loader against whole files: the open failures and their messages, the optional picture,
// read errors, and a table of malformed books, each refused as a read error.
#include "book/book_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "book/book_file_format.h"
#include "support/book_content_generator.h"
#include "support/loader_machine.h"
#include "press/encoding/underscore_coding.h"

namespace txr {
namespace {

using press::Bytes;
using testing::LoaderMachine;

// Runs the loader on a small pressed book held in a LoaderMachine's files. SetUp keeps the source
// content, the encoded bytes and the machine side by side, so a test can replace or break one
// file, call load, and compare the outcome with what was pressed. The malformed cases go through
// splitBookFile and joinBookFile, which let one section or field change while the rest of the file
// stays as encoded.
struct LoaderTest : ::testing::Test {
  void SetUp() override {
    content = testing::randomBookContent(21, testing::smallShape());
    encoded = *press::encodeBook(content).book;
    machine.addBook(encoded);
  }
  // Loads into the same book and cursor each time, so a second call in one test starts from what
  // the first one left.
  LoadFailure load() { return machine.load(*book, cursor); }

  press::BookContent content;
  press::EncodedBook encoded;
  LoaderMachine machine;
  std::unique_ptr<BookData> book = std::make_unique<BookData>();
  StreamCursor cursor;
};

TEST_F(LoaderTest, AMissingFileIsNamedInItsMessage) {
  machine.files.removeFile("TXR314.TCO");
  EXPECT_EQ(load(), LoadFailure::CannotOpenStreamFile);
  EXPECT_EQ(loadFailureMessage(LoadFailure::CannotOpenStreamFile), "Cannot open TXR314.TCO");
  // The stream file is still missing here, so this also shows that a missing book file is the one
  // reported when both are gone.
  machine.files.removeFile("TXR314.DCO");
  EXPECT_EQ(load(), LoadFailure::CannotOpenBookFile);
  EXPECT_EQ(loadFailureMessage(LoadFailure::CannotOpenBookFile), "Cannot open TXR314.DCO");
  EXPECT_EQ(loadFailureMessage(LoadFailure::ReadError), "Error reading TXR314.DCO");
}

TEST_F(LoaderTest, ABookLoadsWithoutItsPictureAndLeavesTheCursorAtTheFirstBit) {
  machine.files.removeFile("TXR314.PCO");
  ASSERT_EQ(load(), LoadFailure::None);
  EXPECT_FALSE(book->picture.present);
  // The first stream word is already in the reservoir with its 32 bits unread, so the next word to
  // fetch is word 1.
  EXPECT_EQ(cursor.windowWord, 1);
  EXPECT_EQ(cursor.bitsLeft, 32);
  EXPECT_EQ(cursor.onceCounter, 0U);
  EXPECT_EQ(cursor.reservoir, book->stream[0]);
  // Decoding moves the cursor, so this has to follow the checks of its starting state.
  EXPECT_EQ(decodeNextToken(cursor, *book), content.tokens[0]);
  EXPECT_EQ(machine.files.openHandles(), 1U) << "only the stream file stays open";
}

TEST_F(LoaderTest, APictureTooShortForItsHeaderOrOutsideTheFormatIsNoPicture) {
  // One byte less than a header, so the file opens but its header cannot be completed.
  machine.files.add("TXR314.PCO", Bytes(encoded.pictureFile.begin(), encoded.pictureFile.begin() + pictureHeaderBytes - 1));
  ASSERT_EQ(load(), LoadFailure::None);
  EXPECT_FALSE(book->picture.present);
  const std::span<const std::uint8_t> picture(encoded.pictureFile);
  PictureHeader header = readPictureHeader(picture.first<pictureHeaderBytes>());
  // Width is the one header field changed, and the original data follows the rewritten header, so
  // the refusal can come only from the width.
  header.width = 641;
  Bytes wide;
  appendPictureHeader(wide, header);
  wide.insert(wide.end(), picture.begin() + pictureHeaderBytes, picture.end());
  machine.files.add("TXR314.PCO", wide);
  ASSERT_EQ(load(), LoadFailure::None);
  EXPECT_FALSE(book->picture.present);
}

TEST_F(LoaderTest, ReadErrorsInTheBookOrPictureFileNameTheBookFile) {
  // Byte 40 lies after the 34-byte header, so the header reads well and the error strikes in the
  // picture's data.
  machine.files.failReadsAt("TXR314.PCO", 40);
  EXPECT_EQ(load(), LoadFailure::ReadError);
  // Moves the picture's failing position to byte 1,048,576, so that the next error comes from the
  // book file and not from the picture again.
  machine.files.failReadsAt("TXR314.PCO", 1 << 20);
  machine.files.failReadsAt("TXR314.DCO", encoded.bookFile.size() - 10);
  EXPECT_EQ(load(), LoadFailure::ReadError);
  // A failed load must close what it opened, whereas a successful one keeps the stream file open.
  EXPECT_EQ(machine.files.openHandles(), 0U);
}

TEST_F(LoaderTest, BytesAfterTheLastSectionAndAStreamFilledToItsLimitAreAccepted) {
  Bytes longer = encoded.bookFile;
  longer.insert(longer.end(), 5000, 0xEE);
  machine.files.add("TXR314.DCO", longer);
  Bytes fullStream = encoded.streamFile;
  // Zero bytes after the encoded stream fill the file to exactly the buffer's size; one byte more
  // is among the malformed cases below.
  fullStream.resize(streamBufferCapacity, 0);
  machine.files.add("TXR314.TCO", fullStream);
  ASSERT_EQ(load(), LoadFailure::None);
  EXPECT_EQ(book->streamWordCount, streamBufferCapacity / 4);
}

// One way to spoil a valid book. apply edits the sections or the stream in place and may consult
// the source content to find a fitting spot; name appears in the message when the loader accepts
// the result.
struct Malformation {
  const char* name;
  std::function<void(BookFileSections&, Bytes& stream, const press::BookContent&)> apply;
};

// The word number of a word (of class 1 or later) stored without its letter, which needs the
// letter of the word before it.
std::uint32_t wordStoredWithoutItsLetter(const press::BookContent& content, const BookFileSections& s, unsigned& c) {
  // Class 0 is left out because its base must be 1, and a moved base would be refused for that
  // instead. Value 0 is left out because a class already starts there, so moving the base to it
  // would change nothing.
  for (c = 1; c < wordClassCount; ++c) {
    const auto stored = press::storeClassWords(content.classWords[c]);
    for (std::size_t v = 1; v < stored.size(); ++v) {
      // Being shorter than the word is not enough. A stored text such as "_x" begins with a step
      // that works from no letter and gives "ax", so it could start a class; an empty text or one
      // such as "nd" cannot.
      if (stored[v].size() < content.classWords[c][v].size() && (stored[v].empty() || stored[v][0] != '_')) {
        return s.classBase[c] + static_cast<std::uint32_t>(v);
      }
    }
  }
  // Stands for not found: words are numbered from 1, so no class word has number 0.
  return 0;
}

// Each case starts from a valid book and changes one thing, with the size field adjusted where a
// wrong size would hide the intended cause.
TEST_F(LoaderTest, MalformedBooksAreRefusedAsReadErrors) {
  const std::vector<Malformation> cases{
      {"six classes", [](auto& s, auto&, auto&) { s.classCount = 6; }},
      {"class 0 not at word 1", [](auto& s, auto&, auto&) { s.classBase[0] = 0; }},
      {"class bases descending", [](auto& s, auto&, auto&) { s.classBase[2] = s.classBase[3] + 1; }},
      {"a base past the word table", [](auto& s, auto&, auto&) { s.classBase[6] = s.header.wordEndCount + 1U; }},
      {"word-end entries over 14,284", [](auto& s, auto&, auto&) { s.header.wordEndCount = 14285; }},
      {"more word ends than length codes", [](auto& s, auto&, auto&) { s.header.wordEndCount += 60; }},
      {"a first length code other than 0", [](auto& s, auto&, auto&) { s.lengths[0] |= 0x10; }},
      {"fragment bytes over 62,464", [](auto& s, auto&, auto&) { s.textSizes.fragmentBytes = 62465; }},
      {"a fragment longer than 11", [](auto& s, auto&, auto&) { s.fragments[0] = static_cast<std::uint8_t>(0xC0 | (s.fragments[0] & 0x0F)); }},
      {"a fragment after an empty one",
       [](auto& s, auto&, auto&) {
         // Finds the first empty fragment length, two lengths to a byte with the even entry in the
         // high half. If that is entry 5, entry 6 gets length 1 through 0x10 in byte 3. The OR is
         // enough because the lengths after an empty one are 0 in a valid book.
         std::size_t i = 0;
         while ((s.fragments[i / 2] >> (i % 2 == 0 ? 4 : 0) & 0x0F) != 0) ++i;
         s.fragments[(i + 1) / 2] |= static_cast<std::uint8_t>((i + 1) % 2 == 0 ? 0x10 : 0x01);
       }},
      {"a reference to an empty fragment",
       [](auto& s, auto&, auto&) {
         // The nibbles 15, 15, 15 refer to fragment 255, which is empty in this book. Two whole
         // bytes are inserted so that the nibbles after them keep their halves.
         s.texts.insert(s.texts.begin(), {0xFF, 0xF0});
         s.textSizes.textBytes = static_cast<std::uint16_t>(s.texts.size());
       }},
      {"an alphabet index past the table",
       [](auto& s, auto&, auto&) {
         s.texts.insert(s.texts.begin(), {0xED, 0xED});
         s.textSizes.textBytes = static_cast<std::uint16_t>(s.texts.size());
       }},
      {"word texts shorter than their size field", [](auto& s, auto&, auto&) { s.texts.pop_back(); }},
      {"word texts shorter than the lengths add up to",
       [](auto& s, auto&, auto&) {
         // The size field is lowered along with the section, unlike in the case above, so the file
         // is consistent and the refusal has to come from comparing the texts with the word
         // lengths.
         s.texts.resize(s.texts.size() / 2);
         s.textSizes.textBytes = static_cast<std::uint16_t>(s.texts.size());
       }},
      {"a class starting at a word that needs the letter before it",
       [](auto& s, auto&, const press::BookContent& source) {
         unsigned c = 0;
         const std::uint32_t word = wordStoredWithoutItsLetter(source, s, c);
         // A failure here leaves just this lambda; the loop then loads an unchanged book, which is
         // reported as well.
         ASSERT_NE(word, 0U);
         // The word becomes the first of its class, where no running letter exists yet to complete
         // it.
         s.classBase[c] = word;
       }},
      {"checkpoint 0 not at the stream start", [](auto& s, auto&, auto&) { s.header.checkpoints.records[0].bitsLeft = 7; }},
      {"checkpoints descending", [](auto& s, auto&, auto&) { s.header.checkpoints.tokens[5] = s.header.checkpoints.tokens[6] + 1; }},
      {"a record keeping no bits", [](auto& s, auto&, auto&) { s.header.checkpoints.records[9].bitsLeft = 0; }},
      {"a record keeping nine bits", [](auto& s, auto&, auto&) { s.header.checkpoints.records[9].bitsLeft = 9; }},
      {"a record one bit off",
       [](auto& s, auto&, auto&) { s.header.checkpoints.records[12].bitsLeft = static_cast<std::uint8_t>(s.header.checkpoints.records[12].bitsLeft == 1 ? 2 : s.header.checkpoints.records[12].bitsLeft - 1); }},
      {"a record with the wrong once counter", [](auto& s, auto&, auto&) { ++s.header.checkpoints.records[20].onceCounterStart; }},
      {"a record past the stream", [](auto& s, auto&, auto&) { s.header.checkpoints.records[34].streamByte = 1000000; }},
      {"the end of the book past the end code", [](auto& s, auto&, auto&) { ++s.header.checkpoints.tokens[checkpointCount]; }},
      {"the end of the book at the last checkpoint",
       [](auto& s, auto&, auto&) { s.header.checkpoints.tokens[checkpointCount] = s.header.checkpoints.tokens[checkpointCount - 1]; }},
      {"tokens naming words past their class", [](auto& s, auto&, auto&) { s.classBase[3] = s.classBase[2]; }},
      {"a stream cut before the end code", [](auto&, auto& stream, auto&) { stream.resize(stream.size() - 8); }},
      {"an empty stream", [](auto&, auto& stream, auto&) { stream.clear(); }},
      {"a stream larger than its buffer", [](auto&, auto& stream, auto&) { stream.resize(streamBufferCapacity + 1); }},
  };
  for (const Malformation& malformation : cases) {
    BookFileSections sections = splitBookFile(encoded.bookFile).value();
    // Shows that splitting and joining alone change nothing, so a refusal below is due to the
    // malformation.
    ASSERT_EQ(joinBookFile(sections), encoded.bookFile);
    Bytes stream = encoded.streamFile;
    malformation.apply(sections, stream, content);
    // Both files are replaced for each case, even if only one was changed, so nothing remains of
    // the case before.
    machine.files.add("TXR314.DCO", joinBookFile(sections));
    machine.files.add("TXR314.TCO", stream);
    EXPECT_EQ(load(), LoadFailure::ReadError) << malformation.name;
  }
}

}  // namespace
}  // namespace txr
