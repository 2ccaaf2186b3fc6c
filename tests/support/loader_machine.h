// The smallest machine the loader runs on: in-memory files, the emulated VGA, and devices that
// do nothing, bundled as the Platform the loader takes.
#pragma once

#include <memory>

#include "book/book_loader.h"
#include "support/memory_file_system.h"
#include "press/encoding/book_encoder.h"

namespace txr::testing {

class IdleDevices final : public Display,
                          public Keyboard,
                          public MouseDriver,
                          public Clock,
                          public Speaker,
                          public Console,
                          public Printer {
 public:
  void present() override {}
  void returnToShell(bool) override {}
  bool keyWaiting() override { return false; }
  KeyEvent readKey() override { return {}; }
  bool resetAndInstallCallback() override { return false; }
  MouseLatches takeLatches() override { return {}; }
  void removeCallback() override {}
  std::uint32_t readTicks() override { return 0; }
  void waitForNextTick(std::uint32_t) override {}
  void waitForInput(bool, std::uint32_t) override {}
  void waitForRetrace() override {}
  void startTone(std::uint16_t) override {}
  void stopTone() override {}
  void write(std::string_view) override {}
  std::uint8_t status(unsigned) override { return 0; }
  bool open(unsigned) override { return false; }
  bool write(std::span<const std::uint8_t>) override { return false; }
  bool close() override { return true; }
  void discard() override {}
};

struct LoaderMachine {
  MemoryFileSystem files;
  VideoHardware video;
  IdleDevices devices;
  Platform platform() { return platformOn(files); }
  Platform platformOn(FileSystem& through) {
    return Platform{video, devices, devices, devices, devices, devices, through, devices, devices};
  }
  // Puts the encoded book's files (the picture only when it has one) in place of any before.
  void addBook(const press::EncodedBook& book);
  // Both pieces of the loader, as start-up runs them, on the files or through another file
  // system over them.
  LoadFailure load(BookData& book, StreamCursor& cursor) { return load(book, cursor, files); }
  LoadFailure load(BookData& book, StreamCursor& cursor, FileSystem& through);
};

}  // namespace txr::testing
