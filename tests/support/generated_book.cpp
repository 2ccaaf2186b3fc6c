// Checkpoints go only right after a line break that ends a sentence outside every style,
// poem and note, where the layout restarts exactly as reading forward arrives there.
#include "support/generated_book.h"

#include <random>

#include "book/book_data.h"

namespace txr::testing {
namespace {

// Every choice draws from one random sequence, so adding, removing or reordering a draw changes
// all the text after it for the same seed.
class TextGenerator {
 public:
  TextGenerator(unsigned seed, bool notesHeavy) : random_(seed), notesHeavy_(notesHeavy) {
    // Word lengths run from 1 to 12, with the extremes rarest.
    for (int i = 0; i < 300; ++i) vocabulary_.push_back(randomWord(1 + pick(9) + pick(4)));
  }

  // Appends to `cleanEnds` the index just past each block's closing break, shifted by `offset`. A
  // first block of 5 tokens, break included, gives 5, which is where a marker has to be inserted
  // to follow the break.
  TokenList chapter(unsigned paragraphs, std::vector<std::size_t>& cleanEnds, std::size_t offset) {
    TokenList tokens;
    for (unsigned p = 0; p < paragraphs; ++p) {
      const unsigned kind = pick(12);
      if (kind == 0) {
        poem(tokens);
      } else if (kind == 1) {
        centredLines(tokens);
      } else if (kind == 2) {
        tokens.push_back(pick(2) == 0 ? "\xC6" : "\xC8");
        words(tokens, 3 + pick(5));
      } else {
        paragraph(tokens);
      }
      // Every block ends with a clean line break; some are marked as restart points.
      tokens.push_back(".|");
      cleanEnds.push_back(offset + tokens.size());
    }
    return tokens;
  }

 private:
  // Gives 0 to n - 1. `n` must be at least 1, since 0 would wrap the upper bound.
  unsigned pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random_); }

  std::string randomWord(unsigned length) {
    static const char letters[] = "etaoinshrdlucmfwypvbgkjqxz";
    std::string word;
    // The lower of two picks favours the front of the list: the first letter comes up 51 times in
    // 676, the last only once.
    for (unsigned i = 0; i < length; ++i) word += letters[std::min(pick(26), pick(26))];
    return word;
  }

  std::string word() {
    // Long words stay short enough that two of them and a dash fit the narrowest line.
    if (pick(60) == 0) return randomWord(14 + pick(7));
    // Small indexes are far more frequent, as in a real vocabulary.
    const unsigned index = std::min(pick(static_cast<unsigned>(vocabulary_.size())), pick(static_cast<unsigned>(vocabulary_.size())));
    return vocabulary_[index];
  }

  // Before each word there is a 5 in 40 chance of a separator. The i > 0 tests keep separators
  // between words, so a run neither starts nor ends with one and callers can put their own codes
  // around it.
  void words(TokenList& tokens, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
      const unsigned kind = pick(40);
      if (kind == 0 && i > 0) {
        tokens.push_back("-");
      } else if (kind == 1 && i > 0) {
        tokens.push_back(pick(2) == 0 ? "\xC5" : ",\xC5");
      } else if (kind == 2 && i > 0) {
        tokens.push_back(", ");
      } else if (kind == 3 && i > 0) {
        tokens.push_back("; ");
      } else if (kind == 4 && i > 0) {
        tokens.push_back("\xC3");
      }
      tokens.push_back(word());
    }
  }

  // A note of `count` words, glued to the word before it or after a space.
  void note(TokenList& tokens, unsigned count) {
    tokens.push_back(pick(3) == 0 ? "\xCC" : " \xCC");
    words(tokens, count);
    tokens.push_back("\xCC ");
  }

  // The last sentence leaves out its closing mark because the caller supplies the one that
  // follows, either the block's line break or the rule in paragraph().
  void sentence(TokenList& tokens, bool last) {
    // The flag is tested first, so no number is drawn here for an ordinary book.
    if (notesHeavy_ && pick(3) == 0) {
      words(tokens, 1 + pick(6));
      note(tokens, 2 + pick(40));
      words(tokens, 1 + pick(3));
      if (!last) tokens.push_back(". ");
      return;
    }
    const unsigned kind = pick(10);
    if (kind == 0) {
      tokens.push_back(" \xA9");
      words(tokens, 2 + pick(8));
      tokens.push_back(last ? ",\xAA" : ",\xAA ");
      words(tokens, 1 + pick(3));
    } else if (kind == 1) {
      words(tokens, 1 + pick(4));
      tokens.push_back(" \xC0");
      words(tokens, 1 + pick(5));
      tokens.push_back("\xC0 ");
      words(tokens, 1 + pick(4));
    } else if (kind == 2) {
      words(tokens, 1 + pick(6));
      tokens.push_back(" \xCC");
      words(tokens, 2 + pick(14));
      tokens.push_back("\xCC ");
      words(tokens, 1 + pick(3));
    } else if (kind == 4) {
      // Italics straight after a dash, and an empty note.
      words(tokens, 1 + pick(4));
      tokens.push_back("\xC5\xC0");
      words(tokens, 1 + pick(4));
      tokens.push_back(pick(2) == 0 ? "\xC0 " : "\xC0 \xCC\xCC ");
      words(tokens, 1 + pick(4));
    } else if (kind == 3) {
      words(tokens, 1 + pick(4));
      tokens.push_back(" \xCD");
      words(tokens, 1 + pick(6));
      tokens.push_back("\xCD ");
      words(tokens, 1 + pick(4));
    } else {
      words(tokens, 3 + pick(14));
    }
    if (!last) tokens.push_back(pick(6) == 0 ? "? " : ". ");
  }

  void paragraph(TokenList& tokens) {
    const unsigned sentences = 1 + pick(6);
    for (unsigned s = 0; s < sentences; ++s) sentence(tokens, s + 1 == sentences);
    // One paragraph in three goes on after its last sentence, and these extra words are then ended
    // by the block's own break.
    if (pick(3) == 0) {
      tokens.push_back(".~");
      words(tokens, 4 + pick(20));
    }
  }

  void poem(TokenList& tokens) {
    const unsigned lines = 2 + pick(6);
    tokens.push_back("\xCA");
    for (unsigned line = 0; line < lines; ++line) {
      if (pick(4) == 0) tokens.push_back("\xA9");
      // Every third line, starting with the first, may have up to 23 words and so can outgrow the
      // screen width; the others have at most 9 before any note.
      words(tokens, 2 + pick(line % 3 == 0 ? 22 : 8));
      if (notesHeavy_ && pick(2) == 0) {
        note(tokens, 2 + pick(30));
        words(tokens, 1 + pick(4));
      }
      // The last line closes the poem with the code that opened it, after its break.
      tokens.push_back(line + 1 == lines ? ".|\xCA" : ",|");
    }
    // Plain words after the poem put the block's final break outside it, as a restart point
    // requires.
    words(tokens, 2 + pick(6));
  }

  void centredLines(TokenList& tokens) {
    const unsigned lines = 1 + pick(3);
    for (unsigned line = 0; line < lines; ++line) {
      tokens.push_back(pick(2) == 0 ? "\xC7" : "\xC9");
      words(tokens, 1 + pick(5));
      if (notesHeavy_ && pick(2) == 0) note(tokens, 4 + pick(30));
      tokens.push_back(".|");
    }
    // An aligned line's end still carries its request; the block ends in plain text.
    words(tokens, 2 + pick(6));
  }

  std::mt19937 random_;
  bool notesHeavy_;
  std::vector<std::string> vocabulary_;
};

}  // namespace

// Works in three steps: generate all chapters, choose restart points across the whole book, then
// insert the markers. The indices in `cleanEnds` hold only while the token lists are unchanged, so
// insertion comes last.
TestBookSpec generatedBook(const GeneratorOptions& options) {
  TextGenerator text(options.seed, options.notesHeavy);
  TestBookSpec spec;
  std::vector<std::vector<std::size_t>> cleanEnds(options.chapters);
  for (unsigned c = 0; c < options.chapters; ++c) {
    spec.chapters.push_back({"Chapter " + std::to_string(c + 1), text.chapter(options.paragraphsPerChapter, cleanEnds[c], 0)});
  }
  // Spread the checkpoints the chapters leave free over all clean line ends.
  std::vector<std::pair<unsigned, std::size_t>> candidates;
  for (unsigned c = 0; c < options.chapters; ++c) {
    for (const std::size_t end : cleanEnds[c]) {
      // The final break of a chapter has no token after it, so it is left out.
      if (end < spec.chapters[c].tokens.size()) candidates.emplace_back(c, end);
    }
  }
  // One checkpoint is set aside for each chapter and one more besides. The subtraction is
  // unsigned, so `chapters` must be less than `checkpointCount`.
  const std::size_t spare = checkpointCount - 1 - options.chapters;
  std::vector<std::vector<std::size_t>> marks(options.chapters);
  for (std::size_t k = 0; k < spare && !candidates.empty(); ++k) {
    // Takes the middle of each of `spare` equal parts of the list: 8 candidates and 4 spare
    // checkpoints give indices 1, 3, 5 and 7.
    const auto& [chapter, end] = candidates[(k * 2 + 1) * candidates.size() / (2 * spare)];
    // With fewer candidates than checkpoints an index repeats: 2 for 4 give 0, 0, 1, 1. The
    // indices never fall, so comparing with the last mark is enough to drop duplicates.
    if (marks[chapter].empty() || marks[chapter].back() != end) marks[chapter].push_back(end);
  }
  for (unsigned c = 0; c < options.chapters; ++c) {
    TokenList& tokens = spec.chapters[c].tokens;
    // Inserts from the back so that earlier marks stay valid: with marks at 5 and 9, inserting at
    // 5 first would move the second break to 10.
    for (auto mark = marks[c].rbegin(); mark != marks[c].rend(); ++mark) {
      tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(*mark), checkpointMarker);
    }
  }
  return spec;
}

}  // namespace txr::testing
