#pragma once

namespace pelorin {

// The shapes of the generated toolkit/SheetLayout.h, which says where every
// cell of the pictures lies and where it is painted.

// A rectangle of the window or of a sheet.
struct PixelRect {
  int x, y, width, height;
  constexpr bool contains(int px, int py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
};

// A cell of a sheet, and the place in the window its top left is painted at.
struct SheetRect {
  int x, y, width, height, destX, destY;
  constexpr PixelRect dest() const { return PixelRect{destX, destY, width, height}; }
};

// Cells of one size side by side, row after row, each painted at the place
// of the first.
struct SheetGrid {
  SheetRect first;
  int columns, rows;
  constexpr SheetRect at(int column, int row) const {
    return SheetRect{first.x + column * first.width,
                     first.y + row * first.height,
                     first.width,
                     first.height,
                     first.destX,
                     first.destY};
  }
  constexpr int count() const { return columns * rows; }
  // The cells counted from 0, row after row.
  constexpr SheetRect cell(int index) const { return at(index % columns, index / columns); }
};

// Where a scene hangs the fishing line: from the rod's tip down to bottomX
// on the window's row line::kBottomY.
struct SceneLine {
  int topX, topY, bottomX;
};

}  // namespace pelorin
