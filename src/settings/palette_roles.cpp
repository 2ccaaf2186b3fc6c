// The block covers DAC 7 to 14; 13 and 14 belong to no role but travel with the settings.
// The sets are listed by role and stored in register order.
#include "settings/palette_roles.h"

#include "core/reader.h"
#include "platform/video_bios.h"

namespace txr {
namespace {

// Holds the built-in colour sets and carries the settings' palette block to and from the DAC. This
// helper takes the colours by role and stores them by register, so the tables below can be read by
// role while the block goes to the DAC as it stands. The transfers work on the reader's settings,
// the same block that a save writes to the file.
constexpr PaletteBlock rolesInRegisterOrder(DacColour text, DacColour italics, DacColour poetry, DacColour quotations,
                                            DacColour notes, DacColour background) {
  // Index i belongs to DAC 7 + i: the text colour, passed first, lands at index 2, which is DAC 9
  // and byte offset 6 in colourRoles.
  return PaletteBlock{{background, italics, text, poetry, quotations, notes, DacColour{}, DacColour{}}};
}

constexpr std::array<PaletteBlock, 10> colourSets{
    defaultPaletteBlock,
    rolesInRegisterOrder({0, 42, 0}, {50, 50, 0}, {40, 40, 0}, {30, 43, 40}, {54, 45, 45}, {0, 0, 0}),
    rolesInRegisterOrder({41, 35, 10}, {39, 41, 0}, {40, 40, 30}, {40, 35, 33}, {54, 45, 45}, {0, 0, 0}),
    rolesInRegisterOrder({47, 38, 30}, {53, 30, 0}, {40, 40, 40}, {30, 43, 30}, {54, 52, 31}, {0, 0, 0}),
    rolesInRegisterOrder({34, 40, 32}, {47, 47, 39}, {49, 37, 22}, {44, 42, 0}, {45, 45, 50}, {0, 0, 0}),
    rolesInRegisterOrder({42, 40, 30}, {48, 39, 26}, {40, 40, 41}, {44, 42, 20}, {48, 50, 48}, {28, 25, 8}),
    rolesInRegisterOrder({31, 0, 34}, {45, 45, 28}, {50, 44, 39}, {0, 0, 0}, {41, 50, 41}, {34, 39, 4}),
    rolesInRegisterOrder({20, 20, 20}, {19, 25, 35}, {53, 42, 0}, {49, 44, 31}, {50, 45, 45}, {44, 35, 0}),
    rolesInRegisterOrder({0, 12, 10}, {52, 52, 52}, {50, 50, 0}, {40, 45, 30}, {52, 44, 44}, {36, 31, 38}),
    rolesInRegisterOrder({51, 40, 40}, {57, 31, 40}, {35, 50, 29}, {53, 44, 0}, {51, 51, 0}, {35, 36, 30}),
};

// Set 0 is also the source of applyMonochromeRoles, so a change here alters monochrome start-up
// too.
constexpr std::array<PaletteBlock, 2> greySets{
    rolesInRegisterOrder({36, 39, 24}, {46, 46, 46}, {50, 50, 50}, {44, 42, 20}, {61, 61, 61}, {0, 0, 0}),
    rolesInRegisterOrder({0, 0, 0}, {60, 60, 60}, {54, 54, 54}, {34, 34, 34}, {31, 31, 31}, {46, 46, 46}),
};

// What monochrome start-up puts over the current palette: DAC 8 to 12 of the grey set 0.
constexpr std::size_t firstTextRole = 1;  // DAC 8
constexpr std::size_t lastTextRole = 5;   // DAC 12

}  // namespace

std::span<const PaletteBlock> defaultPalettes(bool monochrome) {
  // The two sets differ in length, so callers must take the count from the span.
  if (monochrome) return greySets;
  return colourSets;
}

// The background at index 0 and the two entries after the roles keep their values.
void applyMonochromeRoles(PaletteBlock& palette) {
  for (std::size_t i = firstTextRole; i <= lastTextRole; ++i) palette.registers[i] = greySets[0].registers[i];
}

// For example {1, 2, 3} gives 4096 + 128 + 3 = 4227. A component above 63 would run into the next
// digit.
std::uint32_t colourNumber(DacColour colour) {
  return colour.red * 4096U + colour.green * 64U + colour.blue;
}

void writePaletteBlock(Reader& reader) {
  setDacBlock(reader.platform.video, firstPaletteRegister, reader.settings.palette.registers);
}

// Overwrites the block in the settings, so a later save stores what the DAC held.
void readPaletteBlock(Reader& reader) {
  readDacBlock(reader.platform.video, firstPaletteRegister, reader.settings.palette.registers);
}

}  // namespace txr
