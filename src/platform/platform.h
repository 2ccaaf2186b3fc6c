// Everything the reader's core may call on the machine it runs on. A backend owns the pieces
// and hands the core this bundle; the core never learns which backend it runs on.
#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "platform/input_devices.h"
#include "platform/printer.h"
#include "platform/speaker.h"
#include "platform/video_hardware.h"

namespace txr {

struct Platform {
  VideoHardware& video;
  Display& display;
  Keyboard& keyboard;
  MouseDriver& mouse;
  Clock& clock;
  Speaker& speaker;
  FileSystem& files;
  Console& console;
  Printer& printer;
};

}  // namespace txr
