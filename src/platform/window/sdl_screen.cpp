// The texture is scaled with the nearest pixel for the text screen, whose factors are whole,
// and linearly for the picture, whose 480 lines go into the text screen's height.
#include "platform/window/sdl_screen.h"

#include <algorithm>

namespace txr {
namespace {

// Owns the SDL window, renderer and texture, and keeps in last_ a copy of the pixels the texture
// holds. After open, each frame goes through upload, which compares it with that copy and sends
// only the rows between the first and last difference, and then draw, which scales the texture
// into the window. The window starts hidden: upload already works then, but draw does nothing
// until show. close undoes open and may be called repeatedly.
constexpr int largestStartFactor = 4;
constexpr int vgaRefreshHz = 70;

}  // namespace

void SdlScreen::close() {
  // Released in reverse order of creation. Clearing the pointers lets the destructor call this
  // again after a failed open, and a null texture makes a later upload start afresh even though
  // last_ is kept.
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  videoStarted_ = false;
  shown_ = false;
}

bool SdlScreen::open(const char* title) {
  // Keep the desktop's compositor: it is what keeps a window without vsync free of tearing.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  // Remembered so that close shuts down the video subsystem only if it was started here.
  videoStarted_ = true;
  // Preset to the size of the text screen, which stands in for the desktop if the query does not
  // fill it in.
  SDL_Rect desktop{0, 0, static_cast<int>(textPixelWidth), static_cast<int>(textPixelHeight)};
  SDL_GetDisplayUsableBounds(0, &desktop);
  const int factor = textScaleFitting(PixelSize{desktop.w, desktop.h}, largestStartFactor);
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(textPixelWidth) * factor,
                             static_cast<int>(textPixelHeight) * factor, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    error_ = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, static_cast<int>(textPixelWidth), static_cast<int>(textPixelHeight));
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0) refreshHz_ = mode.refresh_rate;
  // Waiting for the retrace of a slower display, say 60 Hz, would hold drawing below the VGA's 70
  // frames a second. An unknown rate counts as 0 and also goes without vsync.
  vsync_ = refreshHz_ >= vgaRefreshHz;
  renderer_ = SDL_CreateRenderer(window_, -1, vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (renderer_ == nullptr && vsync_) {
    // Cleared before the second attempt so that retraceIsTheVgas does not promise a retrace the
    // plain renderer never waits for.
    vsync_ = false;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (renderer_ == nullptr) {
    // Copied before close, whose SDL calls could replace the message.
    error_ = SDL_GetError();
    close();
    return false;
  }
  return true;
}

void SdlScreen::show() {
  if (shown_ || window_ == nullptr) return;
  SDL_ShowWindow(window_);
  shown_ = true;
}

void SdlScreen::hide() {
  if (!shown_) return;
  SDL_HideWindow(window_);
  shown_ = false;
}

bool SdlScreen::createTexture(unsigned width, unsigned height, ScreenKind kind) {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, static_cast<int>(width),
                               static_cast<int>(height));
  // The old texture is gone by now, so a failure leaves none and the next upload tries to create
  // one again.
  if (texture_ == nullptr) return false;
  SDL_SetTextureScaleMode(texture_, kind == ScreenKind::Text ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return true;
}

bool SdlScreen::upload(const PixelImage& image, ScreenKind kind) {
  if (renderer_ == nullptr) return false;
  // The kind counts as well as the size because the scale mode is set only when the texture is
  // created. After forgetFrame the remembered size is 0 by 0, so a real frame does not match and
  // is sent whole.
  const bool sameShape = texture_ != nullptr && kind == kind_ && image.width == last_.width && image.height == last_.height;
  unsigned first = 0;
  // Rows from first up to but not including end are sent. If only rows 100 and 130 differ, the
  // loops below stop at 100 and 131, and the equal rows between go along.
  unsigned end = image.height;
  if (sameShape) {
    const auto row = [&image](unsigned y) { return image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width; };
    const auto lastRow = [this](unsigned y) { return last_.pixels.begin() + static_cast<std::ptrdiff_t>(y) * last_.width; };
    while (first < end && std::equal(row(first), row(first + 1), lastRow(first))) ++first;
    while (end > first && std::equal(row(end - 1), row(end), lastRow(end - 1))) --end;
    if (first == end) return false;
  } else if (!createTexture(image.width, image.height, kind)) {
    return false;
  }
  kind_ = kind;
  // Gives last_ the new dimensions before the row copy below writes into it.
  if (!sameShape) last_ = image;
  // Counted in pixels: row 100 of a 720-pixel image starts at 72000. The pitch passed to SDL is in
  // bytes, 2880 for that width.
  const auto offset = static_cast<std::ptrdiff_t>(first) * image.width;
  std::copy(image.pixels.begin() + offset, image.pixels.begin() + static_cast<std::ptrdiff_t>(end) * image.width,
            last_.pixels.begin() + offset);
  const SDL_Rect rows{0, static_cast<int>(first), static_cast<int>(image.width), static_cast<int>(end - first)};
  SDL_UpdateTexture(texture_, &rows, last_.pixels.data() + offset, static_cast<int>(image.width * sizeof(std::uint32_t)));
  return true;
}

void SdlScreen::draw() {
  if (renderer_ == nullptr || !shown_) return;
  // Black fills whatever the picture leaves free in the window; the clear is needed each time
  // because SDL does not preserve the back buffer after a present.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  if (texture_ != nullptr) {
    PixelSize output;
    // Asked anew for each drawing, so resizing or switching to full screen needs no new texture.
    SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
    const PixelRect place = screenPlacement(kind_, output);
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}

void SdlScreen::toggleFullScreen() {
  if (window_ == nullptr) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace txr
