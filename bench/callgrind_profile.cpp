// callgrind_annotate lists every function with its own count, its source file and its shared
// object; the objects' shares are the sums of their functions.
#include "callgrind_profile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>

namespace txr::bench {
namespace {

// Single quotes make the shell take a path with spaces as one word. The path itself must hold no
// single quote, which would end the quoting early.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::vector<ProfileLine> largestFirst(std::vector<ProfileLine> lines) {
  std::sort(lines.begin(), lines.end(),
            [](const ProfileLine& a, const ProfileLine& b) { return a.instructions > b.instructions; });
  return lines;
}

// The commas go first because strtod stops at the first character it cannot use: "1,234" would be
// read as 1 instead of 1234.
double countOf(std::string digits) {
  digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
  return std::strtod(digits.c_str(), nullptr);
}

// Prints at most `count` lines, fewer when the list is shorter. `lines` must already be sorted,
// since the first ones are taken as the largest, and `total` must not be 0.
void printShares(const char* heading, const std::vector<ProfileLine>& lines, std::size_t count, double total) {
  std::printf("  %s\n", heading);
  for (std::size_t i = 0; i < lines.size() && i < count; ++i) {
    std::string name = lines[i].name;
    if (name.size() > 100) name = name.substr(0, 97) + "...";
    std::printf("    %5.1f %%  %s\n", 100 * lines[i].instructions / total, name.c_str());
  }
}

// Functions are keyed by name without their source file, so lines that differ only in the file
// fall together. A name that never came with an object is absent from `objectOf`.
struct Annotation {
  double total = 0;
  std::map<std::string, double> functions;
  std::map<std::string, std::string> objectOf;
};

// One listing of callgrind_annotate: each function's own count, or with `inclusive` its count
// with that of everything it calls.
Annotation annotate(const std::filesystem::path& countsFile, bool inclusive) {
  Annotation annotation;
  // The threshold of 100 per cent asks for the small functions too; without them the sums by
  // object would fall short.
  const std::string command = std::string("callgrind_annotate --threshold=100 --auto=no --inclusive=") +
                              (inclusive ? "yes " : "no ") + quoted(countsFile) + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  // The total is still 0 here, which readCallgrindProfile takes as no profile.
  if (pipe == nullptr) return annotation;
  // "  1,234 (12.34%)  file:function [object]"; code inlined from another file comes on a line
  // of its own without the object.
  const std::regex line(R"(^\s*([\d,]+) \(\s*[\d.]+%\)\s+(.*)$)");
  // The file ends at the first colon, so the colons of "txr::" stay in the name. An object must
  // begin with a slash: "a.cpp:txr::f() [/usr/bin/x]" gives "txr::f()" and "/usr/bin/x", while a
  // name ending in "[abi:cxx11]" keeps its brackets.
  const std::regex function(R"(^[^:]*:(.*?)(?: \[(/[^\]]*)\])?$)");
  char buffer[8192];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    std::string text(buffer);
    // The dot in the patterns does not match a newline, so a line that kept its own would be
    // skipped.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::smatch parts;
    if (!std::regex_match(text, parts, line)) continue;
    const double count = countOf(parts[1]);
    const std::string rest = parts[2];
    // This line has no colon and would fail the function pattern, so it is taken out before that.
    if (rest == "PROGRAM TOTALS") {
      annotation.total = count;
      continue;
    }
    std::smatch named;
    if (!std::regex_match(rest, named, function)) continue;
    // A function's own count is the sum of its lines; with what it calls, its largest line.
    double& counted = annotation.functions[named[1]];
    // A new name starts at 0. Lines of 300 and 200 for one function give 500 as its own count, but
    // 300 when inclusive, where adding them could count the same calls twice.
    counted = inclusive ? std::max(counted, count) : counted + count;
    if (named[2].matched) annotation.objectOf[named[1]] = std::filesystem::path(named[2].str()).filename().string();
  }
  ::pclose(pipe);
  return annotation;
}

std::vector<ProfileLine> linesOf(const std::map<std::string, double>& counts) {
  std::vector<ProfileLine> lines;
  for (const auto& [name, count] : counts) lines.push_back(ProfileLine{count, name});
  return largestFirst(std::move(lines));
}

}  // namespace

bool callgrindAvailable() {
  return std::system("valgrind --version >/dev/null 2>&1") == 0 &&
         std::system("command -v callgrind_annotate >/dev/null 2>&1") == 0;
}

// These are separate arguments and not a shell line, so the path is not quoted. -q keeps
// valgrind's routine messages out of the program's output.
std::vector<std::string> callgrindCommand(const std::filesystem::path& countsFile) {
  return {"/usr/bin/valgrind", "--tool=callgrind", "-q", "--callgrind-out-file=" + countsFile.string()};
}

// The tool is run twice. Objects are summed from the own counts alone, because inclusive counts
// overlap: a caller's count already holds that of the functions it calls.
std::optional<CallgrindProfile> readCallgrindProfile(const std::filesystem::path& countsFile) {
  const Annotation own = annotate(countsFile, false);
  if (own.total <= 0) return std::nullopt;
  CallgrindProfile profile;
  profile.instructions = own.total;
  std::map<std::string, double> objects;
  for (const auto& [name, count] : own.functions) {
    const auto object = own.objectOf.find(name);
    objects[object == own.objectOf.end() ? "?" : object->second] += count;
  }
  profile.objects = linesOf(objects);
  profile.functions = linesOf(own.functions);
  profile.inclusive = linesOf(annotate(countsFile, true).functions);
  return profile;
}

void printCallgrindProfile(const CallgrindProfile& profile, std::size_t objects, std::size_t functions,
                           std::string_view ownPrefix) {
  std::printf("  %.0f instructions in user space\n", profile.instructions);
  printShares("by shared object:", profile.objects, objects, profile.instructions);
  printShares("by function (its own instructions):", profile.functions, functions, profile.instructions);
  if (ownPrefix.empty()) return;
  std::vector<ProfileLine> own;
  // The inclusive list is already sorted, so the filtered one stays largest first.
  for (const ProfileLine& line : profile.inclusive) {
    if (line.name.starts_with(ownPrefix)) own.push_back(line);
  }
  printShares("by function, with what it calls:", own, functions, profile.instructions);
}

}  // namespace txr::bench
