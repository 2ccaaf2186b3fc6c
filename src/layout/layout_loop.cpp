// A restart after a seek unwinds to here through the flow values and begins again with
// resumeLayout.
#include "layout/layout_loop.h"

#include "core/reader.h"
#include "layout/line_composer.h"
#include "layout/page_back_memo.h"
#include "layout/positioning.h"
#include "layout/token_interpreter.h"

namespace txr {
namespace {

LayoutFlow layoutNextToken(Reader& reader) {
  // Must come before the decoding, so that a kept moment holds the cursor at the start of this
  // token and not after it.
  notePageBackMoment(reader);
  const Token token = decodeNextToken(reader.cursor, reader.book);
  const std::span<const std::uint8_t> text = wordText(reader.book, wordNumberOf(reader.book, token));
  // Counted before the token is laid out, so line starts recorded meanwhile carry its number:
  // after a seek to token 100, the first token decoded is 101.
  ++reader.layout.tokenNumber;
  const LayoutFlow flow = positioningStep(reader, text);
  if (flow != LayoutFlow::Continue) return flow;
  return interpretToken(reader, text);
}

}  // namespace

std::uint8_t runLayoutLoop(Reader& reader) {
  // resumeLayout can itself finish a line and run a command, so its result goes through the same
  // switch as a token's.
  LayoutFlow flow = resumeLayout(reader);
  while (true) {
    switch (flow) {
      case LayoutFlow::Exit:
        return reader.commands.exitCode;
      case LayoutFlow::Restart:
        flow = resumeLayout(reader);
        break;
      case LayoutFlow::Continue:
        flow = layoutNextToken(reader);
        break;
    }
  }
}

}  // namespace txr
