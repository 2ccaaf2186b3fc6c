// The reader's machine in a terminal: the emulated VGA presented by our own renderer (and the
// graphics screen as a picture through the picture program), keys and the mouse decoded from
// the terminal's bytes, BIOS time on the monotonic clock, the bell as the speaker, the current
// folder's files and the system's parallel ports.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder_file_system.h"
#include "platform/mouse_button_latches.h"
#include "platform/platform.h"
#include "platform/screen_text.h"
#include "platform/system_printer.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/picture_choice.h"
#include "platform/terminal/terminal_device.h"
#include "platform/terminal/terminal_probe.h"
#include "platform/tick_clock.h"

namespace txr {

struct TerminalOptions {
  int inputFd = 0;
  int outputFd = 1;
  std::string terminalType;   // TERM
  std::string colourTerm;     // COLORTERM
  std::string terminalProgram;  // TERM_PROGRAM
  std::string folder = ".";
  // The picture program that draws the graphics screen; none leaves the screen black.
  std::string pictureProgram;
  // Restores the terminal on signals and exit() and follows resizes; one platform per
  // process may do so.
  bool handleSignals = true;
};

// Standard input and output with TERM, COLORTERM and TERM_PROGRAM from the environment.
TerminalOptions terminalOptionsFromEnvironment();

class TerminalPlatform final : public Display,
                               public Keyboard,
                               public MouseDriver,
                               public Clock,
                               public Speaker,
                               public Console {
 public:
  explicit TerminalPlatform(TerminalOptions options);
  // Puts the terminal back as it was found; after a run that did not return to the shell,
  // the console text written since the screen came up is left on the normal screen.
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  Platform platform();
  // After the machine check has refused a terminal that is too small: says so on the console,
  // below the "Sorry" line, with the sizes needed and found.
  void explainRefusal();
  VideoHardware& video() { return video_; }
  ColourDepth colourDepth() const { return style_.depth; }
  // How the graphics screen is shown, from what the terminal has answered so far.
  PictureOutput pictureOutput() const;

  // Display
  void present() override;
  void returnToShell(bool keepColours) override;
  // Keyboard
  bool keyWaiting() override;
  KeyEvent readKey() override;
  // MouseDriver
  bool resetAndInstallCallback() override;
  MouseLatches takeLatches() override;
  void removeCallback() override;
  // Clock
  std::uint32_t readTicks() override;
  void waitForNextTick(std::uint32_t currentTick) override;
  void waitForTicks(std::uint32_t currentTick, std::uint32_t count) override;
  void waitForInput(bool withDeadline, std::uint32_t deadlineTick) override;
  void waitForRetrace() override;
  // Speaker
  void startTone(std::uint16_t divisor) override;
  void stopTone() override {}
  // Console
  void write(std::string_view text) override;

 private:
  // Console: plain text on the terminal; Screen: the reader's screen on the alternate
  // screen; Shell: back on the normal screen after the closing notice.
  enum class Stage : std::uint8_t { Console, Screen, Shell };
  using TimePoint = TickClock::TimePoint;

  void noticeModeSet();
  void ensureRawInput();
  void enterScreen();
  std::string screenModes() const;
  std::string leaveScreenModes() const;
  void updateRestorePlan();
  bool showsPicture() const;
  // Waits, at most until the answers' deadline, for the terminal to finish answering.
  void awaitAnswers();
  // Takes in what the terminal and the signal pipe have sent, waiting at most until the
  // deadline (none: until something arrives, now: not at all).
  void serviceInput(std::optional<TimePoint> deadline);
  void readTerminal();
  void handleSignalPipe();
  void takeDecoded();
  bool screenFits() const { return size_.columns >= displayColumns && size_.rows >= displayRows; }
  // While the terminal is too small to show the screen, keys and clicks wait: nothing is done
  // unseen.
  bool inputHeld() const { return stage_ == Stage::Screen && !screenFits(); }
  bool keyReady() const { return !keys_.empty() && !inputHeld(); }
  bool inputWaiting() const { return !inputHeld() && (!keys_.empty() || latches_.pending()); }

  TerminalOptions options_;
  TerminalDevice device_;
  VideoHardware video_;
  FolderFileSystem files_;
  SystemPrinter printer_;
  TickClock clock_;
  RenderStyle style_;
  EightColourPalette eightColours_;
  bool isTerminal_ = false;
  bool linuxConsole_ = false;
  TerminalIdentity identity_;
  TerminalAnswers answers_;
  std::optional<TimePoint> answersDeadline_;
  std::string pictureErasure_;  // sent before the next frame, when a picture needs it
  int signalPipe_ = -1;

  Stage stage_ = Stage::Console;
  std::uint32_t seenGeneration_ = 0;
  TerminalSize size_{};
  Frame shown_;
  Frame next_;
  DisplaySnapshot presented_;
  DisplaySnapshot candidate_;
  TerminalSize presentedSize_{};
  bool redrawAll_ = true;
  std::string output_;
  std::string consoleSinceModeSet_;
  std::string leaveSequence_;
  std::string enterSequence_;

  KeyDecoder decoder_;
  std::vector<std::uint8_t> bytes_;
  std::vector<TerminalInput> decoded_;
  std::optional<TimePoint> partialSince_;
  std::deque<KeyEvent> keys_;
  bool mouseInstalled_ = false;
  MouseButtonLatches latches_;
};

}  // namespace txr
