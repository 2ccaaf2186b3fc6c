// The second reader composes a screen again only when the screen, its line starts or the
// settings have changed since it last agreed: most refused keys and cancelled dialogs
// change nothing.
#include "soak/player.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "core/reader.h"
#include "settings/config_file.h"

namespace txr::soak {
namespace {

namespace fs = std::filesystem;

// Runs while the members are being initialized, so it can use only `folder`, which is declared
// before the rest. The copy leaves the book's own folder untouched by saves. `copy_file` is given
// no overwrite option, so a file name already in the target is an error.
std::string preparedFolder(const testing::TemporaryFolder& folder, const SoakBook& book,
                           const std::optional<Bytes>& configFile) {
  for (const auto& entry : fs::directory_iterator(book.folder())) {
    fs::copy_file(entry.path(), folder.path() / entry.path().filename());
  }
  // Comes after the book's files, so the start's configuration replaces one that came with the
  // book. With none given, a configuration file copied from the book stays.
  if (configFile) {
    std::ofstream out(folder.path() / std::string(configFileName), std::ios::binary);
    out.write(reinterpret_cast<const char*>(configFile->data()), static_cast<std::streamsize>(configFile->size()));
  }
  return folder.path().string();
}

// Each item is followed by a space, so the items "M" and "Down" give "M Down "; a step without
// items gives an empty script.
std::string scriptOf(const Step& step) {
  std::string script;
  for (const std::string& item : step.items) script += item + " ";
  return script;
}

// Other settings are left out: a command that changes only the scrolling speed, for example, does
// not make the second reader compose again.
bool sameForComposing(const ReaderView& a, const ReaderView& b) {
  return a.screen.cells == b.screen.cells && a.lineStarts == b.lineStarts && a.endOfBook == b.endOfBook &&
         a.settings.leftMargin == b.settings.leftMargin && a.settings.rightMargin == b.settings.rightMargin &&
         a.settings.notesMode == b.settings.notesMode;
}

// The text becomes the `check` of a finding, by which a replay recognises it, so changing a name
// changes which findings count as the same. The kinds without a case share "expected".
std::string_view expectationName(Expect expect) {
  switch (expect) {
    case Expect::Unchanged:
      return "unchanged";
    case Expect::LineBack:
      return "line back";
    case Expect::PageBack:
      return "page back";
    case Expect::LineForward:
      return "line forward";
    case Expect::Recoloured:
      return "unchanged but the colours";
    default:
      return "expected";
  }
}

bool holdsLeftClick(const Action& action) {
  for (const Step& step : action.steps) {
    for (const std::string& item : step.items) {
      if (item == "LeftClick") return true;
    }
  }
  return false;
}

// Only names are gathered, not contents, so a file rewritten under its old name makes no
// difference between two sets.
std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The printers are files and a spooler client that are not there, so a copy to a printer
// always meets the printer's message.
HeadlessOptions missingPrinters(const std::string& folder) {
  HeadlessOptions machine;
  for (unsigned port = 0; port < machine.printers.ports.size(); ++port) {
    machine.printers.ports[port] = folder + "/no-printer-" + std::to_string(port + 1);
  }
  machine.printers.spoolerClient = folder + "/no-spooler";
  return machine;
}

}  // namespace

// The members are built in the order the class declares them, and each needs those before it: the
// folder is filled before the session opens it, and the session keeps the address of `files_`,
// through which faults reach it. `last_` starts as the view of the title screen.
Player::Player(const SoakBook& book, const Start& start)
    : folderName_(preparedFolder(folder_, book, start.configFile)),
      folderFiles_(folderName_),
      files_(folderFiles_),
      session_(folderName_, book.edition(), SessionOptions{missingPrinters(folderName_), start.commandTail, &files_}),
      recomposer_(book),
      bookStart_{session_.reader().book.checkpoints.tokens[1], 1, seekFormatState},
      last_(viewOf(session_.reader())) {}

// Reads the disk directly and not through `files_`, so an injected fault can't disturb the check.
// No file gives nullopt, an empty file gives empty bytes.
std::optional<Bytes> Player::configFile() const {
  const fs::path path = folder_.path() / std::string(configFileName);
  if (!fs::exists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Stops at the first finding, leaving the later steps unplayed. The checks of the reading screen
// come once, after the last step, since a step may end inside a dialog.
std::optional<Finding> Player::play(const Action& action) {
  for (const Step& step : action.steps) {
    // The file and the names must be taken before the keys run, as the step may overwrite them.
    // Other steps skip the disk reads.
    const bool watchesConfig = step.check == StepCheck::Saved || step.check == StepCheck::EndedSaved ||
                               step.check == StepCheck::EndedUnsaved;
    const std::optional<Bytes> configBefore = watchesConfig ? configFile() : std::nullopt;
    const std::set<std::string> namesBefore = watchesConfig ? namesIn(folder_.path()) : std::set<std::string>{};
    if (step.fault) {
      files_.inject(step.fault->operation);
      files_.fillDiskAfter(step.fault->diskRoom);
    }
    session_.run(scriptOf(step));
    // A fault lasts for one step: both kinds are cleared even if none was set, so the next step
    // starts without it.
    files_.inject(std::nullopt);
    files_.fillDiskAfter(std::nullopt);
    if (auto finding = checkStep(step, configBefore, namesBefore)) return finding;
    // Tested after every step, so an early end is reported before more keys are sent to a session
    // that is over.
    if (session_.ended() && action.expect != Expect::Exit) {
      return Finding{"ended", "the reader has ended, with exit code " + std::to_string(session_.exitCode())};
    }
  }
  // An ended reader has no reading screen to check, so `last_` and `verified_` stay as they were.
  if (action.expect == Expect::Exit) {
    if (!session_.ended()) return Finding{"exit", "the reader has not ended"};
    return std::nullopt;
  }
  return checkReading(action);
}

std::optional<Finding> Player::checkStep(const Step& step, const std::optional<Bytes>& configBefore,
                                         const std::set<std::string>& namesBefore) {
  const Reader& reader = session_.reader();
  switch (step.check) {
    case StepCheck::None:
      return std::nullopt;
    case StepCheck::HelpPage:
      if (auto difference = cellDifference(recomposer_.helpPage(), shownCells(reader.platform.video), FoundWord::MustMatch,
                                           "the help page of a fresh reader", "the help page")) {
        return Finding{"help page", *difference};
      }
      return std::nullopt;
    case StepCheck::Saved:
      if (auto difference = configFileDifference(configBefore, configFile(), configFileOf(reader), reader.dialogs.regionSaved)) {
        return Finding{"configuration file", *difference};
      }
      // Only names that are new since the step began count. A first save may create the
      // configuration file itself, but another new name beside it is a finding.
      for (const std::string& name : namesIn(folder_.path())) {
        if (name != configFileName && !namesBefore.contains(name)) {
          return Finding{"stray file", "the save leaves " + name + " beside the configuration file"};
        }
      }
      return std::nullopt;
    case StepCheck::EndedSaved:
    case StepCheck::EndedUnsaved: {
      if (!session_.ended()) return Finding{"exit", "the reader has not ended"};
      // A missing file and an empty one count as equal here: if there was no file before an
      // unsaved exit and there is none after, both sides are empty bytes and the check passes.
      const Bytes expected = step.check == StepCheck::EndedSaved ? configFileOf(reader) : configBefore.value_or(Bytes{});
      if (configFile().value_or(Bytes{}) != expected) {
        return Finding{"configuration file", step.check == StepCheck::EndedSaved
                                                 ? "the configuration file after the exit is not the new one"
                                                 : "the configuration file has changed though the reader quit"};
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<Finding> Player::checkReading(const Action& action) {
  const Reader& reader = session_.reader();
  if (auto state = notReading(reader)) return Finding{"reading", *state};
  const ReaderView now = viewOf(reader);
  if (auto margin = marginNotBlank(reader, now.screen.cells)) return Finding{"margins", *margin};
  // A find may have highlighted a word; no later screen needs to show it so.
  const FoundWord found = FoundWord::MayBePlain;
  // A left click sets the scrolling speed when none was loaded or set, whoever takes it.
  ReaderView before = last_;
  // Only the copy is changed: it takes over the new speed, so the comparison can't object to it,
  // while `last_` keeps the old one until the expectation is met.
  if (holdsLeftClick(action)) before.settings.scrollSpeed = now.settings.scrollSpeed;
  if (auto unmet = unmetExpectation(action.expect, before, now, bookStart_, found)) {
    return Finding{std::string(expectationName(action.expect)), *unmet};
  }
  // Moves on before the screen is composed again, so the next action is compared with this screen
  // even when the skip below is taken.
  last_ = now;
  // Empty until the first agreement, so the first reading screen is always composed. Only the
  // latest agreed screen is kept: going from A to B and back to A composes A again.
  if (verified_ && sameForComposing(*verified_, now)) return std::nullopt;
  if (auto difference = recomposer_.differences(reader, now.screen.cells, found)) {
    return Finding{"composed again", *difference};
  }
  // Set only after the two readers agree, so a screen that differed is never taken as verified.
  verified_ = now;
  return std::nullopt;
}

}  // namespace txr::soak
