// txrpress's command line: the command first, then its arguments and the options that command
// takes. An option the command does not take, one given twice, or one without its value is a
// usage error that names it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace txr::press {

struct CommandLine {
  std::string command;
  std::vector<std::string> arguments;                      // those that are not options
  std::map<std::string, std::string, std::less<>> options;  // a flag's value is empty

  bool has(std::string_view option) const { return options.find(option) != options.end(); }
  std::optional<std::string> value(std::string_view option) const {
    const auto found = options.find(option);
    return found == options.end() ? std::nullopt : std::optional(found->second);
  }
};

struct CommandLineResult {
  CommandLine line;
  bool help = false;     // --help, -h or help: print the usage and succeed
  bool version = false;  // --version: print the version and succeed
  std::string error;     // a usage error; empty with no arguments at all too, when help is false
  bool ok() const { return !help && !version && error.empty() && !line.command.empty(); }
};

// `arguments` are those after the program's name.
CommandLineResult parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace txr::press
