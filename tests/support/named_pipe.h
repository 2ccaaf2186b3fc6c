// A named pipe put where a file should be. Should anything still be waiting to open or read
// it after a few seconds, a writer comes and goes to let it on, and the pipe tells the test,
// so that a reader that blocks on it fails its test instead of hanging it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace txr::testing {

class NamedPipe {
 public:
  explicit NamedPipe(std::string path);
  ~NamedPipe();
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  // True once something that was waiting on the pipe had to be let on.
  bool hadToReleaseAWaiter() const { return released_; }

 private:
  void watch();

  std::string path_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::atomic<bool> released_{false};
  std::thread watcher_;
};

}  // namespace txr::testing
