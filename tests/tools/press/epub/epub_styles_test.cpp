// The CSS reader's limits: a sheet of conditional blocks nested beyond any book's is read to a
// fixed depth, without running the stack out.
#include <gtest/gtest.h>

#include "press/epub/epub_styles.h"
#include "press/epub/xml_document.h"

namespace txr::press::testing {
namespace {

TEST(EpubStyles, DeeplyNestedBlocksAreReadToAFixedDepth) {
  std::string css = "@media screen { .near { text-align: center } }";
  for (int i = 0; i < 200000; ++i) css += "@media x {";
  css += ".far { text-align: right }";
  StyleRules rules;
  rules.addSheet(css);
  const std::string page = "<html><body><p class=\"near\">a</p><p class=\"far\">b</p></body></html>";
  std::string error;
  const XmlDocument document = XmlParser().parseXml(page, "page.xhtml", error);
  ASSERT_TRUE(document) << error;
  const xmlNode* body = xmlDocGetRootElement(document.get())->children;
  EXPECT_EQ(rules.alignmentOf(body->children), Alignment::Centre);
  EXPECT_EQ(rules.alignmentOf(body->children->next), Alignment::Unset);
}

}  // namespace
}  // namespace txr::press::testing
