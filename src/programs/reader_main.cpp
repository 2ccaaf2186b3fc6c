// The edition is read through the platform's files, relative to the folder the reader works
// in, like the book files. The book's data and the reader's state are large, so they live on
// the heap.
#include "programs/reader_main.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "book/fresh_book_data.h"
#include "core/reader.h"
#include "programs/compiled_edition.h"
#include "programs/program_version.h"
#include "startup/edition_file.h"
#include "startup/startup.h"

namespace txr {
namespace {

std::string usageOf(const ReaderProgram& program) {
  const std::string name = program.name;
  return "usage: " + name + " [DIR] [/m]\n"
         "       " + name + " --help | --version\n"
         "The book reader " + program.summary + ". It reads the book in DIR, a folder pressed by\n"
         "txrpress build (by default the current folder): TXR314.DCO, TXR314.TCO, TXR314.PCO\n"
         "when the book has a picture, and edition.txt, without which the book is presented\n"
         "with the edition compiled in. Settings and bookmarks are saved there in TXR314.CNF.\n"
         "  /m  the grey colour sets (also -m, /g or -g, in any case)\n"
         "While reading, F1 or H shows the keys.\n";
}

// Through the system call rather than the standard library's file system, whose code would
// add much to the reader's size.
bool isFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string pathInFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  return path.append(name);
}

// The whole file, or nothing when it cannot be read; absent tells a file that is not there.
std::optional<std::string> readWholeFile(FileSystem& files, std::string_view name, bool& absent) {
  const DosResult<FileHandle> opened = files.open(name, OpenAccess::Read);
  absent = opened.error == DosError::FileNotFound || opened.error == DosError::PathNotFound;
  if (!opened.ok()) return std::nullopt;
  std::string text;
  std::array<std::uint8_t, 4096> chunk{};
  DosResult<std::size_t> got;
  do {
    got = files.read(opened.value, chunk);
    text.append(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got.value));
  } while (got.ok() && got.value == chunk.size());
  files.close(opened.value);
  if (!got.ok()) return std::nullopt;
  return text;
}

}  // namespace

ReaderCommandLine parseReaderCommandLine(const std::vector<std::string>& arguments) {
  ReaderCommandLine line;
  if (std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
    line.request = ReaderCommandLine::Request::Usage;
  } else if (std::find(arguments.begin(), arguments.end(), "--version") != arguments.end()) {
    line.request = ReaderCommandLine::Request::Version;
  }
  // A slash alone names the root folder, but on the command line it is a switch without its
  // letter, which the reader takes as no switch at all.
  auto tail = arguments.begin();
  if (tail != arguments.end() && *tail != "/" && isFolder(*tail)) line.bookFolder = *tail++;
  for (; tail != arguments.end(); ++tail) line.commandTail += ' ' + *tail;
  return line;
}

std::optional<ReaderCommandLine> readerCommandLine(const ReaderProgram& program, int argc, char** argv) {
  ReaderCommandLine line = parseReaderCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.request) {
    case ReaderCommandLine::Request::Usage: std::fputs(usageOf(program).c_str(), stdout); return std::nullopt;
    case ReaderCommandLine::Request::Version: std::fputs(versionLine(program.name).c_str(), stdout); return std::nullopt;
    case ReaderCommandLine::Request::Read: break;
  }
  return line;
}

std::optional<Edition> bookEdition(const char* programName, FileSystem& files, std::string_view folderName) {
  const std::string where = pathInFolder(folderName, editionFileName);
  bool absent = false;
  const std::optional<std::string> text = readWholeFile(files, editionFileName, absent);
  if (!text && !absent) {
    std::fprintf(stderr, "%s: %s: cannot be read\n", programName, where.c_str());
    return std::nullopt;
  }
  const EditionParseResult parsed = parseEdition(text ? std::string_view(*text) : compiledEditionText);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s: %s\n", programName, text ? where.c_str() : "the edition compiled in",
                 parsed.error.c_str());
    return std::nullopt;
  }
  return parsed.edition;
}

int runInteractiveReader(Platform& platform, const Edition& edition, const std::string& commandTail) {
  const FreshBookData book = freshBookData();
  auto reader = std::make_unique<Reader>(platform, edition, *book);
  return runReader(*reader, commandTail).exitCode;
}

}  // namespace txr
