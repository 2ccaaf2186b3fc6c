// Where a program's time goes, counted by valgrind's callgrind: the instructions it ran in
// user space from its first to its last, by shared object and by function: each function's
// own instructions, and its instructions with those of the functions it calls.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace txr::bench {

struct ProfileLine {
  double instructions = 0;
  std::string name;
};

struct CallgrindProfile {
  double instructions = 0;
  std::vector<ProfileLine> objects;    // most first
  std::vector<ProfileLine> functions;  // most first
  std::vector<ProfileLine> inclusive;  // each with the functions it calls, most first
};

// Whether valgrind and callgrind_annotate can be run.
bool callgrindAvailable();
// The words that run a command under callgrind, its counts written to `countsFile`.
std::vector<std::string> callgrindCommand(const std::filesystem::path& countsFile);
// The counts of a finished run, as callgrind_annotate reads them; none when it cannot.
std::optional<CallgrindProfile> readCallgrindProfile(const std::filesystem::path& countsFile);
// The profile's total and its largest objects and functions, as shares of the total; with
// `ownPrefix`, also the largest of the functions so named with what they call.
void printCallgrindProfile(const CallgrindProfile& profile, std::size_t objects, std::size_t functions,
                           std::string_view ownPrefix = {});

}  // namespace txr::bench
