// Each command's options in one table; everything starting with "--" is looked up there.
#include "press/command/command_line.h"

#include <algorithm>
#include <array>
#include <span>

namespace txr::press {
namespace {

// Parsing runs from the first argument on: requests for help or the version are answered first,
// then the command picks its row in the table, and the remaining arguments are sorted into options
// and plain arguments by that row. The first error ends the parse, so the line is complete only
// when no error is set. How many plain arguments a command needs is not checked here.
struct OptionRule {
  std::string_view name;
  bool takesValue;
};

struct CommandRule {
  std::string_view command;
  std::span<const OptionRule> options;
};

// The array size must follow the entries: one too many does not compile, one too few leaves a rule
// with an empty name at the end.
constexpr std::array<OptionRule, 10> buildOptions{{{"--plain", true},
                                                  {"--epub", true},
                                                  {"--volumes", true},
                                                  {"--replace", false},
                                                  {"--title", true},
                                                  {"--author", true},
                                                  {"--year", true},
                                                  {"--picture", true},
                                                  {"--no-check", false},
                                                  {"--out", true}}};
constexpr std::array<OptionRule, 1> dumpOptions{{{"--out", true}}};
constexpr std::array<OptionRule, 2> statsOptions{{{"--json", false}, {"--text", false}}};
// Here --plain and --epub are bare flags, while build takes a value after each: "generate --plain
// x" leaves x as a plain argument, "build --plain x" consumes it.
constexpr std::array<OptionRule, 7> generateOptions{{{"--seed", true},
                                                     {"--words", true},
                                                     {"--chapters", true},
                                                     {"--vocabulary", true},
                                                     {"--plain", false},
                                                     {"--epub", false},
                                                     {"--out", true}}};
// The spans only point at the tables above, which therefore need static storage. The empty span of
// check makes it refuse every "--" option.
constexpr std::array<CommandRule, 5> commandRules{{{"build", buildOptions},
                                                   {"check", {}},
                                                   {"dump", dumpOptions},
                                                   {"stats", statsOptions},
                                                   {"generate", generateOptions}}};

bool isHelp(std::string_view argument) { return argument == "--help" || argument == "-h" || argument == "help"; }

}  // namespace

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLineResult result;
  if (arguments.empty()) return result;
  // Only "--help" counts in any position; "-h" and "help" must come first, so "dump help" keeps
  // help as a plain argument.
  if (isHelp(arguments[0]) || std::find(arguments.begin(), arguments.end(), "--help") != arguments.end()) {
    result.help = true;
    return result;
  }
  if (std::find(arguments.begin(), arguments.end(), "--version") != arguments.end()) {
    result.version = true;
    return result;
  }
  const auto rule = std::find_if(commandRules.begin(), commandRules.end(),
                                 [&](const CommandRule& r) { return r.command == arguments[0]; });
  if (rule == commandRules.end()) {
    result.error = "unknown command " + arguments[0];
    return result;
  }
  CommandLine& line = result.line;
  line.command = arguments[0];
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A single dash does not make an option: "-x" lands among the plain arguments.
    if (!argument.starts_with("--")) {
      line.arguments.push_back(argument);
      continue;
    }
    const auto option = std::find_if(rule->options.begin(), rule->options.end(),
                                     [&](const OptionRule& o) { return o.name == argument; });
    if (option == rule->options.end()) {
      result.error = line.command + " does not take " + argument;
    } else if (line.has(argument)) {
      result.error = argument + " is given twice";
    } else if (option->takesValue && i + 1 >= arguments.size()) {
      result.error = argument + " needs a value";
    } else {
      // The increment steps over the value, so it is not parsed as an argument itself, even when
      // it begins with "--". A flag is stored with an empty string, and its presence is what
      // counts.
      line.options[argument] = option->takesValue ? arguments[++i] : std::string();
    }
    if (!result.error.empty()) return result;
  }
  return result;
}

}  // namespace txr::press
