// Each setting has its own reader on its own thread; the settings share nothing but the
// book's files, which every reader only reads.
#include "press/check/book_check.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace txr::press {
namespace {

// Quick gives one default setting, margins 12/12 and notes mode 1. The other scope gives nine,
// three margins times three notes modes, with 0/0 in mode 0 at index 0, the index that checkBook
// singles out.
std::vector<CheckSetting> settingsFor(CheckScope scope) {
  if (scope == CheckScope::Quick) return {CheckSetting{}};
  std::vector<CheckSetting> settings;
  for (const unsigned margin : {0U, 12U, 19U}) {
    for (const unsigned notesMode : {0U, 1U, 2U}) {
      const auto m = static_cast<std::uint8_t>(margin);
      settings.push_back(CheckSetting{m, m, static_cast<std::uint8_t>(notesMode)});
    }
  }
  return settings;
}

// Gives, for example, "chapter 3, token 120, margins 12/12, notes mode 1". Chapter 0 has no number
// to print and becomes "before chapter 1".
std::string placeOf(const CheckFailure& failure) {
  std::string place = failure.chapter == 0 ? "before chapter 1" : "chapter " + std::to_string(failure.chapter);
  place += ", token " + std::to_string(failure.token) + ", margins " + std::to_string(failure.setting.leftMargin) + "/" +
           std::to_string(failure.setting.rightMargin) + ", notes mode " + std::to_string(failure.setting.notesMode);
  return place;
}

}  // namespace

// Failures and counts get one slot per setting before a thread starts, and a thread writes only
// the slot of its own setting. That is why no lock is needed, and why neither vector may be
// resized while threads run.
CheckReport checkBook(const std::string& folder, const Edition& edition, CheckScope scope) {
  const auto started = std::chrono::steady_clock::now();
  const std::vector<CheckSetting> settings = settingsFor(scope);
  std::vector<std::vector<CheckFailure>> failures(settings.size());
  std::vector<WalkCounts> counts(settings.size());
  // hardware_concurrency may return 0 when the number is unknown; the loop below would then never
  // advance, so one thread is the least.
  const unsigned parallel = std::max(1U, std::thread::hardware_concurrency());
  // With four hardware threads, nine settings run in batches of 4, 4 and 1; a batch is joined
  // before the next one starts.
  for (std::size_t first = 0; first < settings.size(); first += parallel) {
    std::vector<std::thread> threads;
    for (std::size_t i = first; i < std::min<std::size_t>(settings.size(), first + parallel); ++i) {
      // The index is captured by value because the loop changes it while the thread runs. The rest
      // is captured by reference and outlives the threads, which are joined below.
      threads.emplace_back([&, i] { counts[i] = checkLayout(folder, edition, settings[i], scope, i == 0, failures[i]); });
    }
    for (std::thread& thread : threads) thread.join();
  }
  CheckReport report;
  report.settings = settings.size();
  // Merging after the joins, in the order of the settings, keeps the order of the failures
  // independent of thread timing. Screens add up over the settings, while lines takes the largest
  // count.
  for (std::size_t i = 0; i < settings.size(); ++i) {
    report.failures.insert(report.failures.end(), failures[i].begin(), failures[i].end());
    report.screens += counts[i].screens;
    report.lines = std::max(report.lines, counts[i].lines);
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report;
}

std::string describeReport(const CheckReport& report, std::size_t limit) {
  std::string text;
  for (std::size_t i = 0; i < report.failures.size() && i < limit; ++i) {
    text += placeOf(report.failures[i]) + ": " + report.failures[i].what + "\n";
  }
  // With 12 failures and a limit of 10, ten lines are followed by "... and 2 more", while the
  // summary still counts 12.
  if (report.failures.size() > limit) text += "... and " + std::to_string(report.failures.size() - limit) + " more\n";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", report.seconds);
  text += (report.failures.empty() ? "passed: " : std::to_string(report.failures.size()) + " failures: ") +
          std::to_string(report.settings) + (report.settings == 1 ? " setting, " : " settings, ") +
          std::to_string(report.screens) + " screens, " + std::to_string(report.lines) + " lines at most, in " + seconds +
          " s\n";
  return text;
}

}  // namespace txr::press
