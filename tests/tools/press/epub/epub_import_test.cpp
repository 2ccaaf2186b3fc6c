// Reading an EPUB: the package's metadata and reading order in both versions, the cover as the
// title picture, characters without a code placed in the EPUB's files, and the containers
// that are refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "book/book_data.h"
#include "press/picture/picture_file.h"
#include "tools/press/epub/epub_fixtures.h"

namespace txr::press::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Builds whole EPUBs in memory as lists of ZIP entries and checks what the import makes of them.
// Most tests take the shared fixtures, swap or add an entry and pass the list through
// importEntries. The result holds either a refusal, which comes without a source, or a book that
// was read, with errors tied to places and warnings beside it. The tests assert that there is a
// source, or that there are no errors, before they look inside it.
std::vector<ZipEntry> epub2Book() {
  // The third field keeps the mimetype stored, not deflated. The introduction's entry name holds a
  // blank, so its text appears only if the package's reference to such a name is resolved.
  return {{"mimetype", "application/epub+zip", true},
          {"META-INF/container.xml", fixture("container.xml")},
          {"OEBPS/package.opf", fixture("epub2.opf")},
          {"OEBPS/toc.ncx", fixture("toc.ncx")},
          {"OEBPS/text/intro page.xhtml", fixture("intro.xhtml")},
          {"OEBPS/text/chapter.xhtml", fixture("chapters.xhtml")},
          {"OEBPS/images/cover.png", pngImage(800, 1200)}};
}

TEST(EpubPackage, TitleAuthorAndDateComeFromTheMetadata) {
  const ImportedEpub epub3 = importEntries(fixtureBook("italics.xhtml"));
  ASSERT_TRUE(epub3.import.source) << epub3.import.refusal;
  const EditionTexts& edition = epub3.import.source->edition;
  EXPECT_EQ(edition.title, "Lantern");
  EXPECT_EQ(edition.author, "Ada Writer");  // the creator whose role is author, not the first
  EXPECT_EQ(edition.year, "1921");
  EXPECT_EQ(edition.notice[0], "You have been reading Lantern, by Ada Writer.");

  const ImportedEpub epub2 = importEntries(epub2Book());
  ASSERT_TRUE(epub2.import.source) << epub2.import.refusal;
  EXPECT_EQ(epub2.import.source->edition.author, "Ada Writer");
  EXPECT_EQ(epub2.import.source->edition.year, "1890");  // the publication, not the modification
}

TEST(EpubPackage, TheSpineOrdersTheTextAndTheNcxNamesItsChapters) {
  const ImportedEpub epub = importEntries(epub2Book());
  ASSERT_FALSE(epub.import.errors);
  // The same chapters.xhtml gives the titles One and Two - the Return in the markup tests, so the
  // titles here must come from toc.ncx. The first heading also stays in the text, as a centred
  // line.
  EXPECT_EQ(sourceBody(epub.import),
            "@chapter Introduction\n\nAn introduction.\n\n@chapter Chapter One\n\n^ Chapter One\n\nThe first.\n\n"
            "@chapter Two\n\nHere the second begins.\n\nAnd goes on.\n");
  std::vector<std::optional<std::string>> titles;
  for (const ChapterMark& chapter : epub.import.source->chapters) titles.push_back(chapter.title);
  EXPECT_THAT(titles, ElementsAre("Introduction", "Chapter One", "Two"));
}

TEST(EpubPackage, TheCoverBecomesATitlePictureWithinItsLimits) {
  std::string opf = fixture("package.opf");
  // 33 is the length of the replaced text: 9 for cover.png, 13 up to the equals sign and 11 for
  // the quoted type. If the fixture's wording changes, find gives npos and replace throws
  // std::out_of_range.
  opf.replace(opf.find("cover.png\" media-type=\"image/png\""), 33, "cover.jpg\" media-type=\"image/jpeg\"");
  const auto jpegBook = withEntry(fixtureBook("italics.xhtml", {{"OEBPS/cover.jpg", jpegImage(1600, 2400)}}),
                                  {"OEBPS/package.opf", opf});
  for (const auto& book : {fixtureBook("italics.xhtml", {{"OEBPS/cover.png", pngImage(1600, 2400)}}), epub2Book(), jpegBook}) {
    const ImportedEpub epub = importEntries(book);
    ASSERT_TRUE(epub.import.cover);
    const PictureImage& cover = *epub.import.cover;
    EXPECT_EQ(pictureSizeFault(cover.width, cover.height), "");
    EXPECT_EQ(encodePicture(cover).error, "");
    EXPECT_NEAR(static_cast<double>(cover.width) / cover.height, 2.0 / 3.0, 0.02);
    // Sixteen greys take four bit planes, and each row of a plane is padded to whole bytes: a
    // width of 100 needs (100 + 7) / 8 = 13 bytes, so 150 rows take 4 x 13 x 150 = 7800. The
    // division has to stay in integers to round this way.
    EXPECT_GT(4.0 * ((cover.width + 7) / 8) * cover.height, 0.9 * picturePlanesCapacity);  // no smaller than it must be
    EXPECT_EQ(cover.pixels.front(), 14);                                                 // light on the left
    EXPECT_EQ(cover.pixels.back(), 1);                                                   // dark on the right
  }
}

TEST(EpubPackage, EveryCharacterWithoutACodeIsPlacedInItsFile) {
  const ImportedEpub refused = importEntries(fixtureBook("unshown.xhtml"));
  ASSERT_EQ(refused.import.errors.list.size(), 3u);
  std::vector<std::string> places;
  for (const SourceError& error : refused.import.errors.list) {
    // An error's position refers to the assembled source; placeOf turns it back into the entry and
    // line it came from.
    places.push_back(refused.import.lines.placeOf(error.at) + ": " + error.message);
  }
  EXPECT_THAT(places, ElementsAre("OEBPS/text/chapter.xhtml:5: the character U+20AC has no code in the book's character set",
                                  "OEBPS/text/chapter.xhtml:6: the character U+0142 has no code in the book's character set",
                                  "OEBPS/text/chapter.xhtml:8: the character U+20AC has no code in the book's character set"));

  // The first option keeps its default; the second turns these errors into replacements, EUR for
  // the euro sign and a plain l for U+0142. The warning's 3 counts occurrences, though only two
  // different characters are involved.
  const ImportedEpub replaced = importEntries(fixtureBook("unshown.xhtml"), {{}, true});
  ASSERT_FALSE(replaced.import.errors);
  EXPECT_THAT(sourceBody(replaced.import), HasSubstr("It cost 5 EUR, paid in _zloty_ to the keeper."));
  EXPECT_THAT(replaced.warnings, Contains(HasSubstr("3 characters without a code are replaced")));
}

TEST(EpubPackage, ANotesSectionInTheSpineIsLeftOutOnceItsNotesAreMoved) {
  std::string opf = fixture("package.opf");
  // Cuts the 12 characters of the attribute, its leading blank included. The expected source is
  // the same as in the markup tests, where the attribute stays: the note stands in its braces and
  // is not repeated at the end.
  opf.replace(opf.find(" linear=\"no\""), 12, "");
  const ImportedEpub epub = importEntries(withEntry(fixtureBook("endnote.xhtml"), {"OEBPS/package.opf", opf}));
  ASSERT_FALSE(epub.import.errors);
  EXPECT_EQ(sourceBody(epub.import),
            "@chapter One\n\nThe log was kept{The keeper's log says _nine_.} daily; see the end.\n\nThe end.\n");
}

TEST(EpubPackage, ADocumentCannotReadFilesThroughItsEntities) {
  // The entity is declared, so its reference is no syntax error. It must add nothing to the text,
  // and the blanks on its two sides then join into one.
  const std::string chapter =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE html [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>Before &secret; after.</p></body></html>";
  const ImportedEpub epub = importEntries(withEntry(fixtureBook("italics.xhtml"), {"OEBPS/text/chapter.xhtml", chapter}));
  ASSERT_FALSE(epub.import.errors);
  EXPECT_EQ(sourceBody(epub.import), "@chapter One\n\nBefore after.\n");
}

struct HostileCase {
  const char* what;
  std::vector<ZipEntry> entries;
  const char* refusal;
};

// GoogleTest finds this overload through the argument's namespace; without it a failure would show
// the case as raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.what; }

class Hostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, IsRefusedWithAClearMessage) {
  const ImportedEpub epub = importEntries(GetParam().entries);
  EXPECT_THAT(epub.import.refusal, HasSubstr(GetParam().refusal));
  EXPECT_FALSE(epub.import.source);
}

// Cuts from the first tag that begins with the name to the end of its closing tag, so the fixture
// must hold both. The 3 stands for the closing tag's brackets and slash: for spine, 5 + 3 = 8.
std::string packageWithout(const std::string& element) {
  std::string opf = fixture("package.opf");
  const std::size_t start = opf.find("<" + element);
  const std::size_t end = opf.find("</" + element + ">") + element.size() + 3;
  return opf.erase(start, end - start);
}

// Only this declaration is added; the chapter it names stays readable in the archive. The refusal
// therefore rests on the declaration, not on a chapter that fails to parse.
const char* encryption =
    "<encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\" "
    "xmlns:enc=\"http://www.w3.org/2001/04/xmlenc#\"><enc:EncryptedData>"
    "<enc:EncryptionMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#aes128-cbc\"/>"
    "<enc:CipherData><enc:CipherReference URI=\"OEBPS/text/chapter.xhtml\"/></enc:CipherData>"
    "</enc:EncryptedData></encryption>";

INSTANTIATE_TEST_SUITE_P(
    Epub, Hostile,
    ::testing::Values(
        HostileCase{"an absolute path", fixtureBook("italics.xhtml", {{"/etc/cron.d/job", "x"}}), "has an absolute path"},
        HostileCase{"a path out of the book", fixtureBook("italics.xhtml", {{"../../evil.sh", "x"}}), "climbs out of the book"},
        HostileCase{"a path that climbs out midway", fixtureBook("italics.xhtml", {{"OEBPS/../../evil.sh", "x"}}),
                    "climbs out of the book"},
        HostileCase{"a zip bomb", fixtureBook("italics.xhtml", {{"OEBPS/text/bomb.xhtml", std::string(8u << 20, ' ')}}),
                    "(a zip bomb?)"},
        HostileCase{"no spine", withEntry(fixtureBook("italics.xhtml"), {"OEBPS/package.opf", packageWithout("spine")}),
                    "the package has no spine"},
        HostileCase{"an empty spine",
                    withEntry(fixtureBook("italics.xhtml"),
                              {"OEBPS/package.opf", packageWithout("spine") + "<!-- --><spine></spine>"}),
                    "OEBPS/package.opf: line"},
        HostileCase{"no container.xml", {{"mimetype", "application/epub+zip", true}, {"OEBPS/package.opf", fixture("package.opf")}},
                    "no META-INF/container.xml: this is no EPUB"},
        HostileCase{"a package that is not XML", withEntry(fixtureBook("italics.xhtml"), {"OEBPS/package.opf", "<package><oops"}),
                    "OEBPS/package.opf: line 1:"},
        HostileCase{"a package with faults on several lines",
                    withEntry(fixtureBook("italics.xhtml"), {"OEBPS/package.opf", "<package>\n<a></b>\n<c>\n<d"}),
                    "OEBPS/package.opf: line 2: opening and ending tag mismatch"},
        HostileCase{"encrypted content", fixtureBook("italics.xhtml", {{"META-INF/encryption.xml", encryption}}),
                    "encrypted (DRM); only DRM-free books can be pressed"}));

// libxml2 halts at its own depth and the HTML parser keeps what it had read, so a document
// nested beyond any book's would lose its text without notice.
TEST(EpubContainer, ADocumentNestedBeyondAnyBooksIsLeftOutWithAWarning) {
  // The two halves of the test differ only in depth: 300 lies beyond the limit of 200, while 150
  // stays below it even with html and body counted.
  const auto nested = [](int depth) {
    std::string doc = "<html><body>";  // no closing tags: read by the HTML parser
    for (int i = 0; i < depth; ++i) doc += "<div>";
    return doc + "Deep words & more";
  };
  const ImportedEpub deep = importEntries(withEntry(fixtureBook("italics.xhtml"), {"OEBPS/text/chapter.xhtml", nested(300)}));
  EXPECT_THAT(deep.warnings,
              Contains("OEBPS/text/chapter.xhtml nests its elements more than 200 deep and is left out"));
  EXPECT_THAT(deep.import.lines.text(), Not(HasSubstr("Deep words")));

  const ImportedEpub shallow = importEntries(withEntry(fixtureBook("italics.xhtml"), {"OEBPS/text/chapter.xhtml", nested(150)}));
  ASSERT_TRUE(shallow.import.source) << shallow.import.refusal;
  EXPECT_THAT(sourceBody(shallow.import), HasSubstr("Deep words & more"));
}

// An EPUB's documents are UTF-8; one that is neither that nor well-formed XML in the encoding
// it declares is refused at its first foreign byte rather than read byte by byte as something.
TEST(EpubContainer, ADocumentNotInUtf8IsRefusedUnlessItIsXmlInTheEncodingItDeclares) {
  const std::string latin1Html = "<html><body>\n<p>A caf\xE9 by the quay<br></p>";
  const ImportedEpub refused = importEntries(withEntry(fixtureBook("italics.xhtml"), {"OEBPS/text/chapter.xhtml", latin1Html}));
  EXPECT_EQ(refused.import.refusal, "OEBPS/text/chapter.xhtml: line 2: malformed UTF-8");
  EXPECT_FALSE(refused.import.source);

  const std::string latin1Xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>A caf\xE9 by the quay.</p></body></html>";
  const ImportedEpub read = importEntries(withEntry(fixtureBook("italics.xhtml"), {"OEBPS/text/chapter.xhtml", latin1Xml}));
  ASSERT_TRUE(read.import.source) << read.import.refusal;
  EXPECT_THAT(sourceBody(read.import), HasSubstr("A caf\u00E9 by the quay."));
}

TEST(EpubContainer, WhatIsNoZipIsRefused) {
  std::vector<std::string> warnings;
  // Starts with the signature of a ZIP entry and then breaks off, so looking at the first four
  // bytes alone would not be enough to refuse it.
  const std::string text = "PK\x03\x04 but nothing more";
  EXPECT_THAT(importEpub({text.begin(), text.end()}, {}, warnings).refusal, HasSubstr("not a readable ZIP container"));
}

}  // namespace
}  // namespace txr::press::testing
