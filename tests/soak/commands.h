// The commands a soak run plays, each a line of one table: its name, how often it is
// chosen, what it must leave behind, and how its keys are made. Reading keys are chosen
// most; every command and dialog of the reader is in the table.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/reader.h"
#include "soak/action.h"

namespace txr::soak {

using Random = std::mt19937_64;

// What the commands need to know of the book: words to search for, as key-script text, and
// whether it has a picture.
struct BookFacts {
  std::vector<std::string> words;
  bool picture = false;
};
BookFacts factsOf(const Reader& reader, bool picture);

// Makes the keys of one action, step by step.
class ActionMaker {
 public:
  ActionMaker(Random& random, const BookFacts& facts, const Reader& reader, Action& action)
      : random_(random), facts_(facts), reader_(reader), action_(action) {}

  unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random_); }
  bool percent(unsigned p) { return below(100) < p; }
  std::string_view oneOf(std::span<const std::string_view> items) { return items[below(static_cast<unsigned>(items.size()))]; }
  const BookFacts& facts() const { return facts_; }
  const Reader& reader() const { return reader_; }

  void key(std::string_view item);
  // Ends the step: its keys are taken, then it is checked.
  void check(StepCheck check);
  void fault(const SaveFault& fault);

 private:
  Step& current();

  Random& random_;
  const BookFacts& facts_;
  const Reader& reader_;
  Action& action_;
  bool stepOpen_ = false;
};

struct Command {
  std::string_view name;
  unsigned weight;
  Expect expect;
  void (*make)(ActionMaker&);
};

// The commands chosen at random, by weight.
std::span<const Command> soakCommands();
const Command& pickCommand(Random& random);
Action makeAction(const Command& command, Random& random, const BookFacts& facts, const Reader& reader);

// The first action, which leaves the title screen (and the picture), and the last, which
// ends the reader through the exit menu.
Action startAction(Random& random, const BookFacts& facts, const Reader& reader);
Action endAction(Random& random, const BookFacts& facts, const Reader& reader);

// A text typed as one key-script item.
std::string typed(std::string_view utf8);

}  // namespace txr::soak
