// The ZIP writer's containers as the EPUB reader opens them: stored and deflated entries read
// back as written, and the same entries give the same bytes.
#include <gtest/gtest.h>

#include "press/epub/epub_container.h"
#include "press/epub/zip_writer.h"

namespace txr::press::testing {
namespace {

TEST(ZipWriter, StoredAndDeflatedEntriesReadBackAsWritten) {
  std::string chapter;
  for (int i = 0; i < 4000; ++i) chapter += "<p>line " + std::to_string(i % 7) + "</p>\n";
  const std::vector<ZipEntry> entries = {{"mimetype", "application/epub+zip", true},
                                         {"OEBPS/text/chapter.xhtml", chapter, false},
                                         {"OEBPS/empty.css", "", false}};
  const std::vector<std::uint8_t> bytes = zipArchive(entries);
  ASSERT_FALSE(bytes.empty());
  EXPECT_LT(bytes.size(), chapter.size() / 10) << "the chapter is not deflated";
  EXPECT_EQ(zipArchive(entries), bytes);
  // A stored mimetype comes first, readable at its fixed offset as EPUB readers expect it.
  EXPECT_EQ(std::string(bytes.begin() + 30, bytes.begin() + 38), "mimetype");
  EXPECT_EQ(std::string(bytes.begin() + 38, bytes.begin() + 58), "application/epub+zip");

  std::string error;
  const std::unique_ptr<EpubContainer> container = EpubContainer::open(bytes, error);
  ASSERT_TRUE(container) << error;
  for (const ZipEntry& entry : entries) {
    const std::optional<std::string> read = container->read(entry.name, error);
    ASSERT_TRUE(read) << entry.name << ": " << error;
    EXPECT_EQ(*read, entry.bytes) << entry.name;
  }
}

}  // namespace
}  // namespace txr::press::testing
