// The help page through the commands: F1 closing on the key that runs next, and no way of
// reading (paging, the go-to menu, find) that shows the help page's text on the reading page.
#include <gtest/gtest.h>

#include <string>

#include "support/screens.h"

namespace txr::testing {
namespace {

// Every word of the default help page but "helpful" also stands in the book's text.
TestBookSpec helpWordsInTheText() {
  const TokenList chapter = repeated("word", 200) + TokenList{"row", "help"} + repeated("word", 300) + TokenList{".|"};
  return TestBookSpec{{}, {{"One", chapter}, {"Two", repeated("more", 300) + TokenList{".|"}}}, false};
}

bool showsHelpText(const ReaderSession& session) {
  for (const std::string& row : session.text()) {
    if (row.find("Help row") != std::string::npos || row.find("help row") != std::string::npos ||
        row.find("Helpful") != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(HelpPage, F1ThenPgDnClosesItAndPagesForward) {
  OpenBook open = openBook(helpWordsInTheText());
  open.session->run("PgDn");
  const ScreenSnapshot paged = open.session->snapshot();
  open.session->run("PgUp F1");
  ASSERT_EQ(open.session->machine().video().displayedPage, 7);
  open.session->run("PgDn");
  EXPECT_EQ(open.session->machine().video().displayedPage, 0);
  EXPECT_EQ(open.session->snapshot(), paged);
}

TEST(HelpPage, NoWayOfReadingShowsItsTextOnTheReadingPage) {
  OpenBook open = openBook(helpWordsInTheText());
  for (const char* keys : {"PgUp", "Up", "Home", "PgDn Home PgUp", "G Enter", "G Left Right Enter", "G End Enter PgUp",
                           "G Home Enter", "F \"helpful\" Enter Esc", "F \"row\" Enter", "F \"help\" Enter", "A Esc",
                           "Tab Tab PgUp", "Home Up Up"}) {
    open.session->run(keys);
    EXPECT_EQ(open.session->machine().video().displayedPage, 0) << keys;
    EXPECT_FALSE(showsHelpText(*open.session)) << keys;
  }
  open.session->run("F1");
  EXPECT_TRUE(showsHelpText(*open.session)) << "the help page itself";
}

TEST(HelpPage, FindShowsTheOccurrenceInTheTextNotTheOneOnTheHelpPage) {
  OpenBook open = openBook(helpWordsInTheText());
  open.session->run("F \"row\" Enter");
  const std::uint32_t help = open.book->checkpointTokens()[1];
  EXPECT_GT(open.session->reader().layout.positioning.highlightToken, help);
}

}  // namespace
}  // namespace txr::testing
