// A retry repeats the step that failed: the open while the device is not open, else the
// status and the write.
#include "copy/copy_printer.h"

#include <string_view>

#include "commands/dialogs.h"
#include "commands/input.h"
#include "core/reader.h"
#include "platform/bios_keys.h"

namespace txr {
namespace {

constexpr PromptText printerErrorMessage{"The printer is not working; press ENTER to retry, or ESCAPE to give up"};

// Port 1 to 4 for LPT1 to LPT4, the spooler for PRN.
unsigned deviceNumber(const Reader& reader) {
  const auto& device = reader.copy.printerDevice;
  if (std::string_view(device.data(), 3) != "LPT") return printSpooler;
  return static_cast<unsigned>(device[3] - '0');
}

// True for Enter, false for Escape; any other key shows the message again.
bool retryAfterMessage(Reader& reader) {
  while (true) {
    const KeyEvent key = showMessageBeep(reader, 1, 1, printerErrorMessage);
    if (inputEnded(reader)) return false;
    if (key.scanCode == keys::enter.scanCode) return true;
    if (key.scanCode == keys::escape.scanCode) return false;
  }
}

}  // namespace

bool writeCopyPrinterLine(Reader& reader, std::span<const std::uint8_t> line) {
  CopyOutput& output = reader.copy.output;
  Printer& printer = reader.platform.printer;
  const unsigned device = deviceNumber(reader);
  while (true) {
    if (!output.printerOpen) output.printerOpen = printer.open(device);
    const bool ready = output.printerOpen && (device == printSpooler || printer.status(device) == printerReady);
    if (ready && printer.write(line)) return true;
    if (!retryAfterMessage(reader)) return false;
  }
}

void closeCopyPrinter(Reader& reader) {
  CopyOutput& output = reader.copy.output;
  if (!output.printerOpen) return;
  output.printerOpen = false;
  Printer& printer = reader.platform.printer;
  while (!printer.close()) {
    if (!retryAfterMessage(reader)) {
      printer.discard();
      return;
    }
  }
}

}  // namespace txr
