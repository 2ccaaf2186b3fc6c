// Virtual time counts the PIT's input clock (1,193,182 Hz): a tick is exactly 65,536 counts,
// and the clock moves only when the reader waits.
#include "platform/headless/headless_platform.h"

#include <algorithm>

#include "platform/folder_file_system.h"
#include "platform/video_bios.h"

namespace txr {
namespace {

constexpr std::uint64_t pitHz = 1'193'182;
constexpr std::uint64_t pitCountsPerTick = 65'536;
constexpr std::uint64_t retraceHz = 70;

std::uint64_t ticksAt(std::uint64_t time) { return time / pitCountsPerTick; }

std::uint64_t startOfTick(std::uint64_t tick) { return tick * pitCountsPerTick; }

}  // namespace

HeadlessPlatform::HeadlessPlatform(FileSystem& files, InputScript script, HeadlessOptions options)
    : files_(files), printer_(options.printers), script_(std::move(script)), options_(options) {
  video_.activeDisplayCode = options.displayCode;
  video_.miscStateFlags = options.miscStateFlags;
}

HeadlessPlatform::HeadlessPlatform(const std::string& folder, InputScript script, HeadlessOptions options)
    : ownedFiles_(std::make_unique<FolderFileSystem>(folder)),
      files_(*ownedFiles_),
      printer_(options.printers),
      script_(std::move(script)),
      options_(options) {
  video_.activeDisplayCode = options.displayCode;
  video_.miscStateFlags = options.miscStateFlags;
}

Platform HeadlessPlatform::platform() {
  return Platform{video_, *this, *this, *this, *this, *this, files_, *this, printer_};
}

void HeadlessPlatform::idle() {
  if (!idleHandler_ || !idleHandler_()) inputEnded_ = true;
}

void HeadlessPlatform::appendScript(const InputScript& more) { script_.insert(script_.end(), more.begin(), more.end()); }

void HeadlessPlatform::returnToShell(bool keepColours) {
  returnedToShell_ = true;
  keptColours_ = keepColours;
}

std::uint64_t HeadlessPlatform::timeOfTick(std::uint32_t tick) const {
  const std::uint32_t elapsed = tick - options_.startTick;
  return startOfTick(elapsed);
}

void HeadlessPlatform::releaseDueActions(Reading reading) {
  while (true) {
    if (holdRelease_) {
      if (now_ < *holdRelease_) return;
      latches_.events |= mouseRightReleased;
      holdRelease_.reset();
    }
    if (waitEnd_) {
      if (now_ < *waitEnd_) return;
      waitEnd_.reset();
    }
    const bool taken = reading == Reading::KeyboardOnly ? keyBuffer_.empty() : !inputWaiting();
    if (!taken || nextAction_ >= script_.size()) return;
    if (actionTaken_ && afterEachAction_) afterEachAction_();
    actionTaken_ = true;
    const InputAction action = script_[nextAction_++];
    switch (action.kind) {
      case InputAction::Kind::Key:
        keyBuffer_.push_back(action.key);
        break;
      case InputAction::Kind::LeftClick:
        if (callbackInstalled_) {
          latches_.buttons |= mouseLeftDown;
          latches_.events |= mouseLeftPressed | mouseLeftReleased;
        }
        break;
      case InputAction::Kind::RightClick:
        if (callbackInstalled_) {
          latches_.buttons |= mouseRightDown;
          latches_.events |= mouseRightPressed | mouseRightReleased;
        }
        break;
      case InputAction::Kind::RightHold:
        if (callbackInstalled_) {
          latches_.buttons |= mouseRightDown;
          latches_.events |= mouseRightPressed;
          holdRelease_ = now_ + startOfTick(action.ticks);
        }
        break;
      case InputAction::Kind::Wait:
        waitEnd_ = now_ + startOfTick(action.ticks);
        break;
    }
  }
}

bool HeadlessPlatform::keyWaiting() {
  releaseDueActions();
  return !keyBuffer_.empty();
}

KeyEvent HeadlessPlatform::readKey() {
  // Only a key ends this wait. A click goes into the latches, as the real driver puts it
  // there, and the script goes on past it as a person would: the latches wait for a poll.
  while (true) {
    releaseDueActions(Reading::KeyboardOnly);
    if (!keyBuffer_.empty()) break;
    if (inputEnded_) return KeyEvent{};
    std::optional<std::uint64_t> next = waitEnd_;
    if (holdRelease_ && (!next || *holdRelease_ < *next)) next = holdRelease_;
    if (!next) {
      idle();
      continue;
    }
    now_ = std::max(now_, *next);
  }
  const KeyEvent key = keyBuffer_.front();
  keyBuffer_.pop_front();
  polledSinceRetrace_ = false;
  return key;
}

bool HeadlessPlatform::resetAndInstallCallback() {
  callbackInstalled_ = options_.mousePresent;
  return callbackInstalled_;
}

MouseLatches HeadlessPlatform::takeLatches() {
  polledSinceRetrace_ = true;
  releaseDueActions();
  const MouseLatches taken = latches_;
  latches_ = MouseLatches{};
  return taken;
}

std::uint32_t HeadlessPlatform::readTicks() {
  return static_cast<std::uint32_t>(options_.startTick + ticksAt(now_));
}

void HeadlessPlatform::waitForNextTick(std::uint32_t currentTick) {
  if (readTicks() == currentTick) now_ = std::max(now_, timeOfTick(currentTick + 1));
  releaseDueActions();
}

void HeadlessPlatform::waitForInput(bool withDeadline, std::uint32_t deadlineTick) {
  while (true) {
    releaseDueActions();
    if (inputWaiting() || inputEnded_) return;
    if (withDeadline && static_cast<std::int32_t>(readTicks() - deadlineTick) >= 0) return;
    std::optional<std::uint64_t> next;
    auto consider = [&next](std::optional<std::uint64_t> time) {
      if (time && (!next || *time < *next)) next = time;
    };
    consider(waitEnd_);
    consider(holdRelease_);
    if (withDeadline) consider(timeOfTick(deadlineTick));
    if (!next) {
      idle();
      continue;
    }
    now_ = std::max(now_, *next);
  }
}

void HeadlessPlatform::waitForRetrace() {
  releaseDueActions();
  // Only automatic scrolling waits for frames. When it has looked for input in the frame
  // before and found no key, and the script is used up, a person would now be watching the
  // text go by, so the reader is as idle as when it waits for a key; a stop already on its
  // way runs to its end.
  const bool watching = polledSinceRetrace_;
  polledSinceRetrace_ = false;
  if (watching && !inputWaiting() && !waitEnd_ && !holdRelease_ && nextAction_ >= script_.size()) idle();
  if (inputEnded_) return;
  const std::uint64_t index = now_ * retraceHz / pitHz + 1;
  now_ = (index * pitHz + retraceHz - 1) / retraceHz;
  releaseDueActions();
  if (atEachRetrace_) atEachRetrace_();
}

void HeadlessPlatform::startTone(std::uint16_t) {
  ++beeps_;
  toneOn_ = true;
}

void HeadlessPlatform::write(std::string_view text) { teletypeWrite(video_, text); }

}  // namespace txr
