// What a soak run tells: a line of figures when nothing was found; for a finding, the seed,
// the book, the check that failed and why, and a short key script that does it again in
// txrplay, kept with a copy of the book and the configuration file the reader started with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>

#include "soak/soak_run.h"

namespace txr::soak {

struct RunSummary {
  const SoakBook& book;
  std::uint64_t seed;
  const RunRecord& record;
  double seconds;
};

void reportClean(std::ostream& out, const RunSummary& run);

// Writes the book, the first configuration file, the reproducer and the whole run's keys into
// `kept`, and tells where they are and how to replay them.
void reportFinding(std::ostream& out, const RunSummary& run, std::span<const Action> reproducer,
                   const Finding& reproduced, const std::filesystem::path& kept);

// The actions as a key script, one a line.
std::string keyScript(std::span<const Action> actions);

}  // namespace txr::soak
