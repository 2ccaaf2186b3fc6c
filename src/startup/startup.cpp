// Start-up runs once, top to bottom; its last step hands over to the layout loop, which
// returns only when a command exits.
#include "startup/startup.h"

#include <memory>
#include <string>

#include "book/book_loader.h"
#include "commands/dispatcher.h"
#include "commands/help_page.h"
#include "commands/input.h"
#include "copy/copy_command.h"
#include "copy/copy_output.h"
#include "copy/word_selection.h"
#include "copy/output_translation.h"
#include "core/reader.h"
#include "layout/layout_loop.h"
#include "platform/video_bios.h"
#include "settings/config_file.h"
#include "startup/exit_path.h"
#include "startup/fixed_colours.h"
#include "startup/key_map.h"
#include "startup/title_hand_over.h"
#include "startup/title_screen.h"

namespace txr {
namespace {

// Carries a run from the machine check to its exit code. The layers are connected first; then the
// display type is settled, the font loaded, the title screen shown and the rest of the book loaded
// behind it, before the layout loop takes over. The display code, the state flags and the command
// line can each set the monochrome flag, which must be final before colours are chosen. When input
// runs out at a wait outside a loading failure, the run returns without the exit path.
constexpr std::string_view sorryLine = "\n\r  Sorry; this program needs a VGA display with a 386, 486, Pentium, or P6.\n\r";
constexpr std::uint8_t greyScaleSumming = 0x02;
constexpr std::uint8_t monochromeDisplay = 0x04;

// The processor check always passes here: every machine this runs on is past a 386.
bool machineSuitable(Reader& reader) {
  const std::uint8_t display = reader.platform.video.activeDisplayCode;
  if (display == displayVgaMonochrome) {
    reader.startup.monochrome = true;
    return true;
  }
  return display == displayVgaColour;
}

void setUpDisplayPages(Reader& reader) {
  VideoHardware& video = reader.platform.video;
  // Selecting a page updates displayedPage, from which its offset is taken. Page 0 is selected
  // last, so it stays visible and receives the drawing.
  selectDisplayPage(video, 7);
  reader.layout.screen.otherPage = displayPageOffset(video.displayedPage);
  selectDisplayPage(video, 0);
  reader.layout.screen.drawPage = displayPageOffset(video.displayedPage);
}

bool failLoading(Reader& reader, LoadFailure failure) {
  if (failure == LoadFailure::None) return false;
  errorPause(reader, loadFailureMessage(failure));
  return true;
}

// The exit code is 0 here as well, so only the flag tells this end from a normal one.
constexpr RunResult inputEndedRun{0, true};

}  // namespace

// One character decides, after leading blanks and a single optional '/' or '-': " /mono" and "g"
// both give Monochrome, "/x" gives Bad. An empty tail, a carriage return or a lone "/" gives None.
CommandLineSwitch parseCommandTail(std::string_view tail) {
  std::size_t i = 0;
  while (i < tail.size() && tail[i] == ' ') ++i;
  if (i < tail.size() && (tail[i] == '/' || tail[i] == '-')) ++i;
  if (i >= tail.size() || tail[i] == '\r') return CommandLineSwitch::None;
  const char c = tail[i];
  if (c == 'm' || c == 'M' || c == 'g' || c == 'G') return CommandLineSwitch::Monochrome;
  return CommandLineSwitch::Bad;
}

void errorPause(Reader& reader, std::string_view message) {
  std::string line(message);
  line += " - strike any key . . .";
  reader.platform.console.write(line);
  beep(reader);
  waitEvent(reader);
}

void connectLayers(Reader& reader) {
  reader.upper.runCommand = runCommand;
  reader.upper.titleHandOver = titleHandOver;
  reader.upper.mainKeys = &mainKeyTable();
  reader.upper.translateForDisplay = translateForDisplay;
  reader.upper.emitCopyLine = emitCopyLine;
  reader.upper.copySelectionStep = copySelectionStep;
  reader.upper.selectFirstWord = selectFirstWord;
  reader.upper.removeSelectionHighlight = removeSelectionHighlight;
}

RunResult runReader(Reader& reader, std::string_view commandTail) {
  connectLayers(reader);
  VideoHardware& video = reader.platform.video;
  if (!machineSuitable(reader)) {
    reader.platform.console.write(sorryLine);
    return RunResult{exitUnsuitableMachine, false};
  }
  // Either bit is enough, so a colour display with grey-scale summing switched on is treated as
  // monochrome too.
  if (video.miscStateFlags & (greyScaleSumming | monochromeDisplay)) reader.startup.monochrome = true;
  switch (parseCommandTail(commandTail)) {
    case CommandLineSwitch::Monochrome:
      reader.startup.monochrome = true;
      break;
    case CommandLineSwitch::Bad:
      // A bad argument does not end the run; after the key it continues as if no switch had been
      // given.
      errorPause(reader, "Bad argument");
      if (inputEnded(reader)) return inputEndedRun;
      break;
    case CommandLineSwitch::None:
      break;
  }
  if (reader.startup.monochrome) applyMonochromeColourSets(reader);
  video.loadDefaultPaletteOnModeSet = true;
  setVideoMode(video, VideoMode::Text80x25);
  BookFiles files;
  // After a loading failure the screen stands as it will at the end, whether or not a key came.
  if (failLoading(reader, loadBookFont(reader.platform, reader.book, files))) return RunResult{exitBookUnreadable, false};
  setUpDisplayPages(reader);
  setFixedColours(reader);
  showTitleScreen(reader);
  // The title screen stands while the book loads; the loading itself never waits, so the
  // screen is shown now rather than at the first wait.
  reader.platform.display.present();
  reader.platform.mouse.resetAndInstallCallback();
  readConfigAtStartUp(reader);
  if (inputEnded(reader)) return inputEndedRun;
  if (failLoading(reader, loadBookRest(reader.platform, reader.book, files, reader.cursor))) {
    // The mouse callback was installed after the font was loaded, so this failure has to remove it
    // and the earlier one does not. The exit path, which removes it after reading, is not reached
    // from here.
    reader.platform.mouse.removeCallback();
    return RunResult{exitBookUnreadable, false};
  }
  dropBookmarksOutsideBook(reader);
  showTitlePrompts(reader);
  // Stage 1 lasts until endHelpPage sets it back to 0.
  reader.commands.titleStage = 1;
  beginHelpPage(reader);
  const std::uint8_t exitCode = runLayoutLoop(reader);
  if (reader.commands.exitReason == ExitReason::InputEnded) return inputEndedRun;
  runExitPath(reader, exitCode);
  // The layout loop's code only steers the exit path; the process itself ends with 0.
  return RunResult{};
}

}  // namespace txr
