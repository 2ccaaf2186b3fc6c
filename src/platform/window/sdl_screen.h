// The window itself: an SDL window with its renderer and one texture that holds the last
// frame. Frames come in as pixel images; only the rows that changed are uploaded, and the
// texture is scaled into the window as the geometry places it.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/window/display_renderer.h"
#include "platform/window/window_geometry.h"

namespace txr {

class SdlScreen {
 public:
  SdlScreen() = default;
  ~SdlScreen() { close(); }
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Creates the window, hidden, at the largest whole factor up to 4 that fits the desktop;
  // false when no window can be opened (`error` says why).
  bool open(const char* title);
  const std::string& error() const { return error_; }
  bool isOpen() const { return window_ != nullptr; }
  void close();

  void show();
  void hide();
  bool shown() const { return shown_; }
  Uint32 windowId() const { return window_ == nullptr ? 0 : SDL_GetWindowID(window_); }
  // Drawing waits for the display's own retrace when the display refreshes at least as often
  // as the VGA, and that retrace is the VGA's when the display refreshes as often.
  bool retraceIsTheVgas() const { return vsync_ && refreshHz_ >= 69 && refreshHz_ <= 71; }

  // Takes the next frame; false, and nothing uploaded, when it equals the last.
  bool upload(const PixelImage& image, ScreenKind kind);
  // The texture's content is lost (the renderer was reset): the next frame is uploaded whole.
  void forgetFrame() { last_ = PixelImage{}; }
  // Draws the last frame into the window as it is now and shows it.
  void draw();
  void toggleFullScreen();

 private:
  bool createTexture(unsigned width, unsigned height, ScreenKind kind);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  PixelImage last_;
  ScreenKind kind_ = ScreenKind::Text;
  bool shown_ = false;
  bool vsync_ = false;
  int refreshHz_ = 0;
  bool videoStarted_ = false;
  std::string error_;
};

}  // namespace txr
