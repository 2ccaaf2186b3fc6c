// An X server of the test's own (Xvfb) and what the window tests do with it: find a window by
// its title, read its pixels, resize it, ask it to close, and type and click into it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "platform/window/display_renderer.h"

struct _XDisplay;

namespace txr::testing {

class VirtualDisplay {
 public:
  // Xvfb and xdotool are installed.
  static bool available();

  VirtualDisplay(int width, int height);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }

  // The shown top-level window with that title.
  std::optional<unsigned long> findWindow(const std::string& title) const;
  PixelImage capture(unsigned long window) const;
  // One pixel of a window as 0xRRGGBB, read alone so that it can be polled quickly.
  std::optional<std::uint32_t> pixelAt(unsigned long window, int x, int y) const;
  void resize(unsigned long window, int width, int height) const;
  // What a window manager sends when the user closes the window.
  void requestClose(unsigned long window) const;
  void focus(unsigned long window) const;

  // Keys by their X names ("a", "Next", "Escape"), separated by blanks.
  void keys(const std::string& names) const;
  void type(const std::string& text) const;
  void click(unsigned long window, int button) const;

 private:
  void xdotool(const std::string& arguments) const;

  pid_t server_ = -1;
  std::string name_;
  ::_XDisplay* connection_ = nullptr;
};

}  // namespace txr::testing
