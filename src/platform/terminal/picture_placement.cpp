// The arithmetic in pixels, rounded to the nearest whole cell that still fits.
#include "platform/terminal/picture_placement.h"

#include <algorithm>

namespace txr {
namespace {

constexpr CellPixels defaultCell{8, 16};
constexpr unsigned screenWidth = 640;
constexpr unsigned screenHeight = 480;

// `numerator / denominator`, rounded to the nearest, at least 1 and at most `limit`.
unsigned roundedWithin(unsigned long long numerator, unsigned long long denominator, unsigned limit) {
  // A cell with a zero side makes the denominator 0, so it is raised to 1 before the division.
  denominator = std::max(denominator, 1ULL);
  const auto nearest = static_cast<unsigned>((numerator + denominator / 2) / denominator);
  // std::clamp needs its lower bound not above its upper, so a limit of 0 counts as 1.
  return std::clamp(nearest, 1U, std::max(limit, 1U));
}

}  // namespace

CellPixels cellPixelsOf(const TerminalSize& size, const TerminalAnswers& answers) {
  // Requiring at least one pixel per column and row keeps both quotients from being 0; a size
  // without pixels falls through to the terminal's answers.
  if (size.columns > 0 && size.rows > 0 && size.pixelWidth >= size.columns && size.pixelHeight >= size.rows) {
    return CellPixels{size.pixelWidth / size.columns, size.pixelHeight / size.rows};
  }
  if (answers.cellWidth > 0 && answers.cellHeight > 0) return CellPixels{answers.cellWidth, answers.cellHeight};
  if (size.columns > 0 && size.rows > 0 && answers.areaWidth >= size.columns && answers.areaHeight >= size.rows) {
    return CellPixels{answers.areaWidth / size.columns, answers.areaHeight / size.rows};
  }
  return defaultCell;
}

PicturePlacement placePicture(const TerminalSize& size, CellPixels cell, bool inPixels) {
  const unsigned rows = inPixels && size.rows > 1 ? size.rows - 1 : size.rows;
  const unsigned long long width = 1ULL * size.columns * cell.width;
  const unsigned long long height = 1ULL * rows * cell.height;
  PicturePlacement placement;
  // Cross-multiplied comparison with 640:480, so no fraction is lost. With 80x25 cells of 8x16,
  // 307200 exceeds 256000: height limits, giving 25 rows and 256000 / 3840, rounded to 67 columns.
  if (width * screenHeight <= height * screenWidth) {
    placement.columns = std::max(size.columns, 1U);
    placement.rows = roundedWithin(width * screenHeight, 1ULL * screenWidth * cell.height, rows);
  } else {
    placement.rows = std::max(rows, 1U);
    placement.columns = roundedWithin(height * screenWidth, 1ULL * screenHeight * cell.width, size.columns);
  }
  // The max keeps the unsigned subtraction from wrapping when the terminal has 0 columns but the
  // picture 1. An odd spare column goes right: 80 - 67 leaves 6 before, 7 after.
  placement.column = (std::max(size.columns, placement.columns) - placement.columns) / 2;
  placement.row = (std::max(rows, placement.rows) - placement.rows) / 2;
  return placement;
}

}  // namespace txr
