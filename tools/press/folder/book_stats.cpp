// The section sizes are read from the book file's own size fields; the word texts' size
// before letter restoration is the sum of the stored lengths.
#include "press/folder/book_stats.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "layout/formatting_codes.h"
#include "platform/character_set.h"
#include "press/classes/class_assignment.h"
#include "press/source/capitalisation.h"
#include "press/source/tokenizer.h"

extern char** environ;

namespace txr::press {
namespace {

std::string percentText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

std::string jsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::vector<CapacityUse> capacityUses(const SectionSizes& sizes, std::uint64_t picturePlanes) {
  return {
      {"word-end entries", sizes.wordEndCount, wordEndCapacity},
      {"word-text bytes after letter restoration", sizes.restoredTextBytes, wordTextPoolCapacity},
      {"word-text bytes before letter restoration", sizes.storedTextBytes, streamBufferCapacity - 3072},
      {"stream bytes", sizes.streamBytes, streamBufferCapacity},
      {"packed fragment bytes (MB)", sizes.fragmentBytes, 62464},
      {"packed word-text bytes (TB)", sizes.textBytes, 65535},
      {"packed word-length bytes (LB)", sizes.lengthBytes, 65535},
      {"picture planes bytes", picturePlanes, picturePlanesCapacity},
  };
}

std::string renderPlainText(const std::vector<std::vector<std::uint8_t>>& texts) {
  std::vector<ShownToken> stored;
  for (const auto& text : texts) {
    if (text.size() == 1 && text[0] == codes::EndOfBook) break;
    stored.push_back({text, !text.empty() && beginsWord(text[0]), {}, std::nullopt});
  }
  std::string out;
  bool lastWasWord = false;
  for (const ShownToken& token : showCapitalisation(stored)) {
    if (token.word && lastWasWord) out += ' ';
    for (std::uint8_t b : token.bytes) {
      if (!token.word) {
        if (b == codes::LineBreak) { out += '\n'; continue; }
        if (b == codes::ParagraphBreak) { out += "\n\n"; continue; }
        if (b == codes::Dash) { out += "--"; continue; }
        if (b == codes::FourSpaces) { out += "    "; continue; }
        if (b == codes::Rule || b == codes::StarLine) { out += "\n* * *\n"; continue; }
        if (b >= 0xC0 && b <= 0xD0 && b != 0xC2 && b != 0xCB && b != 0xCF) continue;
      }
      out += utf8OfCode(b);
    }
    lastWasWord = token.word;
  }
  return out + "\n";
}

std::optional<std::uint64_t> xzSize(const std::string& text) {
  int input[2];
  int output[2];
  if (pipe(input) != 0) return std::nullopt;
  if (pipe(output) != 0) {
    close(input[0]);
    close(input[1]);
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_addclose(&actions, input[1]);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  char program[] = "xz";
  char level[] = "-9e";
  char toStdout[] = "-c";
  char* argv[] = {program, level, toStdout, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "xz", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);
  close(output[1]);
  if (spawned != 0) {
    close(input[1]);
    close(output[0]);
    return std::nullopt;
  }
  // Feed and drain together, so that neither pipe fills while the other waits.
  std::size_t written = 0;
  std::uint64_t compressed = 0;
  char buffer[65536];
  bool inputOpen = true;
  while (true) {
    pollfd fds[2] = {{output[0], POLLIN, 0}, {inputOpen ? input[1] : -1, POLLOUT, 0}};
    if (poll(fds, 2, -1) < 0) break;
    if (inputOpen && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const std::size_t chunk = std::min<std::size_t>(text.size() - written, 65536);
      const ssize_t n = chunk > 0 ? write(input[1], text.data() + written, chunk) : 0;
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 || written == text.size()) {
        close(input[1]);
        inputOpen = false;
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = read(output[0], buffer, sizeof buffer);
      if (n <= 0) break;
      compressed += static_cast<std::uint64_t>(n);
    }
  }
  if (inputOpen) close(input[1]);
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return compressed;
}

namespace {

struct BookFileSections {
  std::uint32_t font = 0, classes = 0, checkpoints = 0, lengths = 0, fragments = 0, texts = 0;
  std::uint32_t wordEndCount = 0;
  std::uint64_t storedTextBytes = 0;
};

// Walks the book file by its size fields; false when it is shorter than they say.
bool readSections(const std::vector<std::uint8_t>& file, BookFileSections& out) {
  std::size_t at = 0;
  const auto le16 = [&](std::uint32_t& value) {
    if (at + 2 > file.size()) return false;
    value = static_cast<std::uint32_t>(file[at] | file[at + 1] << 8);
    at += 2;
    return true;
  };
  std::uint32_t classCount = 0;
  if (!le16(out.font)) return false;
  at += out.font;
  if (!le16(classCount)) return false;
  out.classes = 4 * classCount;
  at += out.classes;
  if (!le16(out.wordEndCount) || !le16(out.lengths)) return false;
  out.checkpoints = 245 + 144;
  at += out.checkpoints;
  if (at + out.lengths > file.size()) return false;
  // The stored lengths: nibble codes, 15 chaining on, 15 15 15 an empty word.
  std::size_t nibble = at * 2;
  for (std::uint32_t w = 0; w < out.wordEndCount; ++w) {
    std::int64_t code = 0;
    for (;;) {
      if (nibble / 2 >= at + out.lengths) return false;
      const std::uint8_t n = (nibble % 2 == 0) ? file[nibble / 2] >> 4 : file[nibble / 2] & 0x0F;
      ++nibble;
      code += n;
      if (code == 45) {
        code = -1;
        break;
      }
      if (n != 15) break;
    }
    if (w > 0) out.storedTextBytes += static_cast<std::uint64_t>(code + 1);
  }
  at += out.lengths;
  if (!le16(out.texts) || !le16(out.fragments)) return false;
  return at + out.fragments + out.texts <= file.size();
}

}  // namespace

std::optional<std::string> statsReport(const LoadedBook& book, bool json, std::string& error) {
  BookFileSections sections;
  if (!readSections(book.bookFile, sections)) {
    error = "the book file is shorter than its sections say";
    return std::nullopt;
  }
  SectionSizes sizes;
  sizes.wordEndCount = sections.wordEndCount;
  sizes.lengthBytes = sections.lengths;
  sizes.fragmentBytes = sections.fragments;
  sizes.textBytes = sections.texts;
  sizes.storedTextBytes = static_cast<std::uint32_t>(sections.storedTextBytes);
  const std::uint32_t wordEnds = book.data->words.wordEndCount;
  sizes.restoredTextBytes = wordEnds > 0 && wordEnds <= wordEndCapacity ? book.data->words.wordEnd[wordEnds - 1] : 0;
  sizes.streamBytes = static_cast<std::uint32_t>(book.fileBytes[1]);
  const TitlePicture& picture = book.data->picture;
  const std::uint64_t planes = picture.present ? 4ull * picture.bytesPerRow * picture.height : 0;
  const std::vector<CapacityUse> uses = capacityUses(sizes, planes);

  std::uint64_t bits = 0;
  for (const Token& token : book.tokens) bits += tokenBits[token.wordClass];
  const double bitsPerToken = book.tokens.empty() ? 0.0 : static_cast<double>(bits) / static_cast<double>(book.tokens.size());
  const auto& cp = book.data->checkpoints.tokens;
  std::uint32_t smallest = UINT32_MAX, largest = 0;
  for (unsigned i = 1; i < checkpoints; ++i) {
    const std::uint32_t gap = cp[i] - cp[i - 1];
    if (gap == 0) continue;
    smallest = std::min(smallest, gap);
    largest = std::max(largest, gap);
  }
  const std::string plain = renderPlainText(book.texts);
  const std::optional<std::uint64_t> xz = xzSize(plain);
  const std::uint64_t total = book.fileBytes[0] + book.fileBytes[1];

  std::string out;
  if (json) {
    out += "{\n  \"capacities\": [\n";
    for (std::size_t i = 0; i < uses.size(); ++i) {
      out += "    {\"name\": " + jsonString(uses[i].name) + ", \"amount\": " + std::to_string(uses[i].amount) +
             ", \"limit\": " + std::to_string(uses[i].limit) + ", \"percent\": " + percentText(uses[i].percent()) + "}" +
             (i + 1 < uses.size() ? ",\n" : "\n");
    }
    out += "  ],\n  \"tokens\": " + std::to_string(book.tokens.size()) + ",\n  \"bitsPerToken\": " +
           percentText(bitsPerToken) + ",\n";
    out += "  \"sections\": {\"font\": " + std::to_string(sections.font) + ", \"classes\": " +
           std::to_string(sections.classes) + ", \"checkpoints\": " + std::to_string(sections.checkpoints) +
           ", \"lengths\": " + std::to_string(sections.lengths) + ", \"fragments\": " + std::to_string(sections.fragments) +
           ", \"texts\": " + std::to_string(sections.texts) + ", \"stream\": " + std::to_string(book.fileBytes[1]) +
           ", \"picture\": " + std::to_string(book.fileBytes[2]) + "},\n";
    out += "  \"checkpointTokens\": [";
    for (unsigned i = 0; i < checkpoints; ++i) out += std::to_string(cp[i]) + (i + 1 < checkpoints ? ", " : "");
    out += "],\n  \"endOfBook\": " + std::to_string(cp[checkpoints]) + ",\n";
    out += "  \"bookBytes\": " + std::to_string(total) + ",\n  \"plainTextBytes\": " + std::to_string(plain.size()) +
           ",\n  \"xzBytes\": " + (xz ? std::to_string(*xz) : std::string("null")) + "\n}\n";
    return out;
  }
  out += "capacities:\n";
  for (const CapacityUse& use : uses) {
    out += "  " + use.name + ": " + std::to_string(use.amount) + " of " + std::to_string(use.limit) + " (" +
           percentText(use.percent()) + "%)\n";
  }
  out += "tokens: " + std::to_string(book.tokens.size()) + ", " + percentText(bitsPerToken) + " bits per token\n";
  out += "sections: font " + std::to_string(sections.font) + ", classes " + std::to_string(sections.classes) +
         ", checkpoints " + std::to_string(sections.checkpoints) + ", lengths " + std::to_string(sections.lengths) +
         ", fragments " + std::to_string(sections.fragments) + ", texts " + std::to_string(sections.texts) + ", stream " +
         std::to_string(book.fileBytes[1]) + ", picture " + std::to_string(book.fileBytes[2]) + " bytes\n";
  out += "checkpoint spacing: " + std::to_string(smallest == UINT32_MAX ? 0 : smallest) + " to " + std::to_string(largest) +
         " tokens; at";
  for (unsigned i = 0; i < checkpoints; ++i) out += " " + std::to_string(cp[i]);
  out += ", end " + std::to_string(cp[checkpoints]) + "\n";
  out += "size: " + std::to_string(total) + " bytes (book and stream files) for " + std::to_string(plain.size()) +
         " bytes of plain text";
  if (xz) {
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.3f", static_cast<double>(total) / static_cast<double>(*xz));
    out += "; xz -9e: " + std::to_string(*xz) + " bytes, ratio " + ratio +
           "\n";
  } else {
    out += "; xz could not be run\n";
  }
  return out;
}

}  // namespace txr::press
