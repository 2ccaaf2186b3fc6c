// txrpress: makes book files from a book source or a plain etext (build), writes a book back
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
#include "press/folder/book_folder.h"
#include "press/folder/book_stats.h"
#include "press/generator/book_generator.h"
#include "press/picture/picture_file.h"
#include "press/pipeline/book_press.h"
#include "press/plain/plain_import.h"
#include "press/source/source_writer.h"
#include "programs/program_version.h"
#include "startup/edition_file.h"

namespace {

namespace fs = std::filesystem;
using namespace txr::press;
using txr::Edition;
using txr::EditionParseResult;
using txr::parseEdition;

constexpr int exitInputProblem = 1;
constexpr int exitUsage = 2;

const char* usageText =
    "usage: txrpress build SOURCE [--picture IMAGE] [--no-check] --out DIR\n"
    "       txrpress build --plain TEXT [--title T] [--author A] [--year Y] [--picture IMAGE] [--no-check] --out DIR\n"
    "       txrpress check DIR\n"
    "       txrpress dump DIR [--out SOURCE]\n"
    "       txrpress stats DIR [--json | --text]\n"
    "       txrpress generate [--seed N] [--words N] [--chapters N] [--vocabulary N] [--plain] --out FILE\n"
    "       txrpress --help | --version\n"
    "\n"
    "build  presses a book source (or, with --plain, a plain etext) into DIR: TXR314.DCO,\n"
    "       TXR314.TCO, TXR314.PCO when there is a picture, and edition.txt; then, unless\n"
    "       --no-check, checks the help page, every checkpoint and the end of the book\n"
    "       with the reader\n"
    "check  lays the book in DIR out with the reader at margins 0/0, 12/12 and 19/19 in each\n"
    "       notes mode, tries every way through it at every screen, and reports each\n"
    "       failure with its place; exit status 1 when there is one\n"
    "dump   writes the book in DIR back as a book source (to SOURCE, else to standard output);\n"
    "       with --out, a picture goes beside SOURCE as a PGM file\n"
    "stats  shows each capacity the book in DIR uses, bits per token, bytes per section,\n"
    "       checkpoint spacing, and its size against xz -9e of its plain text; --text\n"
    "       prints that plain text instead\n"
    "generate writes a synthetic book (a book source, or with --plain an etext) for tests\n"
    "       and benchmarks; the same seed gives the same book\n";

int usage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "txrpress: " << problem << "\n";
  std::cerr << usageText;
  return exitUsage;
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

bool writeFile(const fs::path& path, const std::string& text) {
  return writeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string percent(std::uint64_t amount, std::uint64_t limit) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", limit ? 100.0 * static_cast<double>(amount) / static_cast<double>(limit) : 0.0);
  return buffer;
}

void printSummary(const PressedBook& book, const fs::path& out, const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) std::cerr << "txrpress: warning: " << warning << "\n";
  std::cout << "pressed into " << out.string() << "\n  words per class:";
  for (const auto& words : book.classed.classWords) std::cout << " " << words.size();
  std::cout << "\n  tokens: " << book.tokens.size() << " (help page " << book.plan.tokens[1] << ")\n";
  std::cout << "  chapters: " << book.plan.sourceChapters << " in the source, " << book.plan.chapters.size()
            << " in the chapter index";
  if (book.plan.chapters.size() < book.plan.sourceChapters) std::cout << " (neighbouring chapters grouped into entries)";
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

constexpr std::size_t reportedFailures = 50;

// The edition file beside the book files gives the check's readers their chapter index.
std::optional<Edition> editionOf(const std::string& text, const std::string& where) {
  const EditionParseResult edition = parseEdition(text);
  if (!edition.error.empty()) {
    std::cerr << where << ": " << edition.error << "\n";
    return std::nullopt;
  }
  return edition.edition;
}

struct BuildOptions {
  std::string input;
  bool plain = false;
  bool check = true;
  std::optional<std::string> picture, title, author, year, out;
};

int build(const BuildOptions& options) {
  const std::optional<std::string> text = readFile(options.input);
  if (!text) {
    std::cerr << options.input << ": cannot be read\n";
    return exitInputProblem;
  }
  ParsedSource source;
  std::vector<std::string> warnings;
  const auto reportSource = [&](const SourceError& error) {
    std::cerr << options.input << ":" << error.at.line << ":" << error.at.column << ": " << error.message << "\n";
    return exitInputProblem;
  };
  if (options.plain) {
    PlainOverrides overrides{options.title, options.author, options.year};
    if (auto error = importPlainText(*text, overrides, source, warnings)) return reportSource(*error);
  } else if (auto error = parseBookSource(*text, source)) {
    return reportSource(*error);
  }
  std::optional<PictureImage> picture;
  std::optional<std::string> picturePath = options.picture;
  if (!picturePath && source.picture) picturePath = (fs::path(options.input).parent_path() / *source.picture).string();
  if (picturePath) {
    std::string error;
    picture = readPicture(*picturePath, error);
    if (!picture) {
      std::cerr << *picturePath << ": " << error << "\n";
      return exitInputProblem;
    }
  }
  const PressResult result = pressBook(source, picture);
  if (result.sourceError) return reportSource(*result.sourceError);
  if (!result.book) {
    std::cerr << options.input << ": the book does not fit the format: " << result.formatError << "\n";
    return exitInputProblem;
  }
  const fs::path out(*options.out);
  const PressedBook& book = *result.book;
  // The edition is read back as the reader will read it before anything is written.
  const std::string editionText = writeEditionFile(book.edition);
  const std::optional<Edition> edition = editionOf(editionText, (out / "edition.txt").string());
  if (!edition) return exitInputProblem;
  std::error_code problem;
  fs::create_directories(out, problem);
  bool written = writeFile(out / "TXR314.DCO", book.files.bookFile) && writeFile(out / "TXR314.TCO", book.files.streamFile) &&
                 writeFile(out / "edition.txt", editionText);
  if (book.files.pictureFile.empty()) {
    fs::remove(out / "TXR314.PCO", problem);
  } else {
    written = written && writeFile(out / "TXR314.PCO", book.files.pictureFile);
  }
  if (!written) {
    std::cerr << out.string() << ": the book files cannot be written\n";
    return exitInputProblem;
  }
  if (const std::string helpFault = checkHelpPage(out.string(), source.stream); !helpFault.empty()) {
    std::cerr << options.input << ": " << helpFault << "\n";
    return exitInputProblem;
  }
  if (options.check) {
    const CheckReport report = checkBook(out.string(), *edition, CheckScope::Quick);
    if (!report.failures.empty()) {
      std::cerr << options.input << ": the reader's check of the pressed book fails:\n"
                << describeReport(report, reportedFailures);
      return exitInputProblem;
    }
  }
  printSummary(book, out, warnings);
  return 0;
}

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
  if (!loadBookFolder(folder, error)) {
    std::cerr << "txrpress: " << error << "\n";
    return exitInputProblem;
  }
  const CheckReport report = checkBook(folder, *edition, CheckScope::Whole);
  std::cout << describeReport(report, reportedFailures);
  return report.failures.empty() ? 0 : exitInputProblem;
}

int dump(const std::string& folder, const std::optional<std::string>& out) {
  std::string error;
  const std::optional<LoadedBook> book = loadBookFolder(folder, error);
  if (!book) {
    std::cerr << "txrpress: " << error << "\n";
    return exitInputProblem;
  }
  if (book->editionMissing) std::cerr << "txrpress: warning: " << folder << " has no edition.txt; the header and chapter titles stay empty\n";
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

int generate(const GeneratorOptions& options, bool plain, const std::string& out) {
  const std::string text = plain ? generatePlainText(options) : generateBookSource(options);
  if (!writeFile(out, text)) {
    std::cerr << "txrpress: " << out << " cannot be written\n";
    return exitInputProblem;
  }
  return 0;
}

template <typename Number>
bool parseNumber(const std::string& text, Number& into) {
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), into);
  return problem == std::errc{} && end == text.data() + text.size();
}

int buildCommand(const CommandLine& line) {
  BuildOptions options;
  options.plain = line.has("--plain");
  if (line.arguments.size() != (options.plain ? 0U : 1U)) return usage("build takes one source");
  options.input = options.plain ? *line.value("--plain") : line.arguments[0];
  options.out = line.value("--out");
  if (!options.out) return usage("build needs --out DIR");
  options.picture = line.value("--picture");
  options.title = line.value("--title");
  options.author = line.value("--author");
  options.year = line.value("--year");
  if (!options.plain && (options.title || options.author || options.year)) {
    return usage("--title, --author and --year go with --plain; a book source has its own header");
  }
  options.check = !line.has("--no-check");
  return build(options);
}

int generateCommand(const CommandLine& line) {
  const std::optional<std::string> out = line.value("--out");
  if (!out || !line.arguments.empty()) return usage("generate writes one FILE given with --out");
  GeneratorOptions options;
  std::string fault;
  const auto number = [&](const char* name, auto& into) {
    const std::optional<std::string> value = line.value(name);
    if (value && fault.empty() && !parseNumber(*value, into)) fault = std::string(name) + " needs a number";
  };
  number("--seed", options.seed);
  number("--words", options.words);
  number("--chapters", options.chapters);
  number("--vocabulary", options.vocabulary);
  if (!fault.empty()) return usage(fault);
  options.vocabulary = std::max<std::uint32_t>(options.vocabulary, 1);
  return generate(options, line.has("--plain"), *out);
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  const CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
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
  if (line.command == "build") return buildCommand(line);
  if (line.command == "generate") return generateCommand(line);
  if (line.arguments.size() != 1) return usage(line.command + " takes one book folder");
  const std::string& folder = line.arguments[0];
  if (line.command == "check") return check(folder);
  if (line.command == "dump") return dump(folder, line.value("--out"));
  if (line.has("--json") && line.has("--text")) return usage("stats takes --json or --text, not both");
  return stats(folder, line.has("--json"), line.has("--text"));
}
