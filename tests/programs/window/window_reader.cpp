// The reader runs as a child process in its own folder; the tests see it only through its
// window, its output and its exit code, as a user does.
#include "programs/window/window_reader.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "session/reader_session.h"
#include "support/program_files.h"

namespace txr::testing {
namespace {

// Side of the squares that showsPicture averages, in pixels of the unscaled picture.
constexpr unsigned pictureBlock = 20;
// Largest difference allowed between two averages of one colour channel: 100 against 110 still
// matches, 100 against 111 does not.
constexpr int pictureTolerance = 10;

std::filesystem::path screensFolder() {
  const char* build = std::getenv("TXR_BUILD_DIR");
  return std::filesystem::path(build == nullptr ? "." : build) / "tests" / "window-screens";
}

// Shift 16 gives red, 8 green and 0 blue: 0x123456 with shift 8 gives 0x34.
int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

}  // namespace

// The path of book_ is made from folder_, so folder_ must be declared before it. Each reader works
// on its own copy of the sample book.
WindowReader::WindowReader(const VirtualDisplay& display) : display_(display), book_(folder_.path() / "book") {
  copySampleBook(book_);
}

// Returns as soon as the child is forked; waitForWindow tells when there is something to see.
void WindowReader::start(const std::vector<std::string>& environment) {
  const std::string program = programPath("txr314-window").string();
  const std::string out = folder_.file("stdout.txt");
  const std::string err = folder_.file("stderr.txt");
  pid_ = ::fork();
  if (pid_ == 0) {
    // Exit code 126 tells a folder that cannot be entered from 127, a program that cannot be run.
    if (::chdir(book_.c_str()) != 0) ::_exit(126);
    ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    ::setenv("DISPLAY", display_.name().c_str(), 1);
    // In the sanitizer build: the X, GL and D-Bus libraries that a window loads leave blocks
    // behind that the leak checker cannot attribute, some in libraries already unloaded.
    if (const char* asan = std::getenv("ASAN_OPTIONS")) ::setenv("ASAN_OPTIONS", (std::string(asan) + ":detect_leaks=0").c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    // Each entry has the form NAME=value. putenv keeps the pointer rather than a copy, which holds
    // here because the strings live until exec replaces the process. Coming last, the entries
    // override the settings above.
    for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
}

// A child whose exit code is already known has been collected, and its process number may belong
// to another process by now, so it gets no signal.
WindowReader::~WindowReader() {
  if (pid_ > 0 && !exitCode_) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

// The window found is given the focus, so that keys sent afterwards reach it. After a timeout the
// result is empty.
std::optional<unsigned long> WindowReader::waitForWindow(std::chrono::milliseconds timeout) const {
  std::optional<unsigned long> window;
  pollUntil([&] { return (window = display_.findWindow(windowTitle)).has_value(); }, timeout);
  if (window) display_.focus(*window);
  return window;
}

// A child can be collected only once, so its code is kept in exitCode_ and later calls return it
// at once.
std::optional<int> WindowReader::waitForExit(std::chrono::milliseconds timeout) {
  pollUntil(
      [&] {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs, and the polling goes on.
        if (exitCode_ || ::waitpid(pid_, &status, WNOHANG) != pid_) return exitCode_.has_value();
        // An end by signal is told as a shell tells it: SIGTERM, number 15, gives 143.
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      },
      timeout);
  return exitCode_;
}

// Reads the file as it stands, so while the reader runs this may be only part of its output.
std::string WindowReader::output() const {
  std::ifstream file(folder_.file("stdout.txt"));
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Runs the script in this process, without a window. The session ends on return, so the result
// holds a VideoHardware of its own. An empty path means the sample book.
std::unique_ptr<VideoHardware> displayAfter(const std::string& script, const std::filesystem::path& book) {
  ReaderSession session((book.empty() ? sampleBookFolder() : book).string(), sampleEdition());
  session.run(script);
  return std::make_unique<VideoHardware>(session.machine().video());
}

PixelImage renderedAfter(const std::string& script, BlinkPhase phase) {
  PixelImage image;
  renderDisplay(*displayAfter(script), phase, image);
  return image;
}

// The opening script runs before the retrace hook is set, so only the frames of the second script
// are collected.
std::vector<FramePicture> framesDuring(const std::string& opening, const std::string& during, const std::filesystem::path& book) {
  ReaderSession session(book.string(), sampleEdition());
  session.run(opening);
  std::vector<FramePicture> frames;
  HeadlessPlatform& machine = session.machine();
  machine.setAtEachRetrace([&frames, &machine] {
    const VideoHardware& video = machine.video();
    // The reference is used up within this call; the next emplace_back may move the elements.
    FramePicture& frame = frames.emplace_back(FramePicture{video.startAddress, video.presetRowScan, {}});
    renderDisplay(video, BlinkPhase{}, frame.image);
  });
  session.run(during);
  // The hook refers to the local frames, so it is removed before they are returned.
  machine.setAtEachRetrace({});
  return frames;
}

// Compares every pixel exactly, the black border included, since text is enlarged by a whole
// factor without filtering.
bool showsText(const PixelImage& shot, const PixelImage& image) {
  const PixelSize size{static_cast<int>(shot.width), static_cast<int>(shot.height)};
  const PixelRect place = screenPlacement(ScreenKind::Text, size);
  const int factor = place.width / static_cast<int>(textPixelWidth);
  if (image.width != textPixelWidth || place.x < 0 || place.y < 0) return false;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const bool inside = x >= place.x && x < place.x + place.width && y >= place.y && y < place.y + place.height;
      // With a factor of 2, the first two columns of the placed screen both take their colour from
      // image column 0.
      const std::uint32_t expected =
          inside ? image.at(static_cast<unsigned>((x - place.x) / factor), static_cast<unsigned>((y - place.y) / factor)) : 0;
      if (shot.at(static_cast<unsigned>(x), static_cast<unsigned>(y)) != expected) return false;
    }
  }
  return true;
}

bool showsPicture(const PixelImage& shot, const PixelImage& picture) {
  const PixelRect place = screenPlacement(ScreenKind::Picture, {static_cast<int>(shot.width), static_cast<int>(shot.height)});
  if (picture.width != graphicsScreenWidth || place.x < 0) return false;
  for (unsigned y = 0; y < shot.height; ++y) {
    for (unsigned x = 0; x < shot.width; ++x) {
      const bool inside = static_cast<int>(x) >= place.x && static_cast<int>(x) < place.x + place.width &&
                          static_cast<int>(y) >= place.y && static_cast<int>(y) < place.y + place.height;
      // The border has to be exactly black; the tolerance is for the picture alone.
      if (!inside && shot.at(x, y) != 0) return false;
    }
  }
  // The picture is scaled with filtering, so blocks are compared by their average colour.
  const unsigned columns = graphicsScreenWidth / pictureBlock;
  const unsigned rows = graphicsScreenHeight / pictureBlock;
  for (unsigned by = 0; by < rows; ++by) {
    for (unsigned bx = 0; bx < columns; ++bx) {
      // Averages one channel over a rectangle whose right and lower edges are excluded, so
      // adjoining blocks share no pixel.
      const auto average = [](const PixelImage& image, unsigned x0, unsigned x1, unsigned y0, unsigned y1, int shift) {
        long total = 0;
        for (unsigned y = y0; y < y1; ++y) {
          for (unsigned x = x0; x < x1; ++x) total += channel(image.at(x, y), shift);
        }
        return static_cast<int>(total / static_cast<long>((x1 - x0) * (y1 - y0)));
      };
      // Multiplying before dividing keeps rounding from adding up. With a width of 1000 and 32
      // columns, block 3 starts at 93, not at 3 * 31 = 93 by luck alone: block 31 starts at 968
      // rather than 961, and the last ends at 1000.
      const auto shotX = [&](unsigned b) { return static_cast<unsigned>(place.x) + b * static_cast<unsigned>(place.width) / columns; };
      const auto shotY = [&](unsigned b) { return static_cast<unsigned>(place.y) + b * static_cast<unsigned>(place.height) / rows; };
      // Channels are compared one by one, so too much red cannot make up for too little blue.
      for (const int shift : {0, 8, 16}) {
        const int want = average(picture, bx * pictureBlock, (bx + 1) * pictureBlock, by * pictureBlock, (by + 1) * pictureBlock, shift);
        const int got = average(shot, shotX(bx), shotX(bx + 1), shotY(by), shotY(by + 1), shift);
        if (std::abs(want - got) > pictureTolerance) return false;
      }
    }
  }
  return true;
}

// Captures the window again and again until the matcher accepts it or the polling gives up. The
// name becomes the file name of the saved screen.
bool waitForPicture(const VirtualDisplay& display, unsigned long window, const std::string& name,
                    const std::function<bool(const PixelImage&)>& matches) {
  PixelImage shot;
  const bool matched = pollUntil([&] {
    shot = display.capture(window);
    // A failed capture has no width and counts as no match, so the matcher never sees an empty
    // image.
    return shot.width > 0 && matches(shot);
  });
  // A failure saves the last capture for inspection; with TXR_WINDOW_SCREENS set, matching ones
  // are saved too.
  if (!matched || std::getenv("TXR_WINDOW_SCREENS") != nullptr) {
    std::filesystem::create_directories(screensFolder());
    writePng(screensFolder() / (name + ".png"), shot);
    if (!matched) std::fprintf(stderr, "the window's last picture: %s\n", (screensFolder() / (name + ".png")).c_str());
  }
  return matched;
}

// The folder must exist already; if the file cannot be opened, nothing is written and the caller
// is not told.
void writePng(const std::filesystem::path& path, const PixelImage& image) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point with a value other than zero, which
  // skips the writing and goes on to the cleanup.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(image.width * 3);
    for (unsigned y = 0; y < image.height; ++y) {
      for (unsigned x = 0; x < image.width; ++x) {
        const std::uint32_t pixel = image.at(x, y);
        // The casts keep the lowest byte, so 0x123456 is stored as 0x12, 0x34, 0x56.
        row[x * 3] = static_cast<png_byte>(pixel >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(pixel >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(pixel);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

}  // namespace txr::testing
