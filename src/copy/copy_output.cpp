// Only the range is written: the cells before the first word on its row and those from the
// final word's end on its row are blanks. A copy that fails part-way keeps what it wrote.
#include "copy/copy_output.h"

#include <algorithm>

#include "commands/dispatcher.h"
#include "copy/copy_file.h"
#include "copy/copy_printer.h"
#include "copy/output_translation.h"
#include "core/reader.h"

namespace txr {
namespace {

constexpr std::size_t lineTextBytes = 80;

// The row from the left margin on, the cells outside [from, to) blank, then CR LF.
std::span<const std::uint8_t> outputLineOf(Reader& reader, std::span<const ScreenCell> row, std::size_t from,
                                           std::size_t to) {
  auto& line = reader.copy.outputLine;
  const auto margin = static_cast<std::size_t>(std::clamp(reader.layout.composer.textStart, 0, static_cast<int>(maxMargin)));
  const std::size_t count = std::min(row.size(), lineTextBytes - margin);
  for (std::size_t i = 0; i < count; ++i) {
    line[margin + i] = i >= from && i < to ? translateForOutput(cellCharacter(row[i]), OutputForm::Copy) : ' ';
  }
  line[margin + count] = '\r';
  line[margin + count + 1] = '\n';
  return std::span<const std::uint8_t>(line).first(margin + count + 2);
}

bool writeCopyLine(Reader& reader, std::span<const std::uint8_t> line) {
  return reader.copy.target == CopyTarget::Printer ? writeCopyPrinterLine(reader, line) : writeCopyFileLine(reader, line);
}

}  // namespace

CommandLoopResult emitCopyLine(Reader& reader, std::span<const ScreenCell> row, const LineStart& next) {
  CopyState& copy = reader.copy;
  CopyOutput& output = copy.output;
  std::size_t from = 0;
  if (!output.copyStarted) {
    output.copyStarted = true;
    output.lastRow = false;
    std::fill_n(copy.outputLine.begin(), lineTextBytes, ' ');
    from = copy.firstWordRecord.column;
  }
  std::size_t to = row.size();
  if (next.tokenNumber > copy.finalWordRecord.lineStart.tokenNumber) {
    output.lastRow = true;
    to = copy.finalWordRecord.column;
  }
  const bool written = writeCopyLine(reader, outputLineOf(reader, row, from, to));
  if (written && !output.lastRow) return CommandLoopResult::Continue;
  closeCopyOutput(reader);
  output.copyStarted = false;
  reader.commands.readerMode = ReaderMode::CopyFinished;
  return runCommand(reader);
}

void closeCopyOutput(Reader& reader) {
  closeCopyPrinter(reader);
  closeCopyFile(reader);
}

}  // namespace txr
