/*
 * Runs the reader in a tmux pane through two generated shell scripts and reads back what it shows
 * and how it ended. The constructor writes the scripts, start opens the pane on the outer one, and
 * from then on scripts and tests talk through small files beside the book: process id, stop and
 * continue marks, and the final result. The pane is captured afresh on each query and cut down to
 * the reader's centred screen, using the size kept in launch_. The headless functions produce the
 * same kind of rows from txrplay, so the two can be compared directly.
 */
#include "programs/reader_in_tmux.h"

#include <fstream>
#include <sstream>

#include "platform/screen_text.h"
#include "support/program_files.h"
#include "programs/screen_texts.h"

namespace txr::testing {
namespace {

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
}

}  // namespace

// Halves the space left over, rounding down: a pane of 100 x 30 gives row 2 and column 10. The
// pane must be at least as large as the screen, because the subtraction is unsigned.
ScreenOrigin screenOrigin(unsigned columns, unsigned rows) {
  return ScreenOrigin{(rows - displayRows) / 2, (columns - displayColumns) / 2};
}

// folder_ is declared before book_, so the folder exists when the path is built from it.
ReaderInTmux::ReaderInTmux(ReaderLaunch launch) : launch_(std::move(launch)), book_(folder_.path() / "book") {
  copySampleBook(book_);
  // Program and arguments are quoted so that the shell passes them on unchanged; the redirections
  // are left bare because the shell has to act on them.
  std::string command = shellQuoted(programPath("txr314").string());
  for (const std::string& argument : launch_.arguments) command += " " + shellQuoted(argument);
  command += " " + launch_.redirections;
  std::string reader;
  for (const std::string& line : launch_.shellSetup) reader += line + "\n";
  // The job writes its own $$ and then calls exec, so the recorded id is the reader's and a signal
  // sent to it reaches the reader directly. The quoting leaves $$ to the inner shell.
  if (launch_.asJob) {
    // A job of its own process group; while it is stopped the shell waits to be told to
    // bring it back.
    reader += "set -m\n"
              "sh -c " + shellQuoted("echo $$ > ../reader.pid; exec " + command) + "\n"
              "code=$?\n"
              "while jobs > ../jobs.txt && grep -q Stopped ../jobs.txt; do\n"
              "  : > ../stopped\n"
              "  while [ ! -e ../continue ]; do sleep 0.02; done\n"
              "  rm -f ../stopped ../continue\n"
              "  fg > /dev/null\n"
              "  code=$?\n"
              "done\n"
              "exit $code\n";
  } else {
    // The exec lets the reader take over the shell's process, so the id written first and the exit
    // code seen by run.sh are both the reader's. The scripts run inside the book folder, hence the
    // "../" paths.
    reader = "echo $$ > ../reader.pid\n" + reader + "exec " + command + "\n";
  }
  writeFile(besideBook("reader.sh"), reader);
  // The result is written to a new name and renamed, so that it is read whole or not at all.
  writeFile(besideBook("run.sh"),
            "cd " + shellQuoted(book_.string()) + " || exit 1\n"
            "saved=$(stty -g)\n"
            "sh ../reader.sh\n"
            "code=$?\n"
            "if [ \"$(stty -g)\" = \"$saved\" ]; then mode=restored; else mode=changed; fi\n"
            "echo \"$code $mode\" > ../end.new && mv ../end.new ../end.txt\n"
            "exec sleep 600\n");
}

// Must come before any call that uses the pane, as pane_ is null until then. The script ends in a
// long sleep, so the pane can still be examined after the reader has ended.
void ReaderInTmux::start() {
  pane_ = std::make_unique<TmuxPane>("sh " + shellQuoted(besideBook("run.sh").string()), launch_.columns,
                                     launch_.rows, std::vector<std::string>{"COLORTERM=truecolor"});
}

void ReaderInTmux::resize(unsigned columns, unsigned rows) {
  pane_->resize(columns, rows);
  // Later captures work out the screen's position from these, so they must follow the pane's size.
  launch_.columns = columns;
  launch_.rows = rows;
}

std::optional<ReaderEnd> ReaderInTmux::end() const {
  std::ifstream in(besideBook("end.txt"));
  ReaderEnd result;
  std::string mode;
  // A missing file fails the extraction too, so no value means that the reader has not ended yet.
  if (!(in >> result.exitCode >> mode)) return std::nullopt;
  result.terminalModeRestored = mode == "restored";
  return result;
}

std::optional<ReaderEnd> ReaderInTmux::waitForEnd(std::chrono::milliseconds timeout) const {
  pollUntil([this] { return end().has_value(); }, timeout);
  return end();
}

std::optional<pid_t> ReaderInTmux::readerPid() const {
  std::ifstream in(besideBook("reader.pid"));
  pid_t pid = 0;
  // The file can exist before its number is written. Zero and negative values are refused because
  // kill would take them for process groups.
  if (!(in >> pid) || pid <= 0) return std::nullopt;
  return pid;
}

bool ReaderInTmux::stopped() const { return std::filesystem::exists(besideBook("stopped")); }

void ReaderInTmux::continueInForeground() const { writeFile(besideBook("continue"), ""); }

std::vector<std::string> ReaderInTmux::screenRows() const {
  const ScreenOrigin origin = screenOrigin(launch_.columns, launch_.rows);
  const std::vector<std::string> paneRows = pane_->rows();
  std::vector<std::string> screen;
  for (unsigned row = 0; row < displayRows; ++row) {
    const std::size_t index = origin.row + row;
    // Missing pane rows become empty strings, so the result always has the screen's full number of
    // rows and compares equal to a complete headless screen.
    std::string line = index < paneRows.size() ? paneRows[index] : std::string();
    // A row shorter than the left margin becomes empty instead of being cut past its end.
    line.erase(0, std::min<std::size_t>(origin.column, line.size()));
    screen.push_back(rightTrimmed(line));
  }
  return screen;
}

std::vector<StyledRow> ReaderInTmux::styledScreen() const {
  const ScreenOrigin origin = screenOrigin(launch_.columns, launch_.rows);
  const std::vector<StyledRow> paneRows = styledRows(pane_->capture(true));
  std::vector<StyledRow> screen;
  // Unlike screenRows, this stops at the pane's last captured row, so the result may be shorter
  // than the screen.
  for (unsigned row = 0; row < displayRows && origin.row + row < paneRows.size(); ++row) {
    const StyledRow& paneRow = paneRows[origin.row + row];
    const std::size_t first = std::min<std::size_t>(origin.column, paneRow.size());
    const std::size_t last = std::min<std::size_t>(origin.column + displayColumns, paneRow.size());
    screen.emplace_back(paneRow.begin() + static_cast<std::ptrdiff_t>(first), paneRow.begin() + static_cast<std::ptrdiff_t>(last));
  }
  return screen;
}

bool ReaderInTmux::waitForScreen(const std::vector<std::string>& expected, std::chrono::milliseconds timeout) const {
  return pollUntil([&] { return screenRows() == expected; }, timeout);
}

std::vector<std::string> headlessScreen(const std::string& script) {
  // A copy of its own, as the reader in tmux has: a configuration file saved in the build's
  // sample folder must not change what either shows.
  const TemporaryFolder book;
  copySampleBook(book.path());
  return headlessScreen(script, book.path());
}

std::vector<std::string> headlessScreen(const std::string& script, const std::filesystem::path& book) {
  const std::string command = "echo " + shellQuoted(script) + " | " + shellQuoted(programPath("txrplay").string()) +
                              " " + shellQuoted(book.string());
  const std::string output = commandOutput(command);
  std::vector<std::string> screen;
  std::istringstream lines(output);
  // Stops after the screen's rows, so further output from txrplay is ignored; trimming matches
  // what screenRows does.
  for (std::string line; std::getline(lines, line) && screen.size() < displayRows;) screen.push_back(rightTrimmed(line));
  return screen;
}

}  // namespace txr::testing
