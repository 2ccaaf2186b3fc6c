// The watcher opens the pipe for writing without waiting: that succeeds only while something
// has it open (or is opening it) for reading, and closing it again ends that reader's wait.
#include "support/named_pipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace txr::testing {

namespace {
constexpr auto patience = std::chrono::seconds(5);
}  // namespace

NamedPipe::NamedPipe(std::string path) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("cannot make the pipe " + path_);
  watcher_ = std::thread([this] { watch(); });
}

NamedPipe::~NamedPipe() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  watcher_.join();
}

void NamedPipe::watch() {
  std::unique_lock lock(mutex_);
  while (!stop_.wait_for(lock, patience, [this] { return stopping_; })) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      released_ = true;
      ::close(fd);
    }
  }
}

}  // namespace txr::testing
