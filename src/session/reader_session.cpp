// The reader thread blocks in the platform's idle handler whenever the script is used up;
// the test thread hands over the next script there, so the two never run at once. Stopping
// ends the input, and the reader unwinds to the end of its run.
#include "session/reader_session.h"

#include <stdexcept>

#include "startup/startup.h"

namespace txr {

ReaderSession::ReaderSession(const std::string& folder, const Edition& edition, SessionOptions options)
    : folder_(folder), edition_(edition) {
  start(std::move(options));
}

void ReaderSession::start(SessionOptions options) {
  machine_ = options.files ? std::make_unique<HeadlessPlatform>(*options.files, InputScript{}, options.machine)
                           : std::make_unique<HeadlessPlatform>(folder_, InputScript{}, options.machine);
  platform_ = std::make_unique<Platform>(machine_->platform());
  book_ = std::make_unique<BookData>();
  reader_ = std::make_unique<Reader>(*platform_, edition_, *book_);
  commandTail_ = options.commandTail;
  machine_->setIdleHandler([this] { return onIdle(); });
  thread_ = std::thread([this] {
    const RunResult run = runReader(*reader_, commandTail_);
    std::lock_guard lock(mutex_);
    exitCode_ = run.exitCode;
    ended_ = true;
    changed_.notify_all();
  });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return idle_ || ended_; });
}

ReaderSession::~ReaderSession() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  thread_.join();
}

bool ReaderSession::onIdle() {
  std::unique_lock lock(mutex_);
  idle_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return pending_.has_value() || stopping_; });
  idle_ = false;
  if (stopping_) return false;
  machine_->appendScript(*pending_);
  pending_.reset();
  return true;
}

void ReaderSession::run(std::string_view script) {
  const ScriptParseResult parsed = parseInputScript(script);
  if (!parsed.error.empty()) throw std::invalid_argument(parsed.error);
  std::unique_lock lock(mutex_);
  if (ended_) return;
  pending_ = parsed.script;
  changed_.notify_all();
  changed_.wait(lock, [this] { return (idle_ && !pending_) || ended_; });
}

void PrintTo(const ScreenSnapshot& snapshot, std::ostream* out) {
  *out << "\n";
  for (std::size_t row = 0; row < snapshot.text.size(); ++row) {
    *out << "|" << snapshot.text[row] << "| " << snapshot.attributes[row].substr(0, 40) << "...\n";
  }
}

ScreenSnapshot ReaderSession::snapshot() const {
  return ScreenSnapshot{displayedText(machine_->video()), displayedAttributes(machine_->video())};
}

}  // namespace txr
