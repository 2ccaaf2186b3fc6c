// How the rules of an EPUB's markup become the book source: one small EPUB per rule, zipped
// from the fixture files, and the source it becomes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/press/epub/epub_fixtures.h"

namespace txr::press::testing {
namespace {

// Runs a table of chapter fixtures through the whole import and compares the complete source after
// the header, so a stray blank line or a lost escape fails a case. Each chapter is zipped with the
// same shared files; the title One in the expected texts comes from their table of contents. A new
// rule needs a fixture and a row here, not a new test.
struct MarkupCase {
  const char* what;
  const char* chapter;   // the fixture written as the chapter
  std::string expected;  // the source after its header
};

void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.what; }

class Markup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, BecomesTheBookSource) {
  const ImportedEpub epub = importEntries(fixtureBook(GetParam().chapter));
  ASSERT_EQ(epub.import.refusal, "");
  // The message is evaluated only when the check fails, so first() is not called on an empty list.
  EXPECT_FALSE(epub.import.errors) << epub.import.errors.first().message;
  EXPECT_EQ(sourceBody(epub.import), GetParam().expected);
}

// Text that would read as a mark is escaped: a verse line that begins with @end, and # or -- at
// the start of a paragraph, get a backslash, as do braces and the backslash itself. The indent of
// a verse line survives as no-break spaces. In the endnote case, the link that is no note leaves
// just its words.
INSTANTIATE_TEST_SUITE_P(
    Epub, Markup,
    ::testing::Values(
        MarkupCase{"italics", "italics.xhtml",
                   "@chapter One\n\nPlain, _em_, _i_ and _The Cite_; _outer inner still_.\n"},
        MarkupCase{"quotation", "quotation.xhtml",
                   "@chapter One\n\nShe read:\n\n> The light shall be shown\n\n> from sunset to sunrise.\n"},
        MarkupCase{"verse", "verse.xhtml",
                   "@chapter One\n\n@poem\nThe sea has put its shoulder to the door,\n\u00A0\u00A0and _leaned_, and leaned,\n\n"
                   "\\@end of the night\nthe keeper sleeps.\n@end\n\nAfter the poem.\n"},
        MarkupCase{"a footnote, its own number left out", "footnote.xhtml",
                   "@chapter One\n\nShe came on the last _boat_{It runs _once_ a month.} of October.\n\nNext.\n"},
        MarkupCase{"an endnote, its link back left out; a link that is no note", "endnote.xhtml",
                   "@chapter One\n\nThe log was kept{The keeper's log says _nine_.} daily; see the end.\n\nThe end.\n"},
        MarkupCase{"a rule and a star line", "rules.xhtml", "@chapter One\n\nBefore.\n\n---\n\n***\n\nAfter.\n"},
        MarkupCase{"alignment from the CSS", "alignment.xhtml",
                   "@chapter One\n\n^ Centred by class\n\n^ Centred by its parent\n\nLeft by its own\n\n"
                   ">> Right by a rule in a media block\n\n>> Right by its style\n\nPlain\n"},
        MarkupCase{"chapters from the table of contents", "chapters.xhtml",
                   "@chapter One\n\n^ Chapter One\n\nThe first.\n\n@chapter Two - the Return\n\nHere the second begins.\n\n"
                   "And goes on.\n"},
        MarkupCase{"line breaks in HTML that is not well-formed", "breaks.xhtml",
                   "@chapter One\n\nOne line\\\nand the next\u00A0\u2014 then more\n\nSecond paragraph & last.\n"},
        MarkupCase{"the book source's marks in the text", "escapes.xhtml",
                   "@chapter One\n\n\\# not a heading, \\{braces\\} and a back\\\\slash\n\n\\-- and a <tag>\n"}));

}  // namespace
}  // namespace txr::press::testing
