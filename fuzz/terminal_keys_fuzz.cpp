// Feeds arbitrary bytes to the key decoder in arbitrary pieces, with the reader's "nothing more
// is waiting" between some of them, and checks what comes out.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  txr::KeyDecoder decoder;
  std::vector<txr::TerminalInput> out;
  std::span<const std::uint8_t> bytes(data, size);
  // The first byte of each piece says how long the piece is and whether a pause follows it.
  while (!bytes.empty()) {
    const std::size_t length = std::min<std::size_t>(bytes[0] & 0x3F, bytes.size() - 1);
    const bool pause = (bytes[0] & 0x40) != 0;
    decoder.feed(bytes.subspan(1, length), out);
    if (pause) decoder.finish(out);
    bytes = bytes.subspan(1 + length);
  }
  decoder.finish(out);
  if (decoder.holding()) std::abort();
  for (const txr::TerminalInput& input : out) {
    const bool key = input.kind == txr::TerminalInput::Kind::Key;
    const bool reply = input.kind == txr::TerminalInput::Kind::Reply;
    if (!key && input.key != txr::KeyEvent{}) std::abort();
    // A reply is a whole sequence from its Escape; nothing else carries one.
    if (reply != !input.reply.empty() || (reply && input.reply[0] != '\x1b')) std::abort();
  }
  return 0;
}
