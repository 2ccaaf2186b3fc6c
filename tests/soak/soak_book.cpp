// Generated books are pressed as `txrpress generate` and `txrpress build` make them, so a
// finding can be read again in any of the readers.
#include "soak/soak_book.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "press/generator/book_generator.h"
#include "press/pipeline/book_press.h"
#include "startup/edition_file.h"
#include "support/generated_book.h"
#include "support/program_files.h"
#include "support/test_book.h"

namespace txr::soak {
namespace {

namespace fs = std::filesystem;

// Makes one book of the asked kind in a temporary folder, by copying the sample, pressing
// generated source or copying a book from the tests' generator. Along the way it notes a recipe
// that tells how to get the same book again. Whatever the kind, the edition is then read back from
// edition.txt in that folder, so that file has to be there before the constructor's last steps.
// Source that does not parse or press, or an edition that does not parse, throws, and no SoakBook
// comes to exist.
constexpr std::string_view kindNames[] = {"sample", "capacity", "generated", "notes"};

// A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void copyBookFiles(const fs::path& from, const fs::path& to) {
  for (const char* name : {"TXR314.DCO", "TXR314.TCO", "TXR314.PCO", "edition.txt"}) {
    // A file the source folder lacks is skipped, since not every book has a picture.
    if (fs::exists(from / name)) fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing);
  }
}

void pressGenerated(const press::GeneratorOptions& options, const fs::path& folder) {
  press::ParsedSource source;
  // parseBookSource gives a true value when it fails.
  if (press::parseBookSource(press::generateBookSource(options), source)) {
    throw std::runtime_error("the generated book source does not parse");
  }
  const press::PressResult pressed = press::pressBook(source, std::nullopt);
  if (!pressed.book) throw std::runtime_error("the generated book does not press: " + pressed.formatError);
  writeFile(folder / "TXR314.DCO", pressed.book->files.bookFile);
  writeFile(folder / "TXR314.TCO", pressed.book->files.streamFile);
  // The unnamed stream is closed at the end of this statement, so the constructor can read the
  // file straight afterwards.
  std::ofstream(folder / "edition.txt") << writeEditionFile(pressed.book->edition);
}

// Has to name each option that pressGenerated's callers set; one left out would make the recipe
// yield another book.
std::string generatorRecipe(const press::GeneratorOptions& options) {
  return "txrpress generate --seed " + std::to_string(options.seed) + " --words " + std::to_string(options.words) +
         " --chapters " + std::to_string(options.chapters) + " --out book.book && txrpress build book.book --out DIR";
}

}  // namespace

std::optional<BookKind> bookKindNamed(std::string_view name) {
  for (std::size_t k = 0; k < std::size(kindNames); ++k) {
    // The index is cast to the enum, so kindNames must keep the order of BookKind.
    if (kindNames[k] == name) return static_cast<BookKind>(k);
  }
  return std::nullopt;
}

std::string_view bookKindName(BookKind kind) { return kindNames[static_cast<std::size_t>(kind)]; }

// made_ is declared before folder_ and so is constructed first, which lets folder_ take its path.
SoakBook::SoakBook(BookKind kind, std::uint64_t seed) : kind_(kind), folder_(made_.path().string()) {
  switch (kind) {
    case BookKind::Sample:
      testing::copySampleBook(made_.path());
      recipe_ = "the sample book";
      break;
    case BookKind::Capacity: {
      // Within a few per cent of the stream's capacity.
      const press::GeneratorOptions options{1, 108000, 12};
      pressGenerated(options, made_.path());
      recipe_ = generatorRecipe(options);
      break;
    }
    case BookKind::Generated: {
      std::mt19937_64 random(seed);
      press::GeneratorOptions options;
      options.seed = seed;
      // Words are drawn before chapters from one engine, so swapping the two lines would change
      // the book of every seed. Standard libraries may draw differently from the same seed, which
      // is why the recipe gives the drawn numbers too.
      options.words = std::uniform_int_distribution<std::uint32_t>(800, 40000)(random);
      options.chapters = std::uniform_int_distribution<std::uint32_t>(1, 40)(random);
      pressGenerated(options, made_.path());
      recipe_ = generatorRecipe(options);
      break;
    }
    case BookKind::Notes: {
      std::mt19937_64 random(seed);
      testing::GeneratorOptions options;
      options.seed = static_cast<unsigned>(seed);
      options.chapters = std::uniform_int_distribution<unsigned>(1, 5)(random);
      options.paragraphsPerChapter = std::uniform_int_distribution<unsigned>(6, 40)(random);
      options.notesHeavy = true;
      testing::TestBookSpec spec = testing::generatedBook(options);
      // Odd seeds get a picture and even ones do not, so runs with successive seeds alternate.
      spec.withPicture = seed % 2 == 1;
      const testing::TestBook book(spec);
      // The test book is local to this case, so its files go into the folder that this object
      // keeps.
      copyBookFiles(book.folder(), made_.path());
      recipe_ = "a book heavy with notes from the tests' generator, seed " + std::to_string(seed);
      break;
    }
  }
  const EditionParseResult parsed = parseEdition(readFile(made_.path() / "edition.txt"));
  if (!parsed.error.empty()) throw std::runtime_error("the soak book's edition: " + parsed.error);
  edition_ = parsed.edition;
}

// Looks at the folder at each call; pressGenerated writes no such file, so its books have no
// picture.
bool SoakBook::hasPicture() const { return fs::exists(made_.path() / "TXR314.PCO"); }

}  // namespace txr::soak
