// Each command's keys are made the same way from the same random numbers. Dialogs get their
// own keys and keys they refuse; a key that would end a dialog the wrong way (a click that
// the dialog leaves latched and the reading screen then takes) is not among them. Keys
// that close a message come from those that work whether or not the message shows.
#include "soak/commands.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include "copy/file_exists_dialog.h"
#include "copy/name_field.h"
#include "copy/word_finder.h"
#include "platform/character_set.h"
#include "soak/shown_screen.h"

namespace txr::soak {
namespace {

using testing::FileFault;
using testing::FileOperation;

using Keys = std::initializer_list<std::string_view>;

constexpr std::string_view readingKeys[] = {"PgDn", "PgUp", "Down", "Up", "Home", "End", "Tab", "N"};
// Keys that beep while reading and that close a message box.
constexpr std::string_view refusedKeys[] = {"Enter", "Shift+F1", "x", "9", "Ctrl+Left", "RightClick"};
// Keys that close a find's message and are then run, and that are safe to run after a find.
constexpr std::string_view afterFindKeys[] = {"PgDn", "PgUp", "Down", "Up", "Home", "End", "Tab", "RightClick", "Enter"};
constexpr std::string_view menuKeys[] = {"Left", "Right", "Home", "End", "Up", "Down"};
constexpr std::string_view menuStrays[] = {"PgDn", "PgUp", "Tab", "x", "F1", "RightClick", "LeftClick", "5"};
constexpr std::string_view marginKeys[] = {"Up", "Down", "Left", "Right", "Home", "End", "Left", "Right"};
// A dialog that reads only keys leaves a click latched; a right click then beeps while reading.
constexpr std::string_view keyDialogStrays[] = {"PgDn", "Tab", "x", "F1", "RightClick", "7"};
constexpr std::string_view exitMenuKeys[] = {"Up", "Down"};
constexpr std::string_view editKeys[] = {"Left", "Right", "Home", "End", "Ctrl+Left", "Ctrl+Right",
                                         "Backspace", "Del", "Ins", "Ctrl+PadLeft"};
constexpr std::string_view editStrays[] = {"PgDn", "PgUp", "Tab", "F1", "Shift+F1", "RightClick"};
// First and second characters of compositions, valid or not.
constexpr std::string_view composeKeys[] = {"e", "'", "a", "^", "`", "u", "1", "2", "4", "n", "~", ",", "c",
                                            "E", "L", "-", "o", "i", "U", "x", "\"\\\"\""};
constexpr std::string_view zeroFollowers[] = {"PgDn", "G", "Esc", "x", "F1", "LeftClick", "RightClick", "0",
                                              "M", "S", "Enter", "Q"};
constexpr std::string_view titleKeys[] = {"Enter", "PgDn", "x", "Esc", "Space", "G", "LeftClick"};
constexpr std::string_view colourKeys[] = {"T", "I", "P", "Q", "N", "B", "Up", "Down", "Left", "Right", "Home", "End", "D"};
// While the text scrolls: the pace, the pause, a right click (faster) or hold (slower), a refused key.
constexpr std::string_view scrollingKeys[] = {"+", "=", "-", "Space", "RightClick", "RightHold:8", "x"};
constexpr unsigned scrollingKeyTicks = 8;  // the longest of them, the hold
// A key that comes while the reader beeps (five ticks) is dropped as typed ahead.
constexpr unsigned shortestScrollingWait = 6;
// Moving the word highlight of a copy or a bookmark over the screen, and keys it refuses.
constexpr std::string_view wordKeys[] = {"Left", "Right", "Up", "Down", "Right", "Down"};
constexpr std::string_view wordStrays[] = {"x", "Tab", "F1", "Home", "PgUp", "7"};
// Names typed whole into a copy's file field, which starts at its first cell: a space clears
// the rest of a part and moves to the extension, whose three cells a full extension fills
// (or a second space clears). The folder does not exist, so that name cannot be a file and
// the file's message comes; a drive is ignored.
constexpr std::string_view copyNames[] = {"OUT TXT", "COPIED 001", "A  ", "C:OUT TXT", "NOFOLDER\\A  "};
constexpr std::size_t extensionStart = 19;  // in the name field, after the name part and the dot
// The exists dialog's items; the last is the new name, which refuses these strays too.
constexpr unsigned fileExistsItems = 3;
constexpr unsigned newNameItem = 2;
constexpr std::string_view fileDialogStrays[] = {"PgDn", "Tab", "F1", "RightClick"};
// Keys that close the file's message, beep in the exists dialog and beep while reading.
constexpr std::string_view messageOrRefused[] = {"x", "9", "Shift+F1"};
constexpr unsigned parallelPorts = 4;  // LPT1 to LPT4, before PRN in the printer line's cycle
// In the printer's message Enter retries and any key but Escape shows it again.
constexpr std::string_view printerMessageKeys[] = {"Enter", "x", "Tab", "9"};
constexpr std::string_view bookmarkListKeys[] = {"Up", "Down", "Home", "End", "Down", "Up"};
constexpr std::string_view bookmarkMenuStrays[] = {"x", "Tab", "F1", "PgDn", "7", "Left"};
// Keys that stop the scrolling and run as commands, or run as commands once the text has
// stopped at the end of the book by itself.
constexpr std::string_view scrollStops[] = {"PgDn", "PgUp", "Down", "Up", "Home", "End", "Tab", "N"};

// Whether more than so many rows lie between the screen and the end of the book: at most 80
// tokens make a row.
bool farFromTheEnd(const Reader& reader, std::uint32_t rows) {
  constexpr std::uint32_t mostTokensARow = 80;
  const std::uint32_t end = reader.book.checkpoints.tokens[checkpointCount];
  const std::uint32_t shown = reader.layout.screen.lineStarts[screenRows].tokenNumber;
  return end > shown && end - shown > mostTokensARow * rows;
}

// Escape stops the scrolling and waits; once the text has stopped at the end of the book by
// itself, it would open the exit menu instead. At most two rows a tick at the fastest pace,
// the end cannot come.
bool stopsBeforeTheEnd(const Reader& reader, unsigned ticks) {
  // At the end of the book Space starts nothing.
  return !reader.layout.positioning.endOfBook && farFromTheEnd(reader, 2 * ticks + 10);
}

void keys(ActionMaker& make, Keys items) {
  for (const std::string_view item : items) make.key(item);
}

void someOf(ActionMaker& make, std::span<const std::string_view> wanted, std::span<const std::string_view> strays,
            unsigned most) {
  const unsigned count = make.below(most + 1);
  for (unsigned i = 0; i < count; ++i) make.key(make.percent(80) ? make.oneOf(wanted) : make.oneOf(strays));
}

std::string randomLetters(ActionMaker& make, unsigned length) {
  std::string text;
  for (unsigned i = 0; i < length; ++i) text += static_cast<char>('a' + make.below(26));
  return text;
}

// A character of the upper half of the character set, typed as an Alt+keypad entry.
std::string upperCharacter(ActionMaker& make) { return utf8OfCode(static_cast<std::uint8_t>(0x80 + make.below(0x30))); }

void typeSomething(ActionMaker& make) {
  const unsigned kind = make.below(10);
  if (kind < 5 && !make.facts().words.empty()) {
    make.key(make.facts().words[make.below(static_cast<unsigned>(make.facts().words.size()))]);
  } else if (kind < 7) {
    make.key(typed(randomLetters(make, 1 + make.below(8))));
  } else if (kind == 7) {
    make.key(typed(upperCharacter(make) + " "));
  } else if (kind == 8) {
    keys(make, {make.percent(50) ? "Ctrl+V" : "Ctrl+D", make.oneOf(composeKeys), make.oneOf(composeKeys)});
  } else {
    make.key(typed(std::string(1 + make.below(70), 'w')));
  }
}

void editFindText(ActionMaker& make) {
  if (make.percent(70)) typeSomething(make);
  const unsigned edits = make.below(6);
  for (unsigned i = 0; i < edits; ++i) {
    const unsigned kind = make.below(10);
    if (kind < 4) {
      typeSomething(make);
    } else if (kind < 9) {
      make.key(make.oneOf(editKeys));
    } else {
      make.key(make.oneOf(editStrays));
    }
  }
}

// The go-to menu with the chapter row chosen: Up and Down come in pairs when bookmarks let
// them move to the other row.
void browseChapters(ActionMaker& make) {
  keys(make, {make.oneOf(std::array<std::string_view, 3>{"G", "Left", "Right"})});
  unsigned rowMoves = 0;
  const unsigned count = make.below(7);
  for (unsigned i = 0; i < count; ++i) {
    const std::string_view item = make.percent(80) ? make.oneOf(menuKeys) : make.oneOf(menuStrays);
    if (item == "Up" || item == "Down") ++rowMoves;
    make.key(item);
  }
  if (rowMoves % 2 == 1) make.key("Down");
}

void adjustMargins(ActionMaker& make) {
  make.key("M");
  someOf(make, marginKeys, keyDialogStrays, 24);
}

// The first or final word of a copy or a bookmark: the highlight moves, then Enter takes the word.
void chooseWord(ActionMaker& make) {
  someOf(make, wordKeys, wordStrays, 8);
  make.key("Enter");
}

// A selection on a screen without a word under its rule ends at once, with a beep.
bool screenHasWord(const Reader& reader, WordRule rule) {
  const ScreenCells cells = shownCells(reader.platform.video);
  const int left = reader.layout.composer.textStart;
  for (unsigned row = 0; row < screenRows; ++row) {
    for (int column = left; column < left + reader.layout.composer.textWidth; ++column) {
      if (isWordCell(rule, cellCharacter(cells[row * displayColumns + static_cast<unsigned>(column)]))) return true;
    }
  }
  return false;
}

// PgDn while the final word is chosen. At the end of the book the page stays and the choice
// goes on; short of it a page could come that holds no word (the blank page after a screen
// that ends with the book's last line), which ends the copy, so there the pages stay.
unsigned pageTurns(ActionMaker& make, unsigned most) {
  const unsigned turns = make.below(most + 1);
  const Reader& reader = make.reader();
  const unsigned pages = std::min(turns, maxSelectionPages) + 1;
  return reader.layout.positioning.endOfBook || farFromTheEnd(reader, pages * screenRows) ? turns : 0;
}

// The field the copy dialog's name editor makes of a name typed whole from its first cell.
CopyFileName typedField(std::string_view typedName) {
  CopyFileName field;
  field.fill(' ');
  const std::string_view base = typedName.substr(0, typedName.find(' '));
  const std::string_view extension = typedName.substr(base.size() + 1);
  const std::string_view extensionLetters = extension.substr(0, extension.find(' '));
  std::transform(base.begin(), base.end(), field.begin(),
                 [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
  field[extensionStart - 1] = '.';
  std::copy(extensionLetters.begin(), extensionLetters.end(), field.begin() + extensionStart);
  return field;
}

// When the file is there: Overwrite, Append, or the proposed free name, which may be there too
// and bring the dialog back. A file fault may show the file's message instead of the dialog,
// so with one only keys that the message, the dialog and the reading screen all take are played.
void answerFileExists(ActionMaker& make, CopyFileName field, bool faulty) {
  FileSystem& files = make.reader().platform.files;
  while (files.attributes(dosFileName(field).view()).ok()) {
    if (faulty) {
      someOf(make, messageOrRefused, messageOrRefused, 3);
      make.key("Enter");
      return;
    }
    unsigned item = 0;
    for (unsigned count = make.below(6); count > 0; --count) {
      const std::string_view key = make.percent(75) ? make.oneOf(exitMenuKeys) : make.oneOf(fileDialogStrays);
      if (key == "Down") item = (item + 1) % fileExistsItems;
      if (key == "Up") item = (item + fileExistsItems - 1) % fileExistsItems;
      make.key(key);
    }
    if (make.percent(10)) {
      make.key("Esc");
      return;
    }
    make.key("Enter");
    if (item != newNameItem) return;
    proposeFreeName(field, files);
  }
}

// The printer line: Left and Right cycle through the parallel ports, never as far as PRN,
// the system's print spooler, which txrplay would hand a job to. The soak's ports are not
// there, so the printer's message comes; Enter retries and any key but Escape shows it
// again, until Escape gives up.
void printToNowhere(ActionMaker& make) {
  const std::string_view device(make.reader().copy.printerDevice.data(), printerDeviceLength);
  unsigned port = device.starts_with("LPT") ? static_cast<unsigned>(device[3] - '1') : 0;
  if (!device.starts_with("LPT")) make.key("Right");
  for (unsigned moves = make.below(6); moves > 0; --moves) {
    const bool right = port == 0 || (port < parallelPorts - 1 && make.percent(50));
    port = right ? port + 1 : port - 1;
    make.key(right ? "Right" : "Left");
    if (make.percent(20)) make.key(make.oneOf(keyDialogStrays));
  }
  make.key("Enter");
  someOf(make, printerMessageKeys, printerMessageKeys, 3);
  make.key("Esc");
}

// The copy dialog: the printer line, or the file line with its name kept or typed anew.
void copyTo(ActionMaker& make, bool faulty) {
  for (unsigned pairs = make.below(2); pairs > 0; --pairs) keys(make, {"Down", "Up"});
  if (make.percent(15)) {
    printToNowhere(make);
    return;
  }
  make.key("Down");
  CopyFileName field = make.reader().copy.copyFileName;
  if (make.percent(50)) {
    const std::string_view typedName = make.oneOf(copyNames);
    make.key(typed(typedName));
    field = typedField(typedName);
  }
  make.key("Enter");
  answerFileExists(make, field, faulty);
}

unsigned bookmarkCount(ActionMaker& make) { return make.reader().config.bookmarks.count; }

// The list of bookmarks open: moves, and in the modify list deletions and label edits; false
// when the last bookmark has been deleted, which closes the list.
bool browseBookmarks(ActionMaker& make, bool modifying) {
  unsigned count = bookmarkCount(make);
  for (unsigned n = make.below(6); n > 0; --n) {
    const unsigned kind = make.below(10);
    if (!modifying || kind < 6) {
      make.key(make.percent(85) ? make.oneOf(bookmarkListKeys) : make.oneOf(bookmarkMenuStrays));
    } else if (kind < 8) {
      make.key(make.percent(50) ? "D" : "Del");
      if (--count == 0) return false;
    } else {
      make.key("E");
      editFindText(make);
      make.key(make.percent(80) ? "Enter" : "Esc");
    }
  }
  return true;
}

// The list for going to a bookmark, from \, the bookmark menu or the go-to menu's second row.
void openGoToList(ActionMaker& make) {
  switch (make.below(3)) {
    case 0:
      make.key("\\");
      break;
    case 1:
      keys(make, {"B", "G"});
      break;
    default:
      keys(make, {"G", "Down", "Enter"});
      break;
  }
}

// The list opened for going to a bookmark, browsed and closed with `closingKey`; without
// bookmarks \ only beeps.
void useGoToList(ActionMaker& make, std::string_view closingKey) {
  if (bookmarkCount(make) == 0) {
    make.key("\\");
    return;
  }
  openGoToList(make);
  browseBookmarks(make, false);
  make.key(closingKey);
}

// False when the screen has no word to bookmark, which ends the command at once.
bool addBookmark(ActionMaker& make) {
  make.key("B");
  make.key(bookmarkCount(make) == 0 || make.percent(50) ? "A" : "Enter");
  if (!screenHasWord(make.reader(), WordRule::Bookmark)) return false;
  chooseWord(make);
  if (make.percent(80)) editFindText(make);
  return true;
}

SaveFault randomFileFault(ActionMaker& make) {
  if (make.percent(15)) return SaveFault{std::nullopt, make.below(60)};
  constexpr FileOperation operations[] = {FileOperation::Open,  FileOperation::Create,   FileOperation::CreateUnique,
                                          FileOperation::Write, FileOperation::Seek,     FileOperation::Truncate,
                                          FileOperation::Flush, FileOperation::Close,    FileOperation::Attributes,
                                          FileOperation::Rename, FileOperation::Remove};
  FileFault fault;
  fault.operation = operations[make.below(static_cast<unsigned>(std::size(operations)))];
  fault.nth = 1 + make.below(3);
  if (fault.operation == FileOperation::Write && make.percent(40)) {
    fault.kind = FileFault::Kind::ShortCount;
  } else {
    fault.error = make.percent(50) ? DosError::WriteFault : DosError::AccessDenied;
  }
  return SaveFault{fault, std::nullopt};
}

constexpr Command commandTable[] = {
    {"page forward", 20, Expect::Nothing, [](ActionMaker& make) { make.key("PgDn"); }},
    {"page back", 12, Expect::PageBack, [](ActionMaker& make) { make.key("PgUp"); }},
    {"line forward", 14, Expect::LineForward, [](ActionMaker& make) { make.key("Down"); }},
    {"line back", 12, Expect::LineBack, [](ActionMaker& make) { make.key("Up"); }},
    {"chapter start", 4, Expect::Nothing, [](ActionMaker& make) { make.key("Home"); }},
    {"chapter end", 4, Expect::Nothing, [](ActionMaker& make) { make.key("End"); }},
    {"return", 4, Expect::Nothing, [](ActionMaker& make) { make.key("Tab"); }},
    {"notes mode", 3, Expect::Nothing, [](ActionMaker& make) { make.key("N"); }},
    {"notes hidden", 2, Expect::Nothing, [](ActionMaker& make) { keys(make, {"0", "N"}); }},
    {"zero, then another key", 1, Expect::Unchanged, [](ActionMaker& make) { keys(make, {"0", make.oneOf(zeroFollowers)}); }},
    {"margins", 3, Expect::Nothing,
     [](ActionMaker& make) {
       adjustMargins(make);
       make.key("Enter");
     }},
    {"margins dialog cancelled", 2, Expect::Unchanged,
     [](ActionMaker& make) {
       adjustMargins(make);
       make.key("Esc");
     }},
    {"go to a chapter", 3, Expect::Nothing,
     [](ActionMaker& make) {
       browseChapters(make);
       make.key("Enter");
     }},
    {"go-to menu cancelled", 2, Expect::Unchanged,
     [](ActionMaker& make) {
       browseChapters(make);
       make.key("Esc");
     }},
    {"find", 3, Expect::Nothing,
     [](ActionMaker& make) {
       make.key("F");
       editFindText(make);
       keys(make, {make.percent(70) ? "Enter" : "Down", make.oneOf(afterFindKeys)});
     }},
    {"find cancelled", 1, Expect::Unchanged,
     [](ActionMaker& make) {
       make.key("F");
       editFindText(make);
       make.key("Esc");
     }},
    {"find a word the book does not have", 1, Expect::Unchanged,
     [](ActionMaker& make) {
       keys(make, {"F", typed("zq" + std::to_string(make.below(1000)) + "x"), make.percent(50) ? "Enter" : "Down",
                   make.percent(50) ? "Esc" : "RightClick"});
     }},
    {"find again", 2, Expect::Nothing, [](ActionMaker& make) { keys(make, {"A", make.oneOf(afterFindKeys)}); }},
    {"help page", 2, Expect::Unchanged,
     [](ActionMaker& make) {
       make.key(make.percent(50) ? "F1" : "H");
       make.check(StepCheck::HelpPage);
       for (unsigned again = make.below(3); again > 0; --again) {
         make.key("H");
         make.check(StepCheck::HelpPage);
       }
       make.key(make.percent(50) ? "Esc" : "F1");
     }},
    {"help page, then a command", 1, Expect::Nothing,
     [](ActionMaker& make) { keys(make, {make.percent(50) ? "F1" : "H", make.oneOf(readingKeys)}); }},
    {"picture", 1, Expect::Unchanged, [](ActionMaker& make) { keys(make, {"P", make.oneOf(refusedKeys)}); }},
    {"save", 2, Expect::Unchanged,
     [](ActionMaker& make) {
       if (make.percent(40)) make.fault(randomFileFault(make));
       make.key("S");
       make.check(StepCheck::Saved);
       make.key(make.oneOf(refusedKeys));
     }},
    {"exit menu cancelled", 2, Expect::Unchanged,
     [](ActionMaker& make) {
       make.key(make.oneOf(std::array<std::string_view, 3>{"Esc", "Q", "E"}));
       someOf(make, exitMenuKeys, keyDialogStrays, 5);
       make.key("Esc");
     }},
    {"refused key", 2, Expect::Unchanged,
     [](ActionMaker& make) {
       if (make.percent(20)) {
         make.key(typed(upperCharacter(make)));
       } else {
         make.key(make.oneOf(refusedKeys));
       }
     }},
    {"right mouse button", 2, Expect::Unchanged,
     [](ActionMaker& make) {
       make.key(make.percent(50) ? "RightClick" : "RightHold:" + std::to_string(1 + make.below(40)));
     }},
    {"position line", 1, Expect::Unchanged, [](ActionMaker& make) { keys(make, {"W", make.percent(50) ? "Esc" : "W"}); }},
    {"position line, then a command", 1, Expect::Nothing, [](ActionMaker& make) { keys(make, {"W", make.oneOf(readingKeys)}); }},
    {"plain characters", 1, Expect::Nothing, [](ActionMaker& make) { make.key("'"); }},
    {"colours", 1, Expect::Recoloured,
     [](ActionMaker& make) {
       make.key("D");
       someOf(make, colourKeys, keyDialogStrays, 16);
       make.key("Enter");
     }},
    {"colour editor cancelled", 1, Expect::Unchanged,
     [](ActionMaker& make) {
       make.key("D");
       someOf(make, colourKeys, keyDialogStrays, 16);
       make.key("Esc");
     }},
    {"copy", 2, Expect::Unchanged,
     [](ActionMaker& make) {
       const bool faulty = make.percent(30);
       if (faulty) make.fault(randomFileFault(make));
       make.key("C");
       if (!screenHasWord(make.reader(), WordRule::Copy)) return;
       chooseWord(make);
       for (unsigned pages = pageTurns(make, maxSelectionPages + 1); pages > 0; --pages) make.key("PgDn");
       chooseWord(make);
       copyTo(make, faulty);
       make.key(make.oneOf(refusedKeys));
     }},
    // Escape at any step; a page turned while the final word was chosen stays.
    {"copy cancelled", 1, Expect::Nothing,
     [](ActionMaker& make) {
       make.key("C");
       if (!screenHasWord(make.reader(), WordRule::Copy)) return;
       if (make.percent(50)) {
         someOf(make, wordKeys, wordStrays, 8);
       } else {
         chooseWord(make);
         for (unsigned pages = pageTurns(make, maxSelectionPages); pages > 0; --pages) make.key("PgDn");
         if (make.percent(50)) {
           chooseWord(make);
           make.key("Down");
         }
       }
       make.key("Esc");
     }},
    {"add a bookmark", 2, Expect::Unchanged,
     [](ActionMaker& make) {
       if (addBookmark(make)) make.key("Enter");
     }},
    {"bookmark label cancelled", 1, Expect::Unchanged,
     [](ActionMaker& make) {
       if (addBookmark(make)) make.key("Esc");
     }},
    {"bookmark menu cancelled", 1, Expect::Unchanged,
     [](ActionMaker& make) {
       make.key("B");
       if (bookmarkCount(make) > 0) {
         someOf(make, exitMenuKeys, bookmarkMenuStrays, 5);
       } else {
         someOf(make, bookmarkMenuStrays, bookmarkMenuStrays, 5);
       }
       make.key("Esc");
     }},
    {"modify bookmarks", 1, Expect::Unchanged,
     [](ActionMaker& make) {
       make.key("B");
       if (bookmarkCount(make) == 0) {
         keys(make, {"M", "Esc"});
         return;
       }
       make.key("M");
       if (browseBookmarks(make, true)) make.key(make.percent(50) ? "Enter" : "Esc");
     }},
    {"go to a bookmark", 2, Expect::Nothing,
     [](ActionMaker& make) {
       if (bookmarkCount(make) > 0 && make.percent(25)) {
         keys(make, {"B", "M"});
         if (browseBookmarks(make, true)) make.key("G");
         return;
       }
       useGoToList(make, "Enter");
     }},
    {"bookmark list cancelled", 1, Expect::Unchanged, [](ActionMaker& make) { useGoToList(make, "Esc"); }},
    // Keys are taken once a frame while the text scrolls, so each waits a little.
    {"automatic scrolling", 3, Expect::Nothing,
     [](ActionMaker& make) {
       make.key(make.percent(70) ? "Space" : "LeftClick");
       unsigned ticks = 0;
       for (unsigned count = make.below(5); count > 0; --count) {
         const unsigned wait = shortestScrollingWait + make.below(20);
         ticks += wait + scrollingKeyTicks;
         keys(make, {"Wait:" + std::to_string(wait), make.oneOf(scrollingKeys)});
       }
       const unsigned wait = shortestScrollingWait + make.below(30);
       make.key("Wait:" + std::to_string(wait));
       make.key(stopsBeforeTheEnd(make.reader(), ticks + wait) ? "Esc" : make.oneOf(scrollStops));
       // The key that stops the text drops the keys typed after it, so the next command's
       // first key comes a tick later, as it does when the commands are played one by one.
       make.key("Wait:1");
     }},
};

}  // namespace

BookFacts factsOf(const Reader& reader, bool picture) {
  BookFacts facts;
  facts.picture = picture;
  const BookData& book = reader.book;
  constexpr std::uint32_t most = 2000;
  const std::uint32_t stride = std::max<std::uint32_t>(1, book.words.wordEndCount / most);
  for (std::uint32_t word = 1; word < book.words.wordEndCount; word += stride) {
    const std::span<const std::uint8_t> text = wordText(book, word);
    if (text.empty() || text.size() > 67) continue;
    std::string utf8;
    bool typable = true;
    for (const std::uint8_t code : text) {
      typable = typable && code >= 0x20 && code <= 0xAF;
      utf8 += utf8OfCode(code);
    }
    if (typable) facts.words.push_back(typed(utf8));
  }
  return facts;
}

std::string typed(std::string_view utf8) {
  std::string item = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '\\') item += '\\';
    item += c;
  }
  return item + "\"";
}

void ActionMaker::key(std::string_view item) { current().items.emplace_back(item); }

void ActionMaker::check(StepCheck check) {
  current().check = check;
  stepOpen_ = false;
}

void ActionMaker::fault(const SaveFault& fault) { current().fault = fault; }

Step& ActionMaker::current() {
  if (!stepOpen_) {
    action_.steps.emplace_back();
    stepOpen_ = true;
  }
  return action_.steps.back();
}

std::span<const Command> soakCommands() { return commandTable; }

const Command& pickCommand(Random& random) {
  static const unsigned total = std::accumulate(std::begin(commandTable), std::end(commandTable), 0U,
                                                [](unsigned sum, const Command& command) { return sum + command.weight; });
  unsigned ticket = std::uniform_int_distribution<unsigned>(0, total - 1)(random);
  for (const Command& command : commandTable) {
    if (ticket < command.weight) return command;
    ticket -= command.weight;
  }
  return commandTable[0];
}

Action makeAction(const Command& command, Random& random, const BookFacts& facts, const Reader& reader) {
  Action action{command.name, command.expect, {}};
  ActionMaker make(random, facts, reader, action);
  command.make(make);
  return action;
}

Action startAction(Random& random, const BookFacts& facts, const Reader& reader) {
  Action action{"leave the title screen", Expect::Nothing, {}};
  ActionMaker make(random, facts, reader, action);
  if (make.percent(20)) {
    make.key("F1");
    make.check(StepCheck::HelpPage);
  }
  make.key(make.oneOf(titleKeys));
  if (facts.picture) make.key(make.oneOf(titleKeys));
  return action;
}

Action endAction(Random& random, const BookFacts& facts, const Reader& reader) {
  Action action{"exit", Expect::Exit, {}};
  ActionMaker make(random, facts, reader, action);
  switch (make.below(4)) {
    case 0:
      keys(make, {"E", "Enter"});
      make.check(StepCheck::EndedSaved);
      break;
    case 1:
      keys(make, {"E", "Down", "Enter"});
      make.check(StepCheck::EndedSaved);
      break;
    case 2:
      keys(make, {"Esc", "Enter"});
      make.check(StepCheck::EndedUnsaved);
      break;
    default:
      keys(make, {"Q", "Up", "Up", "Enter"});
      make.check(StepCheck::EndedSaved);
      break;
  }
  return action;
}

}  // namespace txr::soak
