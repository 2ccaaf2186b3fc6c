// A refusal names the capacity the press found exceeded and, first, how much too long the book
// is and the fewest volumes that fit, found by pressing them: a split into shorter books also
// gives each a smaller vocabulary, so the share of a capacity alone cannot tell.
#include "press/volumes/volume_press.h"

#include <algorithm>
#include <cmath>

#include "book/book_data.h"
#include "press/volumes/volume_split.h"

namespace txr::press {
namespace {

struct Attempt {
  std::vector<PressedVolume> volumes;  // all of them, when every one fits
  std::optional<SourceError> sourceError;
  std::string formatError;             // the first volume that does not fit, and why
  unsigned failedVolume = 0;           // 1-based
  double failedShare = 0;
};

Attempt pressAll(const std::vector<ParsedSource>& sources, const std::optional<PictureImage>& picture) {
  Attempt attempt;
  for (std::size_t v = 0; v < sources.size(); ++v) {
    PressResult result = pressBook(sources[v], picture);
    if (result.sourceError) {
      attempt.sourceError = result.sourceError;
      return attempt;
    }
    if (!result.book) {
      attempt.formatError = result.formatError;
      attempt.failedVolume = static_cast<unsigned>(v + 1);
      attempt.failedShare = capacityShare(sources[v]);
      attempt.volumes.clear();
      return attempt;
    }
    attempt.volumes.push_back({sources[v], std::move(*result.book)});
  }
  return attempt;
}

Attempt pressSplit(const ParsedSource& source, const std::optional<PictureImage>& picture, unsigned count) {
  if (count == 1) return pressAll({source}, picture);
  return pressAll(splitIntoVolumes(source, count), picture);
}

unsigned mostVolumes(const ParsedSource& source) {
  return std::min<unsigned>(maxVolumes, static_cast<unsigned>(source.chapters.size()));
}

// The fewest volumes from `from` on that all fit, or nothing.
std::optional<Attempt> fewestFitting(const ParsedSource& source, const std::optional<PictureImage>& picture, unsigned from) {
  for (unsigned count = from; count <= mostVolumes(source); ++count) {
    Attempt attempt = pressSplit(source, picture, count);
    if (attempt.sourceError || !attempt.volumes.empty()) return attempt;
  }
  return std::nullopt;
}

std::string longerBy(double share) {
  const long percent = std::lround((share - 1.0) * 100.0);
  if (percent < 1) return "a little longer";
  return "about " + std::to_string(percent) + " % longer";
}

std::string bookName(const ParsedSource& source) {
  return source.edition.title.empty() ? "the book" : source.edition.title;
}

// "<what> is about N % longer than one book can hold; --volumes M splits it ..." with the capacity.
std::string refusalOf(const std::string& what, const std::string& it, const Attempt& failed,
                      const std::optional<Attempt>& fitting) {
  std::string text = what + " is " + longerBy(failed.failedShare) + " than one book can hold";
  if (fitting && !fitting->volumes.empty()) {
    text += "; --volumes " + std::to_string(fitting->volumes.size()) + " splits " + it + " at chapter boundaries";
  } else {
    text += ", and no split of the book at its chapter boundaries fits";
  }
  return text + " (" + failed.formatError + ")";
}

}  // namespace

double capacityShare(const ParsedSource& source) {
  PressedBook book;
  if (arrangeBook(source, book)) return 0;
  std::uint64_t words = 1;
  std::uint64_t letters = 0;
  for (const auto& texts : book.classed.classWords) {
    words += texts.size();
    for (const auto& text : texts) letters += text.size();
  }
  const std::uint64_t streamBytes = (streamBits(book.classed.tokens) + 31) / 32 * 4;
  return std::max({static_cast<double>(words) / wordEndCapacity, static_cast<double>(letters) / wordTextPoolCapacity,
                   static_cast<double>(streamBytes) / streamBufferCapacity});
}

PressedVolumes pressVolumes(const ParsedSource& source, const std::optional<PictureImage>& picture,
                            VolumeRequest request) {
  PressedVolumes result;
  if (request.fewestThatFit) {
    if (std::optional<Attempt> fitting = fewestFitting(source, picture, 1)) {
      result.sourceError = fitting->sourceError;
      result.volumes = std::move(fitting->volumes);
      return result;
    }
    const Attempt whole = pressSplit(source, picture, 1);
    result.refusal = refusalOf(bookName(source), "it", whole, std::nullopt);
    return result;
  }
  if (request.count > mostVolumes(source)) {
    result.refusal = "the book has " + std::to_string(source.chapters.size()) + " chapters; --volumes " +
                     std::to_string(request.count) + " needs one chapter for each volume at least";
    if (request.count > maxVolumes) result.refusal = "--volumes goes up to " + std::to_string(maxVolumes);
    return result;
  }
  Attempt attempt = pressSplit(source, picture, request.count);
  result.sourceError = attempt.sourceError;
  if (attempt.sourceError || !attempt.volumes.empty()) {
    result.volumes = std::move(attempt.volumes);
    return result;
  }
  const std::optional<Attempt> fitting = fewestFitting(source, picture, request.count + 1);
  if (request.count == 1) {
    result.refusal = refusalOf(bookName(source), "it", attempt, fitting);
  } else {
    result.refusal = refusalOf("volume " + std::to_string(attempt.failedVolume) + " of " + std::to_string(request.count),
                               "the book", attempt, fitting);
  }
  return result;
}

}  // namespace txr::press
