// The cell size a terminal has, and the 4:3 area of whole cells the picture takes in it.
#include "platform/terminal/picture_placement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace txr {
namespace {

TEST(PicturePlacement, TheCellSizeComesFromTheWindowSizeElseTheAnswersElseEightBySixteen) {
  TerminalAnswers answers;
  answers.cellWidth = 9;
  answers.cellHeight = 18;
  answers.areaWidth = 1100;
  answers.areaHeight = 660;
  EXPECT_EQ(cellPixelsOf(TerminalSize{100, 30, 1000, 600}, answers), (CellPixels{10, 20}));
  EXPECT_EQ(cellPixelsOf(TerminalSize{100, 30, 0, 0}, answers), (CellPixels{9, 18}));
  answers.cellWidth = 0;
  EXPECT_EQ(cellPixelsOf(TerminalSize{100, 30, 0, 0}, answers), (CellPixels{11, 22}));
  EXPECT_EQ(cellPixelsOf(TerminalSize{100, 30, 0, 0}, TerminalAnswers{}), (CellPixels{8, 16}));
  // A window size smaller than one pixel a cell says nothing.
  EXPECT_EQ(cellPixelsOf(TerminalSize{100, 30, 50, 20}, TerminalAnswers{}), (CellPixels{8, 16}));
}

TEST(PicturePlacement, TheLargestCentredAreaOfWholeCellsKeepsTheShape) {
  struct Case {
    TerminalSize size;
    CellPixels cell;
    bool inPixels;
    PicturePlacement expected;
  };
  const Case cases[] = {
      // Wide terminals: the height decides, and pixels leave the bottom row free.
      {{100, 30}, {10, 20}, true, {11, 0, 77, 29}},
      {{100, 30}, {10, 20}, false, {10, 0, 80, 30}},
      {{80, 25}, {8, 16}, false, {6, 0, 67, 25}},
      {{200, 50}, {9, 18}, true, {34, 0, 131, 49}},
      // A tall terminal: the width decides, and the picture is centred in the height.
      {{80, 100}, {8, 16}, false, {0, 35, 80, 30}},
      {{80, 100}, {8, 16}, true, {0, 34, 80, 30}},
      // Square cells.
      {{120, 60}, {12, 12}, false, {20, 0, 80, 60}},
  };
  for (const Case& entry : cases) {
    const PicturePlacement placed = placePicture(entry.size, entry.cell, entry.inPixels);
    EXPECT_EQ(placed, entry.expected) << entry.size.columns << " x " << entry.size.rows << ": " << placed.column << ", "
                                      << placed.row << ", " << placed.columns << " x " << placed.rows;
    const double shape = static_cast<double>(placed.columns * entry.cell.width) / (placed.rows * entry.cell.height);
    EXPECT_NEAR(shape, 4.0 / 3.0, 4.0 / 3.0 / placed.columns + 4.0 / 3.0 / placed.rows) << entry.size.columns;
  }
}

}  // namespace
}  // namespace txr
