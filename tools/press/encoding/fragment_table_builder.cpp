// The fragment table is chosen to make the packed texts small. Every substring of 1 to 11
// bytes is scored by its count times the nibbles a reference saves over spelling it out,
// less what its entry costs in the table; the best 256 are taken, bytes the alphabet lacks
// always among them. Then the texts are parsed with the table (a shortest path over byte
// positions), entries that the parse hardly uses are swapped for the next candidates, and
// the most used entries get the indexes whose references need no 14 escape.
#include "press/encoding/fragment_table_builder.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>

#include "book/packed_text.h"
#include "press/encoding/text_nibble_coding.h"

namespace txr::press {
namespace {

constexpr std::size_t maxLength = fragmentMaxLength;
constexpr std::uint32_t plainReferenceCost = 3;
constexpr int refinementRounds = 4;

std::uint32_t spelledCost(std::span<const std::uint8_t> text) {
  std::uint32_t cost = 0;
  for (const std::uint8_t byte : text) cost += literalCost(byte);
  return cost;
}

std::uint32_t entryByteCost(std::uint8_t byte) { return fragmentCharacterNibble(byte) ? 1 : 3; }

std::uint32_t tableEntryCost(std::span<const std::uint8_t> text) {
  std::uint32_t cost = 1;
  for (const std::uint8_t byte : text) cost += entryByteCost(byte);
  return cost;
}

struct Candidate {
  std::span<const std::uint8_t> text;
  std::int64_t score = 0;
  bool required = false;  // a byte the alphabet lacks
};

// Running sums of a per-byte cost, so that any substring's cost is one subtraction.
template <typename Cost>
std::vector<std::uint32_t> runningCosts(const Bytes& texts, Cost cost) {
  std::vector<std::uint32_t> sums(texts.size() + 1, 0);
  for (std::size_t i = 0; i < texts.size(); ++i) sums[i + 1] = sums[i] + cost(texts[i]);
  return sums;
}

// Every substring is counted at once: the positions are sorted by the 11 bytes from each, so
// the positions where one substring starts lie side by side, sharing that many first bytes
// with their neighbours. A press of a small book spends most of its time here.
std::vector<Candidate> rankedCandidates(const Bytes& texts) {
  const std::size_t n = texts.size();
  const auto window = [&](std::size_t at) { return std::min(maxLength, n - at); };
  // Each window's first 8 bytes read as one number (zeros past the text's end) order two
  // windows as their bytes do wherever the numbers differ; only equal numbers need the bytes.
  struct Start {
    std::uint64_t first8 = 0;
    std::uint32_t at = 0;
  };
  std::vector<Start> starts(n);
  for (std::size_t i = 0; i < n; ++i) {
    starts[i].at = static_cast<std::uint32_t>(i);
    for (std::size_t j = 0; j < 8; ++j) {
      starts[i].first8 = starts[i].first8 << 8 | (i + j < n ? texts[i + j] : 0);
    }
  }
  std::sort(starts.begin(), starts.end(), [&](const Start& a, const Start& b) {
    if (a.first8 != b.first8) return a.first8 < b.first8;
    return std::lexicographical_compare(&texts[a.at], &texts[a.at] + window(a.at), &texts[b.at], &texts[b.at] + window(b.at));
  });
  std::vector<std::uint32_t> order(n);
  for (std::size_t k = 0; k < n; ++k) order[k] = starts[k].at;
  // shared[k]: the first bytes that the windows at order[k - 1] and order[k] have in common.
  std::vector<std::uint8_t> shared(n, 0);
  for (std::size_t k = 1; k < n; ++k) {
    const std::size_t a = order[k - 1], b = order[k];
    const std::size_t most = std::min(window(a), window(b));
    std::size_t common = 0;
    while (common < most && texts[a + common] == texts[b + common]) ++common;
    shared[k] = static_cast<std::uint8_t>(common);
  }
  const std::vector<std::uint32_t> spelled = runningCosts(texts, literalCost);
  const std::vector<std::uint32_t> entry = runningCosts(texts, entryByteCost);
  std::vector<Candidate> candidates;
  for (std::size_t length = 1; length <= maxLength; ++length) {
    for (std::size_t k = 0; k < n;) {
      const std::size_t at = order[k];
      if (window(at) < length) {
        ++k;
        continue;
      }
      std::size_t end = k + 1;
      while (end < n && shared[end] >= length) ++end;
      const auto count = static_cast<std::int64_t>(end - k);
      k = end;
      if (length == 1 && literalCost(texts[at]) <= plainReferenceCost) continue;
      Candidate candidate{{&texts[at], length}};
      const std::uint32_t spelledBytes = spelled[at + length] - spelled[at];
      candidate.required = length == 1 && spelledBytes >= unreachableCost;
      candidate.score = count * (std::int64_t{spelledBytes} - plainReferenceCost) - (1 + entry[at + length] - entry[at]);
      if (candidate.required || candidate.score > 0) candidates.push_back(candidate);
    }
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.required != b.required) return a.required;
    if (a.score != b.score) return a.score > b.score;
    return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end());
  });
  return candidates;
}

// A trie of the table's entries, for matching every entry that starts at a text position.
// Its edges are one small hash table rather than 256 slots a node: it is built anew for every
// parse, and clearing a megabyte each time cost more than the parse of a small book.
class FragmentTrie {
 public:
  explicit FragmentTrie(const std::vector<Bytes>& fragments) {
    std::size_t bytes = 0;
    for (const Bytes& fragment : fragments) bytes += fragment.size();
    while ((std::size_t{1} << bits_) < 2 * bytes) ++bits_;
    edges_.assign(std::size_t{1} << bits_, Edge{});
    fragmentAt_.assign(1 + bytes, -1);
    std::uint32_t nodes = 1;
    for (std::size_t f = 0; f < fragments.size(); ++f) {
      std::uint32_t node = 0;
      for (const std::uint8_t byte : fragments[f]) {
        Edge& edge = edges_[slotOf(node, byte)];
        if (edge.key == 0) edge = {keyOf(node, byte), nodes++};
        node = edge.child;
      }
      fragmentAt_[node] = static_cast<std::int32_t>(f);
    }
  }
  template <typename Visit>
  void matchesAt(const Bytes& text, std::size_t start, Visit visit) const {
    std::uint32_t node = 0;
    for (std::size_t i = start; i < text.size() && i - start < maxLength; ++i) {
      const Edge& edge = edges_[slotOf(node, text[i])];
      if (edge.key == 0) return;
      node = edge.child;
      if (fragmentAt_[node] >= 0) visit(static_cast<std::size_t>(fragmentAt_[node]), i + 1 - start);
    }
  }

 private:
  struct Edge {
    std::uint32_t key = 0;  // 0 for none
    std::uint32_t child = 0;
  };
  static std::uint32_t keyOf(std::uint32_t node, std::uint8_t byte) { return (node + 1) << 8 | byte; }
  // The edge's slot, or the empty slot where it would go.
  std::size_t slotOf(std::uint32_t node, std::uint8_t byte) const {
    const std::uint32_t key = keyOf(node, byte);
    const std::size_t mask = edges_.size() - 1;
    std::size_t slot = static_cast<std::size_t>((std::uint64_t{key} * 0x9E3779B97F4A7C15ULL) >> (64 - bits_)) & mask;
    while (edges_[slot].key != 0 && edges_[slot].key != key) slot = (slot + 1) & mask;
    return slot;
  }

  unsigned bits_ = 4;
  std::vector<Edge> edges_;
  std::vector<std::int32_t> fragmentAt_;  // by node: the fragment that ends there, or -1
};

// The cheapest parse: for each position, -1 for a spelled byte or the fragment index used.
std::vector<std::int32_t> cheapestParse(const Bytes& texts, const std::vector<Bytes>& fragments) {
  const FragmentTrie trie(fragments);
  const std::size_t n = texts.size();
  std::vector<std::uint32_t> cost(n + 1, 0);
  std::vector<std::int32_t> step(n, -1);
  for (std::size_t i = n; i-- > 0;) {
    cost[i] = literalCost(texts[i]) + cost[i + 1];
    trie.matchesAt(texts, i, [&](std::size_t fragment, std::size_t length) {
      const std::uint32_t viaFragment = fragmentReferenceCost(fragment) + cost[i + length];
      if (viaFragment < cost[i]) {
        cost[i] = viaFragment;
        step[i] = static_cast<std::int32_t>(fragment);
      }
    });
  }
  return step;
}

std::vector<std::uint32_t> fragmentUses(const Bytes& texts, const std::vector<Bytes>& fragments) {
  const std::vector<std::int32_t> step = cheapestParse(texts, fragments);
  std::vector<std::uint32_t> uses(fragments.size(), 0);
  for (std::size_t i = 0; i < texts.size();) {
    if (step[i] < 0) {
      ++i;
    } else {
      ++uses[static_cast<std::size_t>(step[i])];
      i += fragments[static_cast<std::size_t>(step[i])].size();
    }
  }
  return uses;
}

}  // namespace

std::vector<Bytes> chooseFragments(const Bytes& storedTexts) {
  const std::vector<Candidate> candidates = rankedCandidates(storedTexts);
  std::vector<Bytes> table;
  std::vector<bool> required;
  std::size_t nextCandidate = 0;
  auto fill = [&] {
    while (table.size() < fragmentCount && nextCandidate < candidates.size()) {
      table.emplace_back(candidates[nextCandidate].text.begin(), candidates[nextCandidate].text.end());
      required.push_back(candidates[nextCandidate].required);
      ++nextCandidate;
    }
  };
  fill();
  std::vector<std::uint32_t> uses = fragmentUses(storedTexts, table);
  for (int round = 0; round < refinementRounds && nextCandidate < candidates.size(); ++round) {
    std::vector<Bytes> kept;
    std::vector<bool> keptRequired;
    for (std::size_t f = 0; f < table.size(); ++f) {
      const std::int64_t gain = static_cast<std::int64_t>(uses[f]) *
                                    (std::int64_t{spelledCost(table[f])} - plainReferenceCost) -
                                tableEntryCost(table[f]);
      if (required[f] || gain > 0) {
        kept.push_back(table[f]);
        keptRequired.push_back(required[f]);
      }
    }
    if (kept.size() == table.size()) break;
    table = std::move(kept);
    required = std::move(keptRequired);
    fill();
    uses = fragmentUses(storedTexts, table);
  }
  std::vector<Bytes> used;
  for (std::size_t f = 0; f < table.size(); ++f) {
    if (uses[f] > 0) used.push_back(table[f]);
  }
  // With every entry used the table stands as it was, and so does the parse.
  if (used.size() != table.size()) {
    table = std::move(used);
    uses = fragmentUses(storedTexts, table);
  }

  // Most used entries at the cheapest indexes.
  std::vector<std::size_t> byUse(table.size());
  std::iota(byUse.begin(), byUse.end(), 0);
  std::stable_sort(byUse.begin(), byUse.end(), [&](std::size_t a, std::size_t b) { return uses[a] > uses[b]; });
  std::vector<std::size_t> indexes(table.size());
  std::iota(indexes.begin(), indexes.end(), 0);
  std::stable_sort(indexes.begin(), indexes.end(), [](std::size_t a, std::size_t b) {
    return fragmentReferenceCost(a) < fragmentReferenceCost(b);
  });
  std::vector<Bytes> ordered(table.size());
  for (std::size_t rank = 0; rank < table.size(); ++rank) ordered[indexes[rank]] = table[byUse[rank]];
  return ordered;
}

std::vector<std::uint8_t> spellTexts(const Bytes& storedTexts, const std::vector<Bytes>& fragments) {
  const std::vector<std::int32_t> step = cheapestParse(storedTexts, fragments);
  std::vector<std::uint8_t> logical;
  logical.reserve(storedTexts.size() * 2);
  for (std::size_t i = 0; i < storedTexts.size();) {
    if (step[i] < 0) {
      const auto spelling = alphabetNibbles(storedTexts[i]);
      logical.insert(logical.end(), spelling->logical().begin(), spelling->logical().end());
      ++i;
    } else {
      const auto fragment = static_cast<std::uint8_t>(step[i]);
      logical.push_back(fragmentEscapeNibble);
      logical.push_back(static_cast<std::uint8_t>(fragment >> 4));
      logical.push_back(static_cast<std::uint8_t>(fragment & 0x0F));
      i += fragments[fragment].size();
    }
  }
  return logical;
}

}  // namespace txr::press
