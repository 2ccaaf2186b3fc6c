// txrpress: makes book files from a book source, a plain etext or an EPUB (build), writes a book back
// as a source (dump), reports what a book uses of the format (stats), and checks a book with
// the reader itself (check).
#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "book/book_file_format.h"
#include "press/check/book_check.h"
#include "press/check/help_check.h"
#include "press/command/command_line.h"
#include "press/epub/epub_import.h"
#include "press/folder/book_folder.h"
#include "press/folder/book_stats.h"
#include "press/generator/book_generator.h"
#include "press/picture/picture_file.h"
#include "press/pipeline/book_press.h"
#include "press/plain/plain_import.h"
#include "press/source/nearest_plain.h"
#include "press/source/source_writer.h"
#include "press/source/text_encoding.h"
#include "press/volumes/volume_press.h"
#include "programs/program_version.h"
#include "startup/edition_file.h"

namespace {

namespace fs = std::filesystem;
using namespace txr::press;
using txr::Edition;
using txr::EditionParseResult;
using txr::parseEdition;

// Also the status when an output cannot be written, when the press refuses a book as too long and
// when a check finds a failure, so a script cannot tell these apart by status alone.
constexpr int exitInputProblem = 1;
// Kept for a wrong command line; usage() is the one place that returns it.
constexpr int exitUsage = 2;

// Goes to standard output for --help and to standard error after a wrong command line. Options and
// limits are spelled out by hand here, so a change to a command has to be repeated in this text.
const char* usageText =
    "usage: txrpress build SOURCE [--picture IMAGE] [--volumes N|auto] [--replace] [--no-check] --out DIR\n"
    "       txrpress build --plain TEXT [--title T] [--author A] [--year Y] [--picture IMAGE] [--volumes N|auto]\n"
    "                      [--replace] [--no-check] --out DIR\n"
    "       txrpress build --epub BOOK.epub [--title T] [--author A] [--year Y] [--picture IMAGE]\n"
    "                      [--volumes N|auto] [--replace] [--no-check] --out DIR\n"
    "       txrpress check DIR\n"
    "       txrpress dump DIR [--out SOURCE]\n"
    "       txrpress stats DIR [--json | --text]\n"
    "       txrpress generate [--seed N] [--words N] [--chapters N] [--vocabulary N] [--plain | --epub] --out FILE\n"
    "       txrpress --help | --version\n"
    "\n"
    "build  presses a book source (with --plain, a plain etext; with --epub, an EPUB) into\n"
    "       DIR: TXR314.DCO, TXR314.TCO, TXR314.PCO when there is a picture (an EPUB's cover),\n"
    "       and edition.txt; then, unless --no-check, checks the help page, every checkpoint\n"
    "       and the end of the book with the reader; with --volumes, a book split at chapter\n"
    "       boundaries into DIR/1, DIR/2, ... (auto: the fewest volumes that fit the format);\n"
    "       --replace puts the nearest plain character in for one the book cannot show\n"
    "check  lays the book in DIR out with the reader at margins 0/0, 12/12 and 19/19 in each\n"
    "       notes mode, tries every way through it at every screen, and reports each\n"
    "       failure with its place; exit status 1 when there is one\n"
    "dump   writes the book in DIR back as a book source (to SOURCE, else to standard output);\n"
    "       with --out, a picture goes beside SOURCE as a PGM file\n"
    "stats  shows each capacity the book in DIR uses, bits per token, bytes per section,\n"
    "       checkpoint spacing, and its size against xz -9e of its plain text; --text\n"
    "       prints that plain text instead\n"
    "generate writes a synthetic book (a book source, with --plain an etext, with --epub an\n"
    "       EPUB) for tests and benchmarks; the same seed gives the same book\n";

// Returns the exit status so that a caller can refuse and leave in one statement, `return
// usage(...)`. An empty problem prints the usage text alone.
int usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "txrpress: " << problem << "\n";
  std::cerr << usageText;
  return exitUsage;
}

// Nothing means the file could not be opened; an empty file gives an empty string, which the
// callers pass on to the parsers. Binary mode keeps the bytes and line ends as they are, which an
// EPUB needs.
std::optional<std::string> readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. An open that fails needs no test of its own: the stream is then
// already in a failed state, the write does nothing and the result is false.
bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// Copies the text into bytes and uses the overload above, so text too is written in binary mode,
// without translated line ends.
bool writeFile(const fs::path& path, const std::string& text) {
  return writeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// One decimal place: 1 of 8 gives "12.5%". A limit of 0 gives "0.0%" instead of a division by
// zero.
std::string percent(std::uint64_t amount, std::uint64_t limit) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", limit ? 100.0 * static_cast<double>(amount) / static_cast<double>(limit) : 0.0);
  return buffer;
}

// Called once the files are written and the checks that were asked for have passed. Each section
// starts with its own newline instead of ending in one, so that optional parts can still be added
// to the line before it.
void printSummary(const PressedBook& book, const fs::path& out) {
  std::cout << "pressed into " << out.string() << "\n  words per class:";
  for (const auto& words : book.classed.classWords) std::cout << " " << words.size();
  std::cout << "\n  tokens: " << book.tokens.size() << " (help page " << book.plan.tokens[1] << ")\n";
  std::cout << "  chapters: " << book.plan.sourceChapters << " in the source, " << book.plan.chapters.size()
            << " in the chapter index";
  // The index can hold fewer entries than the source has chapters; the note explains why the two
  // numbers just printed differ.
  if (book.plan.chapters.size() < book.plan.sourceChapters) std::cout << " (neighbouring chapters grouped into entries)";
  // The added 1 is the help page's checkpoint, which has no entry among the chapters.
  std::cout << "\n  checkpoints: " << book.plan.chapters.size() + 1 << " at the help page and chapter starts, "
            << book.plan.spreadCheckpoints << " spread inside chapters";
  if (book.plan.restingCheckpoints > 0) std::cout << ", " << book.plan.restingCheckpoints << " unused at the end";
  const SectionSizes& sizes = book.files.sizes;
  std::cout << "\n  TXR314.DCO " << book.files.bookFile.size() << " bytes, TXR314.TCO " << book.files.streamFile.size()
            << " bytes";
  if (!book.files.pictureFile.empty()) std::cout << ", TXR314.PCO " << book.files.pictureFile.size() << " bytes";
  std::cout << "\n  capacity use:";
  const std::vector<std::uint8_t>& picture = book.files.pictureFile;
  std::uint64_t planes = 0;
  // first<N>() requires at least N bytes, so this test must come before the header is read.
  // Without a picture planes stays 0, and the loop below leaves out a capacity whose amount is 0.
  if (picture.size() >= txr::pictureHeaderBytes) {
    const txr::PictureHeader header = txr::readPictureHeader(std::span(picture).first<txr::pictureHeaderBytes>());
    planes = txr::picturePlanesBytes(header.width, header.height);
  }
  for (const CapacityUse& use : capacityUses(sizes, planes)) {
    if (use.amount == 0) continue;
    std::cout << "\n    " << use.name << ": " << use.amount << " of " << use.limit << " (" << percent(use.amount, use.limit)
              << ")";
  }
  std::cout << "\n";
}

// Handed to describeReport by both build and check. The exit status rests on the report's own list
// of failures, not on this number.
constexpr std::size_t reportedFailures = 50;

// The edition file beside the book files gives the check's readers their chapter index.
std::optional<Edition> editionOf(const std::string& text, const std::string& where) {
  // Prints the parse error itself, after `where`, so callers only have to turn an empty result
  // into an exit status.
  const EditionParseResult edition = parseEdition(text);
  if (!edition.error.empty()) {
    std::cerr << where << ": " << edition.error << "\n";
    return std::nullopt;
  }
  return edition.edition;
}

enum class Input : std::uint8_t { Source, Plain, Epub };

// Filled by buildCommand, which also keeps the rules between the fields: `out` is set before
// build() runs, and title, author and year stay empty for a book source.
struct BuildOptions {
  std::string input;
  Input kind = Input::Source;
  bool replace = false;
  bool check = true;
  // Left alone without --volumes, and its defaults then ask for one whole book.
  VolumeRequest volumes;
  std::optional<std::string> picture, title, author, year, out;
};

// Writes one book into `out`, checks it with the reader and prints what it holds.
int writeBook(const BuildOptions& options, const PressedVolume& volume, const fs::path& out) {
  // The order matters: the edition text is proved readable first, then the folder and files are
  // written, then the reader's checks run on those files. A check that fails therefore returns an
  // error with the new files already in the folder.
  const PressedBook& book = volume.book;
  // The edition is read back as the reader will read it before anything is written.
  const std::string editionText = writeEditionFile(book.edition);
  const std::optional<Edition> edition = editionOf(editionText, (out / "edition.txt").string());
  if (!edition) return exitInputProblem;
  std::error_code problem;
  // The error code is not looked at: if the folder could not be made, the file writes that follow
  // fail and report it.
  fs::create_directories(out, problem);
  // The && stops at the first write that fails, so the files after it are not touched.
  bool written = writeFile(out / "TXR314.DCO", book.files.bookFile) && writeFile(out / "TXR314.TCO", book.files.streamFile) &&
                 writeFile(out / "edition.txt", editionText);
  // An earlier build into the same folder may have left a picture, which would then sit beside a
  // book that has none. A picture that is not there is no error for remove.
  if (book.files.pictureFile.empty()) {
    fs::remove(out / "TXR314.PCO", problem);
  } else {
    written = written && writeFile(out / "TXR314.PCO", book.files.pictureFile);
  }
  if (!written) {
    std::cerr << out.string() << ": the book files cannot be written\n";
    return exitInputProblem;
  }
  // Runs whatever options.check says, and compares against the volume's own source stream, so it
  // needs the files to be in place.
  if (const std::string helpFault = checkHelpPage(out.string(), volume.source.stream); !helpFault.empty()) {
    std::cerr << options.input << ": " << helpFault << "\n";
    return exitInputProblem;
  }
  if (options.check) {
    // Quick is the scope for a build; the check command goes over the same kind of folder with
    // Whole.
    const CheckReport report = checkBook(out.string(), *edition, CheckScope::Quick);
    if (!report.failures.empty()) {
      std::cerr << options.input << ": the reader's check of the pressed book fails:\n"
                << describeReport(report, reportedFailures);
      return exitInputProblem;
    }
  }
  printSummary(book, out);
  return 0;
}

// Brings the three kinds of input to one ParsedSource, finds the picture, presses, and writes each
// volume. Nothing is written until the whole source has been read and pressed, so an error in the
// text or a refusal leaves the output folder untouched.
int build(const BuildOptions& options) {
  const std::optional<std::string> text = readFile(options.input);
  if (!text) {
    std::cerr << options.input << ": cannot be read\n";
    return exitInputProblem;
  }
  std::vector<std::string> warnings;
  EpubImport epub;  // its lines place the errors of the source an EPUB becomes in the EPUB's files
  // Captures epub by reference because it is filled only later, by importEpub; the places are
  // looked up when an error is reported. It returns the exit status, so a caller can write `return
  // reportSource(...)`.
  const auto reportSource = [&](const SourceErrors& errors) {
    std::cerr << describeSourceErrors(errors, [&](const SourceError& error) {
      if (options.kind == Input::Epub) return options.input + ": " + epub.lines.placeOf(error.at);
      if (error.at.line == 0) return options.input;  // the refusal is of the whole text, not of a place in it
      return options.input + ":" + std::to_string(error.at.line) + ":" + std::to_string(error.at.column);
    });
    return exitInputProblem;
  };
  ParsedSource source;
  const PlainOverrides overrides{options.title, options.author, options.year};
  if (options.kind == Input::Epub) {
    // The overrides and --replace go into the import itself, since the text of an EPUB is not at
    // hand here as it is for the other two kinds.
    epub = importEpub(std::vector<std::uint8_t>(text->begin(), text->end()), {overrides, options.replace}, warnings);
    if (!epub.refusal.empty()) {
      std::cerr << options.input << ": " << epub.refusal << "\n";
      return exitInputProblem;
    }
    if (epub.errors) return reportSource(epub.errors);
    // Reached only with neither a refusal nor errors, which is what allows the dereference. Only
    // the source is moved out: epub.lines is still needed for errors found while pressing, and
    // epub.cover for the picture.
    source = std::move(*epub.source);
  } else {
    // The encoding is tested on the file's own text, before any character is replaced and before a
    // parser sees it.
    if (auto error = findEncodingError(*text)) return reportSource({{*error}});
    // Stays 0 without --replace, and so gives no warning.
    std::uint32_t replaced = 0;
    const std::string input = options.replace ? withNearestPlain(*text, replaced) : *text;
    if (replaced > 0) warnings.push_back(std::to_string(replaced) + " characters without a code are replaced by their nearest plain ones");
    if (options.kind == Input::Plain) {
      if (auto errors = importPlainText(input, overrides, source, warnings)) return reportSource(errors);
    } else if (auto errors = parseBookSource(input, source)) {
      return reportSource(errors);
    }
  }
  std::optional<PictureImage> picture;
  // The picture given with --picture wins over the one the source names, and that over an EPUB's
  // cover. A name in the source counts from the source's folder, not the working directory:
  // books/a.txt naming map.pgm gives books/map.pgm. A picture that is named but unreadable ends
  // the build; there is no fall back to the cover.
  std::optional<std::string> picturePath = options.picture;
  if (!picturePath && source.picture) picturePath = (fs::path(options.input).parent_path() / *source.picture).string();
  if (picturePath) {
    std::string error;
    picture = readPicture(*picturePath, error);
    if (!picture) {
      std::cerr << *picturePath << ": " << error << "\n";
      return exitInputProblem;
    }
  } else {
    picture = epub.cover;
  }
  // Printed before pressing, so the warnings are seen even when the book is then refused.
  for (const std::string& warning : warnings) std::cerr << "txrpress: warning: " << warning << "\n";
  const PressedVolumes pressed = pressVolumes(source, picture, options.volumes);
  // Must be tested before the list of volumes: when the error lies in the third volume, the list
  // still holds the two pressed before it and would pass for a finished result.
  if (pressed.sourceError) return reportSource({{*pressed.sourceError}});
  if (pressed.volumes.empty()) {
    std::cerr << options.input << ": " << pressed.refusal << "\n";
    return exitInputProblem;
  }
  const fs::path out(*options.out);
  // A single volume goes straight into the folder, also when auto finds that one is enough; three
  // go into 1, 2 and 3 below it. The first volume that fails ends the loop, and the folders
  // written before it stay.
  for (std::size_t v = 0; v < pressed.volumes.size(); ++v) {
    const fs::path folder = pressed.volumes.size() == 1 ? out : out / std::to_string(v + 1);
    if (const int status = writeBook(options, pressed.volumes[v], folder); status != 0) return status;
  }
  return 0;
}

// Reads the edition first because the reader's check needs it. The report goes to standard output,
// as the result of the command, and problems that prevent the check go to standard error.
int check(const std::string& folder) {
  const std::string editionPath = (fs::path(folder) / "edition.txt").string();
  const std::optional<std::string> text = readFile(editionPath);
  if (!text) {
    std::cerr << "txrpress: cannot open " << editionPath << "\n";
    return exitInputProblem;
  }
  const std::optional<Edition> edition = editionOf(*text, editionPath);
  if (!edition) return exitInputProblem;
  std::string error;
  // Loaded only to see whether the folder holds a readable book and to get a plain message if not;
  // checkBook is given the folder and not this result.
  if (!loadBookFolder(folder, error)) {
    std::cerr << "txrpress: " << error << "\n";
    return exitInputProblem;
  }
  const CheckReport report = checkBook(folder, *edition, CheckScope::Whole);
  std::cout << describeReport(report, reportedFailures);
  return report.failures.empty() ? 0 : exitInputProblem;
}

// Warnings go to standard error, so that standard output carries nothing but the source when no
// file is given.
int dump(const std::string& folder, const std::optional<std::string>& out) {
  std::string error;
  const std::optional<LoadedBook> book = loadBookFolder(folder, error);
  if (!book) {
    std::cerr << "txrpress: " << error << "\n";
    return exitInputProblem;
  }
  if (book->editionMissing) std::cerr << "txrpress: warning: " << folder << " has no edition.txt; the header and chapter titles stay empty\n";
  // Stays empty unless the picture is really written, so the source does not name a file that was
  // never made. The bare file name is enough, since build looks in the source's folder: with --out
  // books/novel.txt the picture becomes books/novel-picture.pgm.
  std::optional<std::string> pictureName;
  if (book->picture && out) {
    pictureName = fs::path(*out).stem().string() + "-picture.pgm";
    if (!writeFile(fs::path(*out).parent_path() / *pictureName, writePgm(*book->picture))) {
      std::cerr << "txrpress: the picture cannot be written beside " << *out << "\n";
      return exitInputProblem;
    }
  } else if (book->picture) {
    std::cerr << "txrpress: warning: the book's picture is written only with --out\n";
  }
  std::array<std::uint32_t, checkpoints> table{};
  // copy_n does not look at the size of what it reads: tokens must hold at least `checkpoints`
  // entries.
  std::copy_n(book->data->checkpoints.tokens.begin(), checkpoints, table.begin());
  const WrittenSource source = writeBookSource(book->texts, table, book->edition, pictureName);
  if (!source.error.empty()) {
    std::cerr << "txrpress: " << folder << ": " << source.error << "\n";
    return exitInputProblem;
  }
  if (out) {
    if (!writeFile(*out, source.text)) {
      std::cerr << "txrpress: " << *out << " cannot be written\n";
      return exitInputProblem;
    }
  } else {
    std::cout << source.text;
  }
  return 0;
}

// With `text` set the report is not made at all and `json` has no effect; main refuses the two
// options together before it gets here.
int stats(const std::string& folder, bool json, bool text) {
  std::string error;
  const std::optional<LoadedBook> book = loadBookFolder(folder, error);
  if (!book) {
    std::cerr << "txrpress: " << error << "\n";
    return exitInputProblem;
  }
  if (text) {
    std::cout << renderPlainText(book->texts);
    return 0;
  }
  const std::optional<std::string> report = statsReport(*book, json, error);
  if (!report) {
    std::cerr << "txrpress: " << folder << ": " << error << "\n";
    return exitInputProblem;
  }
  std::cout << *report;
  return 0;
}

enum class Generated : std::uint8_t { Source, Plain, Epub };

int generate(const GeneratorOptions& options, Generated kind, const std::string& out) {
  // Two separate calls, because the EPUB and the texts need different overloads of writeFile and
  // one conditional expression cannot yield both types.
  const bool written = kind == Generated::Epub ? writeFile(out, generateEpub(options))
                                               : writeFile(out, kind == Generated::Plain ? generatePlainText(options)
                                                                                         : generateBookSource(options));
  if (!written) {
    std::cerr << "txrpress: " << out << " cannot be written\n";
    return exitInputProblem;
  }
  return 0;
}

// The whole text must be the number. For "12x" from_chars stops at the x, so `end` falls short and
// the result is false, although `into` already holds 12; callers must not use it after a failure.
// An empty text, a leading space or plus sign, and a number too large for the type fail as well.
template <typename Number>
bool parseNumber(const std::string& text, Number& into) {
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), into);
  return problem == std::errc{} && end == text.data() + text.size();
}

// "auto", or a number of volumes from 1 to the most the press makes.
bool parseVolumes(const std::string& text, VolumeRequest& request) {
  // count keeps its default here, which does no harm: pressVolumes looks at fewestThatFit first.
  if (text == "auto") {
    request.fewestThatFit = true;
    return true;
  }
  // With maxVolumes at 99, "0" and "100" are refused, but only after count has taken the value, so
  // the request is to be dropped on false.
  return parseNumber(text, request.count) && request.count >= 1 && request.count <= maxVolumes;
}

// Settles everything that can be wrong with the command line before a file is opened; build()
// relies on that and does not test the options again.
int buildCommand(const CommandLine& line) {
  BuildOptions options;
  if (line.has("--plain") && line.has("--epub")) return usage("build takes --plain or --epub, not both");
  options.kind = line.has("--plain") ? Input::Plain : line.has("--epub") ? Input::Epub : Input::Source;
  // For a book source this asks for --epub, which was not given, and the result is not used.
  const std::optional<std::string> named = line.value(options.kind == Input::Plain ? "--plain" : "--epub");
  // A book source is the command's one argument; a plain etext or an EPUB comes as the value of
  // its option, so there an argument left over is a second source.
  if (line.arguments.size() != (options.kind == Input::Source ? 1U : 0U)) return usage("build takes one source");
  options.input = options.kind == Input::Source ? line.arguments[0] : *named;
  options.out = line.value("--out");
  if (!options.out) return usage("build needs --out DIR");
  options.picture = line.value("--picture");
  options.title = line.value("--title");
  options.author = line.value("--author");
  options.year = line.value("--year");
  if (options.kind == Input::Source && (options.title || options.author || options.year)) {
    return usage("--title, --author and --year go with --plain or --epub; a book source has its own header");
  }
  if (const std::optional<std::string> volumes = line.value("--volumes"); volumes && !parseVolumes(*volumes, options.volumes)) {
    return usage("--volumes takes auto or a number of volumes from 1 to " + std::to_string(maxVolumes));
  }
  options.replace = line.has("--replace");
  options.check = !line.has("--no-check");
  return build(options);
}

// Unlike dump, needs --out: there is no writing to standard output.
int generateCommand(const CommandLine& line) {
  const std::optional<std::string> out = line.value("--out");
  if (!out || !line.arguments.empty()) return usage("generate writes one FILE given with --out");
  GeneratorOptions options;
  std::string fault;
  // Takes the target as auto& so that one lambda serves fields of different number types. Without
  // the option the field keeps its default. Once a fault is noted, later options are not parsed,
  // so the first one is reported.
  const auto number = [&](const char* name, auto& into) {
    const std::optional<std::string> value = line.value(name);
    if (value && fault.empty() && !parseNumber(*value, into)) fault = std::string(name) + " needs a number";
  };
  number("--seed", options.seed);
  number("--words", options.words);
  number("--chapters", options.chapters);
  number("--vocabulary", options.vocabulary);
  if (!fault.empty()) return usage(fault);
  // Raises a 0 to 1, so the generator is not asked for a book without a single word to choose
  // from.
  options.vocabulary = std::max<std::uint32_t>(options.vocabulary, 1);
  if (line.has("--plain") && line.has("--epub")) return usage("generate writes --plain or --epub, not both");
  return generate(options, line.has("--plain") ? Generated::Plain : line.has("--epub") ? Generated::Epub : Generated::Source, *out);
}

}  // namespace

int main(int argc, char** argv) {
  // Without this, a reader that closes the pipe early, as in `txrpress dump DIR | head`, would end
  // the program by signal; now the write fails instead.
  std::signal(SIGPIPE, SIG_IGN);
  const CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // Help and version come before the test for errors, so they are answered even if the rest of the
  // line would be refused.
  if (parsed.help) {
    std::cout << usageText;
    return 0;
  }
  if (parsed.version) {
    std::cout << txr::versionLine("txrpress");
    return 0;
  }
  if (!parsed.ok()) return usage(parsed.error);
  const CommandLine& line = parsed.line;
  // build and generate count their own arguments, so they must branch off before the test for
  // exactly one folder that the other commands share.
  if (line.command == "build") return buildCommand(line);
  if (line.command == "generate") return generateCommand(line);
  if (line.arguments.size() != 1) return usage(line.command + " takes one book folder");
  const std::string& folder = line.arguments[0];
  if (line.command == "check") return check(folder);
  if (line.command == "dump") return dump(folder, line.value("--out"));
  // Whatever command is left runs as stats, so parseCommandLine has to refuse unknown names; a new
  // command needs its own branch above this line.
  if (line.has("--json") && line.has("--text")) return usage("stats takes --json or --text, not both");
  return stats(folder, line.has("--json"), line.has("--text"));
}
