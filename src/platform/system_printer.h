// The printers of this system: LPT1 to LPT4 are its parallel port devices and PRN its print
// spooler. Where they are can be set, so that tests stand files and a client of their own
// in for them.
#pragma once

#include <array>
#include <string>

#include "platform/print_spooler.h"
#include "platform/printer.h"

namespace txr {

struct PrinterDevices {
  std::array<std::string, 4> ports{"/dev/lp0", "/dev/lp1", "/dev/lp2", "/dev/lp3"};
  std::string spoolerClient = "lp";  // CUPS's client
};

class SystemPrinter final : public Printer {
 public:
  explicit SystemPrinter(PrinterDevices devices = {});
  ~SystemPrinter() override;
  SystemPrinter(const SystemPrinter&) = delete;
  SystemPrinter& operator=(const SystemPrinter&) = delete;

  std::uint8_t status(unsigned port) override;
  bool open(unsigned device) override;
  bool write(std::span<const std::uint8_t> bytes) override;
  bool close() override;
  void discard() override;

 private:
  enum class Open : std::uint8_t { Nothing, Port, Spooler };

  PrinterDevices devices_;
  PrintSpooler spooler_;
  Open open_ = Open::Nothing;
  int portFd_ = -1;
};

}  // namespace txr
