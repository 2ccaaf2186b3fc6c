// The program's standard input and output are one socket, so that a program that has gone
// gives the reader an error rather than a broken-pipe signal; its standard error goes to
// /dev/null, so that nothing it says reaches the screen. The request and the answer pass
// through one poll loop with a deadline, after which the program is stopped.
#include "platform/terminal/picture_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>

extern char** environ;

namespace txr {
namespace {

constexpr auto programDeadline = std::chrono::seconds(10);

pid_t spawnWithSocket(const std::string& program, int socket) {
  posix_spawn_file_actions_t actions;
  if (::posix_spawn_file_actions_init(&actions) != 0) return -1;
  ::posix_spawn_file_actions_adddup2(&actions, socket, STDIN_FILENO);
  ::posix_spawn_file_actions_adddup2(&actions, socket, STDOUT_FILENO);
  ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::array<char*, 2> arguments{const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

bool retryable(int error) { return error == EINTR || error == EAGAIN || error == EWOULDBLOCK; }

// Sends the request and takes the answer until the program closes its side; false when
// something fails or the deadline passes first.
bool exchange(int socket, const std::vector<std::uint8_t>& request, std::string& answer) {
  const auto deadline = std::chrono::steady_clock::now() + programDeadline;
  std::size_t sent = 0;
  std::array<char, 65536> buffer{};
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{socket, static_cast<short>(POLLIN | (sent < request.size() ? POLLOUT : 0)), 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    if ((fd.revents & POLLOUT) != 0 && sent < request.size()) {
      const ssize_t count = ::send(socket, request.data() + sent, request.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (count < 0 && !retryable(errno)) return false;
      if (count > 0) sent += static_cast<std::size_t>(count);
      // The program reads the whole request before it answers.
      if (sent == request.size()) ::shutdown(socket, SHUT_WR);
    }
    if ((fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      const ssize_t count = ::recv(socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (count == 0) return sent == request.size();
      if (count < 0 && !retryable(errno)) return false;
      if (count > 0) answer.append(buffer.data(), static_cast<std::size_t>(count));
    }
  }
}

}  // namespace

std::string pictureBytesFromProgram(const std::string& program, const PictureRequest& request) {
  if (program.empty()) return {};
  std::array<int, 2> sockets{-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets.data()) != 0) return {};
  const pid_t pid = spawnWithSocket(program, sockets[1]);
  ::close(sockets[1]);
  if (pid < 0) {
    ::close(sockets[0]);
    return {};
  }
  std::string answer;
  const bool answered = exchange(sockets[0], encodePictureRequest(request), answer);
  ::close(sockets[0]);
  if (!answered) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return answered && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : std::string();
}

}  // namespace txr
