// Each command's keys are made the same way from the same random numbers. Dialogs get their
// own keys and keys they refuse; a key that would end a dialog the wrong way (a click that
// the dialog leaves latched and the reading screen then takes) is not among them. Keys
// that close a message come from those that work whether or not the message shows.
#include "soak/commands.h"

#include <algorithm>
#include <numeric>

#include "platform/character_set.h"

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
// Keys that stop the scrolling and run as commands, or run as commands once the text has
// stopped at the end of the book by itself.
constexpr std::string_view scrollStops[] = {"PgDn", "PgUp", "Down", "Up", "Home", "End", "Tab", "N"};

// Escape stops the scrolling and waits; once the text has stopped at the end of the book by
// itself, it would open the exit menu instead. Far enough from the end, at most two rows a
// tick at the fastest pace and at most 80 tokens a row, the end cannot come.
bool stopsBeforeTheEnd(const Reader& reader, unsigned ticks) {
  constexpr std::uint32_t mostTokensARow = 80;
  // At the end of the book Space starts nothing.
  if (reader.layout.positioning.endOfBook) return false;
  const std::uint32_t rows = 2 * ticks + 10;
  const std::uint32_t end = reader.book.checkpoints.tokens[checkpointCount];
  const std::uint32_t shown = reader.layout.screen.lineStarts[screenRows].tokenNumber;
  return end > shown && end - shown > mostTokensARow * rows;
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

SaveFault randomSaveFault(ActionMaker& make) {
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
       if (make.percent(40)) make.fault(randomSaveFault(make));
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
