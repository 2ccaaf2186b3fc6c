// The sentence-start flag is followed through the mark strings exactly as the reader keeps
// it, notes included (a note gives back the flag it found). A word's stored form is the form
// it takes most often inside sentences; an occurrence that no case code can reach from that
// form is stored as it stands.
#include "press/source/capitalisation.h"

#include <algorithm>
#include <string>

#include "layout/formatting_codes.h"

namespace txr::press {
namespace {

using Text = std::vector<std::uint8_t>;

// Only A to Z and a to z have case here; other bytes pass unchanged.
bool isUpper(std::uint8_t b) { return b >= 'A' && b <= 'Z'; }
bool isLower(std::uint8_t b) { return b >= 'a' && b <= 'z'; }

// The text must not be empty. Applied twice it gives the text back, and storing relies on this to
// undo what shownWord() does.
Text invertFirst(Text text) {
  if (isUpper(text[0])) text[0] = static_cast<std::uint8_t>(text[0] + 0x20);
  else if (isLower(text[0])) text[0] = static_cast<std::uint8_t>(text[0] - 0x20);
  return text;
}

// The key that brings "The", "the" and "THE" together as one word.
std::string folded(const Text& text) {
  std::string key(text.begin(), text.end());
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  }
  return key;
}

// One capital alone is left to the case mark. Each byte must be a letter, because shownWord()
// lowers every byte after the first by 0x20 without a test.
bool allCapitals(const Text& text) {
  if (text.size() < 2) return false;
  for (std::uint8_t b : text) {
    if (!isUpper(b)) return false;
  }
  return true;
}

// Follows the sentence-start flag through a mark string.
struct SentenceTracker {
  // The book's first word starts a sentence. Marks set the flag; the callers clear it after each
  // word.
  bool sentenceStart = true;
  bool inNote = false;
  bool beforeNote = false;

  void applyMark(const Text& mark) {
    // A case code stands between a sentence's start and its word, so it must not touch the flag.
    if (mark.size() == 1 && (mark[0] == codes::CaseMark || mark[0] == codes::AllCaps)) return;
    for (std::uint8_t b : mark) {
      if (startsSentence(b) || b == codes::ResetFormat) sentenceStart = true;
      if (b == codes::Note) {
        if (!inNote) {
          beforeNote = sentenceStart;
        } else {
          // Comes after the sentence test above, so the restored flag wins over whatever the
          // note's text left.
          sentenceStart = beforeNote;
        }
        inNote = !inNote;
      }
    }
  }
};

}  // namespace

// The mark reverses the usual rule. Stored "the" shows as "The" at a sentence start or with a mark
// inside a sentence, and as "the" when both apply.
std::vector<std::uint8_t> shownWord(std::span<const std::uint8_t> stored, bool sentenceStart, bool caseMark,
                                    bool allCaps) {
  Text text(stored.begin(), stored.end());
  if (text.empty()) return text;
  if (caseMark && allCaps) {
    if (text[0] >= 0x61) text[0] = static_cast<std::uint8_t>(text[0] - 0x20);
    // Needs lower-case letters in store: "the", 74 68 65 in hex, becomes 54 48 45, "THE".
    for (std::size_t i = 1; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>(text[i] - 0x20);
    return text;
  }
  if (caseMark != sentenceStart) return invertFirst(std::move(text));
  return text;
}

// Works in three passes: find each word's place in its sentence, choose one stored form per word,
// then write the tokens with the case codes they need.
std::vector<ShownToken> storeCapitalisation(const std::vector<ShownToken>& shown) {
  std::vector<bool> atSentenceStart(shown.size(), false);
  std::vector<std::string> keys(shown.size());
  std::vector<std::uint32_t> words;
  {
    SentenceTracker tracker;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (!shown[i].word) {
        tracker.applyMark(shown[i].bytes);
        continue;
      }
      atSentenceStart[i] = tracker.sentenceStart;
      keys[i] = folded(shown[i].bytes);
      words.push_back(static_cast<std::uint32_t>(i));
      tracker.sentenceStart = false;
    }
  }
  // The words sorted by folded text, then by form: each word's forms lie side by side, in the
  // order that settles a tie for the most frequent form inside sentences (the smallest wins).
  std::sort(words.begin(), words.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (keys[a] != keys[b]) return keys[a] < keys[b];
    return shown[a].bytes < shown[b].bytes;
  });
  std::vector<const Text*> storedForm(shown.size(), nullptr);  // none: the folded text
  for (std::size_t first = 0; first < words.size();) {
    std::size_t end = first;
    while (end < words.size() && keys[words[end]] == keys[words[first]]) ++end;
    const Text* best = nullptr;
    std::uint32_t bestCount = 0;
    // Equal forms are neighbours after the sort, so one walk counts each form's uses inside
    // sentences.
    for (std::size_t run = first; run < end;) {
      const Text& form = shown[words[run]].bytes;
      std::uint32_t inside = 0;
      for (; run < end && shown[words[run]].bytes == form; ++run) {
        if (!atSentenceStart[words[run]]) ++inside;
      }
      // A tie keeps the earlier form: with two uses each, "Storm" beats "storm", as 'S' sorts
      // before 's'. A word seen only at sentence starts counts 0 and keeps the null.
      if (inside > bestCount) {
        best = &form;
        bestCount = inside;
      }
    }
    for (std::size_t k = first; k < end; ++k) storedForm[words[k]] = best;
    first = end;
  }
  std::vector<ShownToken> out;
  out.reserve(shown.size() + shown.size() / 8);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const ShownToken& token = shown[i];
    if (!token.word) {
      out.push_back(token);
      continue;
    }
    const Text foldedText(keys[i].begin(), keys[i].end());
    const Text& canonical = storedForm[i] ? *storedForm[i] : foldedText;
    const bool start = atSentenceStart[i];
    // What to store so that the word shows correctly without a code, and below it with a case
    // mark. For "The" at a sentence start these are "the" and "The".
    Text plain = start ? invertFirst(token.bytes) : token.bytes;
    Text marked = start ? token.bytes : invertFirst(token.bytes);
    ShownToken stored{{}, token.word, token.at, token.boundaryAfter};
    // The two are equal when the first byte is no letter; a mark would then change nothing.
    if (plain == canonical || plain == marked) {
      stored.bytes = std::move(plain);
    } else if (marked == canonical) {
      // The code goes before its word and carries no boundary; that stays with the word.
      out.push_back({{codes::CaseMark}, false, token.at, std::nullopt});
      stored.bytes = std::move(marked);
    } else if (allCapitals(token.bytes) && foldedText == canonical) {
      out.push_back({{codes::AllCaps}, false, token.at, std::nullopt});
      stored.bytes = canonical;
    } else {
      stored.bytes = std::move(plain);
    }
    out.push_back(std::move(stored));
  }
  return out;
}

// Undoes storeCapitalisation(). It follows the flag with the same tracker, so both agree on where
// sentences start, and it leaves the case codes out of the result.
std::vector<ShownToken> showCapitalisation(const std::vector<ShownToken>& stored) {
  std::vector<ShownToken> out;
  out.reserve(stored.size());
  SentenceTracker tracker;
  bool caseMark = false;
  bool allCaps = false;
  for (const ShownToken& token : stored) {
    if (!token.word) {
      if (token.bytes.size() == 1 && token.bytes[0] == codes::CaseMark) {
        caseMark = true;
        continue;
      }
      if (token.bytes.size() == 1 && token.bytes[0] == codes::AllCaps) {
        // Both are set because shownWord() looks for capitals throughout only when it has the two
        // together.
        caseMark = allCaps = true;
        continue;
      }
      tracker.applyMark(token.bytes);
      out.push_back(token);
      continue;
    }
    ShownToken shownToken = token;
    shownToken.bytes = shownWord(token.bytes, tracker.sentenceStart, caseMark, allCaps);
    // A case code serves one word only, and any word ends the sentence start.
    tracker.sentenceStart = caseMark = allCaps = false;
    out.push_back(std::move(shownToken));
  }
  return out;
}

}  // namespace txr::press
