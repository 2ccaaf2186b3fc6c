// Running the loader against in-memory book files.
#include "support/loader_machine.h"

namespace txr::testing {

void LoaderMachine::addBook(const press::EncodedBook& book) {
  files.add("TXR314.DCO", book.bookFile);
  files.add("TXR314.TCO", book.streamFile);
  if (book.pictureFile.empty()) {
    // Without this, the picture of a book added earlier would stay and be found with the new one.
    files.removeFile("TXR314.PCO");
  } else {
    files.add("TXR314.PCO", book.pictureFile);
  }
}

LoadFailure LoaderMachine::load(BookData& book, StreamCursor& cursor, FileSystem& through) {
  Platform machine = platformOn(through);
  BookFiles handles;
  const LoadFailure font = loadBookFont(machine, book, handles);
  // The second piece runs only after the first succeeds, and it takes over the same `handles`.
  if (font != LoadFailure::None) return font;
  return loadBookRest(machine, book, handles, cursor);
}

}  // namespace txr::testing
