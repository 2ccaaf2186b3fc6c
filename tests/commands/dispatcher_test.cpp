// The main key table's reverse lookup, and what the dispatcher does with each kind of
// command outcome.
#include "commands/dispatcher.h"

#include <gtest/gtest.h>

#include "commands/plain_characters.h"
#include "commands/position_display.h"
#include "commands/small_commands.h"
#include "layout/navigation.h"
#include "settings/colour_editor.h"
#include "settings/config_file.h"
#include "settings/exit_menu.h"
#include "settings/margins_dialog.h"
#include "support/screens.h"

namespace txr::testing {
namespace {

struct Binding {
  std::uint8_t scanCode;
  CommandHandler handler;
};

TEST(MainKeyTable, EachScanCodeSelectsItsCommandAndUnknownKeysBeep) {
  const KeyTable& table = mainKeyTable();
  ASSERT_EQ(table.scanCodes.size(), 30U);
  for (const Binding binding : {Binding{0x49, pageBack}, Binding{0x51, pageForward}, Binding{0x50, lineForward},
                                Binding{0x48, lineBack}, Binding{0x47, chapterStart}, Binding{0x4F, chapterEnd},
                                Binding{0x3B, helpCommand}, Binding{0x23, helpCommand}, Binding{0x31, cycleNotesMode},
                                Binding{0x0B, zeroPrefix}, Binding{0x01, exitCommand}, Binding{0x12, exitCommand},
                                Binding{0x10, exitCommand}, Binding{0x32, marginsCommand}, Binding{0x1F, saveCommand},
                                Binding{0x11, showPosition}, Binding{0x28, plainCharactersCommand},
                                Binding{0x20, coloursCommand},
                                Binding{0x54, beepCommand}, Binding{0x00, beepCommand}, Binding{0x1C, beepCommand},
                                Binding{0x2D, beepCommand}}) {
    EXPECT_EQ(lookupKey(table, binding.scanCode), binding.handler) << "scan code " << int{binding.scanCode};
  }
}

TestBookSpec twoScreens() { return TestBookSpec{{}, {{"One", repeated("word", 700) + TokenList{".|"}}}, false}; }

TEST(Dispatcher, UnknownKeysShiftF1EnterAndTheRightButtonBeepAndKeepTheScreen) {
  OpenBook open = openBook(twoScreens());
  const ScreenSnapshot reading = open.session->snapshot();
  open.session->run("Shift+F1 Enter x RightClick");
  EXPECT_EQ(open.session->beeps(), 4U);
  EXPECT_EQ(open.session->snapshot(), reading);
}

TEST(Dispatcher, ALetterWorksInEitherCase) {
  OpenBook open = openBook(twoScreens());
  open.session->run("m");
  const ScreenSnapshot lower = open.session->snapshot();
  open.session->run("Esc M");
  EXPECT_EQ(open.session->snapshot(), lower);
}

TEST(Dispatcher, HelpClosesOnEscapeOrF1AndRunsAnyOtherKey) {
  OpenBook open = openBook(twoScreens());
  const ScreenSnapshot first = open.session->snapshot();
  open.session->run("F1");
  EXPECT_EQ(open.session->machine().video().displayedPage, 7);
  open.session->run("F1");
  EXPECT_EQ(open.session->machine().video().displayedPage, 0);
  EXPECT_EQ(open.session->snapshot(), first);
  open.session->run("H PgDn");
  EXPECT_EQ(open.session->machine().video().displayedPage, 0);
  EXPECT_NE(open.session->snapshot(), first);
  open.session->run("H H");
  EXPECT_EQ(open.session->machine().video().displayedPage, 7);
}

TEST(Dispatcher, TabBeepsWhileNothingIsRemembered) {
  OpenBook open = openBook(twoScreens());
  open.session->run("Tab");
  EXPECT_EQ(open.session->beeps(), 1U);
}

TEST(Dispatcher, ThePictureCommandComposesTheHelpPageAgainAndReturnsToTheSameScreen) {
  TestBookSpec spec = twoScreens();
  spec.withPicture = true;
  OpenBook open = openBook(spec);
  EXPECT_EQ(open.session->machine().video().mode, VideoMode::Graphics640x480);
  open.session->run("Enter PgDn");
  const ScreenSnapshot reading = open.session->snapshot();
  open.session->run("F1");
  const ScreenSnapshot help = open.session->snapshot();
  open.session->run("Esc P");
  EXPECT_EQ(open.session->machine().video().mode, VideoMode::Graphics640x480);
  open.session->run("Enter");
  EXPECT_EQ(open.session->snapshot(), reading);
  open.session->run("F1");
  EXPECT_EQ(open.session->snapshot(), help);
  // The picture is no jump: Tab has still nothing to return to.
  open.session->run("Esc Tab");
  EXPECT_EQ(open.session->snapshot(), reading);
  EXPECT_EQ(open.session->beeps(), 1U);
}

TEST(Dispatcher, WithoutAPictureTheCommandBeeps) {
  OpenBook open = openBook(twoScreens());
  open.session->run("P");
  EXPECT_EQ(open.session->beeps(), 1U);
}

}  // namespace
}  // namespace txr::testing
