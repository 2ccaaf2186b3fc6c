// A pseudo-terminal for tests: the backend gets the slave side as its terminal; the test types
// into the master side and collects everything the backend writes.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace txr::test {

class PseudoTerminal {
 public:
  PseudoTerminal(unsigned rows, unsigned columns);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int slave() const { return slave_; }
  void resize(unsigned rows, unsigned columns);
  void type(std::string_view bytes);
  // Everything written to the terminal so far: once `expected` is in it, or else once nothing
  // more has come for a moment (two seconds at most).
  std::string output(std::string_view expected = {});
  void clearOutput();
  // Stops and restarts the thread that collects the output, so that a fork happens in a
  // process of one thread (a child of a process with more may inherit a locked allocator).
  void pauseCollecting();
  void resumeCollecting();

 private:
  void drain();

  int master_ = -1;
  int slave_ = -1;
  std::mutex mutex_;
  std::string output_;
  std::atomic<bool> stopping_{false};
  std::thread reader_;
};

}  // namespace txr::test
