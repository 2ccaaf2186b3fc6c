// The client reads the job from a socket rather than a pipe, so that a client that ends
// without reading it fails the send instead of raising SIGPIPE in the reader. Its output
// goes nowhere: the reader's screen is the terminal.
#include "platform/print_spooler.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/character_set.h"

// Gathers a print job in memory and feeds it to a client program that inherits this environment.
// open empties job_ and checks that the client can be found, write appends converted text, and
// close starts the client, sends the job and waits for its exit status. A failed close leaves job_
// as it was, so close can be called again on the same text.
extern char** environ;

namespace txr {
namespace {

bool isExecutable(const std::string& path) {
  struct stat status{};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A name with a slash is tested as it stands. An empty PATH entry means the current directory, so
// /usr/bin::/bin tries ./client second.
bool foundOnPath(const std::string& client) {
  if (client.empty()) return false;
  if (client.find('/') != std::string::npos) return isExecutable(client);
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    if (isExecutable((folder.empty() ? std::string(".") : std::string(folder)) + "/" + client)) return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

// A stream socket may accept only part of the bytes, so sending resumes after those already taken;
// an interrupted call is repeated.
bool sendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    sent += static_cast<std::size_t>(count);
  }
  return true;
}

// This also reaps the child. Death by a signal counts as failure, as does a nonzero exit status.
bool exitedWell(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool PrintSpooler::open() {
  job_.clear();
  return foundOnPath(client_);
}

void PrintSpooler::write(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t code : bytes) {
    // CR is dropped wherever it stands, not only before LF.
    if (code == '\r') continue;
    if (code == '\n') {
      job_ += '\n';
    } else {
      job_ += utf8OfCode(code);
    }
  }
}

bool PrintSpooler::close() {
  int sockets[2] = {-1, -1};
  // Close-on-exec keeps the parent's end out of the client, which would otherwise hold its own
  // input open and never see it end. The dup2 copy on descriptor 0 does not carry the flag.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, sockets[1], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string name = client_;
  char* arguments[] = {name.data(), nullptr};
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, client_.c_str(), &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(sockets[1]);
  if (spawned != 0) {
    ::close(sockets[0]);
    return false;
  }
  // The parent's end is closed before the wait, because a client that reads to the end of its
  // input would otherwise never exit.
  const bool sent = sendAll(sockets[0], job_);
  ::close(sockets[0]);
  // exitedWell comes first so that the child is reaped even when the send failed.
  const bool taken = exitedWell(child) && sent;
  if (taken) job_.clear();
  return taken;
}

}  // namespace txr
