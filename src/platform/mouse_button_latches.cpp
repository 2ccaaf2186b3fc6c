// The latches only ever gain bits between two takes, as the real callback ORs them in.
#include "platform/mouse_button_latches.h"

namespace txr {

void MouseButtonLatches::record(bool leftButton, bool pressed) {
  const std::uint16_t button = leftButton ? mouseLeftDown : mouseRightDown;
  if (pressed) {
    buttonsDown_ = static_cast<std::uint16_t>(buttonsDown_ | button);
    latches_.events |= leftButton ? mouseLeftPressed : mouseRightPressed;
  } else {
    buttonsDown_ = static_cast<std::uint16_t>(buttonsDown_ & ~button);
    latches_.events |= leftButton ? mouseLeftReleased : mouseRightReleased;
  }
  latches_.buttons |= buttonsDown_;
}

MouseLatches MouseButtonLatches::take() {
  const MouseLatches taken = latches_;
  latches_ = MouseLatches{};
  return taken;
}

void MouseButtonLatches::clear() {
  buttonsDown_ = 0;
  latches_ = MouseLatches{};
}

}  // namespace txr
