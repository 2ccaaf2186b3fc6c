// What a book's CSS says about the alignment of its blocks: text-align in the rules of its
// stylesheets whose selector is one element with classes or an id (nothing that depends on
// where the element stands), and in an element's own style attribute.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <libxml/tree.h>

namespace txr::press {

enum class Alignment : std::uint8_t { Unset, Normal, Centre, Right };

class StyleRules {
 public:
  void addSheet(std::string_view css);
  // What the rules and the style attribute give the element; Unset when they say nothing, so
  // that it keeps its parent's alignment.
  Alignment alignmentOf(const xmlNode* element) const;

 private:
  struct Rule {
    std::string element;  // empty for any
    std::vector<std::string> classes;
    std::string id;
    Alignment alignment = Alignment::Unset;
    int specificity = 0;
  };
  void addRules(std::string_view css, unsigned depth);
  void addRule(std::string_view selectors, Alignment alignment);
  std::vector<Rule> rules_;  // in sheet order: a later rule wins over an equal one
};

// The text-align of a block of declarations ("color: red; text-align: center").
Alignment declaredAlignment(std::string_view declarations);

}  // namespace txr::press
