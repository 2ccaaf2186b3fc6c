// The reader's machine without a screen: a virtual clock that jumps to the next deadline
// whenever the reader waits, input from a script, the speaker recorded. Tests and txrplay
// run the reader on it, instantly and the same way every time.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/headless/input_script.h"
#include "platform/platform.h"
#include "platform/system_printer.h"

namespace txr {

struct HeadlessOptions {
  bool mousePresent = true;
  std::uint8_t displayCode = displayVgaColour;
  std::uint8_t miscStateFlags = 0;
  std::uint32_t startTick = 0;
  PrinterDevices printers{};
};

class HeadlessPlatform final : public Display,
                               public Keyboard,
                               public MouseDriver,
                               public Clock,
                               public Speaker,
                               public Console {
 public:
  HeadlessPlatform(FileSystem& files, InputScript script, HeadlessOptions options = {});
  HeadlessPlatform(const std::string& folder, InputScript script, HeadlessOptions options = {});

  Platform platform();
  VideoHardware& video() { return video_; }
  const VideoHardware& video() const { return video_; }

  unsigned beepCount() const { return beeps_; }
  bool toneSounding() const { return toneOn_; }
  bool returnedToShell() const { return returnedToShell_; }
  bool keptColours() const { return keptColours_; }
  bool mouseCallbackInstalled() const { return callbackInstalled_; }
  std::uint64_t nowPitCounts() const { return now_; }
  // Called each time the reader has taken one scripted action and comes back for the next.
  void setAfterEachAction(std::function<void()> callback) { afterEachAction_ = std::move(callback); }
  // Called when the script is used up and the reader would wait for a person; it returns
  // true once it has appended more script, or false to end the input. Without a handler the
  // end of the script ends the input: the run is over, and the caller takes the reader's
  // state as it stands.
  void setIdleHandler(std::function<bool()> handler) { idleHandler_ = std::move(handler); }
  void appendScript(const InputScript& more);
  // Called at each vertical retrace, when the frame the registers describe is shown.
  void setAtEachRetrace(std::function<void()> callback) { atEachRetrace_ = std::move(callback); }

  // Display
  void present() override {}
  void returnToShell(bool keepColours) override;
  // Keyboard
  bool keyWaiting() override;
  KeyEvent readKey() override;
  bool inputEnded() const override { return inputEnded_; }
  // MouseDriver
  bool resetAndInstallCallback() override;
  MouseLatches takeLatches() override;
  void removeCallback() override { callbackInstalled_ = false; }
  // Clock
  std::uint32_t readTicks() override;
  void waitForNextTick(std::uint32_t currentTick) override;
  void waitForInput(bool withDeadline, std::uint32_t deadlineTick) override;
  void waitForRetrace() override;
  // Speaker
  void startTone(std::uint16_t divisor) override;
  void stopTone() override { toneOn_ = false; }
  // Console
  void write(std::string_view text) override;

 private:
  std::uint64_t timeOfTick(std::uint32_t tick) const;
  // Hands out the script's next actions once their time has come and the last one has been
  // taken up; while only the keyboard is read, a click is taken up once it is latched.
  enum class Reading : std::uint8_t { KeysAndMouse, KeyboardOnly };
  void releaseDueActions(Reading reading = Reading::KeysAndMouse);
  bool inputWaiting() const { return !keyBuffer_.empty() || latches_.events != 0; }

  VideoHardware video_;
  std::unique_ptr<FileSystem> ownedFiles_;
  FileSystem& files_;
  SystemPrinter printer_;
  InputScript script_;
  std::size_t nextAction_ = 0;
  bool actionTaken_ = false;
  HeadlessOptions options_;
  std::function<void()> afterEachAction_;
  std::function<bool()> idleHandler_;
  std::function<void()> atEachRetrace_;
  bool inputEnded_ = false;
  void idle();

  std::uint64_t now_ = 0;  // PIT input clock counts since the start
  std::optional<std::uint64_t> waitEnd_;
  std::optional<std::uint64_t> holdRelease_;
  std::deque<KeyEvent> keyBuffer_;
  MouseLatches latches_{};
  // The reader has looked for input since the last frame and read no key.
  bool polledSinceRetrace_ = false;
  bool callbackInstalled_ = false;
  unsigned beeps_ = 0;
  bool toneOn_ = false;
  bool returnedToShell_ = false;
  bool keptColours_ = false;
};

}  // namespace txr
