// txr314-picture: draws the title picture for txr314, which runs it with a request on its
// standard input (the graphics screen and how the terminal shows it) and writes the bytes it
// answers with to the terminal. It holds libchafa, which txr314 itself does not load.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/terminal/picture_renderer.h"
#include "platform/terminal/picture_request.h"
#include "programs/program_version.h"

namespace {

// Everything on standard input, up to one byte more than a request can have.
std::vector<std::uint8_t> readRequest() {
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> buffer{};
  while (bytes.size() <= txr::pictureRequestLimit) {
    const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + count);
  }
  return bytes;
}

bool writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string_view argument = argv[1];
    if (argument == "--version") {
      std::fputs(txr::versionLine("txr314-picture").c_str(), stdout);
      return 0;
    }
    std::fputs("usage: txr314-picture < REQUEST\n"
               "Draws the title picture for txr314, which runs it; not meant to be run by hand.\n",
               argument == "--help" ? stdout : stderr);
    return argument == "--help" ? 0 : 2;
  }
  const std::optional<txr::PictureRequest> request = txr::decodePictureRequest(readRequest());
  if (!request) return 1;
  return writeAll(txr::pictureBytes(request->image, request->output, request->placement, request->cell)) ? 0 : 1;
}
