// The line editor: one table of key sequences typed into the find field and the text and
// cursor they leave, the cursor's shapes, a label run, and random keys that must never
// reach outside the buffer or the field.
#include "commands/line_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "commands/accent_table.h"
#include "platform/bios_keys.h"
#include "platform/headless/headless_platform.h"
#include "core/reader.h"
#include "support/screens.h"
#include "support/temporary_folder.h"

namespace txr::testing {
namespace {

// The buffer is longer than the text and padded with blanks, so only its first `length` characters
// are compared.
std::string editText(const LineEditorState& editor) {
  return std::string(editor.buffer.begin(), editor.buffer.begin() + editor.length);
}

// One row of the table. `text`, `cursor` and `beeps` are the state after `keys`, while the editor
// is still open. The beeps are those of the whole session, so a beep while `before` was being
// typed would count too.
struct EditCase {
  const char* rule;
  std::string before;  // the previous find text
  std::string keys;    // typed into the find field
  std::string text;
  unsigned cursor;
  unsigned beeps;
};

// GoogleTest finds this overload through the namespace of EditCase and prints the rule for a
// failing case, where it would otherwise dump the bytes of the structure.
void PrintTo(const EditCase& edit, std::ostream* out) { *out << edit.rule; }

class FindField : public ::testing::TestWithParam<EditCase> {};

TEST_P(FindField, KeysLeaveTheTextAndTheCursor) {
  const EditCase& edit = GetParam();
  OpenBook open = openChapter(repeated("word", 300) + TokenList{".|"});
  // Escape cancels this first run but its text is kept, and the next F offers it as the old text.
  // With an empty `before` the run is left out, and the field opens empty.
  if (!edit.before.empty()) open.session->run("F \"" + edit.before + "\" Esc");
  // No Enter or Escape follows the keys, so the editor is still running when its state, its row on
  // the screen and the cursor are read below.
  open.session->run("F " + edit.keys);
  const LineEditorState& editor = open.session->reader().commands.editor;
  EXPECT_EQ(editText(editor), edit.text);
  EXPECT_EQ(editor.cursor, edit.cursor);
  EXPECT_EQ(open.session->beeps(), edit.beeps);
  // The field shows the text, and the hardware cursor stands where the editor's does.
  const std::vector<std::uint8_t> row = rowCodes(*open.session, 2);
  // The field's first character stands at row 2, column 9, so a text of n characters fills columns
  // 9 to 8 + n and the cursor at position c stands in column 9 + c.
  EXPECT_EQ(std::string(row.begin() + 9, row.begin() + 9 + static_cast<long>(edit.text.size())), edit.text);
  // The cell after the text must be blank, which shows that characters of a longer earlier text
  // were wiped. With "lamp" replaced by "x" this is column 10, where the "a" stood.
  EXPECT_EQ(row[9 + edit.text.size()], ' ');
  const std::optional<ShownCursor> cursor = displayedCursor(open.session->machine().video());
  ASSERT_TRUE(cursor);
  // The underline is the shape of insert mode. The one case that overwrites presses Ins a second
  // time at its end, so the same check holds for the whole table.
  EXPECT_EQ(*cursor, (ShownCursor{2, 9 + edit.cursor, CursorLook::Underline}));
}

// Two alphabets and the letters a to o, 26 + 26 + 15 = 67 characters, exactly the longest text the
// find field takes.
const std::string sixtySeven = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmno";

// The first key decides what becomes of an offered text: a character or a finished composition
// replaces it, while a cursor key or a refused key keeps it. In "abcd", Left twice puts the cursor
// at 2, Backspace removes "b" and leaves it at 1, and Del then removes "c", which gives "ad". In
// "one,two three", Ctrl+Right goes from 0 to 8, past the comma and just behind the space. A full
// field drops its last character for an insertion at 0, but ignores one typed at 67.
INSTANTIATE_TEST_SUITE_P(
    Keys, FindField,
    ::testing::Values(
        EditCase{"a character first replaces the old text", "lamp", "x", "x", 1, 0},
        EditCase{"End first keeps it for editing", "lamp", "End s", "lamps", 5, 0},
        EditCase{"Left first keeps it and inserts", "lamp", "Left x", "lamxp", 4, 0},
        EditCase{"a refused key first also keeps it", "lamp", "Up x", "lampx", 5, 1},
        EditCase{"a composition first replaces it", "lamp", "Ctrl+V e '", "\x82", 1, 0},
        EditCase{"letter then accent", "", "Ctrl+V e '", "\x82", 1, 0},
        EditCase{"accent then letter", "", "Ctrl+V ' e", "\x82", 1, 0},
        EditCase{"the fractions with Ctrl+D", "", "Ctrl+D 4 1 Ctrl+D 1 2", "\xAC\xAB", 2, 0},
        EditCase{"a first key with no group beeps", "lamp", "Ctrl+V x", "lamp", 4, 1},
        EditCase{"a pair not in the group beeps", "lamp", "Ctrl+V e x", "lamp", 4, 1},
        EditCase{"insert at the maximum pushes the last character out", "",
                 "\"" + sixtySeven + "\" Home Z", "Z" + sixtySeven.substr(0, 66), 1, 0},
        EditCase{"a full text with the cursor at the maximum takes nothing", "", "\"" + sixtySeven + "Q\"",
                 sixtySeven, 67, 0},
        EditCase{"Backspace at 0 does nothing", "ab", "Home Backspace", "ab", 0, 0},
        EditCase{"Del at the end does nothing", "ab", "End Del", "ab", 2, 0},
        EditCase{"Backspace and Del in the middle", "abcd", "Left Left Backspace Del", "ad", 1, 0},
        EditCase{"Right stops at the text's end", "", "\"ab\" Home Right Right Right", "ab", 2, 0},
        EditCase{"Ctrl+Right passes punctuation and stops after a space", "", "\"one,two three\" Home Ctrl+Right",
                 "one,two three", 8, 0},
        EditCase{"Ctrl+Right stops at the end", "", "\"one,two three\" Home Ctrl+Right Ctrl+Right",
                 "one,two three", 13, 0},
        EditCase{"Ctrl+Left stops after a space and at 0", "", "\"one,two three\" Ctrl+Left", "one,two three", 8, 0},
        EditCase{"Ctrl+Left twice reaches 0", "", "\"one,two three\" Ctrl+Left Ctrl+Left", "one,two three", 0, 0},
        EditCase{"Ctrl with the keypad's arrows beeps", "", "\"ab\" Ctrl+PadLeft Home Ctrl+PadRight", "ab", 0, 2},
        EditCase{"other keys of the cursor block beep", "", "\"ab\" PgUp Up", "ab", 2, 2},
        EditCase{"overwrite replaces, and grows the text at its end", "", "\"abc\" Home Ins X End d Ins",
                 "Xbcd", 4, 0},
        EditCase{"control characters and codes from B0 beep, others are taken", "", "\"a\" Tab \"\u2591\u00e9\"",
                 "a\x82", 2, 2},
        EditCase{"format and shell characters are text like any other", "", "\"%s%n $(rm) `x` \\\\\"",
                 "%s%n $(rm) `x` \\", 16, 0}));

TEST(LineEditor, TheCursorIsAnUnderlineInInsertModeABlockInOverwriteModeAndHiddenAfterwards) {
  OpenBook open = openChapter(repeated("word", 300) + TokenList{".|"});
  const VideoHardware& video = open.session->machine().video();
  EXPECT_FALSE(displayedCursor(video)) << "hidden while reading";
  open.session->run("F \"ab\"");
  EXPECT_EQ(displayedCursor(video), (ShownCursor{2, 11, CursorLook::Underline}));
  EXPECT_EQ(video.cursorShape.startLine, 11);
  EXPECT_EQ(video.cursorShape.endLine, 13);
  open.session->run("Ins");
  EXPECT_EQ(displayedCursor(video), (ShownCursor{2, 11, CursorLook::Block}));
  EXPECT_EQ(video.cursorShape.startLine, 0);
  open.session->run("Ins Left");
  EXPECT_EQ(displayedCursor(video), (ShownCursor{2, 10, CursorLook::Underline}));
  // Ins leaves the editor in overwrite mode when Escape closes it, so the underline after the next
  // F proves that the mode is not carried over from run to run.
  open.session->run("Ins Esc");
  EXPECT_FALSE(displayedCursor(video)) << "after Escape";
  // The cancelled "ab" is offered again with the cursor at its end, hence column 11 once more.
  open.session->run("F");
  EXPECT_EQ(displayedCursor(video), (ShownCursor{2, 11, CursorLook::Underline})) << "each run starts inserting";
  open.session->run("Enter");
  EXPECT_FALSE(displayedCursor(video)) << "after Enter";
}

// A group lists its second keys and results in turn: second, result, second, result. For each of
// them the test starts from the second key instead, and the first key must then give the same
// result.
TEST(AccentTable, EveryPairComposesTheSameInBothOrders) {
  const std::string firsts = "ELUaceinou,\"'`^-~124";
  unsigned pairs = 0;
  for (const char first : firsts) {
    const std::optional<AccentGroup> group = accentGroupOf(static_cast<std::uint8_t>(first));
    ASSERT_TRUE(group) << first;
    // Writing the bound as i + 1 keeps an empty group from wrapping round, as size() - 1 would,
    // and keeps the read of the result at i + 1 inside the list.
    for (std::size_t i = 0; i + 1 < group->pairs.size(); i += 2) {
      const std::uint8_t second = group->pairs[i];
      const std::optional<AccentGroup> reversed = accentGroupOf(second);
      ASSERT_TRUE(reversed) << first << second;
      EXPECT_EQ(composeAccent(*reversed, static_cast<std::uint8_t>(first)), group->pairs[i + 1]) << first << second;
      ++pairs;
    }
  }
  // A composition missing from both of its groups would still pass the loop, since nothing would
  // ask for it. Only this count, which takes each order separately, notices.
  EXPECT_EQ(pairs, 50U);
  EXPECT_FALSE(accentGroupOf(0));
  EXPECT_FALSE(accentGroupOf('x'));
  // The group of "e" exists, but 0 is not among its second keys, so nothing is composed.
  EXPECT_FALSE(composeAccent(*accentGroupOf('e'), 0));
}

// The editor on a machine of its own, with a pattern in all of text memory before each run.
class EditorAlone : public ::testing::Test {
 protected:
  // Calls the editor directly, without the reader's command loop. The script must therefore hold
  // the key that ends the run, and the result is the length of the accepted text, or nothing after
  // Escape.
  std::optional<std::uint16_t> run(const EditField& field, EditRun editRun, const std::string& script) {
    prepare(parseInputScript(script).script);
    return editLine(*reader_, field, editRun);
  }

  std::optional<std::uint16_t> runFind(const std::string& script) {
    prepare(parseInputScript(script).script);
    return editFindField(*reader_);
  }

  void prepare(const InputScript& script) {
    machine_.appendScript(script);
    // Only text memory is reset. The editor's state in the reader lives on, and the tests that
    // make several runs depend on that to see what one run leaves for the next.
    reader_->platform.video.textMemory = pattern_;
  }

  static std::array<std::uint8_t, textMemoryBytes> makePattern() {
    std::array<std::uint8_t, textMemoryBytes> bytes{};
    // The factor 7 is odd, so any 256 bytes in a row hold 256 different values: 3, 10, 17 and so
    // on. A byte copied from a near neighbour therefore shows up as a change.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return bytes;
  }

  // The order of these members matters, because they are built from top to bottom: the machine
  // takes the folder's path, the platform comes from the machine, and the reader is built from the
  // platform, the edition and the book.
  TemporaryFolder folder_;
  Edition edition_{};
  std::unique_ptr<BookData> book_ = std::make_unique<BookData>();
  HeadlessPlatform machine_{folder_.path().string(), {}};
  Platform platform_ = machine_.platform();
  std::unique_ptr<Reader> reader_ = std::make_unique<Reader>(platform_, edition_, *book_);
  const std::array<std::uint8_t, textMemoryBytes> pattern_ = makePattern();
};

TEST_F(EditorAlone, ALabelRunEditsFromItsFirstKeyAndTheNextFindStartsEmpty) {
  ASSERT_EQ(runFind("\"lamp\" Enter"), 4);
  // In a label run the first character does not replace the old text: "x" is added to "lamp" and
  // gives length 5, where a find run would give 1.
  ASSERT_EQ(run(EditField{2, 1, 77}, EditRun::Label, "x Enter"), 5);
  EXPECT_EQ(editText(reader_->commands.editor), "lampx");
  EXPECT_EQ(runFind("Enter"), 0) << "the label is not offered as find text";
  EXPECT_EQ(runFind("\"a\" Esc"), std::nullopt);
  EXPECT_EQ(runFind("Enter"), 1) << "a cancelled run keeps its text";
}

TEST_F(EditorAlone, DownAcceptsWithTheLayoutsTokenNumberAsTheSearchStartAndAFindResetsIt) {
  reader_->layout.tokenNumber = 1234;
  // Down accepts the text as Enter does, with the same length 2, but also stores the layout's
  // token number. The next find, accepted with Enter, keeps "ab" and sets the search start back to
  // 0.
  ASSERT_EQ(runFind("\"ab\" Down"), 2);
  EXPECT_EQ(reader_->commands.editor.searchStart, 1234U);
  ASSERT_EQ(runFind("Enter"), 2);
  EXPECT_EQ(reader_->commands.editor.searchStart, 0U);
}

// Random keys, the editing keys and every character among them, never change a byte of text
// memory outside the field's characters, and the text stays inside the field.
TEST_F(EditorAlone, RandomKeysStayInsideTheBufferAndTheField) {
  // Some of these keys are refused by the editor, so the run also covers what a beep leaves
  // behind.
  const std::array<KeyEvent, 16> editingKeys{keys::left,   keys::right,    keys::home,       keys::end,
                                             keys::insert, keys::del,      keys::backspace,  keys::ctrlLeft,
                                             keys::ctrlRight, keys::ctrlV, keys::ctrlD,      keys::up,
                                             keys::ctrlPadLeft, keys::shiftF1, keys::pageDown, keys::tab};
  // `asked` is the field handed to the editor and `bounded` the one it must really use. Row 30
  // becomes 24, a length of 200 at column 75 becomes 4, which ends at column 78, and 500 at column
  // 0 becomes 78.
  struct FieldCase {
    EditField asked;
    EditField bounded;
  };
  for (const FieldCase field : {FieldCase{findField, findField}, FieldCase{{2, 1, 77}, {2, 1, 77}},
                                FieldCase{{30, 75, 200}, {24, 75, 4}}, FieldCase{{0, 0, 500}, {0, 0, 78}}}) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
      // The seed is the loop's number, so a failure that names it can be repeated with the same
      // keys.
      std::mt19937 random(seed);
      InputScript script;
      for (int i = 0; i < 400; ++i) {
        const KeyEvent key = random() % 3 == 0 ? editingKeys[random() % editingKeys.size()]
                                               : keys::keyForCharacter(static_cast<std::uint8_t>(random() % 256));
        // These keys end a run. One in the middle would leave the rest of the script unread for
        // the next run, so they are left out and a single Enter closes the script. The scan code
        // is compared because a random character may come from the same key.
        if (key.scanCode == keys::enter.scanCode || key.scanCode == keys::escape.scanCode ||
            key.scanCode == keys::down.scanCode) {
          continue;
        }
        script.push_back({InputAction::Kind::Key, key, 0});
      }
      script.push_back({InputAction::Kind::Key, keys::enter, 0});
      prepare(script);
      editLine(*reader_, field.asked, EditRun::FindText);
      const LineEditorState& editor = reader_->commands.editor;
      const EditField& bounded = field.bounded;
      EXPECT_EQ(editor.field.maxLength, bounded.maxLength);
      EXPECT_LE(editor.length, bounded.maxLength);
      EXPECT_LE(editor.cursor, bounded.maxLength);
      // Blanks behind the text are a rule of the buffer, also after deletions and after characters
      // pushed out at the maximum.
      for (std::size_t i = editor.length; i < editor.buffer.size(); ++i) ASSERT_EQ(editor.buffer[i], ' ') << i;
      const auto& memory = reader_->platform.video.textMemory;
      // A row has 80 cells of two bytes, character first and attribute second. The field at row
      // 24, column 75 starts at byte 24 * 160 + 75 * 2 = 3990, and its four characters are bytes
      // 3990, 3992, 3994 and 3996. The odd bytes between them are attributes and must keep the
      // pattern.
      const std::size_t first = bounded.row * 160U + bounded.column * 2U;
      for (std::size_t i = 0; i < memory.size(); ++i) {
        const bool fieldCharacter = i >= first && i < first + bounded.maxLength * 2U && (i - first) % 2 == 0;
        if (!fieldCharacter) {
          ASSERT_EQ(memory[i], pattern_[i]) << "byte " << i << " seed " << seed;
        }
      }
    }
  }
}

}  // namespace
}  // namespace txr::testing
