// The 26 picture codes are chosen to make the packed pixels small. The pixels become colour
// changes, each one step code (the difference mod 16) followed by repeats of the same colour.
// Every difference that occurs gets a step code; the remaining codes are run lengths, picked
// greedily one at a time (from 1 up, among 2..64 and a few larger values) as the value that
// most lowers the number of codes needed to cover all repeat counts. Finally the symbols are
// ranked by use and the most used take the 2-bit codes, the next the 5-bit and the rest the
// 9-bit ones, and the repeats are covered again at those bit costs.
#include "press/encoding/picture_encoder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "book/book_file_format.h"
#include "press/encoding/capacity_check.h"

namespace txr::press {
namespace {

constexpr unsigned codeCount = pictureCodeCount;
constexpr std::uint32_t coverTableLimit = 1024;
constexpr std::uint32_t infinite = std::numeric_limits<std::uint32_t>::max() / 4;

unsigned codeBits(unsigned code) { return code < 3 ? 2 : code < 10 ? 5 : 9; }

struct ColourChange {
  std::uint8_t step = 0;
  std::uint32_t repeats = 0;  // further pixels of the new colour
};

struct PixelRuns {
  std::uint32_t leadingRepeats = 0;  // pixels of colour 0 before the first change
  std::vector<ColourChange> changes;
};

PixelRuns pixelRuns(const std::vector<std::uint8_t>& pixels) {
  PixelRuns runs;
  std::uint8_t colour = 0;
  for (const std::uint8_t pixel : pixels) {
    if (pixel == colour) {
      if (runs.changes.empty()) {
        ++runs.leadingRepeats;
      } else {
        ++runs.changes.back().repeats;
      }
    } else {
      runs.changes.push_back({static_cast<std::uint8_t>((pixel - colour) & 0x0F), 0});
      colour = pixel;
    }
  }
  return runs;
}

// Repeats past a cover table's end are taken by runs of the longest value first.
std::uint32_t longRunsPast(std::uint32_t tableEnd, std::uint32_t longest, std::uint32_t m) {
  return m <= tableEnd ? 0 : (m - tableEnd + longest - 1) / longest;
}

// Covering a repeat count with run codes at given bit costs: the code used last in a cheapest
// cover, by a table up to a limit, and the longest run beyond it.
class RepeatCover {
 public:
  RepeatCover(const std::vector<std::uint32_t>& values, const std::vector<std::uint32_t>& bits, std::uint32_t maxRepeat)
      : values_(values), bits_(bits) {
    const std::uint32_t limit = std::min(maxRepeat, coverTableLimit);
    cost_.assign(limit + 1, infinite);
    last_.assign(limit + 1, 0);
    cost_[0] = 0;
    for (std::uint32_t m = 1; m <= limit; ++m) {
      for (std::size_t v = 0; v < values_.size(); ++v) {
        if (values_[v] <= m && cost_[m - values_[v]] + bits_[v] < cost_[m]) {
          cost_[m] = cost_[m - values_[v]] + bits_[v];
          last_[m] = v;
        }
      }
    }
    longest_ = static_cast<std::size_t>(std::max_element(values_.begin(), values_.end()) - values_.begin());
  }
  // The codes, by index into the values, that cover m.
  template <typename Emit>
  void cover(std::uint32_t m, Emit emit) const {
    const std::uint32_t extra = longRuns(m);
    for (std::uint32_t i = 0; i < extra; ++i) emit(longest_);
    for (m -= extra * values_[longest_]; m > 0; m -= values_[last_[m]]) emit(last_[m]);
  }

 private:
  std::uint32_t longRuns(std::uint32_t m) const {
    return longRunsPast(static_cast<std::uint32_t>(cost_.size() - 1), values_[longest_], m);
  }
  std::vector<std::uint32_t> values_;
  std::vector<std::uint32_t> bits_;
  std::vector<std::uint32_t> cost_;
  std::vector<std::size_t> last_;
  std::size_t longest_ = 0;
};

std::map<std::uint32_t, std::uint64_t> repeatHistogram(const PixelRuns& runs) {
  std::map<std::uint32_t, std::uint64_t> histogram;
  if (runs.leadingRepeats > 0) ++histogram[runs.leadingRepeats];
  for (const ColourChange& change : runs.changes) {
    if (change.repeats > 0) ++histogram[change.repeats];
  }
  return histogram;
}

// While the values are chosen every code counts as one: the fewest codes that cover each count
// up to the table's end. A table for the values chosen so far, with one value folded in, holds
// the same least counts as one built anew with it, at a fraction of the work.
std::vector<std::uint32_t> withRunValue(std::vector<std::uint32_t> fewest, std::uint32_t value) {
  for (std::size_t m = value; m < fewest.size(); ++m) fewest[m] = std::min(fewest[m], fewest[m - value] + 1);
  return fewest;
}

std::uint64_t codesToCover(const std::map<std::uint32_t, std::uint64_t>& histogram, const std::vector<std::uint32_t>& fewest,
                           std::uint32_t longest) {
  std::uint64_t total = 0;
  for (const auto& [m, count] : histogram) {
    const std::uint32_t extra = longRunsPast(static_cast<std::uint32_t>(fewest.size() - 1), longest, m);
    total += count * (fewest[m - extra * longest] + extra);
  }
  return total;
}

std::vector<std::uint32_t> chooseRunValues(const std::map<std::uint32_t, std::uint64_t>& histogram, unsigned slots) {
  if (histogram.empty() || slots == 0) return {};
  const std::uint32_t maxRepeat = histogram.rbegin()->first;
  std::vector<std::uint32_t> candidates;
  for (std::uint32_t v = 2; v <= 64; ++v) candidates.push_back(v);
  for (const std::uint32_t v : {72U, 80U, 96U, 112U, 128U, 160U, 192U, 224U, 255U}) candidates.push_back(v);
  std::vector<std::uint32_t> chosen{1};
  std::vector<std::uint32_t> fewest(std::min(maxRepeat, coverTableLimit) + 1, infinite);
  fewest[0] = 0;
  fewest = withRunValue(std::move(fewest), 1);
  std::uint64_t best = codesToCover(histogram, fewest, 1);
  while (chosen.size() < slots) {
    std::uint32_t bestValue = 0;
    std::vector<std::uint32_t> bestFewest;
    const std::uint32_t longest = *std::max_element(chosen.begin(), chosen.end());
    for (const std::uint32_t v : candidates) {
      if (v > maxRepeat || std::find(chosen.begin(), chosen.end(), v) != chosen.end()) continue;
      std::vector<std::uint32_t> trial = withRunValue(fewest, v);
      const std::uint64_t total = codesToCover(histogram, trial, std::max(longest, v));
      if (total < best) {
        best = total;
        bestValue = v;
        bestFewest = std::move(trial);
      }
    }
    if (bestValue == 0) break;
    chosen.push_back(bestValue);
    fewest = std::move(bestFewest);
  }
  return chosen;
}

class PictureBitWriter {
 public:
  void put(unsigned bits, unsigned count) {
    for (unsigned i = count; i-- > 0;) {
      if (filled_ % 8 == 0) bytes_.push_back(0);
      if ((bits >> i & 1U) != 0) bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | 0x80U >> (filled_ % 8));
      ++filled_;
    }
  }
  void putCode(unsigned code) {
    if (code < 3) return put(code, 2);
    put(3, 2);
    if (code < 10) return put(code - 3, 3);
    put(7, 3);
    put(code - 10, 4);
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t filled_ = 0;
};

}  // namespace

PictureEncoding encodePicture(const PictureImage& image) {
  PictureEncoding result;
  if (image.width == 0 || image.width > pictureMaxWidth || image.height > pictureMaxHeight) {
    result.error = "picture size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                   " lies outside 1..640 x 0..479";
    return result;
  }
  if (image.pixels.size() != std::size_t{image.width} * image.height ||
      std::any_of(image.pixels.begin(), image.pixels.end(), [](std::uint8_t p) { return p > 15; })) {
    result.error = "picture pixels must be width x height grey values 0..15";
    return result;
  }
  result.error = capacityOverrun("picture planes bytes", picturePlanesCapacity,
                                 picturePlanesBytes(image.width, image.height));
  if (!result.error.empty()) return result;

  const PixelRuns runs = pixelRuns(image.pixels);
  const auto histogram = repeatHistogram(runs);
  // Symbols 0..15 are colour steps, 16.. the chosen run values.
  std::array<std::uint64_t, 16> stepUses{};
  for (const ColourChange& change : runs.changes) ++stepUses[change.step];
  const auto stepsUsed = static_cast<unsigned>(std::count_if(stepUses.begin(), stepUses.end(), [](auto n) { return n > 0; }));
  const std::vector<std::uint32_t> runValues = chooseRunValues(histogram, codeCount - stepsUsed);
  const std::uint32_t maxRepeat = histogram.empty() ? 0 : histogram.rbegin()->first;

  std::vector<std::uint64_t> runUses(runValues.size(), 0);
  std::vector<unsigned> stepCode(16, codeCount);
  std::vector<unsigned> runCode(runValues.size(), codeCount);
  std::vector<std::uint32_t> runBits(runValues.size(), 1);
  for (int pass = 0; pass < 2; ++pass) {
    const RepeatCover cover(runValues.empty() ? std::vector<std::uint32_t>{1} : runValues,
                            runValues.empty() ? std::vector<std::uint32_t>{1} : runBits, maxRepeat);
    std::fill(runUses.begin(), runUses.end(), 0);
    for (const auto& entry : histogram) {
      cover.cover(entry.first, [&](std::size_t v) { runUses[v] += entry.second; });
    }
    std::vector<std::pair<std::uint64_t, std::size_t>> ranked;
    for (std::size_t s = 0; s < 16; ++s) {
      if (stepUses[s] > 0) ranked.emplace_back(stepUses[s], s);
    }
    for (std::size_t v = 0; v < runValues.size(); ++v) ranked.emplace_back(runUses[v], 16 + v);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (unsigned code = 0; code < ranked.size(); ++code) {
      const std::size_t symbol = ranked[code].second;
      if (symbol < 16) {
        stepCode[symbol] = code;
      } else {
        runCode[symbol - 16] = code;
        runBits[symbol - 16] = codeBits(code);
      }
    }
  }

  PictureHeader header{image.width, image.height, {}, 0};
  for (std::size_t s = 0; s < 16; ++s) {
    if (stepCode[s] < codeCount) header.codeValues[stepCode[s]] = static_cast<std::uint8_t>(s);
  }
  for (std::size_t v = 0; v < runValues.size(); ++v) {
    header.codeValues[runCode[v]] = static_cast<std::uint8_t>(runValues[v]);
    header.runMask |= 1U << runCode[v];
  }
  PictureBitWriter bits;
  if (!runValues.empty()) {
    const RepeatCover cover(runValues, runBits, maxRepeat);
    auto putRepeats = [&](std::uint32_t m) { cover.cover(m, [&](std::size_t v) { bits.putCode(runCode[v]); }); };
    putRepeats(runs.leadingRepeats);
    for (const ColourChange& change : runs.changes) {
      bits.putCode(stepCode[change.step]);
      putRepeats(change.repeats);
    }
  } else {
    for (const ColourChange& change : runs.changes) bits.putCode(stepCode[change.step]);
  }
  result.packedBytes = static_cast<std::uint32_t>(bits.bytes().size());
  result.error = capacityOverrun("packed picture bytes", picturePackedBytes, result.packedBytes);
  if (!result.error.empty()) return result;
  appendPictureHeader(result.file, header);
  result.file.insert(result.file.end(), bits.bytes().begin(), bits.bytes().end());
  return result;
}

}  // namespace txr::press
