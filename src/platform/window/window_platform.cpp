// Every wait presents the display first and then blocks in SDL's event wait until input, the
// deadline or the next change of the blink phase: an idle reader whose screen does not blink
// sleeps until the next event.
#include "platform/window/window_platform.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/bios_keys.h"
#include "platform/screen_text.h"
#include "platform/video_bios.h"

namespace txr {
namespace {

constexpr std::size_t keyBufferLimit = 256;
constexpr std::size_t consoleTextLimit = 4096;
constexpr unsigned closingScreenLastRow = 5;
// Shorter than a frame at 70 Hz (14.3 ms): a real retrace never comes sooner than this.
constexpr auto shortestDisplayFrame = std::chrono::milliseconds(10);

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

int timeoutMs(std::chrono::steady_clock::time_point wakeAt) {
  const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(remaining.count(), 0, 60'000));
}

}  // namespace

WindowPlatform::WindowPlatform(WindowOptions options) : options_(std::move(options)), files_(options_.folder) {
  // Signals end the program as they end any other; SDL would make them a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The machine starts as DOS leaves it: text mode with its blank screen.
  setVideoMode(video_, VideoMode::Text80x25);
  seenGeneration_ = video_.generation;
  if (!screen_.open(options_.title.c_str())) {
    video_.activeDisplayCode = 0;
    writeAll(STDERR_FILENO, "txr314-window: no window: " + screen_.error() + "\n");
    return;
  }
  SDL_StartTextInput();
}

WindowPlatform::~WindowPlatform() {
  std::string leftOnTerminal;
  if (stage_ == Stage::Shell) {
    leftOnTerminal = closingRowsText();
  } else if (stage_ == Stage::Screen && !consoleSinceModeSet_.empty()) {
    // The run ended on the reader's screen (a loading failure): its message stays visible.
    leftOnTerminal = consoleTextAsUtf8(consoleSinceModeSet_);
    if (leftOnTerminal.back() != '\n') leftOnTerminal += "\n";
  }
  screen_.close();
  writeAll(options_.terminalFd, leftOnTerminal);
}

Platform WindowPlatform::platform() {
  return Platform{video_, *this, *this, *this, *this, *this, files_, *this, printer_};
}

void WindowPlatform::noticeModeSet() {
  if (video_.generation == seenGeneration_) return;
  seenGeneration_ = video_.generation;
  consoleSinceModeSet_.clear();
}

bool WindowPlatform::drawFrame() {
  const std::uint64_t frame = clock_.retracesAt(std::chrono::steady_clock::now());
  const RenderedFrame facts = renderDisplay(video_, blinkPhaseAtFrame(frame), frame_);
  nextBlinkFrame_ = nextBlinkChange(frame, facts);
  const ScreenKind kind = video_.mode == VideoMode::Graphics640x480 ? ScreenKind::Picture : ScreenKind::Text;
  const bool changed = screen_.upload(frame_, kind);
  if (!changed && !redrawNeeded_) return false;
  redrawNeeded_ = false;
  screen_.draw();
  return true;
}

bool WindowPlatform::presentFrame() {
  noticeModeSet();
  if (!screen_.isOpen()) return false;
  if (stage_ == Stage::Console) stage_ = Stage::Screen;
  if (!screen_.shown()) {
    if (stage_ == Stage::Shell) return false;
    screen_.show();
    redrawNeeded_ = true;
  }
  const bool drew = drawFrame();
  // The audio device opens after the first frame is up, so it never delays the first frame.
  if (!speakerOpened_) {
    speakerOpened_ = true;
    speaker_.open();
  }
  return drew;
}

void WindowPlatform::present() { presentFrame(); }

void WindowPlatform::returnToShell(bool) {
  // The kept colours are already in the DAC, and so on the closing screen in the window;
  // the terminal gets the closing notice as plain text.
  present();
  stage_ = Stage::Shell;
  mouseInstalled_ = false;
  latches_.clear();
}

void WindowPlatform::serviceEvents(std::optional<TimePoint> deadline) {
  std::optional<TimePoint> wakeAt = deadline;
  if (nextBlinkFrame_) {
    const TimePoint blink = clock_.timeOfRetrace(*nextBlinkFrame_);
    if (!wakeAt || blink < *wakeAt) wakeAt = blink;
  }
  SDL_Event event;
  bool got = false;
  if (!wakeAt) {
    got = SDL_WaitEvent(&event) == 1;
  } else {
    const int timeout = timeoutMs(*wakeAt);
    got = (timeout == 0 ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, timeout)) == 1;
  }
  if (got) {
    handleEvent(event);
    while (SDL_PollEvent(&event) == 1) handleEvent(event);
  }
  const bool blinkDue = nextBlinkFrame_ && std::chrono::steady_clock::now() >= clock_.timeOfRetrace(*nextBlinkFrame_);
  if (screen_.shown() && (blinkDue || redrawNeeded_)) drawFrame();
}

void WindowPlatform::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const WindowKeyAction action = translator_.keyDown(event.key.keysym);
      if (action.kind == WindowKeyAction::Kind::Key) pushKey(action.key);
      if (action.kind == WindowKeyAction::Kind::ToggleFullScreen) screen_.toggleFullScreen();
      break;
    }
    case SDL_KEYUP:
      if (const auto key = translator_.keyUp(event.key.keysym)) pushKey(*key);
      break;
    case SDL_TEXTINPUT:
      typed_.clear();
      translator_.textInput(event.text.text, typed_);
      for (const KeyEvent key : typed_) pushKey(key);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (mouseInstalled_ && (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT)) {
        latches_.record(event.button.button == SDL_BUTTON_LEFT, event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        closeRequested();
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        redrawNeeded_ = true;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      screen_.forgetFrame();
      redrawNeeded_ = true;
      break;
    default:
      break;
  }
}

void WindowPlatform::pushKey(KeyEvent key) {
  if (keys_.size() < keyBufferLimit) keys_.push_back(key);
}

void WindowPlatform::closeRequested() {
  // Closing the window asks to leave, as Escape does; once the closing screen is up it only
  // hides the window sooner.
  if (stage_ == Stage::Shell) {
    screen_.hide();
  } else {
    pushKey(keys::escape);
  }
}

std::string WindowPlatform::closingRowsText() const {
  const ScreenLines rows = displayedText(video_);
  std::string text;
  for (unsigned row = 0; row <= closingScreenLastRow; ++row) {
    std::string line = rows[row];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

bool WindowPlatform::keyWaiting() {
  noticeModeSet();
  serviceEvents(std::chrono::steady_clock::now());
  return !keys_.empty();
}

KeyEvent WindowPlatform::readKey() {
  present();
  while (keys_.empty()) serviceEvents(std::nullopt);
  const KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

bool WindowPlatform::resetAndInstallCallback() {
  latches_.clear();
  mouseInstalled_ = screen_.isOpen() && stage_ != Stage::Shell;
  return mouseInstalled_;
}

MouseLatches WindowPlatform::takeLatches() {
  serviceEvents(std::chrono::steady_clock::now());
  return latches_.take();
}

void WindowPlatform::removeCallback() {
  mouseInstalled_ = false;
  latches_.clear();
}

std::uint32_t WindowPlatform::readTicks() { return clock_.ticksAt(std::chrono::steady_clock::now()); }

void WindowPlatform::waitForNextTick(std::uint32_t currentTick) {
  present();
  while (readTicks() == currentTick) serviceEvents(clock_.timeOfTick(currentTick + 1));
}

void WindowPlatform::waitForInput(bool withDeadline, std::uint32_t deadlineTick) {
  present();
  while (!inputWaiting()) {
    if (withDeadline && static_cast<std::int32_t>(readTicks() - deadlineTick) >= 0) return;
    serviceEvents(withDeadline ? std::optional<TimePoint>(clock_.timeOfTick(deadlineTick)) : std::nullopt);
  }
}

void WindowPlatform::waitForRetrace() {
  const bool drew = presentFrame();
  const TimePoint now = std::chrono::steady_clock::now();
  // A display that refreshes as the VGA does has just shown the frame at its own retrace;
  // a driver that only says it waits is caught by the time since the last retrace.
  if (drew && screen_.retraceIsTheVgas() && now - lastRetrace_ >= shortestDisplayFrame) {
    lastRetrace_ = now;
    return;
  }
  const TimePoint retrace = clock_.retraceAfter(now);
  while (std::chrono::steady_clock::now() < retrace) serviceEvents(retrace);
  lastRetrace_ = retrace;
}

void WindowPlatform::write(std::string_view text) {
  noticeModeSet();
  if (!screen_.isOpen()) {
    writeAll(options_.terminalFd, consoleTextAsUtf8(text));
    return;
  }
  teletypeWrite(video_, text);
  if (consoleSinceModeSet_.size() + text.size() <= consoleTextLimit) consoleSinceModeSet_ += text;
}

}  // namespace txr
