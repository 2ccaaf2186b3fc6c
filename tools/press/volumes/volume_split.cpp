// Volumes are cut only where a chapter starts: there the layout restarts from the state a
// checkpoint gives, so each volume lays out its chapters exactly as the whole book did. The
// cuts share the stream's items out so that the longest volume is as short as it can be.
#include "press/volumes/volume_split.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>

#include "layout/formatting_codes.h"
#include "press/source/imported_edition.h"

namespace txr::press {
namespace {

struct ChapterSpan {
  std::size_t begin = 0;  // the chapter's items in the stream, boundaries left out
  std::size_t end = 0;
};

bool isBoundary(const DisplayItem& item, BoundaryKind kind) {
  return item.kind == ItemKind::Boundary && item.byte == static_cast<std::uint8_t>(kind);
}

bool isCode(const DisplayItem& item, std::uint8_t code) { return item.kind == ItemKind::Code && item.byte == code; }

// The help page's end, then each chapter's items; nothing when the stream has no help end.
std::vector<ChapterSpan> chapterSpans(const DisplayStream& stream, std::size_t& helpEnd) {
  std::vector<ChapterSpan> spans;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    if (isBoundary(stream[i], BoundaryKind::HelpEnd) && spans.empty()) {
      helpEnd = i;
      spans.push_back({i + 1, stream.size()});
    } else if (isBoundary(stream[i], BoundaryKind::ChapterStart) && !spans.empty()) {
      spans.back().end = i;
      spans.push_back({i + 1, stream.size()});
    }
  }
  return spans;
}

// The first chapter of each volume: the fewest items the longest volume can have, found by
// halving, and cuts as late as that allows while every later volume still gets a chapter.
std::vector<unsigned> volumeStarts(const std::vector<std::uint64_t>& weights, unsigned count) {
  const auto volumesFor = [&](std::uint64_t limit) {
    unsigned volumes = 1;
    std::uint64_t sum = 0;
    for (const std::uint64_t weight : weights) {
      if (sum > 0 && sum + weight > limit) {
        ++volumes;
        sum = 0;
      }
      sum += weight;
    }
    return volumes;
  };
  std::uint64_t low = *std::max_element(weights.begin(), weights.end());
  std::uint64_t high = std::accumulate(weights.begin(), weights.end(), std::uint64_t{0});
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    if (volumesFor(middle) <= count) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  std::vector<unsigned> starts{0};
  std::uint64_t sum = 0;
  for (unsigned c = 0; c < weights.size(); ++c) {
    const bool oneEachFromHere = weights.size() - c == count - starts.size();
    if (c > starts.back() && (sum + weights[c] > low || oneEachFromHere)) {
      starts.push_back(c);
      sum = 0;
    }
    sum += weights[c];
  }
  return starts;
}

}  // namespace

EditionTexts volumeEdition(const EditionTexts& book, unsigned number, unsigned count) {
  const std::string numbers = std::to_string(number) + "/" + std::to_string(count);
  EditionTexts volume = book;
  const std::string title = shortenAtWord(book.title, titleWidth - static_cast<unsigned>(numbers.size()) - 1);
  volume.title = (title.empty() ? "Vol." : title) + " " + numbers;
  volume.notice[2] = "Volume " + std::to_string(number) + " of " + std::to_string(count) +
                     (number < count ? "; " + std::to_string(number + 1) + " follows." : "; the end.");
  return volume;
}

std::vector<ParsedSource> splitIntoVolumes(const ParsedSource& source, unsigned count) {
  std::size_t helpEnd = 0;
  const std::vector<ChapterSpan> spans = chapterSpans(source.stream, helpEnd);
  if (count == 0 || spans.size() != source.chapters.size() || spans.size() < count) return {};
  std::vector<std::uint64_t> weights;
  for (const ChapterSpan& span : spans) weights.push_back(span.end - span.begin + 1);
  std::vector<unsigned> starts = volumeStarts(weights, count);
  starts.push_back(static_cast<unsigned>(spans.size()));
  std::vector<ParsedSource> volumes;
  for (unsigned v = 0; v < count; ++v) {
    const unsigned first = starts[v];
    const unsigned last = starts[v + 1] - 1;
    ParsedSource volume;
    volume.edition = volumeEdition(source.edition, v + 1, count);
    volume.picture = source.picture;
    volume.stream.assign(source.stream.begin(), source.stream.begin() + static_cast<std::ptrdiff_t>(helpEnd + 1));
    std::size_t end = spans[last].end;
    // The reset and line break that closed the chapter before the next one belong to the next volume's start.
    if (last + 1 < spans.size() && end >= 2 && isCode(source.stream[end - 1], codes::LineBreak) &&
        isCode(source.stream[end - 2], codes::ResetFormat)) {
      end -= 2;
    }
    volume.stream.insert(volume.stream.end(), source.stream.begin() + static_cast<std::ptrdiff_t>(spans[first].begin),
                         source.stream.begin() + static_cast<std::ptrdiff_t>(end));
    volume.chapters.assign(source.chapters.begin() + first, source.chapters.begin() + last + 1);
    volumes.push_back(std::move(volume));
  }
  return volumes;
}

}  // namespace txr::press
