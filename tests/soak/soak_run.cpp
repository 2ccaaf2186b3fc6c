// The run starts at random margins, notes mode and speed, or without a configuration file,
// in colour or now and then in greys, and always ends through the exit menu, so that the last save is checked too.
#include "soak/soak_run.h"

#include "soak/commands.h"
#include "support/config_files.h"

namespace txr::soak {
namespace {

constexpr std::uint64_t progressEvery = 50000;

unsigned below(Random& random, unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random); }

std::optional<Bytes> randomConfigFile(Random& random) {
  if (below(random, 4) == 0) return std::nullopt;
  testing::TestSettings settings;
  settings.leftMargin = static_cast<std::uint8_t>(below(random, maxMargin + 1));
  settings.rightMargin = static_cast<std::uint8_t>(below(random, maxMargin + 1));
  settings.scrollSpeed = static_cast<std::uint16_t>(below(random, 10));
  settings.notesMode = static_cast<std::uint8_t>(below(random, 3));
  return testing::settingsRecord(settings);
}

}  // namespace

RunRecord soakRun(const SoakBook& book, std::uint64_t seed, std::uint64_t keys, const Progress& progress) {
  RunRecord record;
  Random random(seed);
  record.start.configFile = randomConfigFile(random);
  // Now and then with the grey colour sets.
  if (below(random, 5) == 0) record.start.commandTail = "/m";
  Player player(book, record.start);
  const BookFacts facts = factsOf(player.reader(), book.hasPicture());
  std::uint64_t reported = 0;
  auto play = [&](Action action) {
    record.keys += action.keyCount();
    ++record.commandCounts[action.command];
    record.actions.push_back(std::move(action));
    record.finding = player.play(record.actions.back());
    return !record.finding;
  };
  if (!play(startAction(random, facts, player.reader()))) return record;
  while (record.keys < keys) {
    if (!play(makeAction(pickCommand(random), random, facts, player.reader()))) return record;
    if (progress && record.keys - reported >= progressEvery) {
      reported = record.keys;
      progress(record.keys);
    }
  }
  play(endAction(random, facts, player.reader()));
  return record;
}

Replay replay(const SoakBook& book, const Start& start, std::span<const Action> actions) {
  Player player(book, start);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (auto finding = player.play(actions[i])) return Replay{finding, i};
  }
  return Replay{};
}

}  // namespace txr::soak
