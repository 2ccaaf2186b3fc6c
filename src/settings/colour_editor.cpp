// The editor works on a copy of the DAC's role registers and sets each changed register at
// once, so the screen shows the edited colours while the settings keep the old ones until
// Enter reads the registers back.
#include "settings/colour_editor.h"

#include <optional>
#include <span>
#include <string_view>

#include "commands/dialogs.h"
#include "commands/input.h"
#include "core/reader.h"
#include "platform/bios_keys.h"
#include "platform/video_bios.h"
#include "settings/palette_roles.h"

namespace txr {
namespace {

// Runs a loop of one key at a time over a box drawn on a saved part of the screen. A key is tried
// first as a change of value, then as a move between components, a role's hot key, the step to the
// next built-in set, and last as Enter or Escape; a key that fits none of these beeps.
// WorkingPalette carries the colours and the selection from one helper to the next, and the
// helpers redraw only what a key has changed. Leaving by Enter or Escape puts the saved region
// back.
constexpr std::uint16_t boxRow = 13;
constexpr std::uint16_t boxColumn = 1;
constexpr std::uint16_t boxWidth = 25;
// Has to cover the whole box: two borders, a row for each role and the Defaults row. Eleven rows
// leave room for eight roles.
constexpr std::uint16_t savedRows = 11;
constexpr std::uint16_t firstRoleRow = 14;
constexpr std::uint16_t labelColumn = 3;
constexpr std::uint16_t highlightedLabelCells = 9;  // columns 4 to 12, after the hot letter
constexpr std::uint16_t dividerColumn = 14;
constexpr std::uint16_t componentLabelColumn = 16;
constexpr std::uint16_t valueColumn = 22;
constexpr std::uint16_t colourNumberRow = 20;
constexpr std::uint16_t colourNumberColumn = 18;
// A VGA DAC component has six bits, so it runs from 0 to 63.
constexpr std::uint8_t maxComponent = 63;
constexpr std::uint8_t scanDefaults = 0x20;  // D

// The single line between the labels and the values, and where it meets the frame.
namespace divider {
constexpr std::uint8_t Line = 0xB3;
constexpr std::uint8_t Top = 0xD1;
constexpr std::uint8_t Bottom = 0xCF;
}  // namespace divider

struct ComponentLabel {
  std::string_view text;
  std::uint8_t attribute;
};

// The last row names the key that steps through the built-in sets.
constexpr std::string_view defaultsLabel = "Defaults";

struct WorkingPalette {
  PaletteBlock block{};
  unsigned role = 0;
  unsigned component = 0;  // 0 red, 1 green, 2 blue
  // Starting at 0 makes the first press of the defaults key load set 1, not set 0, when there is
  // more than one.
  unsigned lastDefaultSet = 0;
};

// The block holds three bytes a register.
DacColour& roleColour(WorkingPalette& working, unsigned role) {
  // A byte offset of 6 gives register 2. The result is a reference, so changing it changes the
  // working block.
  return working.block.registers[colourRoles[role].roleBlockOffset / 3];
}

std::uint8_t& componentOf(DacColour& colour, unsigned component) {
  return component == 0 ? colour.red : component == 1 ? colour.green : colour.blue;
}

std::uint16_t roleRow(unsigned role) { return static_cast<std::uint16_t>(firstRoleRow + role); }

void putDividerEnd(Reader& reader, std::uint16_t row, std::uint8_t character) {
  // There is no terminating zero, so the view has to be made with its length of 1.
  const char text[1] = {static_cast<char>(character)};
  writeScreenText(reader, row, dividerColumn, std::string_view(text, 1), dialog_attributes::Box);
}

// One row of the box built in the row buffer: its label with the hot letter, the divider, and
// on the first three rows a component's label.
void drawLabelRow(Reader& reader, std::string_view label, const ComponentLabel* component) {
  auto& row = reader.dialogs.rowBuffer;
  auto put = [&row](std::uint16_t column, std::string_view text, std::uint8_t attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Columns are screen columns while the buffer starts at the box's left edge: column 3 goes
      // to index 2.
      row[column - boxColumn + i] = makeCell(static_cast<std::uint8_t>(text[i]), attribute);
    }
  };
  // The same buffer serves every row, so it is blanked first; otherwise the component labels would
  // stay on the rows below them.
  for (std::uint16_t i = 0; i < boxWidth; ++i) row[i] = makeCell(' ', dialog_attributes::Box);
  row[0] = row[boxWidth - 1] = makeCell(frame::Vertical, dialog_attributes::Box);
  put(labelColumn, label.substr(0, 1), dialog_attributes::HotLetter);
  put(labelColumn + 1, label.substr(1), dialog_attributes::Box);
  row[dividerColumn - boxColumn] = makeCell(divider::Line, dialog_attributes::Box);
  if (component != nullptr) put(componentLabelColumn, component->text, component->attribute);
  writeNextDialogRow(reader, boxWidth);
}

void drawBox(Reader& reader) {
  constexpr std::uint8_t greenLabelColour = 0x03;
  constexpr std::uint8_t blueLabelColour = 0x01;
  // The order must match componentOf, since a component's label, its value and the role of the
  // same number share a screen row.
  const std::array<ComponentLabel, 3> components{{
      {"Red", dialog_attributes::HotLetter},
      {"Green", reader.startup.monochrome ? dialog_attributes::Box : greenLabelColour},
      {"Blue", blueLabelColour},
  }};
  // Must come before anything is drawn, or the box itself would be saved and put back at the end.
  saveRegion(reader, boxRow, boxColumn, savedRows, boxWidth);
  drawTopBorder(reader, boxRow, boxColumn, boxWidth);
  putDividerEnd(reader, boxRow, divider::Top);
  for (unsigned role = 0; role < colourRoles.size(); ++role) {
    drawLabelRow(reader, colourRoles[role].label, role < components.size() ? &components[role] : nullptr);
  }
  drawLabelRow(reader, defaultsLabel, nullptr);
  drawBottomBorder(reader);
  // dialogRow is read after drawBottomBorder, so the mark goes on the row where that call left it.
  // The two calls must keep this order.
  putDividerEnd(reader, reader.dialogs.dialogRow, divider::Bottom);
}

void highlightRole(Reader& reader, unsigned role, bool on) {
  // The hot letter has its own pair of attributes, so the label is set in two parts: one cell,
  // then the nine after it.
  setCellAttributes(reader, roleRow(role), labelColumn, 1,
                on ? dialog_attributes::HighlightedHotLetter : dialog_attributes::HotLetter);
  setCellAttributes(reader, roleRow(role), labelColumn + 1, highlightedLabelCells, on ? dialog_attributes::Highlight : dialog_attributes::Box);
}

void showComponent(Reader& reader, WorkingPalette& working, unsigned component, std::uint8_t attribute) {
  // roleRow is used for the component number here: red, green and blue stand on rows 14, 15 and 16
  // whichever role is selected.
  printTwoDigits(reader, componentOf(roleColour(working, working.role), component), roleRow(component), valueColumn,
                 attribute);
}

void showColourNumber(Reader& reader, WorkingPalette& working) {
  const std::uint32_t number = colourNumber(roleColour(working, working.role));
  for (unsigned pair = 0; pair < 3; ++pair) {
    const std::uint32_t scale = pair == 0 ? 10000 : pair == 1 ? 100 : 1;
    // The number is printed as three pairs of digits: 123456 gives 12, 34 and 56 at columns 18, 20
    // and 22.
    printTwoDigits(reader, number / scale % 100, colourNumberRow, static_cast<std::uint16_t>(colourNumberColumn + 2 * pair),
                   dialog_attributes::ListRow);
  }
}

void showRole(Reader& reader, WorkingPalette& working) {
  for (unsigned component = 0; component < 3; ++component) {
    showComponent(reader, working, component,
                  component == working.component ? dialog_attributes::Highlight : dialog_attributes::ListRow);
  }
  showColourNumber(reader, working);
}

void selectRole(Reader& reader, WorkingPalette& working, unsigned role) {
  // The old row must lose its highlight before working.role is overwritten, or it would stay lit.
  highlightRole(reader, working.role, false);
  working.role = role;
  // Each newly selected role starts at red again.
  working.component = 0;
  highlightRole(reader, role, true);
  showRole(reader, working);
}

// The value keys; false for any other key.
bool changeValue(std::uint8_t scanCode, std::uint8_t& value) {
  switch (scanCode) {
    // At a limit the value stays but the key still counts as handled, so pressing left at 0 does
    // not beep.
    case keys::left.scanCode: if (value > 0) --value; return true;
    case keys::right.scanCode: if (value < maxComponent) ++value; return true;
    case keys::home.scanCode: value = 0; return true;
    case keys::end.scanCode: value = maxComponent; return true;
    default: return false;
  }
}

// The result is an optional so that role 0 counts as a match; a plain number would test as false
// there.
std::optional<unsigned> roleOfHotKey(std::uint8_t scanCode) {
  for (unsigned role = 0; role < colourRoles.size(); ++role) {
    if (colourRoles[role].hotKey == scanCode) return role;
  }
  return std::nullopt;
}

void loadNextDefaultSet(Reader& reader, WorkingPalette& working) {
  const std::span<const PaletteBlock> sets = defaultPalettes(reader.startup.monochrome);
  // Wraps around: with three sets the steps go 1, 2, 0 and 1 again.
  working.lastDefaultSet = static_cast<unsigned>((working.lastDefaultSet + 1) % sets.size());
  // The whole block is replaced, so changes made by hand since the last set are lost.
  working.block = sets[working.lastDefaultSet];
  setDacBlock(reader.platform.video, firstPaletteRegister, working.block.registers);
  selectRole(reader, working, 0);
}

}  // namespace

ColourEdit editColours(Reader& reader) {
  VideoHardware& video = reader.platform.video;
  // Brings the settings in line with the registers as they are now, so that Escape has the colours
  // from before the edit to write back.
  readPaletteBlock(reader);
  WorkingPalette working;
  readDacBlock(video, firstPaletteRegister, working.block.registers);
  drawBox(reader);
  highlightRole(reader, working.role, true);
  showRole(reader, working);
  while (true) {
    const KeyEvent key = readKey(reader);
    // An ended input stops the run with the box and the colours as they stand.
    if (inputEnded(reader)) return ColourEdit::Cancelled;
    // Fetched anew for each key, as the last one may have selected another role.
    DacColour& colour = roleColour(working, working.role);
    // The test itself changes the value in the working block; the branch then only passes the
    // change on to the DAC and the screen.
    if (changeValue(key.scanCode, componentOf(colour, working.component))) {
      setDacRegister(video, colourRoles[working.role].roleRegister, colour);
      showComponent(reader, working, working.component, dialog_attributes::Highlight);
      showColourNumber(reader, working);
    } else if (key.scanCode == keys::down.scanCode || key.scanCode == keys::up.scanCode) {
      showComponent(reader, working, working.component, dialog_attributes::ListRow);
      // Adding 2 modulo 3 is one step back without going below zero: up from red (0) gives blue
      // (2), and up from blue gives green (1).
      working.component = (working.component + (key.scanCode == keys::down.scanCode ? 1 : 2)) % 3;
      showComponent(reader, working, working.component, dialog_attributes::Highlight);
    } else if (const std::optional<unsigned> role = roleOfHotKey(key.scanCode)) {
      selectRole(reader, working, *role);
    } else if (key.scanCode == scanDefaults) {
      loadNextDefaultSet(reader, working);
    } else if (key.scanCode == keys::enter.scanCode) {
      // The registers already hold every change, so reading them back is all that accepting takes.
      readPaletteBlock(reader);
      restoreRegion(reader);
      return ColourEdit::Accepted;
    } else if (key.scanCode == keys::escape.scanCode) {
      // The settings have not changed since the editor opened, so writing them undoes single edits
      // and loaded default sets alike.
      writePaletteBlock(reader);
      restoreRegion(reader);
      return ColourEdit::Cancelled;
    } else {
      beep(reader);
    }
  }
}

// Accepted or cancelled makes no difference here: the outcome is the same for both.
CommandOutcome coloursCommand(Reader& reader, KeyEvent) {
  editColours(reader);
  return CommandOutcome::stay();
}

}  // namespace txr
