// The EPUB becomes a book source first, so the book source's own rules (widths, notes, the
// chapter index) judge it; a chapter whose table of contents entry points into the middle of
// a document starts at the block that holds the entry's target.
#include "press/epub/epub_import.h"

#include <functional>
#include <map>
#include <set>

#include "press/epub/content_documents.h"
#include "press/epub/epub_container.h"
#include "press/epub/epub_markup.h"
#include "press/epub/epub_navigation.h"
#include "press/epub/epub_notes.h"
#include "press/epub/epub_package.h"
#include "press/epub/epub_styles.h"
#include "press/picture/cover_picture.h"
#include "press/source/imported_edition.h"
#include "press/source/nearest_plain.h"

namespace txr::press {
namespace {

// Turns the bytes of an EPUB into a parsed book source with an optional cover. The import opens
// the container, reads package and navigation, then indexes the notes and gathers the styles of
// the whole book, because the markup writer needs both from its first document on. Header and
// documents are appended to one SourceLines, whose text is then parsed as a book source. An
// unreadable container or package ends the import early with a refusal, while a missing sheet or
// cover merely adds a warning. The parsed documents are shared by the note, style and writing
// steps through one ContentDocuments.
StyleRules bookStyles(EpubContainer& container, const EpubPackage& package, ContentDocuments& documents,
                      std::vector<std::string>& warnings) {
  StyleRules styles;
  // Sheets are taken from the manifest whether or not a document links to them, and go in before
  // the style elements.
  for (const auto& [id, item] : package.manifest) {
    if (item.mediaType != "text/css") continue;
    std::string error;
    if (const std::optional<std::string> css = container.read(item.path, error)) {
      styles.addSheet(*css);
    } else {
      warnings.push_back(error);
    }
  }
  // Style elements inside the documents count for the whole book.
  const std::function<void(xmlNode*)> addStyleElements = [&](xmlNode* node) {
    for (; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      if (localName(node) == "style") styles.addSheet(textOf(node));
      addStyleElements(node->children);
    }
  };
  // A document that cannot be read gives a null root, for which the walk does nothing.
  for (const std::string& path : package.spine) addStyleElements(documents.root(path, warnings));
  return styles;
}

// Returns how many characters without a code it replaced.
std::uint32_t writeHeader(const EpubPackage& package, const EpubOptions& options, SourceLines& lines,
                          std::vector<std::string>& warnings) {
  const PlainOverrides& overrides = options.overrides;
  std::uint32_t replaced = 0;
  // Adds to replaced at each call, so title and author share one count; without the replace option
  // the text passes unchanged.
  const auto plain = [&](const std::string& text) { return options.replace ? withNearestPlain(text, replaced) : text; };
  if (package.title.empty() && !overrides.title) warnings.push_back("the package names no title; --title gives one");
  if (package.author.empty() && !overrides.author) warnings.push_back("the package names no author; --author gives one");
  // An override wins even where the package has a value of its own.
  const EditionTexts edition = importedEdition(plain(overrides.title.value_or(package.title)),
                                               plain(overrides.author.value_or(package.author)),
                                               overrides.year.value_or(package.date), "an EPUB", warnings);
  // Lines taken from an override still get the package's place, as do the notices, which have no
  // line of their own and use the title's.
  const std::uint32_t file = lines.fileIndex(package.path);
  lines.startLine("@title " + edition.title, {file, package.titleLine});
  lines.startLine("@author " + edition.author, {file, package.authorLine});
  if (!edition.year.empty()) lines.startLine("@year " + edition.year, {file, package.dateLine});
  for (const std::string& notice : edition.notice) lines.startLine("@notice " + notice, {file, package.titleLine});
  lines.blankLine();
  return replaced;
}

// Each document's chapter starts, in the order of the table of contents; without a table,
// every document starts one.
std::map<std::string, std::vector<ChapterStart>> chapterStarts(const EpubPackage& package,
                                                               const std::vector<NavigationPoint>& points,
                                                               SourceLines& lines) {
  std::map<std::string, std::vector<ChapterStart>> starts;
  std::set<std::pair<std::string, std::string>> seen;
  for (const NavigationPoint& point : points) {
    // The first table entry for a place wins. "c1.xhtml" and "c1.xhtml" with fragment "s2" are two
    // places and both stay; a second entry for "s2" is dropped, whatever its title.
    if (!seen.insert({point.path, point.fragment}).second) continue;
    starts[point.path].push_back({point.fragment, point.title, {lines.fileIndex(point.tableFile), point.tableLine}});
  }
  if (points.empty()) {
    // The empty fragment means the start of the document, and the empty title lets the writer take
    // one from a heading that opens it.
    for (const std::string& path : package.spine) starts[path].push_back({"", "", {lines.fileIndex(path), 1}});
  }
  return starts;
}

}  // namespace

EpubImport importEpub(std::vector<std::uint8_t> bytes, const EpubOptions& options, std::vector<std::string>& warnings) {
  EpubImport result;
  std::unique_ptr<EpubContainer> container = EpubContainer::open(std::move(bytes), result.refusal);
  if (!container) return result;
  XmlParser parser;
  const std::optional<EpubPackage> package = readPackage(*container, parser, result.refusal);
  if (!package) return result;
  const std::vector<NavigationPoint> points = readNavigation(*container, parser, *package, warnings);
  ContentDocuments documents(*container, parser);
  NoteIndex notes;
  // Must come before any writing: the writer skips note texts where they stand and puts them at
  // their references, so it has to know them beforehand.
  notes.build(package->spine, documents, warnings);
  const StyleRules styles = bookStyles(*container, *package, documents, warnings);

  // The header has to be the first thing written, since the source is parsed in the order of its
  // lines.
  const std::uint32_t replacedInHeader = writeHeader(*package, options, result.lines, warnings);
  const std::map<std::string, std::vector<ChapterStart>> starts = chapterStarts(*package, points, result.lines);
  MarkupWriter writer(documents, notes, styles, result.lines, options.replace, warnings);
  for (const std::string& path : package->spine) {
    const auto chapters = starts.find(path);
    // A document without a table entry starts no chapter, and its text continues the one before.
    writer.write(path, chapters == starts.end() ? std::vector<ChapterStart>{} : chapters->second);
  }
  if (const std::uint32_t replaced = replacedInHeader + writer.replaced(); replaced > 0) {
    warnings.push_back(std::to_string(replaced) + " characters without a code are replaced by their nearest plain ones");
  }
  // Checked after the loop, when the documents of the spine have been requested and a refusal from
  // any of them is known. It comes before parsing, so a refused book gets no source errors.
  if (!documents.refusal().empty()) {
    result.refusal = documents.refusal();
    return result;
  }
  ParsedSource source;
  result.errors = parseBookSource(result.lines.text(), source);
  if (result.errors) return result;
  // Set after the error check, so a source with errors leaves result.source empty.
  result.source = std::move(source);
  if (package->cover) {
    std::string error;
    const std::optional<std::string> image = container->read(*package->cover, error);
    if (image) result.cover = coverPicture(std::vector<std::uint8_t>(image->begin(), image->end()), error);
    // Covers both failures, an entry that cannot be read and a picture that cannot be made; the
    // book is kept without a cover.
    if (!result.cover) warnings.push_back("the cover " + *package->cover + " is left out: " + error);
  }
  return result;
}

}  // namespace txr::press
