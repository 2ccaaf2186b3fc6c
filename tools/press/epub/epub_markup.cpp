// The walk gathers a block's inline content into a run and writes it when the block ends, so
// a block inside another ends the text before it. A document whose every block was a note
// moved to its reference (a notes section) is left out, with the chapters it started.
#include "press/epub/epub_markup.h"

#include <algorithm>

#include "press/epub/epub_package.h"
#include "press/source/ascii_text.h"
#include "press/source/book_source.h"
#include "press/source/imported_edition.h"
#include "press/source/nearest_plain.h"

namespace txr::press {
namespace {

// Walks the XHTML tree of a document and writes it as lines of book source. The functions walk and
// element call each other down the tree, and text goes into the run that run_ points to, normally
// paragraph_. Block elements flush that run before and after their content, with the alignment and
// quotation that Context carries down by value. A note reference points run_ at a separate run for
// a while, so the note's text lands inside the unfinished paragraph. A chapter waits in chapter_
// until blockStart writes it before the next block, which may be in a later document.
constexpr std::string_view skipped[] = {"head",   "script", "style",  "title",  "template", "noscript", "img",
                                        "image",  "svg",    "video",  "audio",  "object",   "embed",    "iframe",
                                        "canvas", "map",    "button", "input",  "select",   "textarea", "nav",
                                        "math",   "rt",     "rp"};
// Headings, blockquote, pre, hr and table cells are missing here because element treats them
// apart.
constexpr std::string_view blocks[] = {"p",       "div",     "section", "article", "aside",   "header",     "footer",
                                       "main",    "body",    "figure",  "figcaption", "li",   "ol",         "ul",
                                       "dl",      "dt",      "dd",      "table",   "thead",   "tbody",      "tfoot",
                                       "tr",      "caption", "address", "center",  "hgroup",  "details",    "summary",
                                       "html",    "fieldset", "legend"};
constexpr std::string_view italicElements[] = {"em", "i", "cite"};
constexpr std::string_view verseWords[] = {"poem", "poetry", "verse", "stanza"};
constexpr std::string_view backlinkTexts[] = {"\u21A9", "\u2191", "^", "back", "return", "[back]", "[return]"};

template <std::size_t N>
bool isOneOf(const std::string& name, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The digit test keeps "hr", also two letters long, from passing as a heading.
bool isHeading(const std::string& name) { return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6'; }

bool isVerse(const xmlNode* node) {
  const std::string classes = classesOf(node);
  const std::string semantics = semanticsOf(node);
  for (std::string_view word : verseWords) {
    // The class needs a blank before the word but nothing after it, so "poem-line" counts as well;
    // the semantic value below must end with the word.
    if (classes.find(" " + std::string(word)) != std::string::npos) return true;
    if (semantics.find(":" + std::string(word) + " ") != std::string::npos) return true;
  }
  return false;
}

bool isHidden(const xmlNode* node) { return attribute(node, "hidden").has_value() || hasSemantic(node, "pagebreak"); }

// A block of verse with lines of its own (a stanza) rather than one line.
bool holdsLines(const xmlNode* node) {
  if (hasClassWord(node, "stanza")) return true;
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    const std::string name = localName(child);
    // A div around a p or a br holds lines; a div with nothing but text or a span in it is one
    // line.
    if (name == "br" || isOneOf(name, blocks) || holdsLines(child)) return true;
  }
  return false;
}

Alignment oldAlignment(const xmlNode* node) {
  const std::string align = lowerAscii(attribute(node, "align").value_or(""));
  if (align == "center" || localName(node) == "center") return Alignment::Centre;
  if (align == "right") return Alignment::Right;
  // Other values, such as "left", give Unset, so the alignment of the surrounding block stays in
  // force.
  return Alignment::Unset;
}

}  // namespace

EpubPlace MarkupWriter::placeOf(const xmlNode* node) {
  const std::string path = node && node->doc && node->doc->URL ? reinterpret_cast<const char*>(node->doc->URL) : "";
  return {lines_.fileIndex(path), lineOf(node)};
}

std::string MarkupWriter::chapterTitle(std::string title) {
  // Both characters take three bytes in UTF-8, hence the 3. The substitutes do not contain the
  // character sought, so the search ends.
  for (std::size_t at = 0; (at = title.find("\u2014")) != std::string::npos;) title.replace(at, 3, "-");
  for (std::size_t at = 0; (at = title.find("\u2026")) != std::string::npos;) title.replace(at, 3, "...");
  if (replace_) title = withNearestPlain(title, replaced_);
  // Shortening comes last, because the substitutions can change the length and the limit applies
  // to the finished title.
  return shortenAtWord(collapseBlanks(title), chapterTitleLength);
}

void MarkupWriter::chapterAt(const xmlNode* node) {
  std::optional<std::string> id = attribute(node, "id");
  if (!id && localName(node) == "a") id = attribute(node, "name");
  if (!id) return;
  const auto found = chapterIds_.find(*id);
  if (found == chapterIds_.end()) return;
  chapter_ = PendingChapter{chapterTitle(found->second.title), found->second.place, false};
  // Erased so that a second element with the same id does not start the chapter again.
  chapterIds_.erase(found);
}

// Called when a block is certain to follow, so a chapter line is not written for empty elements.
void MarkupWriter::blockStart() {
  if (chapter_) {
    lines_.blankLine();
    lines_.startLine(chapter_->title.empty() ? "@chapter" : "@chapter " + chapter_->title, chapter_->place);
    chapter_.reset();
  }
  lines_.blankLine();
}

void MarkupWriter::flush(const Context& context, bool heading) {
  InlineRun& run = paragraph_;
  // A run without text writes nothing and leaves a pending chapter waiting.
  if (!run.hasText()) {
    run.clear();
    return;
  }
  // The title must be taken before blockStart, which writes the chapter line and resets chapter_.
  // If a paragraph comes before the heading, the chapter has already gone out without a title. The
  // heading is rendered from a copy into scratch lines, and the run itself is still written as a
  // centred line below.
  if (heading && chapter_ && chapter_->titleFromHeading && chapter_->title.empty()) {
    InlineRun copy = run;
    SourceLines scratch;
    copy.write(scratch, "", RunLines::Separate);
    chapter_->title = chapterTitle(scratch.text());
  }
  blockStart();
  if (run.isStarLine()) {
    lines_.startLine("***", run.place());
  } else if (heading || context.alignment == Alignment::Centre) {
    run.write(lines_, "^ ", RunLines::Separate);
  } else if (context.alignment == Alignment::Right) {
    run.write(lines_, ">> ", RunLines::Separate);
  } else {
    // The quotation mark is used when neither centre nor right applies; a centred block inside a
    // blockquote gets "^ " alone.
    run.write(lines_, context.quotation ? "> " : "", RunLines::Joined);
  }
  // Headings do not count as body, so a notes section that has just its heading left can still be
  // dropped.
  bodyWritten_ = bodyWritten_ || !heading;
  run.clear();
}

void MarkupWriter::text(const xmlNode* node, const Context& context) {
  std::string replaced;
  std::string_view content = reinterpret_cast<const char*>(node->content);
  // The local string must outlive the loop, since content is a view into it.
  if (replace_) content = replaced = withNearestPlain(content, replaced_);
  EpubPlace place = placeOf(node);
  for (std::size_t start = 0; start <= content.size();) {
    const std::size_t end = std::min(content.find('\n', start), content.size());
    if (context.preformatted) {
      run_->text(content.substr(start, end - start), place, true);
      if (end < content.size()) run_->lineBreak();
    } else {
      run_->text(content.substr(start, end + 1 - start), place);  // the line break becomes a blank
    }
    ++place.line;
    start = end + 1;
  }
}

void MarkupWriter::note(const xmlNode* link, const NoteReference& reference) {
  if (noteLink_) return;  // a note inside a note: its marker goes
  InlineRun note;
  InlineRun* outer = run_;
  const unsigned outerItalics = italics_;
  // Run, italic depth and link are swapped for the walk and put back after it, so the note starts
  // upright and leaves the paragraph's state as it was. The fresh Context keeps the verse or
  // quotation around the reference from affecting the note.
  run_ = &note;
  italics_ = 0;
  noteLink_ = link;
  walk(reference.text->children, Context{});
  if (italics_ % 2 == 1) note.italics();
  noteLink_ = nullptr;
  italics_ = outerItalics;
  run_ = outer;
  note.dropLeading(reference.marker);
  // A note with nothing left after its marker is dropped, and the reference's own marker with it.
  if (!note.hasText()) return;
  // Italics around the reference are ended before the note and resumed after it; the same call
  // marks both start and end.
  if (italics_ > 0) run_->italics();
  run_->noteOpen();
  run_->append(note);
  run_->noteClose();
  if (italics_ > 0) run_->italics();
}

void MarkupWriter::link(xmlNode* node, const Context& context) {
  if (const NoteReference* reference = notes_.referenceAt(node)) {
    note(node, *reference);
    return;
  }
  if (noteLink_) {
    // Inside a note, the link back to the reference is left out.
    const std::string href = attribute(node, "href").value_or("");
    const std::string base = node->doc && node->doc->URL ? reinterpret_cast<const char*>(node->doc->URL) : "";
    // An href may lead to another document, which is then loaded here.
    const xmlNode* target = href.empty() ? nullptr : documents_.elementById(resolveHref(base, href), fragmentOf(href), warnings_);
    const std::string label = lowerAscii(collapseBlanks(textOf(node)));
    // One sign is enough: the target's position relative to the reference, the backlink semantic,
    // or a label such as "[Back]", which is lowered to "[back]" before the comparison. Other links
    // in a note keep their text.
    if ((target && liesInside(noteLink_, target)) || hasSemantic(node, "backlink") || isOneOf(label, backlinkTexts)) return;
  }
  walk(node->children, context);
}

void MarkupWriter::verse(xmlNode* node, const Context& context) {
  // Text gathered before the poem is written first, or it would become the poem's first line.
  flush(context);
  Context inner = context;
  // With this set, blocks inside end lines instead of flushing, so the whole poem stays in one run
  // between @poem and @end.
  inner.verse = true;
  walk(node->children, inner);
  if (!paragraph_.hasText()) {
    paragraph_.clear();
    return;
  }
  blockStart();
  lines_.startLine("@poem", paragraph_.place());
  paragraph_.write(lines_, "", RunLines::Verse);
  lines_.startLine("@end", paragraph_.place());
  bodyWritten_ = true;
  paragraph_.clear();
}

void MarkupWriter::element(xmlNode* node, const Context& context) {
  const std::string name = localName(node);
  if (isOneOf(name, skipped) || isHidden(node)) return;
  // Met outside a note, a note's text is left out, since it is written at its reference. Returning
  // before chapterAt also means that a chapter pointing at this element does not start.
  if (notes_.isNoteText(node) && !noteLink_) {
    noteTextsSkipped_ = true;
    return;
  }
  // Not inside a note: its text may come from another document, whose ids could match those in
  // chapterIds_ by chance.
  if (!noteLink_) chapterAt(node);
  const bool inNote = noteLink_ != nullptr;
  if (name == "br") {
    if (inNote) {
      run_->text(" ", placeOf(node));
    } else {
      run_->lineBreak();
    }
  } else if (name == "a") {
    link(node, context);
  } else if (isOneOf(name, italicElements)) {
    // The depth makes nested elements count once: in an i that holds an em, marks are set at the
    // i's start and end and none at the em's.
    if (italics_++ == 0) run_->italics();
    walk(node->children, context);
    if (--italics_ == 0) run_->italics();
  } else if (name == "q") {
    run_->text("\u201C", placeOf(node));
    walk(node->children, context);
    run_->text("\u201D", placeOf(node));
  } else if (name == "td" || name == "th") {
    // Blanks keep neighbouring cells apart; the row itself is a block, so its cells share one
    // paragraph.
    run_->text(" ", placeOf(node));
    walk(node->children, context);
    run_->text(" ", placeOf(node));
  } else if (inNote) {
    // Blocks in a note become blanks, because a flush here would write the unfinished paragraph
    // around the reference. This branch must stay ahead of those for verse, rules and blocks.
    const bool block = isOneOf(name, blocks) || isHeading(name) || name == "blockquote" || name == "pre";
    if (block) run_->text(" ", placeOf(node));
    walk(node->children, context);
    if (block) run_->text(" ", placeOf(node));
  } else if (context.verse) {
    const bool line = isOneOf(name, blocks) || isHeading(name) || name == "blockquote";
    if (line) run_->endLine();
    walk(node->children, context);
    // A stanza ends with an empty line, a single verse line with a line end: a div around two p
    // elements gives two lines and then a gap.
    if (line && holdsLines(node)) {
      run_->emptyLine();
    } else if (line) {
      run_->endLine();
    }
  } else if (name == "hr") {
    // The rule is written directly, so the text before it has to be flushed first.
    flush(context);
    blockStart();
    lines_.startLine("---", placeOf(node));
  } else if (isVerse(node) || name == "pre") {
    Context inner = context;
    inner.preformatted = name == "pre";
    verse(node, inner);
  } else if (isHeading(name) || name == "blockquote" || isOneOf(name, blocks)) {
    // Text standing before an inner block belongs to the outer one and is written with the outer
    // context. In a centred div holding "a", a p and "c", "a" is flushed here, the p at its own
    // end, and "c" at the end of the div.
    flush(context);
    Context inner = context;
    inner.quotation = context.quotation || name == "blockquote";
    // The later value wins, so the CSS overrides the old align attribute; where both are Unset,
    // the inherited alignment remains.
    for (const Alignment own : {oldAlignment(node), styles_.alignmentOf(node)}) {
      if (own != Alignment::Unset) inner.alignment = own;
    }
    walk(node->children, inner);
    flush(inner, isHeading(name));
  } else {
    // An element with no rule of its own, such as span, is transparent: its content joins the
    // current run.
    walk(node->children, context);
  }
}

// Other node types, such as comments, are passed over.
void MarkupWriter::walk(xmlNode* node, const Context& context) {
  for (; node; node = node->next) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      text(node, context);
    } else if (node->type == XML_ELEMENT_NODE) {
      element(node, context);
    }
  }
}

void MarkupWriter::write(const std::string& path, const std::vector<ChapterStart>& chapters) {
  xmlNode* root = documents_.root(path, warnings_);
  if (!root) return;
  const std::size_t linesBefore = lines_.size();
  // Kept for the rollback at the end. A chapter still pending from an earlier document is not
  // cleared here, so it can start with this document's first block.
  const std::optional<PendingChapter> chapterBefore = chapter_;
  chapterIds_.clear();
  for (const ChapterStart& chapter : chapters) {
    if (chapter.fragment.empty()) {
      // An entry for the document's start is pending at once; those with a fragment wait until the
      // walk meets their element.
      chapter_ = PendingChapter{chapterTitle(chapter.title), chapter.place, chapter.title.empty()};
    } else {
      chapterIds_.emplace(chapter.fragment, chapter);
    }
  }
  bodyWritten_ = false;
  noteTextsSkipped_ = false;
  walk(root, Context{});
  // Writes text that stands outside any block and has not been flushed yet.
  flush(Context{});
  // Both conditions are needed: a document with a heading and skipped notes is removed again,
  // while one paragraph of its own keeps it. Restoring chapter_ drops the chapters this document
  // started but brings back one that was waiting before it.
  if (noteTextsSkipped_ && !bodyWritten_) {
    lines_.truncate(linesBefore);
    chapter_ = chapterBefore;
  }
}

}  // namespace txr::press
