// PgDn during the final word's selection turns the page through the layout, which comes
// back to the selection through the dispatcher once the new page is complete. The screen
// before the copy is remembered first, so that Tab and the end of the copy return to it.
#include "copy/copy_command.h"

#include "commands/dialogs.h"
#include "commands/input.h"
#include "commands/position_memory.h"
#include "copy/copy_dialog.h"
#include "copy/word_selection.h"
#include "core/reader.h"
#include "layout/navigation_commands.h"

namespace txr {
namespace {

constexpr PromptText firstWordPrompt{"Select the first word to be copied, and press ENTER"};
constexpr PromptText finalWordPrompt{"Now select the final word in the same way"};
constexpr std::uint8_t firstWordAttribute = 0x30;
constexpr std::uint8_t firstWordGreyAttribute = 0x40;
constexpr std::uint8_t finalWordAttribute = 0x40;
constexpr std::uint16_t lowPromptRow = 21;
constexpr std::uint16_t highPromptRow = 1;
constexpr std::uint16_t lastRowOfLowPrompt = 6;  // a cursor row up to this has the prompt low

// The prompt stays on the screen, over the text, until the selection's first key.
void showPrompt(Reader& reader, std::uint16_t row, const PromptText& prompt) {
  reader.dialogs.noWait = true;
  showMessage(reader, row, 1, prompt);
  reader.dialogs.noWait = false;
  reader.copy.promptShown = true;
}

CommandOutcome endOf(SelectionEnd end) {
  return end == SelectionEnd::InputEnded ? CommandOutcome::inputEnded() : CommandOutcome::stay();
}

// The range is composed again from the first word's row, with its notes mode and the margins
// in force, and every row goes to the copy output.
CommandOutcome startCopy(Reader& reader) {
  const std::optional<CopyTarget> target = copyDialog(reader);
  if (!target) return inputEnded(reader) ? CommandOutcome::inputEnded() : CommandOutcome::stay();
  CopyState& copy = reader.copy;
  copy.target = *target;
  reader.layout.screen.lineStarts[0] = copy.firstWordRecord.lineStart;
  reader.settings.notesMode = copy.firstWordRecord.notesMode;
  copy.copyStage = CopyStage::Output;
  return redisplayAtTop(reader);
}

CommandOutcome chooseFinalWord(Reader& reader, bool withPrompt) {
  CopyState& copy = reader.copy;
  while (true) {
    if (withPrompt) {
      showPrompt(reader, copy.cursor.cursorRow <= lastRowOfLowPrompt ? lowPromptRow : highPromptRow, finalWordPrompt);
    }
    reader.commands.readerMode = ReaderMode::Reading;
    const SelectionResult final = selectFinalWord(reader, finalWordAttribute);
    if (final.end == SelectionEnd::Accepted) {
      copy.finalWordRecord = final.record;
      leaveFinalWordSelection(reader);
      return startCopy(reader);
    }
    if (final.end != SelectionEnd::NextPage) return endOf(final.end);
    reader.commands.readerMode = ReaderMode::CopySelecting;
    const CommandOutcome turned = pageForward(reader, KeyEvent{});
    if (turned.kind == OutcomeKind::Resume) {
      // The first word's highlight went with its page.
      copy.cursor.pageMoved = true;
      return turned;
    }
    // At the end of the book the page stays, and the selection goes on on it.
    removeSelectionHighlight(reader);
    withPrompt = false;
  }
}

}  // namespace

CommandOutcome copyRangeCommand(Reader& reader, KeyEvent) {
  rememberPosition(reader);
  reader.copy.selectionPageCount = 0;
  showPrompt(reader, lowPromptRow, firstWordPrompt);
  const std::uint8_t attribute = reader.startup.monochrome ? firstWordGreyAttribute : firstWordAttribute;
  const SelectionResult first = selectFirstWord(reader, attribute, WordRule::Copy);
  if (first.end != SelectionEnd::Accepted) return endOf(first.end);
  reader.copy.firstWordRecord = first.record;
  return chooseFinalWord(reader, true);
}

CommandOutcome copySelectionStep(Reader& reader) { return chooseFinalWord(reader, false); }

}  // namespace txr
