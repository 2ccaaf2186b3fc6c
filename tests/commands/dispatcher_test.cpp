// What the dispatcher does with each kind of command outcome.
#include "commands/dispatcher.h"

#include <gtest/gtest.h>

#include "support/screens.h"

namespace txr::testing {
namespace {

// One chapter of 700 words, long enough for PgDn to show another screen. It has no picture; the
// picture test switches that on in its own copy.
TestBookSpec twoScreens() { return TestBookSpec{{}, {{"One", repeated("word", 700) + TokenList{".|"}}}, false}; }

TEST(Dispatcher, UnknownKeysShiftF1EnterAndTheRightButtonBeepAndKeepTheScreen) {
  OpenBook open = openBook(twoScreens());
  const ScreenSnapshot reading = open.session->snapshot();
  // Four inputs and four beeps: each one is refused once, and none is swallowed in silence. The
  // snapshot check then shows that a refused key leaves nothing behind on the screen.
  open.session->run("Shift+F1 Enter x RightClick");
  EXPECT_EQ(open.session->beeps(), 4U);
  EXPECT_EQ(open.session->snapshot(), reading);
}

TEST(Dispatcher, ALetterWorksInEitherCase) {
  OpenBook open = openBook(twoScreens());
  open.session->run("m");
  const ScreenSnapshot lower = open.session->snapshot();
  // Esc first closes what the small m opened, so that M starts from the reading screen as m did.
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
  // H is not one of the closing keys. The second H closes the page and then runs as a command,
  // which opens it again, whereas F1 twice ends on page 0.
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
  // A book with a picture opens in graphics mode, so Enter has to leave the picture before PgDn
  // can page.
  open.session->run("Enter PgDn");
  const ScreenSnapshot reading = open.session->snapshot();
  open.session->run("F1");
  const ScreenSnapshot help = open.session->snapshot();
  open.session->run("Esc P");
  EXPECT_EQ(open.session->machine().video().mode, VideoMode::Graphics640x480);
  open.session->run("Enter");
  EXPECT_EQ(open.session->snapshot(), reading);
  open.session->run("F1");
  // The picture changes the video mode in between, so this equality holds only if the help page
  // was composed anew.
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
