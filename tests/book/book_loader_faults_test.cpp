// Every file operation of the loader failing in turn, on each of the three book files: the
// failure gives the message for that file, or the book loads exactly as without the fault;
// only the picture may be lost, since it is optional and may end early.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "book/book_loader.h"
#include "support/book_content_generator.h"
#include "support/faulty_file_system.h"
#include "support/loader_machine.h"

namespace txr::testing {
namespace {

// Loads one small book through a file system that can make a chosen operation fail. A first load
// without a fault gives the reference book and tells how often each operation was used on each
// file. From those counts the test builds one error per call, plus a short count per read, and
// injects them one at a time. expectedFailure gives the result a fault must have, and
// expectSameText checks the book when the load still succeeds.
const std::string bookFile = "TXR314.DCO";
const std::string pictureFile = "TXR314.PCO";
const std::string streamFile = "TXR314.TCO";

// A short count is forgiven for the picture file alone; on the book or stream file it is a read
// error. Operations other than opening and reading must not make the load fail.
LoadFailure expectedFailure(const FileFault& fault) {
  switch (fault.operation) {
    case FileOperation::Open:
      if (fault.file == bookFile) return LoadFailure::CannotOpenBookFile;
      return fault.file == streamFile ? LoadFailure::CannotOpenStreamFile : LoadFailure::None;
    case FileOperation::Read:
      // A picture file that ends early is no error.
      if (fault.file == pictureFile && fault.kind == FileFault::Kind::ShortCount) return LoadFailure::None;
      return LoadFailure::ReadError;
    default:
      return LoadFailure::None;
  }
}

void expectSameText(const BookData& loaded, const BookData& reference, const std::string& what) {
  EXPECT_EQ(loaded.classBase, reference.classBase) << what;
  EXPECT_EQ(loaded.words.wordEndCount, reference.words.wordEndCount) << what;
  EXPECT_EQ(loaded.words.wordEnd, reference.words.wordEnd) << what;
  EXPECT_EQ(loaded.words.pool, reference.words.pool) << what;
  EXPECT_EQ(loaded.checkpoints.tokens, reference.checkpoints.tokens) << what;
  EXPECT_EQ(loaded.streamWordCount, reference.streamWordCount) << what;
  // Compares just the words loaded, not what the buffer holds after them.
  EXPECT_TRUE(std::equal(loaded.stream.begin(), loaded.stream.begin() + loaded.streamWordCount, reference.stream.begin()))
      << what;
  EXPECT_EQ(loaded.font, reference.font) << what;
}

TEST(LoaderFaults, EachOperationFailingInTurnGivesItsMessageOrTheWholeBook) {
  LoaderMachine machine;
  machine.addBook(*press::encodeBook(randomBookContent(21, smallShape())).book);
  FaultyFileSystem files(machine.files);
  const auto reference = std::make_unique<BookData>();
  StreamCursor cursor;
  ASSERT_EQ(machine.load(*reference, cursor, files), LoadFailure::None);
  ASSERT_TRUE(reference->picture.present);

  std::vector<FileFault> faults;
  for (const std::string& file : {bookFile, pictureFile, streamFile}) {
    for (const FileOperation operation : allFileOperations) {
      // Calls are numbered from 1, and the counts come from the reference load, so they have to be
      // collected before a fault is injected.
      for (unsigned n = 1; n <= files.count(operation, file); ++n) {
        faults.push_back({operation, n, file, FileFault::Kind::Error, DosError::ReadFault});
        if (operation == FileOperation::Read) faults.push_back({operation, n, file, FileFault::Kind::ShortCount});
      }
    }
  }
  // Keeps the loop below from passing with hardly any faults to try.
  ASSERT_GE(faults.size(), 10U);
  for (const FileFault& fault : faults) {
    std::ostringstream what;
    what << fileOperationName(fault.operation) << " " << fault.nth << " of " << fault.file
         << (fault.kind == FileFault::Kind::ShortCount ? ", short" : "");
    files.inject(fault);
    const auto book = std::make_unique<BookData>();
    const LoadFailure failure = machine.load(*book, cursor, files);
    // Without this, a fault that was missed would look like one the loader had tolerated.
    EXPECT_TRUE(files.struck()) << what.str();
    EXPECT_EQ(failure, expectedFailure(fault)) << what.str();
    if (failure != LoadFailure::None) continue;
    expectSameText(*book, *reference, what.str());
    // A fault in the picture file may cost the picture, so it is required only when another file
    // was hit.
    if (fault.file != pictureFile) {
      EXPECT_TRUE(book->picture.present) << what.str();
      EXPECT_EQ(book->picture.planes, reference->picture.planes) << what.str();
    }
    EXPECT_EQ(cursor.windowWord, 1) << what.str();
  }
}

}  // namespace
}  // namespace txr::testing
