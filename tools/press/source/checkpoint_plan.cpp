// The layout restarts exactly at a line break that is the last byte of its token when a
// sentence start is pending and nothing else is: no alignment on that line, no style, no
// note, no case code. A paragraph break there does the same once it is written as a line
// break followed by the three spaces of the indent.
#include "press/source/checkpoint_plan.h"

#include <algorithm>
#include <queue>

#include "layout/formatting_codes.h"
#include "press/source/capitalisation.h"

namespace txr::press {
namespace {

// Chooses the token counts at which the 35 checkpoints stand, and rewrites the stream where a
// paragraph break is picked. Chapter boundaries come first; those too close together or too many
// are grouped, and the group starts are fixed places. restartPlaces replays the layout flags over
// the tokens to find where else a checkpoint may stand, and the spare ones go one by one into the
// longest stretch left. All choices use the numbering before the rewrite, so finalNumber converts
// them for the plan. Errors return before the tokens are touched.
struct LayoutFlags {
  bool sentenceStart = true;
  bool centre = false;
  bool right = false;
  bool caseMark = false;
  std::uint8_t styles = 0;
  bool note = false;
  bool restartsHere() const { return sentenceStart && !centre && !right && !caseMark && styles == 0 && !note; }
};

struct Candidate {
  std::uint32_t after = 0;  // tokens before the checkpoint
  bool paragraphBreak = false;
};

// Every place after a token where a checkpoint could stand, in order.
std::vector<Candidate> restartPlaces(const std::vector<ShownToken>& tokens) {
  std::vector<Candidate> places;
  LayoutFlags flags;
  LayoutFlags savedForNote;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const ShownToken& token = tokens[t];
    if (token.word) {
      flags.sentenceStart = flags.caseMark = false;
      continue;
    }
    const auto& bytes = token.bytes;
    if (bytes.size() == 1 && (bytes[0] == codes::CaseMark || bytes[0] == codes::AllCaps)) {
      flags.caseMark = true;
      continue;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::uint8_t b = bytes[i];
      if (startsSentence(b)) flags.sentenceStart = true;
      switch (b) {
        // The defaults include a pending sentence start, so a line break right after the reset
        // code qualifies even without a full stop.
        case codes::ResetFormat: flags = LayoutFlags{}; break;
        case codes::CentreLine: flags.centre = true; break;
        case codes::RightAlign: flags.right = true; break;
        case codes::Italics: flags.styles ^= 1; break;
        case codes::Quotation: flags.styles ^= 2; break;
        case codes::Poetry: flags.styles ^= 4; break;
        case codes::Note:
          // One code both opens and closes a note. The flags saved at the opening come back at the
          // close, so a full stop inside the note does not leave a sentence start pending outside
          // it.
          if (flags.note) {
            flags = savedForNote;
          } else {
            savedForNote = flags;
            flags.note = true;
          }
          break;
        case codes::LineBreak:
        case codes::ParagraphBreak:
          // Tested before the alignment is cleared below, so the break that ends a centred line
          // does not count. The break must be the last byte because a checkpoint can stand only
          // between tokens.
          if (i + 1 == bytes.size() && flags.restartsHere()) {
            places.push_back({static_cast<std::uint32_t>(t + 1), b == codes::ParagraphBreak});
          }
          flags.centre = flags.right = false;
          break;
        case codes::Rule:
        case codes::StarLine: flags.centre = flags.right = false; break;
        default: break;
      }
    }
  }
  return places;
}

std::string rangeTitle(unsigned first, unsigned last) {
  return "Chapters " + std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

std::optional<SourceError> planCheckpoints(std::vector<ShownToken>& tokens, const ChapterList& chapters,
                                           CheckpointPlan& plan) {
  plan = CheckpointPlan{};
  std::vector<std::uint32_t> chapterStarts;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    if (tokens[t].boundaryAfter == BoundaryKind::HelpEnd || tokens[t].boundaryAfter == BoundaryKind::ChapterStart) {
      chapterStarts.push_back(static_cast<std::uint32_t>(t + 1));
    }
  }
  if (chapterStarts.empty() || chapterStarts.size() != chapters.size()) {
    return SourceError{{}, "the chapters do not match the stream's chapter boundaries"};
  }
  if (chapterStarts[0] < minCheckpointGap) {
    return SourceError{chapters[0].at, "the help page makes " + std::to_string(chapterStarts[0]) +
                                           " tokens; the first chapter's checkpoint needs more than " +
                                           std::to_string(minCheckpointGap - 1) + " before it"};
  }
  plan.sourceChapters = static_cast<unsigned>(chapters.size());

  // Chapters too close to the one before join its index entry.
  struct Group {
    std::uint32_t start;
    unsigned first;
    unsigned last;
  };
  std::vector<Group> groups;
  for (unsigned c = 0; c < chapterStarts.size(); ++c) {
    // The distance is measured from the group's first chapter, not from the last one joined:
    // starts 100, 130 and 145 give one group for 100 and 130, and 145 opens the next.
    if (!groups.empty() && chapterStarts[c] - groups.back().start < minCheckpointGap) {
      groups.back().last = c;
    } else {
      groups.push_back({chapterStarts[c], c, c});
    }
  }
  if (groups.size() > maxChapterEntries) {
    std::vector<Group> merged;
    const std::size_t count = groups.size();
    for (std::size_t g = 0; g < maxChapterEntries; ++g) {
      // Integer division spreads the groups evenly over the 34 entries. With 50 groups, entry 1
      // takes group 1 and entry 2 takes groups 2 and 3, counting from 0; as count exceeds 34, no
      // range is empty.
      const std::size_t from = g * count / maxChapterEntries;
      const std::size_t to = (g + 1) * count / maxChapterEntries;
      merged.push_back({groups[from].start, groups[from].first, groups[to - 1].last});
    }
    groups = std::move(merged);
  }

  std::vector<Candidate> places = restartPlaces(tokens);
  const auto total = static_cast<std::uint32_t>(tokens.size());
  std::vector<Candidate> chosen;  // spread checkpoints, on the numbering before any rewrite
  std::vector<std::uint32_t> fixed{0};
  for (const Group& g : groups) fixed.push_back(g.start);
  // fixed holds 0 and at most 34 group starts, so this cannot go below zero.
  unsigned spare = checkpoints - static_cast<unsigned>(fixed.size());
  {
    struct Segment {
      std::uint32_t from;
      std::uint32_t to;
      bool operator<(const Segment& other) const { return to - from < other.to - other.from; }
    };
    std::priority_queue<Segment> segments;
    // Starts at 1, so the stretch before the first chapter, the help page, is never split.
    for (std::size_t i = 1; i < fixed.size(); ++i) segments.push({fixed[i], i + 1 < fixed.size() ? fixed[i + 1] : total});
    while (spare > 0 && !segments.empty()) {
      const Segment segment = segments.top();
      segments.pop();
      const std::uint32_t middle = segment.from + (segment.to - segment.from) / 2;
      const auto firstAfter = std::lower_bound(places.begin(), places.end(), middle,
                                               [](const Candidate& c, std::uint32_t v) { return c.after < v; });
      const Candidate* best = nullptr;
      // Both halves must keep at least 41 tokens: a stretch from 100 to 200 allows places from 141
      // to 159, and one shorter than 82 allows none.
      const auto fits = [&](const Candidate& c) {
        return c.after >= segment.from + minCheckpointGap && c.after + minCheckpointGap <= segment.to;
      };
      for (auto it = firstAfter; it != places.end() && it->after < segment.to; ++it) {
        if (fits(*it)) {
          best = &*it;
          break;
        }
      }
      for (auto it = firstAfter; it != places.begin();) {
        --it;
        if (it->after <= segment.from) break;
        if (fits(*it)) {
          if (!best || middle - it->after < best->after - middle) best = &*it;
          break;
        }
      }
      // A stretch without a fitting place is dropped for good and the spare checkpoint goes to the
      // next longest one.
      if (!best) continue;
      chosen.push_back(*best);
      segments.push({segment.from, best->after});
      segments.push({best->after, segment.to});
      --spare;
    }
  }
  std::sort(chosen.begin(), chosen.end(), [](const Candidate& a, const Candidate& b) { return a.after < b.after; });

  // Paragraph breaks that carry a checkpoint become a line break and the indent's spaces.
  std::vector<std::uint32_t> shiftBefore;  // rewrites before each chosen place
  // Works from the back, so that an insertion does not move the places still to be rewritten.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
    if (!it->paragraphBreak) continue;
    ShownToken& token = tokens[it->after - 1];
    token.bytes.back() = codes::LineBreak;
    tokens.insert(tokens.begin() + it->after, ShownToken{{' ', ' ', ' '}, false, token.at, std::nullopt});
  }
  const auto finalNumber = [&](std::uint32_t original) {
    std::uint32_t shift = 0;
    for (const Candidate& c : chosen) {
      // Strictly less, because the inserted spaces follow their own checkpoint: with a rewritten
      // break at 100, that checkpoint stays at 100 and a chapter start at 300 becomes 301.
      if (c.paragraphBreak && c.after < original) ++shift;
    }
    return original + shift;
  };

  std::vector<std::pair<std::uint32_t, int>> all;  // (final number, chapter entry or -1)
  all.push_back({0, -1});
  for (std::size_t g = 0; g < groups.size(); ++g) all.push_back({finalNumber(groups[g].start), static_cast<int>(g)});
  for (const Candidate& c : chosen) all.push_back({finalNumber(c.after), -1});
  std::sort(all.begin(), all.end());
  plan.endOfBook = static_cast<std::uint32_t>(tokens.size());
  plan.spreadCheckpoints = static_cast<unsigned>(chosen.size());
  plan.restingCheckpoints = spare;
  for (unsigned i = 0; i < checkpoints; ++i) {
    // Checkpoints left without a place stand just before the last token, so every slot of the
    // array is filled.
    plan.tokens[i] = i < all.size() ? all[i].first : plan.endOfBook - 1;
    if (i < all.size() && all[i].second >= 0) {
      const Group& g = groups[static_cast<std::size_t>(all[i].second)];
      // Groups count chapters from 0 and entries from 1, so a group of 2 to 4 is titled "Chapters
      // 3-5". A single chapter keeps its own title, or has none.
      ChapterEntry entry{i, std::nullopt, g.first + 1, g.last + 1};
      entry.title = g.first == g.last ? chapters[g.first].title : std::optional<std::string>(rangeTitle(g.first + 1, g.last + 1));
      plan.chapters.push_back(std::move(entry));
    }
  }
  return std::nullopt;
}

}  // namespace txr::press
