// The copy output to a printer device: LPT1 to LPT4, whose status is asked before each line,
// or PRN, the print spooler, which has none.
#pragma once

#include <cstdint>
#include <span>

namespace txr {

struct Reader;

// Opens the device on the first line and writes one line; a device that is not there or not
// ready shows the printer's message until Enter retries or Escape gives up (false).
bool writeCopyPrinterLine(Reader& reader, std::span<const std::uint8_t> line);
// Ends the output; a spooler that does not take the job shows the message too.
void closeCopyPrinter(Reader& reader);

}  // namespace txr
