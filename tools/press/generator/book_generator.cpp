// Words are syllables strung together, a few of them names that always take a capital; word
// ranks are drawn from a Zipf law through its cumulative weights. The random numbers come
// from splitmix64, so a seed gives the same book on every platform.
#include "press/generator/book_generator.h"
#include "press/generator/epub_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace txr::press {
namespace {

// Generates a synthetic book from a seed in one of three styles. A single Random is threaded
// through everything: generate builds the Vocabulary with it first, and then the Writer draws
// words, lengths and rare events from the same sequence. Adding, removing or reordering a draw
// therefore changes all the text that follows it. The Writer appends markup to its buffer and
// counts words, and generate uses that count to decide when a chapter is full. The public
// functions join the chapters into one string or hand them to the EPUB writer.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // The state advances by a fixed step, wrapping at 64 bits, and the result is a mix of the new
  // state; the state itself is never returned.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The bound must not be 0; the result runs from 0 to bound - 1.
  std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>(next() % bound); }
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so the
  // result can be 0 but never 1.
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
  // Uses up one number whatever p is, so changing a probability does not by itself shift the
  // sequence.
  bool chance(double p) { return unit() < p; }

 private:
  std::uint64_t state_;
};

constexpr std::array<std::string_view, 48> syllables = {
    "an", "ber", "co", "da", "el", "fen", "ga", "hol", "in", "jor", "ka", "lin", "mo", "nar", "o", "pel",
    "qui", "ra", "sen", "to", "ul", "ver", "wen", "ya", "zo", "the", "ash", "ing", "ly", "ter", "mar", "es",
    "ro", "ta", "ne", "li", "se", "ca", "di", "mi", "pa", "ri", "vo", "lu", "sto", "gre", "bri", "ald"};
constexpr std::array<std::string_view, 12> accented = {"café", "naïve", "rôle", "façade", "über", "señor",
                                                       "Zoë", "déjà", "Noël", "fiancée", "crème", "Ångström"};

class Vocabulary {
 public:
  Vocabulary(Random& random, const GeneratorOptions& options) {
    std::unordered_set<std::string> seen;
    for (std::uint32_t rank = 0; rank < options.vocabulary; ++rank) {
      std::string word;
      // Frequent words are short: ranks 0 to 30 get one or two syllables, ranks 31 to 400 two or
      // three, and later ranks three or four.
      const unsigned parts = 1 + (rank > 30) + (rank > 400) + random.below(2);
      for (unsigned p = 0; p < parts; ++p) word += syllables[random.below(syllables.size())];
      // Ranks 13, 110, 207 and so on take the accented words in turn; rank 1177 is back at the
      // first one, where the loop below lengthens it to keep it distinct.
      if (rank % 97 == 13) word = std::string(accented[rank / 97 % accented.size()]);
      // Ranks 7, 48, 89 and so on become names. The range test leaves alone a first byte that is
      // already a capital or that begins a multi-byte letter.
      if (rank % 41 == 7) word[0] = static_cast<char>(word[0] - 0x20 * (word[0] >= 'a' && word[0] <= 'z'));
      // Distinct spellings keep the ranks distinct words.
      while (!seen.insert(word).second) word += syllables[random.below(syllables.size())];
      words_.push_back(word);
    }
    double total = 0;
    for (std::uint32_t rank = 0; rank < options.vocabulary; ++rank) {
      // Each rank weighs 1 / (rank + 1) to the exponent, and the running sum is stored. With
      // exponent 1 the table begins 1, 1.5, 1.833.
      total += 1.0 / std::pow(rank + 1.0, options.zipfExponent);
      cumulative_.push_back(total);
    }
  }
  // Picks the first rank whose running sum reaches the target, so a rank comes up in proportion to
  // its weight: with sums 1, 1.5, 1.833 a target of 1.2 falls to rank 1. The vocabulary must hold
  // at least one word, or back() has nothing to read.
  const std::string& draw(Random& random) const {
    const double target = random.unit() * cumulative_.back();
    const auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), target);
    return words_[static_cast<std::size_t>(std::min<std::ptrdiff_t>(it - cumulative_.begin(), words_.size() - 1))];
  }

 private:
  std::vector<std::string> words_;
  std::vector<double> cumulative_;
};

std::string capitalised(std::string word) {
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 0x20);
  return word;
}

enum class Style { Source, Plain, Epub };

// Holds references, so the Random and the Vocabulary must outlive it. It is built by position in
// generate, which makes the order of the fields matter.
struct Writer {
  Random& random;
  const Vocabulary& vocabulary;
  Style style;
  std::string out;
  // Runs on through the whole book and is never reset; generate measures each chapter from its
  // value at the chapter's start.
  std::uint32_t wordsWritten = 0;
  std::string notes;  // the footnotes of the paragraph being written (EPUB)
  // Also runs on across chapters, so note ids do not repeat within a book.
  std::uint32_t noteCount = 0;

  std::string italic(const std::string& word) const { return style == Style::Epub ? "<em>" + word + "</em>" : "_" + word + "_"; }
  const char* openQuote() const { return style == Style::Plain ? "\"" : "\u201C"; }
  const char* closeQuote() const { return style == Style::Plain ? "\"" : "\u201D"; }

  // A footnote after the sentence: braces in the source, a reference and an aside in an EPUB.
  std::string note() {
    const std::string text = capitalised(vocabulary.draw(random)) + " " + vocabulary.draw(random) + ".";
    if (style == Style::Source) return " {" + text + "}";
    const std::string id = "n" + std::to_string(++noteCount);
    // The aside is a block and cannot stand inside the paragraph, so it waits in notes until
    // paragraph has closed its markup. The words of a note are not added to wordsWritten.
    notes += "<aside epub:type=\"footnote\" id=\"" + id + "\"><p>" + text + "</p></aside>\n";
    return "<a epub:type=\"noteref\" href=\"#" + id + "\">" + std::to_string(noteCount) + "</a>";
  }

  std::string sentence() {
    // Gives 4 to 17 words.
    const unsigned length = 4 + random.below(14);
    std::string s;
    const bool spoken = random.chance(0.15);
    if (spoken) s += openQuote();
    for (unsigned i = 0; i < length; ++i) {
      std::string word = vocabulary.draw(random);
      if (i == 0) word = capitalised(word);
      if (i > 0) s += ' ';
      if (random.chance(0.02)) word = italic(word);
      if (random.chance(0.004)) {
        for (char& c : word) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
      }
      s += word;
      ++wordsWritten;
      // The comma, the dash and the hyphenated word are held back from the last word, so that the
      // end mark follows a word directly.
      if (i + 1 < length && random.chance(0.08)) s += ',';
      if (i + 1 < length && random.chance(0.012)) s += style == Style::Epub ? " \u2014" : " --";
      if (i + 1 < length && random.chance(0.01)) {
        s += '-';
        s += vocabulary.draw(random);
        ++wordsWritten;
      }
    }
    // The repeated entries are weights: a full stop comes up four times in seven.
    const char* endings[] = {".", ".", ".", ".", "?", "!", "..."};
    s += endings[random.below(7)];
    if (spoken) s += closeQuote();
    // In the plain style the test stops before chance is called and no number is used, so from
    // here on its draws part from those of the other styles.
    if (style != Style::Plain && random.chance(0.01)) s += note();
    return s;
  }

  // Prose lines of the plain text are wrapped as etexts are; the source keeps a paragraph on one line.
  void paragraph(std::string_view prefix = "") {
    std::string text;
    const unsigned sentences = 2 + random.below(6);
    for (unsigned i = 0; i < sentences; ++i) text += (i ? " " : "") + sentence();
    if (style == Style::Source) {
      out += std::string(prefix) + text + "\n\n";
      return;
    }
    if (style == Style::Epub) {
      // Any prefix at all makes a block quotation in the EPUB; its characters are written only in
      // the source. The waiting notes go after the closing tag and are cleared, or the next
      // paragraph would repeat them.
      out += (prefix.empty() ? "<p>" : "<blockquote><p>") + text + (prefix.empty() ? "</p>\n" : "</p></blockquote>\n") + notes;
      notes.clear();
      return;
    }
    std::size_t column = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      const std::size_t length = end - start;
      // The 1 is the space before the word: at column 65 a word of 4 fits, making 70, and a word
      // of 5 starts a new line. Lengths are in bytes, so an accented letter counts as two. The
      // test for column 0 lets an overlong word stand on a line by itself.
      if (column > 0 && column + 1 + length > 70) {
        out += '\n';
        column = 0;
      } else if (column > 0) {
        out += ' ';
        ++column;
      }
      out.append(text, start, length);
      column += length;
      start = end + 1;
    }
    out += "\n\n";
  }

  void poem() {
    const unsigned lines = 4 + random.below(6);
    if (style == Style::Source) out += "@poem\n";
    if (style == Style::Epub) out += "<div class=\"poem\"><div class=\"stanza\">\n";
    for (unsigned i = 0; i < lines; ++i) {
      std::string line = style == Style::Plain ? "    " : style == Style::Epub ? "<span>" : "";
      if (i % 2 == 1) line += "  ";
      const unsigned words = 3 + random.below(5);
      for (unsigned w = 0; w < words; ++w) {
        const std::string word = vocabulary.draw(random);
        line += (w ? " " : "") + (w == 0 ? capitalised(word) : word);
        ++wordsWritten;
      }
      line += i + 1 == lines ? "." : ",";
      out += line + (style == Style::Epub ? "</span><br/>\n" : "\n");
      // The stanza breaks after the fourth line, and only in poems of six lines or more, so the
      // second stanza has at least two.
      if (i == 3 && lines > 5) out += style == Style::Epub ? "</div><div class=\"stanza\">\n" : "\n";
    }
    out += style == Style::Source ? "@end\n\n" : style == Style::Epub ? "</div></div>\n" : "\n";
  }

  // Every other formatting code, once in a while, in the source or the EPUB.
  void ornament(std::uint32_t n) {
    if (style == Style::Epub) {
      epubOrnament(n);
      return;
    }
    // The number is a running count and not a random draw, so the seven kinds come round in turn
    // and a long enough book has them all.
    switch (n % 7) {
      case 0: out += "^ " + capitalised(vocabulary.draw(random)) + " " + vocabulary.draw(random) + "\n\n"; break;
      case 1: out += ">> " + capitalised(vocabulary.draw(random)) + ", " + capitalised(vocabulary.draw(random)) + "\n\n"; break;
      case 2: out += "***\n\n"; break;
      case 3: out += "---\n\n"; break;
      case 4: paragraph("> "); break;
      case 5: out += capitalised(vocabulary.draw(random)) + " " + vocabulary.draw(random) + ",\\\n\\t" + vocabulary.draw(random) + ".\n\n"; break;
      default: out += "^ " + vocabulary.draw(random) + " " + capitalised(vocabulary.draw(random)) + "\n\n"; break;
    }
    // A flat allowance for every kind, even the rules that contain no words, so each ornament
    // moves the chapter towards its target.
    wordsWritten += 2;
  }

  void epubOrnament(std::uint32_t n) {
    const auto centred = [&](const std::string& text) { out += "<p class=\"centred\">" + text + "</p>\n"; };
    // The cases match those of ornament one for one, so a given number yields the same kind of
    // ornament in the source and in the EPUB.
    switch (n % 7) {
      case 0: centred(capitalised(vocabulary.draw(random)) + " " + vocabulary.draw(random)); break;
      case 1: out += "<p class=\"signature\">" + capitalised(vocabulary.draw(random)) + ", " + capitalised(vocabulary.draw(random)) + "</p>\n"; break;
      case 2: centred("* * *"); break;
      case 3: out += "<hr/>\n"; break;
      case 4: paragraph("> "); break;
      case 5: out += "<p>" + capitalised(vocabulary.draw(random)) + " " + vocabulary.draw(random) + ",<br/>" + vocabulary.draw(random) + ".</p>\n"; break;
      default: centred(vocabulary.draw(random) + " " + capitalised(vocabulary.draw(random))); break;
    }
    wordsWritten += 2;
  }
};

const char* romanNumerals[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
const char* romanTens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};

// Tens and units come from the tables and hundreds are repeated Cs: 147 gives C, XL and VII. The
// notation is the usual one up to 399.
std::string roman(std::uint32_t n) {
  std::string out(n / 100, 'C');
  return out + romanTens[n / 10 % 10] + romanNumerals[n % 10];
}

struct GeneratedText {
  std::string opening;                // the header, or the etext's opening lines
  std::vector<GeneratedChapter> chapters;
};

GeneratedText generate(const GeneratorOptions& options, Style style) {
  Random random(options.seed);
  const Vocabulary vocabulary(random, options);
  Writer writer{random, vocabulary, style, {}, 0, {}, 0};
  GeneratedText text;
  if (style == Style::Source) {
    text.opening = "@title Generated\n@author The Generator\n@year 1995\n@notice A synthetic book, seed " +
                   std::to_string(options.seed) + ".\n@notice\n@notice Goodbye.\n\n";
  } else if (style == Style::Plain) {
    text.opening = "The Generated Book of Seed " + std::to_string(options.seed) +
                   "\n\nby The Synthetic Author\n\nPrinted in 1995\n\n\n";
  }
  // A request for no chapters still makes one, and each chapter aims for at least one word. The
  // defaults of 5000 words and 12 chapters give 416 a chapter.
  const std::uint32_t chapters = std::max<std::uint32_t>(1, options.chapters);
  const std::uint32_t perChapter = std::max<std::uint32_t>(1, options.words / chapters);
  std::uint32_t ornaments = 0;
  for (std::uint32_t c = 1; c <= chapters; ++c) {
    const std::string title = capitalised(vocabulary.draw(random)) + " " + vocabulary.draw(random);
    if (style == Style::Source) {
      writer.out = "# " + title.substr(0, 29) + "\n\n";
    } else if (style == Style::Plain) {
      writer.out = "\nCHAPTER " + roman(c) + "\n\n" + capitalised(title) + "\n\n";
    } else {
      writer.out = "<h1>Chapter " + roman(c) + "</h1>\n<h2>" + capitalised(title) + "</h2>\n";
    }
    const std::uint32_t target = writer.wordsWritten + perChapter;
    // The count is checked only between blocks, so a chapter runs past its target by up to the
    // rest of its last block.
    while (writer.wordsWritten < target) {
      const std::uint32_t roll = random.below(100);
      // Of 100 rolls, 3 give a poem and 3 an ornament; the plain style has no ornaments and writes
      // a paragraph for those.
      if (roll < 3) {
        writer.poem();
      } else if (roll < 6 && style != Style::Plain) {
        writer.ornament(ornaments++);
      } else {
        writer.paragraph();
      }
    }
    // Moving the buffer out is fine because the next chapter assigns it afresh before anything is
    // appended.
    text.chapters.push_back({capitalised(title), std::move(writer.out)});
  }
  return text;
}

// Chapter titles are not added here, since each chapter's text already opens with its heading.
std::string joined(const GeneratedText& text) {
  std::string out = text.opening;
  for (const GeneratedChapter& chapter : text.chapters) out += chapter.text;
  return out;
}

}  // namespace

std::string generateBookSource(const GeneratorOptions& options) { return joined(generate(options, Style::Source)); }
std::string generatePlainText(const GeneratorOptions& options) { return joined(generate(options, Style::Plain)); }

std::vector<std::uint8_t> generateEpub(const GeneratorOptions& options) {
  return writeEpub({"The Generated Book of Seed " + std::to_string(options.seed), "The Synthetic Author", "1995",
                    generate(options, Style::Epub).chapters});
}

}  // namespace txr::press
