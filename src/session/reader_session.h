// A reader running headless on its own thread, driven by key scripts handed to it one at a
// time. Between scripts the reader waits for input, and the caller (a test, or the layout
// check) may look at its screen and state.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include "core/reader.h"
#include "platform/file_system.h"
#include "platform/headless/headless_platform.h"
#include "platform/screen_text.h"

namespace txr {

struct ScreenSnapshot {
  ScreenLines text;
  ScreenLines attributes;
  bool operator==(const ScreenSnapshot&) const = default;
};

// Writes a screen as its rows, the text and the first attributes of each.
void PrintTo(const ScreenSnapshot& snapshot, std::ostream* out);

struct SessionOptions {
  HeadlessOptions machine{};
  std::string commandTail;
  FileSystem* files = nullptr;  // defaults to the book's folder
};

class ReaderSession {
 public:
  ReaderSession(const std::string& folder, const Edition& edition, SessionOptions options = {});
  ~ReaderSession();
  ReaderSession(const ReaderSession&) = delete;
  ReaderSession& operator=(const ReaderSession&) = delete;

  // Hands the reader a key script and waits until it waits for input again or has ended.
  void run(std::string_view script);
  bool ended() const { return ended_; }
  int exitCode() const { return exitCode_; }

  ScreenSnapshot snapshot() const;
  ScreenLines text() const { return displayedText(machine_->video()); }
  const Reader& reader() const { return *reader_; }
  Reader& reader() { return *reader_; }
  const HeadlessPlatform& machine() const { return *machine_; }
  // Set the machine's observers only between two runs, while the reader waits.
  HeadlessPlatform& machine() { return *machine_; }
  unsigned beeps() const { return machine_->beepCount(); }

 private:
  void start(SessionOptions options);
  bool onIdle();

  std::string folder_;
  const Edition& edition_;
  std::unique_ptr<HeadlessPlatform> machine_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<BookData> book_;
  std::unique_ptr<Reader> reader_;
  std::string commandTail_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<InputScript> pending_;
  bool idle_ = false;
  bool ended_ = false;
  bool stopping_ = false;
  int exitCode_ = 0;
};

}  // namespace txr
