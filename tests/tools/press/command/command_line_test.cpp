// txrpress's command line: each command takes its own options and no others; the usages the
// README documents parse into their arguments and options.
#include "press/command/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace txr::press {
namespace {

// Turns a command line written as one string into words, parses it and writes the result back as
// one string, so that a table of string pairs can test the parser. Words are split at blanks
// alone, with no quoting, so a case cannot hold an empty argument or one with a blank in it. The
// test compares each row's description with the expected one.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// The parsed line as "arguments | option=value ...", or "error: ..." for a usage error.
std::string described(const std::string& arguments) {
  const CommandLineResult result = parseCommandLine(words(arguments));
  // Help is looked at before the version, and both before the error, so a line that sets several
  // of them is described by the first.
  if (result.help) return "help";
  if (result.version) return "version";
  if (!result.error.empty()) return "error: " + result.error;
  std::string out;
  for (const std::string& argument : result.line.arguments) out += argument + " ";
  out += "|";
  // An option without a value ends in its equals sign, as in "--json=". The options come in order
  // of name, not as typed: "--picture p.png --no-check --out d" is described as "--no-check=
  // --out=d --picture=p.png".
  for (const auto& [option, value] : result.line.options) out += " " + option + "=" + value;
  return out;
}

TEST(CommandLine, EachCommandTakesItsOwnOptionsOnly) {
  // The same option can differ by command: --plain takes a file after build but stands alone after
  // generate. Help wins over version, in whichever order they come.
  const std::pair<const char*, const char*> cases[] = {
      {"build book.txt --picture p.png --no-check --out d", "book.txt | --no-check= --out=d --picture=p.png"},
      {"build --plain t.txt --title T --author A --year 1900 --out d",
       "| --author=A --out=d --plain=t.txt --title=T --year=1900"},
      {"check d", "d |"},
      {"dump d --out s.book", "d | --out=s.book"},
      {"stats d --json", "d | --json="},
      {"stats d --text", "d | --text="},
      {"generate --seed 3 --words 10 --chapters 2 --vocabulary 9 --plain --out f",
       "| --chapters=2 --out=f --plain= --seed=3 --vocabulary=9 --words=10"},
      {"build --json", "error: build does not take --json"},
      {"build book.txt --seed 4 --out d", "error: build does not take --seed"},
      {"dump d --title T", "error: dump does not take --title"},
      {"dump d --plain", "error: dump does not take --plain"},
      {"check d --out x", "error: check does not take --out"},
      {"stats d --no-check", "error: stats does not take --no-check"},
      {"generate --no-check --out f", "error: generate does not take --no-check"},
      {"generate --json --out f", "error: generate does not take --json"},
      {"build book.txt --frobnicate", "error: build does not take --frobnicate"},
      {"dump d --out a --out b", "error: --out is given twice"},
      {"build book.txt --out", "error: --out needs a value"},
      {"generate --out f --plain", "| --out=f --plain="},
      {"frobnicate d", "error: unknown command frobnicate"},
      {"dump d --help", "help"},
      {"help", "help"},
      {"--version", "version"},
      {"build book.txt --version --out d", "version"},
      {"--version --help", "help"},
  };
  // The row's arguments are printed on a mismatch, and the rows after it still run.
  for (const auto& [arguments, expected] : cases) EXPECT_EQ(described(arguments), expected) << arguments;
}

}  // namespace
}  // namespace txr::press
