// Where the 35 checkpoints stand: checkpoint 0 at the stream's start, checkpoint 1 after the
// help page, one at every chapter index entry, and the rest spread over the longest chapters,
// each right after a line break where the layout restarts as a seek leaves it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "press/source/chapter_list.h"
#include "press/source/tokenizer.h"

namespace txr::press {

inline constexpr unsigned checkpoints = 35;
inline constexpr unsigned maxChapterEntries = checkpoints - 1;
// Find shows a hit from 40 tokens before it, which must not lie before its checkpoint.
inline constexpr std::uint32_t minCheckpointGap = 41;

struct ChapterEntry {
  unsigned checkpoint = 0;
  std::optional<std::string> title;  // UTF-8
  unsigned firstChapter = 0;         // 1-based ordinals of the source chapters it covers
  unsigned lastChapter = 0;
};

struct CheckpointPlan {
  std::array<std::uint32_t, checkpoints> tokens{};  // checkpoint i stands after this many tokens
  std::uint32_t endOfBook = 0;                      // the end code's token number
  std::vector<ChapterEntry> chapters;
  unsigned sourceChapters = 0;
  unsigned spreadCheckpoints = 0;  // placed inside chapters
  unsigned restingCheckpoints = 0; // no place was left for them: they rest before the end code
};

// `tokens` are the stored tokens ending with the end code; paragraph breaks chosen as
// checkpoints become a line break and a three-space mark. `chapters` has one mark for the
// help-end boundary and one for each chapter boundary, in order.
std::optional<SourceError> planCheckpoints(std::vector<ShownToken>& tokens, const ChapterList& chapters,
                                           CheckpointPlan& plan);

}  // namespace txr::press
