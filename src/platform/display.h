// What a backend does with the emulated screen beyond presenting it.
#pragma once

namespace txr {

class Display {
 public:
  virtual ~Display() = default;
  // Presents the displayed screen now (the waits of Clock and Keyboard present on their own).
  virtual void present() = 0;
  // The reader has written its closing screen: show it as the shell's own screen from now on,
  // keeping the current text colours as the shell's defaults when asked.
  virtual void returnToShell(bool keepColours) = 0;
};

}  // namespace txr
