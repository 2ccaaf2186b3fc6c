// A reader under test on its own copy of a book, played one action at a time and checked
// after each step and each action: the checks every command must pass, those its kind
// promises, and the screen composed again from its top line by a second reader.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/folder_file_system.h"
#include "session/reader_session.h"
#include "soak/action.h"
#include "soak/checks.h"
#include "soak/recomposer.h"
#include "soak/soak_book.h"
#include "support/faulty_file_system.h"
#include "support/temporary_folder.h"

namespace txr::soak {

// How the reader starts: the TXR314.CNF in its folder (or none) and its command line.
struct Start {
  std::optional<Bytes> configFile;
  std::string commandTail;
};

struct Finding {
  std::string check;  // which check failed; a replay reproduces a finding when the same one fails
  std::string what;
};

class Player {
 public:
  // The reader starts on the title screen.
  Player(const SoakBook& book, const Start& start);

  std::optional<Finding> play(const Action& action);
  const Reader& reader() const { return session_.reader(); }
  const std::string& folder() const { return folderName_; }

 private:
  // `namesBefore`: the folder's files before the step, when it watches the configuration file.
  std::optional<Finding> checkStep(const Step& step, const std::optional<Bytes>& configBefore,
                                   const std::set<std::string>& namesBefore);
  std::optional<Finding> checkReading(const Action& action);
  std::optional<Bytes> configFile() const;

  testing::TemporaryFolder folder_;
  std::string folderName_;
  FolderFileSystem folderFiles_;
  testing::FaultyFileSystem files_;
  ReaderSession session_;
  Recomposer recomposer_;
  LineStart bookStart_;
  ReaderView last_;
  std::optional<ReaderView> verified_;
};

}  // namespace txr::soak
