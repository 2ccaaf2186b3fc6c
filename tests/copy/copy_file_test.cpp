// The copy written to a file: a new file, an existing one overwritten, appended to after the
// separator line, or left for the free name proposed beside it; names with folders; and the
// file's message when the name cannot be a file.
#include "copy/copy_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "copy/copy_fixtures.h"

namespace txr::testing {
namespace {

// Copies the single word "Yes," and then works the dialogs that decide which file receives it.
// copyFirstWord stops on the dialog's file line, where a test can edit the name before it presses
// Enter. If the named file exists, a second dialog opens on Overwrite, with Append below it and a
// new file name last. Files and folders that a test needs must therefore be in the book folder
// before that Enter. The checks read the file's bytes back and compare the screen with the one
// before C.
const TokenList saidTheMan{"yes", ", ", "said", "the", "man", ".|"};
const std::string firstWord = copiedLine("Yes," + std::string(14, ' '));
// There is no Enter at the end: the keys that follow either edit the name or confirm it.
const std::string copyFirstWord = "C Enter Enter Down";

class CopyToFile : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return open.book->files().file(name); }
  void writeFile(const std::string& name, const std::string& text) const {
    writeConfigFile(path(name), std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  std::string row(unsigned index) const { return open.session->text()[index]; }

  OpenBook open = openChapter(saidTheMan);
  // Has to be declared after open, since members are initialised in the order of their declaration
  // and this one reads the session.
  ScreenSnapshot reading = open.session->snapshot();
};

TEST_F(CopyToFile, AnExistingFileIsOverwrittenWithoutASeparator) {
  writeFile("COPIED.001", "old text\r\n");
  open.session->run(copyFirstWord + " Enter");
  EXPECT_NE(row(2).find("Overwrite existing file"), std::string::npos);
  EXPECT_NE(row(4).find("Use new file: COPIED            .002"), std::string::npos);
  open.session->run("Enter");
  EXPECT_EQ(fileText(path("COPIED.001")), firstWord);
  EXPECT_EQ(open.session->snapshot(), reading);
}

TEST_F(CopyToFile, AppendingWritesTheSeparatorLineFirst) {
  writeFile("COPIED.001", "old text\r\n");
  // Down goes from Overwrite to Append. The three 0xC4 bytes and their CR LF come between the old
  // text and the copy.
  open.session->run(copyFirstWord + " Enter Down Enter");
  EXPECT_EQ(fileText(path("COPIED.001")), "old text\r\n\xC4\xC4\xC4\r\n" + firstWord);
  EXPECT_FALSE(std::filesystem::exists(path("COPIED.002")));
}

TEST_F(CopyToFile, AppendAfterEditingTheNewNameStillWritesToTheNamedFile) {
  writeFile("COPIED.001", "old text\r\n");
  // Listed once COPIED.001 is there, so any file that the copy adds would make the lists differ.
  const std::vector<std::string> entries = open.book->files().entries();
  // The second Down reaches the new name, where "new" typed from its start turns COPIED into
  // NEWIED. Up then goes back to Append, and the line chosen at Enter decides, not the line edited
  // last.
  open.session->run(copyFirstWord + " Enter Down Down Home n e w Up Enter");
  EXPECT_EQ(fileText(path("COPIED.001")), "old text\r\n\xC4\xC4\xC4\r\n" + firstWord);
  EXPECT_EQ(open.book->files().entries(), entries) << "no NEWIED.002";
}

TEST_F(CopyToFile, TheNewNameIsWrittenAndOfferedByTheNextCopy) {
  writeFile("COPIED.001", "old text\r\n");
  // Up from Overwrite, the top line, wraps around to the new name at the bottom.
  open.session->run(copyFirstWord + " Enter Up Enter");
  EXPECT_EQ(fileText(path("COPIED.002")), firstWord);
  EXPECT_EQ(fileText(path("COPIED.001")), "old text\r\n");
  open.session->run("C Enter Enter");
  EXPECT_NE(row(3).find("Copy text to a file:  COPIED            .002"), std::string::npos);
}

TEST_F(CopyToFile, TheFreeNameRunsFromDigitsToCapitals) {
  // With .001 to .009 taken, the last character goes on from 9 to A, which gives .00A and not
  // .010.
  for (char digit = '1'; digit <= '9'; ++digit) writeFile(std::string("COPIED.00") + digit, "x");
  open.session->run(copyFirstWord + " Enter");
  EXPECT_NE(row(4).find("Use new file: COPIED            .00A"), std::string::npos);
  open.session->run("Esc");
  EXPECT_EQ(open.session->snapshot(), reading) << "Escape in the exists dialog ends the copy";
  EXPECT_EQ(fileText(path("COPIED.001")), "x");
  // The proposal was not accepted, so the next copy must offer .001 again although that file still
  // exists.
  open.session->run("C Enter Enter");
  EXPECT_NE(row(3).find("COPIED            .001"), std::string::npos) << "the name as it was";
}

TEST_F(CopyToFile, ANameGoesBelowTheBookFolderAndADrivePrefixIsIgnored) {
  std::filesystem::create_directory(path("Notes"));
  // The typed name covers COPIED and part of its padding, and its dot jumps to the extension,
  // where "txt" replaces 001. The field turns letters into capitals, yet the folder created as
  // Notes must be found.
  open.session->run(copyFirstWord + " Home \"c:notes\\\\kept.txt\" Enter");
  EXPECT_EQ(fileText(open.book->files().path() / "Notes" / "KEPT.TXT"), firstWord);
  EXPECT_EQ(open.session->snapshot(), reading);
}

struct RefusedCase {
  const char* what;
  std::string keys;  // typed over the name from its start
};

class RefusedName : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedName, GivesTheFilesMessageAndTheCopyEnds) {
  OpenBook open = openChapter(saidTheMan);
  // Stands in the way in the first case only; the other two change the name before Enter.
  std::filesystem::create_directory(open.book->files().file("COPIED.001"));
  const ScreenSnapshot reading = open.session->snapshot();
  open.session->run(copyFirstWord + " Home " + GetParam().keys + " Enter");
  EXPECT_TRUE(shows(*open.session, fileMessage)) << GetParam().what;
  EXPECT_EQ(open.session->beeps(), 1U) << GetParam().what;
  open.session->run("x");
  EXPECT_EQ(open.session->snapshot(), reading) << GetParam().what;
}

// An empty key string leaves COPIED.001, the name of the folder just made. The second case gives
// NO\FILE.001, whose folder is absent. Space at the start blanks the whole name part, so that only
// the extension is left and there is no file name at all.
INSTANTIATE_TEST_SUITE_P(Names, RefusedName,
                         ::testing::Values(RefusedCase{"a folder of that name", ""},
                                           RefusedCase{"a folder that is not there", "n o \\ f i l e"},
                                           RefusedCase{"no name before the dot", "Space"}));

}  // namespace
}  // namespace txr::testing
