/*
 * Turns the outcome of a soak run into text, and for a finding also into a folder from which it
 * can be replayed. A run without a finding gets a summary and its command counts. A run with one
 * first has the book, the starting configuration and two key scripts written out, then the report
 * that points to them. Both reports share the same description of the run, and the printed and the
 * kept reproducer come from the same key script function.
 */
#include "soak/report.h"

#include <fstream>
#include <iomanip>

#include "settings/config_file.h"

namespace txr::soak {
namespace {

namespace fs = std::filesystem;

std::size_t keysOf(std::span<const Action> actions) {
  std::size_t keys = 0;
  for (const Action& action : actions) keys += action.keyCount();
  return keys;
}

// Writes no line end, so the callers can go on with the sentence. The fixed format with one
// decimal, which shows 12.34 as 12.3, stays set on the stream afterwards.
void describeRun(std::ostream& out, const RunSummary& run) {
  out << "the " << bookKindName(run.book.kind()) << " book (" << run.book.recipe() << "), seed " << run.seed << ": "
      << run.record.keys << " keys in " << run.record.actions.size() << " commands, " << std::fixed
      << std::setprecision(1) << run.seconds << " s";
}

}  // namespace

std::string keyScript(std::span<const Action> actions) {
  std::string script;
  for (const Action& action : actions) script += scriptOf(action) + "\n";
  return script;
}

void reportClean(std::ostream& out, const RunSummary& run) {
  out << "soak: no finding on ";
  describeRun(out, run);
  out << "\n  commands played:";
  const char* separator = " ";
  for (const auto& [command, count] : run.record.commandCounts) {
    out << separator << command << " " << count;
    separator = ", ";
  }
  out << "\n";
}

// The run must hold a finding and at least one action, as both are read without a test.
void reportFinding(std::ostream& out, const RunSummary& run, std::span<const Action> reproducer,
                   const Finding& reproduced, const fs::path& kept) {
  fs::create_directories(kept);
  for (const auto& entry : fs::directory_iterator(run.book.folder())) {
    fs::copy_file(entry.path(), kept / entry.path().filename(), fs::copy_options::overwrite_existing);
  }
  // Written after the book's files so that it wins over a copied one. It is the file the run
  // started with, not what later saves made of it.
  if (const std::optional<Bytes>& configFile = run.record.start.configFile) {
    std::ofstream config(kept / std::string(configFileName), std::ios::binary);
    config.write(reinterpret_cast<const char*>(configFile->data()), static_cast<std::streamsize>(configFile->size()));
  }
  // Each stream is a temporary that closes at the end of its statement, so the scripts are
  // complete before the report names them.
  std::ofstream(kept / "reproducer.keys") << keyScript(reproducer);
  std::ofstream(kept / "whole-run.keys") << keyScript(run.record.actions);
  const Finding& first = *run.record.finding;
  out << "soak: FINDING on ";
  describeRun(out, run);
  out << "\n  the check \"" << first.check << "\" fails after the command \"" << run.record.actions.back().command
      << "\": " << first.what << "\n";
  out << "  reproducer: " << keysOf(reproducer) << " keys in " << reproducer.size() << " commands, failing \""
      << reproduced.check << "\": " << reproduced.what << "\n";
  out << keyScript(reproducer);
  out << "  kept in " << kept.string() << " with the book, the configuration file the reader started with and the whole run"
      << " (whole-run.keys); replay on a copy, as a save changes the folder:\n"
      << "    d=$(mktemp -d) && cp -r " << kept.string() << "/. \"$d\" && txrplay \"$d\" "
      << (kept / "reproducer.keys").string() << " --every"
      << (run.record.start.commandTail.empty() ? "" : " --tail '" + run.record.start.commandTail + "'") << "\n";
}

}  // namespace txr::soak
