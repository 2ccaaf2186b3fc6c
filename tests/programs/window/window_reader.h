// txr314-window started on a private copy of the sample book on a virtual display, its
// standard output kept in a file, and the images the tests compare its window with: the
// window backend's renderer applied to the headless reader's display after the same keys.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/display_renderer.h"
#include "platform/window/window_geometry.h"
#include "programs/window/virtual_display.h"
#include "support/temporary_folder.h"
#include "support/tmux_pane.h"

namespace txr::testing {

inline const std::string windowTitle = "txr314";

class WindowReader {
 public:
  // Copies the book, which may be changed before `start`.
  explicit WindowReader(const VirtualDisplay& display);
  ~WindowReader();
  WindowReader(const WindowReader&) = delete;
  WindowReader& operator=(const WindowReader&) = delete;

  const std::filesystem::path& book() const { return book_; }
  // Starts the reader on the virtual display; `environment` entries ("NAME=value") override.
  void start(const std::vector<std::string>& environment = {});

  // The reader's window once it is shown, focused for the keys; nothing after the timeout.
  std::optional<unsigned long> waitForWindow(std::chrono::milliseconds timeout = patience) const;
  // The exit code once the reader has ended.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = patience);
  std::string output() const;

 private:
  const VirtualDisplay& display_;
  TemporaryFolder folder_;
  std::filesystem::path book_;
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

// The display of the headless reader on a book (the sample book by default) after `script`,
// and that display as the window backend renders it.
std::unique_ptr<VideoHardware> displayAfter(const std::string& script, const std::filesystem::path& book = {});
PixelImage renderedAfter(const std::string& script, BlinkPhase phase = {});

// One frame of the headless reader as the window backend renders it, with the registers that
// place the text.
struct FramePicture {
  std::uint16_t startAddress = 0;
  std::uint8_t presetRowScan = 0;
  PixelImage image;
};
// The frames the headless reader shows at each retrace while it runs `during`, after
// `opening` has run, on `book`.
std::vector<FramePicture> framesDuring(const std::string& opening, const std::string& during, const std::filesystem::path& book);

// The window shows the text screen `image` where the geometry puts it, each pixel a square
// block of the whole factor, with black around it.
bool showsText(const PixelImage& shot, const PixelImage& image);
// The window shows the 640 x 480 `picture` at its 4:3 place: each of its 20 x 20 blocks in
// the average colour of the window's pixels there, within a small tolerance for the scaling.
bool showsPicture(const PixelImage& shot, const PixelImage& picture);

// Polls the window until `matches` holds for its pixels; on a timeout writes the last
// screenshot beside the build and says where.
bool waitForPicture(const VirtualDisplay& display, unsigned long window, const std::string& name,
                    const std::function<bool(const PixelImage&)>& matches);

void writePng(const std::filesystem::path& path, const PixelImage& image);

}  // namespace txr::testing
