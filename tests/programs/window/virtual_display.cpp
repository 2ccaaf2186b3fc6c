// Xvfb picks a free display number itself and tells it through -displayfd, so tests can run
// side by side.
#include "programs/window/virtual_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "support/tmux_pane.h"

namespace txr::testing {
namespace {

// A window that has gone away while it was looked at is no reason to end the test program.
int ignoreXError(::Display*, XErrorEvent*) { return 0; }

// Reads one byte at a time and stops at the newline, so it takes nothing beyond the line. At end
// of file or on an error it returns what it has, so an empty string means that no number came.
std::string readLine(int fd) {
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

}  // namespace

// The shell looks both programs up without running them; its exit code is zero only if both are
// found.
bool VirtualDisplay::available() {
  return std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
}

// Blocks until the server has told its number, so the connection further down is not tried too
// early.
VirtualDisplay::VirtualDisplay(int width, int height) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("no pipe for Xvfb");
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The child inherits the pipe under the same descriptor number, and exec keeps it open, so the
  // parent's number is valid in Xvfb too.
  const std::string displayFd = std::to_string(pipeFds[1]);
  server_ = ::fork();
  if (server_ == 0) {
    ::close(pipeFds[0]);
    // The server's own messages would otherwise mix with the output of the tests.
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    ::execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  // The parent has closed its write end by now. If exec fails, the child's exit closes the last
  // one and the read ends with an empty string instead of waiting for ever.
  const std::string number = readLine(pipeFds[0]);
  ::close(pipeFds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  name_ = ":" + number;
  // Xlib's default handler ends the process on an error such as a request for a vanished window.
  // The handler set here holds for the whole process, not just this connection.
  XSetErrorHandler(&ignoreXError);
  connection_ = XOpenDisplay(name_.c_str());
  if (connection_ == nullptr) throw std::runtime_error("cannot connect to Xvfb at " + name_);
}

// The connection is closed before the server is stopped, because Xlib ends a program that uses a
// connection whose server is gone. The wait collects the child so that no zombie remains.
VirtualDisplay::~VirtualDisplay() {
  if (connection_ != nullptr) XCloseDisplay(connection_);
  if (server_ > 0) {
    ::kill(server_, SIGTERM);
    ::waitpid(server_, nullptr, 0);
  }
}

// Looks only at the root window's direct children, in the server's stacking order, and takes the
// first whose title is exactly equal.
std::optional<unsigned long> VirtualDisplay::findWindow(const std::string& title) const {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  std::optional<unsigned long> found;
  if (XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children, &count) == 0) return found;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    // A window can vanish after the tree was read; its attributes then cannot be had and it is
    // passed over, like one that is not mapped.
    if (XGetWindowAttributes(connection_, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    char* name = nullptr;
    if (XFetchName(connection_, children[i], &name) != 0 && name != nullptr) {
      if (title == name) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// An image of zero size tells the caller that the window could not be read.
PixelImage VirtualDisplay::capture(unsigned long window) const {
  PixelImage image;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(connection_, window, &attributes) == 0) return image;
  XImage* shot = XGetImage(connection_, window, 0, 0, static_cast<unsigned>(attributes.width),
                           static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (shot == nullptr) return image;
  image.resize(static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height));
  for (unsigned y = 0; y < image.height; ++y) {
    for (unsigned x = 0; x < image.width; ++x) {
      // Only the 24 colour bits are kept, so 0xFF123456 becomes 0x123456 and compares equal to a
      // rendered pixel.
      image.pixels[y * image.width + x] = static_cast<std::uint32_t>(XGetPixel(shot, static_cast<int>(x), static_cast<int>(y))) & 0xFFFFFF;
    }
  }
  XDestroyImage(shot);
  return image;
}

// A point outside the window yields no image and so no value.
std::optional<std::uint32_t> VirtualDisplay::pixelAt(unsigned long window, int x, int y) const {
  XImage* shot = XGetImage(connection_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (shot == nullptr) return std::nullopt;
  const auto pixel = static_cast<std::uint32_t>(XGetPixel(shot, 0, 0)) & 0xFFFFFF;
  XDestroyImage(shot);
  return pixel;
}

void VirtualDisplay::resize(unsigned long window, int width, int height) const {
  XResizeWindow(connection_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Waits until the server has handled the request; the program in the window may still need time
  // to redraw.
  XSync(connection_, False);
}

void VirtualDisplay::requestClose(unsigned long window) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
  // Format 32 makes the server treat the data as the longs in data.l.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(connection_, window, False, NoEventMask, &event);
  XSync(connection_, False);
}

// The key and type commands name no window, so their input goes to whichever has the focus; call
// this before them.
void VirtualDisplay::focus(unsigned long window) const {
  XSetInputFocus(connection_, window, RevertToPointerRoot, CurrentTime);
  XSync(connection_, False);
}

// The arguments pass through a shell, so a caller must quote whatever the shell could interpret.
void VirtualDisplay::xdotool(const std::string& arguments) const {
  const std::string command = "DISPLAY=" + name_ + " xdotool " + arguments + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// The names stay unquoted so that the shell splits them: "a Next" presses two keys, one after the
// other.
void VirtualDisplay::keys(const std::string& names) const { xdotool("key --delay 40 " + names); }

void VirtualDisplay::type(const std::string& text) const { xdotool("type --delay 40 " + shellQuoted(text)); }

// The pointer is first moved to 100, 100 within the window, since the button acts where the
// pointer is.
void VirtualDisplay::click(unsigned long window, int button) const {
  xdotool("mousemove --window " + std::to_string(window) + " 100 100 click " + std::to_string(button));
}

}  // namespace txr::testing
