// The reader's machine in a window: the emulated VGA drawn by the pixel renderer into an SDL
// window, keys and mouse buttons from the window's events, BIOS time on the monotonic clock,
// the speaker through SDL audio, the current folder's files and the system's parallel ports.
#pragma once

#include <SDL.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder_file_system.h"
#include "platform/mouse_button_latches.h"
#include "platform/platform.h"
#include "platform/system_printer.h"
#include "platform/tick_clock.h"
#include "platform/window/display_renderer.h"
#include "platform/window/sdl_screen.h"
#include "platform/window/sdl_speaker.h"
#include "platform/window/window_keys.h"

namespace txr {

struct WindowOptions {
  std::string folder = ".";
  std::string title = "txr314";
  int terminalFd = 1;  // where console text goes without a window, and the closing notice
};

class WindowPlatform final : public Display,
                             public Keyboard,
                             public MouseDriver,
                             public Clock,
                             public Speaker,
                             public Console {
 public:
  // Opens the window, still hidden; where none can be opened the machine has no VGA.
  explicit WindowPlatform(WindowOptions options);
  // Closes the window, then leaves the closing screen (or the message of a failed start)
  // on the terminal that started the program.
  ~WindowPlatform() override;
  WindowPlatform(const WindowPlatform&) = delete;
  WindowPlatform& operator=(const WindowPlatform&) = delete;

  Platform platform();
  VideoHardware& video() { return video_; }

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
  void waitForInput(bool withDeadline, std::uint32_t deadlineTick) override;
  void waitForRetrace() override;
  // Speaker
  void startTone(std::uint16_t divisor) override { speaker_.startTone(divisor); }
  void stopTone() override { speaker_.stopTone(); }
  // Console
  void write(std::string_view text) override;

 private:
  // Console: the window not shown yet; Screen: the reader's screen in the window; Shell: the
  // closing screen, to be left on the terminal when the program ends.
  enum class Stage : std::uint8_t { Console, Screen, Shell };
  using TimePoint = TickClock::TimePoint;

  struct SdlLibrary {
    ~SdlLibrary() { SDL_Quit(); }
  };

  void noticeModeSet();
  // Shows the window at its first frame and draws the display as it is now; true when the
  // window's picture changed.
  bool presentFrame();
  bool drawFrame();
  // Handles the window's events, waiting at most until the deadline (none: until one
  // arrives), and redraws when the blink phase moves on meanwhile.
  void serviceEvents(std::optional<TimePoint> deadline);
  void handleEvent(const SDL_Event& event);
  void pushKey(KeyEvent key);
  void closeRequested();
  bool inputWaiting() const { return !keys_.empty() || latches_.pending(); }
  std::string closingRowsText() const;

  WindowOptions options_;
  SdlLibrary library_;
  SdlScreen screen_;
  SdlSpeaker speaker_;
  VideoHardware video_;
  FolderFileSystem files_;
  SystemPrinter printer_;
  TickClock clock_;

  Stage stage_ = Stage::Console;
  std::uint32_t seenGeneration_ = 0;
  std::string consoleSinceModeSet_;
  PixelImage frame_;
  std::optional<std::uint64_t> nextBlinkFrame_;
  bool redrawNeeded_ = false;
  bool speakerOpened_ = false;
  TimePoint lastRetrace_{};

  WindowKeyTranslator translator_;
  std::vector<KeyEvent> typed_;
  std::deque<KeyEvent> keys_;
  bool mouseInstalled_ = false;
  MouseButtonLatches latches_;
};

}  // namespace txr
