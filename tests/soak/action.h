// One command of a soak run as it was played: its name, the keys of each step in key-script
// items, the file fault made to strike during a step, what each step is checked for and
// what the whole command must leave behind.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/faulty_file_system.h"

namespace txr::soak {

// What the command must leave, besides what every command must leave.
enum class Expect : std::uint8_t {
  Nothing,
  Unchanged,    // the screen, the cursor, the colours, the top line and the settings as before
  LineBack,     // the line that holds the old top's start on top, or nothing at the book's start
  PageBack,     // the screen whose last line holds the old top's start, or the book's first screen
  LineForward,  // the rows one higher, or nothing at the book's end
  Recoloured,   // as Unchanged, but for the colours of the text roles
  Exit,         // the reader has ended
};

// What a step is checked for once its keys are taken.
enum class StepCheck : std::uint8_t {
  None,
  HelpPage,      // the help page is shown as a fresh reader shows it
  Saved,         // the configuration file is the old one or the new one, and the message tells which
  EndedSaved,    // the reader has saved and ended
  EndedUnsaved,  // the reader has ended without touching the configuration file
};

// A fault of the configuration file's save: a file operation that goes wrong, or a disk
// that fills up after so many bytes.
struct SaveFault {
  std::optional<testing::FileFault> operation;
  std::optional<std::size_t> diskRoom;
};

struct Step {
  std::vector<std::string> items;
  StepCheck check = StepCheck::None;
  std::optional<SaveFault> fault;
};

struct Action {
  std::string_view command;
  Expect expect = Expect::Nothing;
  std::vector<Step> steps;

  std::size_t keyCount() const;
};

// The keys of the action as one key script, with its command's name and any fault as a comment.
std::string scriptOf(const Action& action);
std::string describeFault(const SaveFault& fault);

}  // namespace txr::soak
