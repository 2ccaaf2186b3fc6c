// The reader's screen lives on the terminal's alternate screen from the first mode set until
// the closing notice goes back to the normal screen. Every wait presents the screen first and
// then blocks in poll on the terminal and the signal pipe, so an idle reader uses no time.
// The terminal is asked what it can show as the screen comes up; its answers arrive among
// the keys while the title screen is up, long before the picture needs them.
#include "platform/terminal/terminal_platform.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/graphics_screen.h"
#include "platform/screen_text.h"
#include "platform/terminal/picture_program.h"
#include "platform/terminal/shell_output.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminfo_colours.h"
#include "platform/video_bios.h"

namespace txr {
namespace {

using namespace std::chrono_literals;

// How long the rest of a sequence may take once its first bytes have come.
constexpr auto sequenceTimeout = 25ms;
// How long a terminal may take to answer its queries; one that stays silent has no pictures.
constexpr auto answersTimeout = 200ms;
constexpr std::size_t keyBufferLimit = 256;
// Far shorter than a screen takes to lay out, so a key is never noticed later than a frame.
constexpr auto quietRecheckInterval = 100us;
constexpr std::size_t consoleTextLimit = 4096;

const char* const mouseOn = "\x1b[?1000h\x1b[?1006h";
const char* const mouseOff = "\x1b[?1006l\x1b[?1000l";

std::string environmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

int pollTimeoutMs(std::optional<TickClock::TimePoint> wakeAt) {
  if (!wakeAt) return -1;
  const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(*wakeAt - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(remaining.count(), 0, 60'000));
}

}  // namespace

TerminalOptions terminalOptionsFromEnvironment() {
  TerminalOptions options;
  options.terminalType = environmentVariable("TERM");
  options.colourTerm = environmentVariable("COLORTERM");
  options.terminalProgram = environmentVariable("TERM_PROGRAM");
  return options;
}

TerminalPlatform::TerminalPlatform(TerminalOptions options)
    : options_(std::move(options)), device_(options_.inputFd, options_.outputFd), files_(options_.folder) {
  isTerminal_ = device_.isTerminal();
  identity_ = TerminalIdentity{options_.terminalType, options_.terminalProgram};
  linuxConsole_ = identity_.linuxConsole();
  const TerminfoColours terminfo = terminfoColoursOf(options_.terminalType);
  style_.depth = chooseColourDepth(options_.colourTerm, terminfo);
  style_.eraseToLineEnd = terminfo.backgroundColourErase;
  style_.cursorShapes = !linuxConsole_;
  size_ = device_.size();
  if (!isTerminal_ || !screenFits()) {
    video_.activeDisplayCode = 0;
  } else {
    video_.activeDisplayCode = style_.depth == ColourDepth::Monochrome ? displayVgaMonochrome : displayVgaColour;
  }
  seenGeneration_ = video_.generation;
  if (isTerminal_ && options_.handleSignals) signalPipe_ = terminal_signals::install();
}

TerminalPlatform::~TerminalPlatform() {
  if (stage_ == Stage::Screen) {
    // The run ended on the reader's screen (a loading failure): its message stays visible.
    std::string out = leaveSequence_;
    if (!consoleSinceModeSet_.empty()) {
      out += consoleTextAsUtf8(consoleSinceModeSet_);
      if (out.back() != '\n') out += "\r\n";
    }
    device_.write(out);
  }
  terminal_signals::clearRestorePlan();
  if (signalPipe_ >= 0) terminal_signals::uninstall();
  device_.leaveRawMode();
}

Platform TerminalPlatform::platform() {
  return Platform{video_, *this, *this, *this, *this, *this, files_, *this, printer_};
}

void TerminalPlatform::explainRefusal() {
  if (isTerminal_ && !screenFits()) write("  " + sizeNotice(size_.columns, size_.rows) + "\n\r");
}

void TerminalPlatform::noticeModeSet() {
  if (stage_ == Stage::Console && video_.generation != seenGeneration_) enterScreen();
}

void TerminalPlatform::ensureRawInput() {
  if (device_.inRawMode() || !isTerminal_) return;
  device_.enterRawMode();
  updateRestorePlan();
}

std::string TerminalPlatform::screenModes() const {
  // Application cursor keys and keypad, as full-screen programs ask for them.
  std::string modes = "\x1b[?1h\x1b=";
  if (mouseInstalled_) modes += mouseOn;
  return modes;
}

std::string TerminalPlatform::leaveScreenModes() const {
  std::string modes = mouseOff;
  modes += "\x1b[?1l\x1b>\x1b[0m";
  if (style_.cursorShapes) modes += "\x1b[0 q";
  modes += "\x1b[?25h";
  return modes;
}

void TerminalPlatform::enterScreen() {
  stage_ = Stage::Screen;
  consoleSinceModeSet_.clear();
  if (isTerminal_) device_.enterRawMode();
  enterSequence_ = "\x1b[?1049h" + screenModes();
  // Cleared first, for the terminals without an alternate screen (the Linux console).
  leaveSequence_ = leaveScreenModes() + "\x1b[2J\x1b[H\x1b[?1049l";
  const std::string queries = isTerminal_ ? probeQueries(identity_) : std::string();
  // One write: each write to a terminal costs the terminal a wake-up before the first frame.
  device_.write(enterSequence_ + queries);
  redrawAll_ = true;
  updateRestorePlan();
  if (!queries.empty()) answersDeadline_ = std::chrono::steady_clock::now() + answersTimeout;
}

PictureOutput TerminalPlatform::pictureOutput() const {
  return choosePictureOutput(answers_, identity_, style_.depth);
}

bool TerminalPlatform::showsPicture() const {
  return video_.mode == VideoMode::Graphics640x480 && !video_.screenOff && screenFits();
}

void TerminalPlatform::awaitAnswers() {
  // Taken first: a resize while waiting presents again, and that must not wait in turn.
  const std::optional<TimePoint> deadline = answersDeadline_;
  answersDeadline_.reset();
  while (deadline && !answers_.attributesSeen && std::chrono::steady_clock::now() < *deadline) {
    serviceInput(*deadline);
  }
}

void TerminalPlatform::updateRestorePlan() {
  terminal_signals::RestorePlan plan;
  plan.inputFd = options_.inputFd;
  plan.outputFd = options_.outputFd;
  if (device_.inRawMode()) {
    plan.originalMode = &device_.originalMode();
    plan.rawMode = &device_.rawMode();
  }
  if (stage_ == Stage::Screen) {
    plan.leaveScreen = leaveSequence_;
    plan.enterScreen = enterSequence_;
  }
  terminal_signals::setRestorePlan(plan);
}

void TerminalPlatform::present() {
  noticeModeSet();
  if (stage_ != Stage::Screen) return;
  const bool picture = showsPicture();
  if (picture) awaitAnswers();
  // The reader waits often without changing the display: during a beep, while a picture shows.
  takeDisplaySnapshot(video_, candidate_);
  const bool sameSize = presentedSize_.columns == size_.columns && presentedSize_.rows == size_.rows;
  if (!redrawAll_ && sameSize && candidate_ == presented_) return;
  std::swap(candidate_, presented_);
  presentedSize_ = size_;
  if (screenFits()) {
    composeFrame(video_, size_.columns, size_.rows, next_);
  } else {
    composeSizeNotice(size_.columns, size_.rows, next_);
  }
  if (style_.depth == ColourDepth::Ansi8) fitToEightColours(next_, eightColours_);
  if (redrawAll_) {
    shown_.reset(0, 0);
    redrawAll_ = false;
  }
  // The buffer is kept from frame to frame, so that its room is not allocated again.
  output_.assign(pictureErasure_);
  pictureErasure_.clear();
  appendFrameUpdate(shown_, next_, style_, output_);
  if (picture) {
    const PictureOutput how = pictureOutput();
    const CellPixels cell = cellPixelsOf(size_, answers_);
    const PicturePlacement place = placePicture(size_, cell, how.protocol != PictureProtocol::Symbols);
    output_ += pictureBytesFromProgram(options_.pictureProgram, PictureRequest{graphicsScreenImage(video_), how, place, cell});
    pictureErasure_ = pictureErasure(how.protocol);
  }
  if (!output_.empty()) {
    // Shown whole or not at all, where the terminal can: a scrolled screen never half drawn.
    if (answers_.synchronizedOutput) {
      output_.insert(0, synchronizedUpdateStart);
      output_ += synchronizedUpdateEnd;
    }
    device_.write(output_);
  }
  std::swap(shown_, next_);
  // What comes after a picture is drawn whole, over a cleared screen.
  if (picture) shown_.reset(0, 0);
}

void TerminalPlatform::returnToShell(bool keepColours) {
  noticeModeSet();
  if (stage_ != Stage::Screen) return;
  std::string out = leaveSequence_;
  if (keepColours) out += defaultColoursSequence(video_, linuxConsole_);
  out += shellRowsText(video_, 6, style_);
  device_.write(out);
  stage_ = Stage::Shell;
  mouseInstalled_ = false;
  latches_.clear();
  updateRestorePlan();
}

bool TerminalPlatform::serviceInput(std::optional<TimePoint> deadline) {
  // With the keyboard buffer full, what is typed waits in the terminal until keys are taken.
  const bool room = keys_.size() < keyBufferLimit;
  std::optional<TimePoint> wakeAt = deadline;
  if (room && partialSince_) {
    const TimePoint giveUp = *partialSince_ + sequenceTimeout;
    if (!wakeAt || giveUp < *wakeAt) wakeAt = giveUp;
  }
  std::array<pollfd, 2> fds{{{room ? options_.inputFd : -1, POLLIN, 0}, {signalPipe_, POLLIN, 0}}};
  const nfds_t count = signalPipe_ >= 0 ? 2 : 1;
  const bool seen = ::poll(fds.data(), count, pollTimeoutMs(wakeAt)) > 0;
  if (seen) {
    quietSince_.reset();
    if (count == 2 && fds[1].revents != 0) handleSignalPipe();
    if (room && fds[0].revents != 0) readTerminal();
  }
  // A sequence the terminal did not finish in time was no sequence.
  if (room && partialSince_ && std::chrono::steady_clock::now() >= *partialSince_ + sequenceTimeout) {
    decoder_.finish(decoded_);
    partialSince_.reset();
    takeDecoded();
  }
  return seen;
}

void TerminalPlatform::checkInput() {
  // A key is checked for several times in a row (the mouse, the keyboard, before waiting);
  // a terminal found silent a moment ago is not asked again, which saves a system call each.
  const TimePoint now = std::chrono::steady_clock::now();
  if (quietSince_ && !partialSince_ && now - *quietSince_ < quietRecheckInterval) return;
  const bool room = keys_.size() < keyBufferLimit;
  const bool quiet = !serviceInput(now) && room;
  quietSince_ = quiet ? std::optional<TimePoint>(now) : std::nullopt;
}

void TerminalPlatform::readTerminal() {
  bytes_.clear();
  // Every key takes a byte at least, so the keys of these bytes fit into the buffer.
  const bool open = device_.readWaiting(bytes_, keyBufferLimit - keys_.size());
  if (!bytes_.empty()) decoder_.feed(bytes_, decoded_);
  const bool drained = !device_.bytesWaiting();
  // Everything waiting has been read: an Escape with nothing behind it is the key itself.
  if (drained && decoder_.holdingLoneEscape()) decoder_.finish(decoded_);
  // Only a sequence whose rest has not come yet can time out.
  if (!decoder_.holding() || !drained) {
    partialSince_.reset();
  } else if (!partialSince_) {
    partialSince_ = std::chrono::steady_clock::now();
  }
  takeDecoded();
  // The terminal has hung up: end as its hang-up signal ends the reader.
  if (!open) ::raise(SIGHUP);
}

void TerminalPlatform::handleSignalPipe() {
  std::array<char, 64> events{};
  ssize_t count = 0;
  while ((count = ::read(signalPipe_, events.data(), events.size())) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      if (events[static_cast<std::size_t>(i)] == terminal_signals::resized) size_ = device_.size();
      redrawAll_ = true;
    }
  }
  if (stage_ == Stage::Screen) present();
}

void TerminalPlatform::takeDecoded() {
  for (const TerminalInput& input : decoded_) {
    if (input.kind == TerminalInput::Kind::Reply) {
      takeReply(input.reply, answers_);
      continue;
    }
    if (input.kind == TerminalInput::Kind::Key) {
      keys_.push_back(input.key);
      continue;
    }
    if (!mouseInstalled_ || stage_ != Stage::Screen) continue;
    latches_.record(input.button == MouseButton::Left, input.kind == TerminalInput::Kind::MousePress);
  }
  decoded_.clear();
}

bool TerminalPlatform::keyWaiting() {
  noticeModeSet();
  ensureRawInput();
  checkInput();
  return keyReady();
}

KeyEvent TerminalPlatform::readKey() {
  noticeModeSet();
  ensureRawInput();
  if (!keyReady()) checkInput();
  // Keys typed ahead are taken without drawing the screens between them, so that a burst
  // ends on its last screen at once.
  if (!keyReady()) present();
  while (!keyReady()) serviceInput(std::nullopt);
  const KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

bool TerminalPlatform::resetAndInstallCallback() {
  if (!mouseInstalled_ && stage_ == Stage::Screen) device_.write(mouseOn);
  mouseInstalled_ = stage_ != Stage::Shell;
  if (stage_ == Stage::Screen) {
    enterSequence_ = "\x1b[?1049h" + screenModes();
    updateRestorePlan();
  }
  return true;
}

MouseLatches TerminalPlatform::takeLatches() {
  checkInput();
  if (inputHeld()) return {};
  return latches_.take();
}

void TerminalPlatform::removeCallback() {
  if (mouseInstalled_ && stage_ == Stage::Screen) device_.write(mouseOff);
  mouseInstalled_ = false;
  latches_.clear();
  if (stage_ == Stage::Screen) {
    enterSequence_ = "\x1b[?1049h" + screenModes();
    updateRestorePlan();
  }
}

std::uint32_t TerminalPlatform::readTicks() { return clock_.ticksAt(std::chrono::steady_clock::now()); }

void TerminalPlatform::waitForNextTick(std::uint32_t currentTick) { waitForTicks(currentTick, 1); }

void TerminalPlatform::waitForTicks(std::uint32_t currentTick, std::uint32_t count) {
  present();
  // One wake at the end rather than one a tick: each costs the system more than the wait.
  while (readTicks() - currentTick < count) serviceInput(clock_.timeOfTick(currentTick + count));
}

void TerminalPlatform::waitForInput(bool withDeadline, std::uint32_t deadlineTick) {
  ensureRawInput();
  if (!inputWaiting()) checkInput();
  if (!inputWaiting()) present();
  while (!inputWaiting()) {
    if (withDeadline && static_cast<std::int32_t>(readTicks() - deadlineTick) >= 0) return;
    serviceInput(withDeadline ? std::optional<TimePoint>(clock_.timeOfTick(deadlineTick)) : std::nullopt);
  }
}

void TerminalPlatform::waitForRetrace() {
  present();
  const TimePoint retrace = clock_.retraceAfter(std::chrono::steady_clock::now());
  while (std::chrono::steady_clock::now() < retrace) serviceInput(retrace);
}

void TerminalPlatform::startTone(std::uint16_t) { device_.write("\a"); }

void TerminalPlatform::write(std::string_view text) {
  noticeModeSet();
  if (stage_ != Stage::Screen) {
    device_.write(consoleTextAsUtf8(text));
    return;
  }
  teletypeWrite(video_, text);
  if (consoleSinceModeSet_.size() + text.size() <= consoleTextLimit) consoleSinceModeSet_ += text;
}

}  // namespace txr
