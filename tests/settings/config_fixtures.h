// What the configuration file's tests share: a small book, the records of a file as the
// reader writes them, and whether the file's message is on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/little_endian.h"
#include "support/config_files.h"
#include "support/screens.h"

namespace txr::testing {

using Bytes = std::vector<std::uint8_t>;

inline TestBookSpec smallBook() {
  return TestBookSpec{{}, {{"One", repeated("word", 400) + TokenList{".|"}}}, false};
}

// A bookmark's tag and body with a label of `labelLength` letters.
inline Bytes bookmarkRecord(std::uint32_t token, std::uint8_t labelLength, FormatState state = seekFormatState) {
  Bytes record{1};
  appendLe32(record, token);
  record.push_back(1);
  appendLe16(record, state);
  record.insert(record.end(), {1, 12, 12, 0, labelLength});
  for (std::uint8_t i = 0; i < labelLength; ++i) record.push_back(static_cast<std::uint8_t>('a' + i % 26));
  return record;
}

inline Bytes operator+(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

inline bool showsConfigMessage(const ReaderSession& session) {
  return session.text()[2].find("Cannot access configuration file TXR314.CNF; press any key") != std::string::npos;
}

}  // namespace txr::testing
