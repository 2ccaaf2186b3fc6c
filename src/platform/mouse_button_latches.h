// The mouse driver's event callback as a backend runs it for each button event it sees:
// the buttons as they are after the event ORed into one latch, the event into the other.
#pragma once

#include "platform/input_devices.h"

namespace txr {

class MouseButtonLatches {
 public:
  void record(bool leftButton, bool pressed);
  // Reads both latches and clears them in one step.
  MouseLatches take();
  bool pending() const { return latches_.events != 0; }
  // Forgets the latched events and the buttons held, as a driver reset does.
  void clear();

 private:
  std::uint16_t buttonsDown_ = 0;
  MouseLatches latches_{};
};

}  // namespace txr
