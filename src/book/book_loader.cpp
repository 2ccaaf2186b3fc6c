// The loader: the three book files read in the order start-up needs, every count checked
// against the capacity it fills, the word list unpacked and the token stream checked once.
#include "book/book_loader.h"

#include <algorithm>
#include <string>

#include "book/book_file_format.h"
#include "book/book_file_reads.h"
#include "book/book_validation.h"
#include "book/packed_text.h"
#include "book/screen_font.h"
#include "book/title_picture.h"
#include "platform/little_endian.h"

namespace txr {
namespace {

// The file name lives once, in the open-failure message; its extension's first letter picks
// the file.
std::string bookFileName(char extensionLetter) {
  std::string name = "TXR314.DCO";
  // Index 7 is the letter after the dot: 'D' gives the book file, 'P' the picture and 'T' the
  // stream.
  name[7] = extensionLetter;
  return name;
}

// Reads of sections that must be whole: a short count means the file is shorter than its
// size fields say.
class SectionReader {
 public:
  SectionReader(FileSystem& files, FileHandle handle) : files_(files), handle_(handle) {}
  bool read(std::span<std::uint8_t> into) {
    // Spans above 16,000 bytes go through readLarge, smaller ones take a single call.
    const auto count = into.size() > readPieceBytes ? readLarge(files_, handle_, into) : readExact(files_, handle_, into);
    return count && *count == into.size();
  }

 private:
  FileSystem& files_;
  FileHandle handle_;
};

// Zero stands for "not open". Clearing the handle makes a second call harmless, so failure paths
// may close a file that was never opened or is closed already.
void closeHandle(FileSystem& files, FileHandle& handle) {
  if (handle == 0) return;
  files.close(handle);
  handle = 0;
}

// Steps 3 to 5: an optional picture; false only on a read error.
bool loadPicture(FileSystem& files, BookData& book, BookFiles& handles) {
  // Cleared first, so that a missing file or a failed read leaves no picture marked as present.
  book.picture.present = false;
  const DosResult<FileHandle> opened = files.open(bookFileName('P'), OpenAccess::Read);
  if (!opened.ok()) return true;
  // Stored before the first read, so that loadBookRest can close the file when a read fails.
  handles.pictureHandle = opened.value;
  std::array<std::uint8_t, pictureHeaderBytes> headerBytes{};
  const auto sizeCount = readExact(files, opened.value, std::span(headerBytes).first(pictureSizeBytes));
  const auto codeCount = readExact(files, opened.value, std::span(headerBytes).subspan(pictureSizeBytes));
  // The stream buffer is free for the packed pixels, because the stream file is read only after
  // the picture and the word list.
  const std::span<std::uint8_t> packed = streamBufferBytes(book).first(picturePackedBytes);
  const auto packedCount = readLarge(files, opened.value, packed);
  if (!sizeCount || !codeCount || !packedCount) return false;
  const PictureHeader header = readPictureHeader(headerBytes);
  // A file too short for its header, or a header outside the format, is no picture.
  if (*sizeCount + *codeCount != headerBytes.size() || !decodePicture(header, packed.first(*packedCount), book.picture)) {
    closeHandle(files, handles.pictureHandle);
  }
  return true;
}

// Steps 6 to 11: the word classes, the checkpoints and the word list.
bool loadWordList(FileSystem& files, FileHandle handle, BookData& book) {
  // The handle must stand just behind the font section, where the class count begins; each read
  // then continues from the one before.
  SectionReader section(files, handle);
  const std::span<std::uint8_t> scratch = streamBufferBytes(book);
  std::array<std::uint8_t, classBaseBytes * wordClassCount> classBytes{};
  // The count borrows the first two bytes of classBytes, which the class bases overwrite next. Any
  // count but 7 is refused.
  if (!section.read(std::span(classBytes).first(sizeFieldBytes)) || readLe16(classBytes.data()) != wordClassCount) {
    return false;
  }
  if (!section.read(classBytes)) return false;
  for (unsigned c = 0; c < wordClassCount; ++c) book.classBase[c] = readLe32(&classBytes[classBaseBytes * c]);

  std::array<std::uint8_t, wordListHeaderBytes> headerBytes{};
  if (!section.read(headerBytes)) return false;
  const WordListHeader header = readWordListHeader(headerBytes);
  const std::uint16_t wordEndCount = header.wordEndCount;
  const std::uint16_t lengthBytes = header.lengthBytes;
  if (wordEndCount == 0 || wordEndCount > wordEndCapacity) return false;
  book.checkpoints = header.checkpoints;
  // The end of the last class has to be in place before classBasesValid, which compares each entry
  // with the next one.
  book.classBase[wordClassCount] = wordEndCount;
  if (!classBasesValid(book.classBase) || !checkpointTableValid(book.checkpoints)) return false;

  book.words.wordEndCount = wordEndCount;
  // The length field is 16 bits wide, so at most 65,535 bytes go into a buffer of 156,784 and no
  // capacity check is needed.
  if (!section.read(scratch.first(lengthBytes)) ||
      !decodeWordLengths(scratch.first(lengthBytes), wordEndCount, book.words.wordEnd)) {
    return false;
  }

  std::array<std::uint8_t, wordTextSizesBytes> sizeBytes{};
  if (!section.read(sizeBytes)) return false;
  const auto [textBytes, fragmentBytes] = readWordTextSizes(sizeBytes);
  // The largest size accepted, 62,464 bytes, ends at 65,536 behind the 3,072 bytes skipped below.
  if (fragmentBytes > fragmentBytesCapacity) return false;
  FragmentTable fragments;
  const auto packedFragments = scratch.subspan(fragmentTableBytes, fragmentBytes);
  if (!section.read(packedFragments) || !decodeFragmentTable(packedFragments, fragments)) return false;

  // The packed texts wait in the word pool, since the scratch buffer is needed for their decoded
  // form. Their 16-bit size cannot exceed the pool's 104,512 bytes.
  const auto packedTexts = std::span(book.words.pool).first(textBytes);
  if (!section.read(packedTexts)) return false;
  // This overwrites the packed fragments, which have been unpacked into `fragments` by now.
  const auto decodedTexts = scratch.subspan(fragmentTableBytes, decodedTextsCapacity);
  const auto decodedCount = decodeWordTexts(packedTexts, fragments, decodedTexts);
  return decodedCount && restoreLetters(book.classBase, decodedTexts.first(*decodedCount), book.words);
}

}  // namespace

// A read error names the book file even when the picture or the stream was at fault.
std::string_view loadFailureMessage(LoadFailure failure) {
  switch (failure) {
    case LoadFailure::None:
      return "";
    case LoadFailure::CannotOpenBookFile:
      return "Cannot open TXR314.DCO";
    case LoadFailure::CannotOpenStreamFile:
      return "Cannot open TXR314.TCO";
    case LoadFailure::ReadError:
      return "Error reading TXR314.DCO";
  }
  return "";
}

// On success the book file stays open for loadBookRest, which reads on from the same handle and
// closes it.
LoadFailure loadBookFont(Platform& platform, BookData& book, BookFiles& files) {
  const DosResult<FileHandle> opened = platform.files.open(bookFileName('D'), OpenAccess::Read);
  if (!opened.ok()) return LoadFailure::CannotOpenBookFile;
  files.bookHandle = opened.value;
  loadScreenFont(platform.files, files.bookHandle, platform.video, book);
  return LoadFailure::None;
}

// Needs the handle loadBookFont opened. The cursor is touched only once everything has passed; on
// success the stream file stays open, and so does the picture file if its picture was accepted.
LoadFailure loadBookRest(Platform& platform, BookData& book, BookFiles& files, StreamCursor& cursor) {
  FileSystem& fileSystem = platform.files;
  // The picture comes first, and a read error there skips the word list. Both use the stream
  // buffer as scratch, one after the other.
  const bool bookRead = loadPicture(fileSystem, book, files) && loadWordList(fileSystem, files.bookHandle, book);
  closeHandle(fileSystem, files.bookHandle);
  if (!bookRead) {
    closeHandle(fileSystem, files.pictureHandle);
    return LoadFailure::ReadError;
  }
  const DosResult<FileHandle> opened = fileSystem.open(bookFileName('T'), OpenAccess::Read);
  if (!opened.ok()) return LoadFailure::CannotOpenStreamFile;
  files.streamHandle = opened.value;
  // Reading the stream destroys the scratch contents, so the word list must be finished. The token
  // check also needs the class bases and checkpoints that loadWordList filled in.
  if (!readStreamFile(fileSystem, files.streamHandle, book) || !tokenStreamValid(book)) {
    closeHandle(fileSystem, files.pictureHandle);
    closeHandle(fileSystem, files.streamHandle);
    return LoadFailure::ReadError;
  }
  cursor = StreamCursor{};
  startStream(cursor, book, 32);
  return LoadFailure::None;
}

}  // namespace txr
