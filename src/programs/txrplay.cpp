// txrplay: runs the reader on the headless backend in a book folder with a key script, and
// prints the displayed screen when the script ends or the reader exits; the graphics screen,
// when the picture is shown, can go to a PGM file.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/reader.h"
#include "platform/graphics_screen.h"
#include "platform/headless/headless_platform.h"
#include "platform/screen_text.h"
#include "programs/program_version.h"
#include "programs/reader_main.h"
#include "startup/startup.h"

namespace {

// Parses the command line into Options and the script text into an input script, then runs one
// reader over a headless machine in the same thread. The script must parse in full before the
// machine is built, and the edition must be found before the reader is. During the run a callback,
// which shares the machine, the options and the picture recorder with main, reports after each
// action; main prints the closing screen itself. Bad arguments, an unreadable or faulty script and
// a picture that cannot be written give exit code 2.
constexpr const char* usage =
    "usage: txrplay DIR [SCRIPT] [--attributes] [--beeps] [--every] [--picture FILE.pgm] [--tail TEXT]\n"
    "       txrplay --help | --version\n"
    "Runs the reader in the book folder DIR with the key script from SCRIPT (or standard\n"
    "input) and prints the screen when the script ends.\n"
    "  --attributes  also print 25 lines of 160 hexadecimal digits, the cells' attributes\n"
    "  --beeps       print a last line 'beeps: N'\n"
    "  --every       print the screen with its display start and preset row scan, and a line\n"
    "                'cursor: ...' (its place and shape, or hidden), after every scripted action\n"
    "  --picture F   write the 640 x 480 screen to the PGM file F whenever the picture is shown\n"
    "  --tail TEXT   the command line handed to the reader (for example \"/m\")\n";

struct Options {
  std::string folder;
  std::string scriptFile;
  bool attributes = false;
  bool beeps = false;
  bool every = false;
  std::string pictureFile;
  std::string tail;
};

// Arguments are taken from left to right, so --help after an unknown option is not reached: the
// unknown option has already returned false, which main turns into exit code 2. --picture or
// --tail as the very last argument has no value to take and ends up as an unknown option.
bool parseArguments(int argc, char** argv, Options& options) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--attributes") {
      options.attributes = true;
    } else if (argument == "--beeps") {
      options.beeps = true;
    } else if (argument == "--every") {
      options.every = true;
    } else if (argument == "--picture" && i + 1 < argc) {
      options.pictureFile = argv[++i];
    } else if (argument == "--tail" && i + 1 < argc) {
      // The next argument is taken whatever it looks like: `--tail --beeps` hands "--beeps" to the
      // reader and does not turn the beep count on.
      options.tail = argv[++i];
    } else if (argument == "--help" || argument == "-h") {
      std::cout << usage;
      std::exit(0);
    } else if (argument == "--version") {
      std::cout << txr::versionLine("txrplay");
      std::exit(0);
    } else if (!argument.empty() && argument[0] == '-' && argument != "-") {
      std::cerr << "txrplay: unknown option '" << argument << "'\n" << usage;
      return false;
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.empty() || positional.size() > 2) {
    std::cerr << usage;
    return false;
  }
  options.folder = positional[0];
  // A "-" leaves scriptFile empty, just as a missing second argument does, and main reads standard
  // input for an empty name.
  if (positional.size() == 2 && positional[1] != "-") options.scriptFile = positional[1];
  return true;
}

bool readAll(std::istream& in, std::string& text) {
  // Stream buffer iterators copy every character; formatted input would drop the blanks and line
  // ends.
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void printScreen(const txr::HeadlessPlatform& machine, const Options& options) {
  for (const std::string& line : txr::displayedText(machine.video())) std::cout << line << "\n";
  if (options.attributes) {
    for (const std::string& line : txr::displayedAttributes(machine.video())) std::cout << line << "\n";
  }
  // The count is that of the whole run so far, so with --every it grows from one printed screen to
  // the next.
  if (options.beeps) std::cout << "beeps: " << machine.beepCount() << "\n";
  if (options.every) std::cout << txr::cursorLine(machine.video()) << "\n";
}

// Writes the graphics screen once for each time the picture is put up (each mode set).
class PictureRecorder {
 public:
  explicit PictureRecorder(std::string path) : path_(std::move(path)) {}

  void look(const txr::VideoHardware& video) {
    // written_ starts without a value, which equals no generation, so the first picture is written
    // even if its generation is 0. Later calls with the same generation return here.
    if (path_.empty() || video.mode != txr::VideoMode::Graphics640x480 || video.generation == written_) return;
    // Noted before the write is tried, so a file that cannot be written is reported once for each
    // picture and not after every action.
    written_ = video.generation;
    // Truncating means a later picture replaces the earlier one: the file holds the last picture
    // shown.
    std::ofstream file(path_, std::ios::binary | std::ios::trunc);
    file << txr::pgmFile(txr::graphicsScreenImage(video));
    // A file that did not open makes the output fail too, so this one test also covers a bad path.
    if (!file) {
      std::cerr << "txrplay: cannot write " << path_ << "\n";
      failed_ = true;
    }
  }
  bool failed() const { return failed_; }

 private:
  std::string path_;
  std::optional<std::uint32_t> written_;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseArguments(argc, argv, options)) return 2;
  std::string scriptText;
  if (options.scriptFile.empty()) {
    readAll(std::cin, scriptText);
  } else {
    std::ifstream script(options.scriptFile);
    if (!script) {
      std::cerr << "txrplay: cannot read " << options.scriptFile << "\n";
      return 2;
    }
    readAll(script, scriptText);
  }
  const txr::ScriptParseResult script = txr::parseInputScript(scriptText);
  if (!script.error.empty()) {
    std::cerr << "txrplay: " << script.error << "\n";
    return 2;
  }
  txr::HeadlessPlatform machine(options.folder, script.script);
  txr::Platform platform = machine.platform();
  const std::optional<txr::Edition> edition = txr::bookEdition("txrplay", platform.files, options.folder);
  if (!edition) return txr::exitDamagedEdition;
  auto book = std::make_unique<txr::BookData>();
  unsigned action = 0;
  PictureRecorder picture(options.pictureFile);
  // The reader comes back for the next action while the picture is up, waiting for a key.
  machine.setAfterEachAction([&machine, &options, &action, &picture] {
    picture.look(machine.video());
    if (!options.every) return;
    const txr::VideoHardware& video = machine.video();
    // The start address is doubled to give bytes, as a text cell takes two: a start address of 80
    // is printed as 160. The first action is number 1.
    std::cout << "== after action " << ++action << ": display start " << video.startAddress * 2U
              << ", preset row scan " << unsigned{video.presetRowScan} << " ==\n";
    printScreen(machine, options);
  });
  auto reader = std::make_unique<txr::Reader>(platform, *edition, *book);
  const txr::RunResult run = txr::runReader(*reader, options.tail);
  // A picture put up since the last callback is still caught here; one already written is skipped
  // by its generation.
  picture.look(machine.video());
  if (options.every) std::cout << "== end ==\n";
  printScreen(machine, options);
  // A region still saved when the input ran out means that a dialog was open. This is only a
  // warning and leaves the exit code alone.
  if (run.inputEnded && reader->dialogs.regionSaved) {
    std::cerr << "txrplay: the script ended while a dialog was waiting for a key\n";
  }
  if (picture.failed()) return 2;
  // A script that ran out is a normal end, so it gives 0; the reader's own exit code counts only
  // when the reader ended by itself.
  return run.inputEnded ? 0 : run.exitCode;
}
