#pragma once

#include "toolkit/SheetGeometry.h"

namespace pelorin {

enum class Sheet { Sprite, FishCard };

// A rectangle of one of the pictures and where in the window it goes.
struct SheetCell {
  Sheet sheet = Sheet::Sprite;
  int srcX = 0;
  int srcY = 0;
  int width = 0;
  int height = 0;
  int destX = 0;
  int destY = 0;
  friend bool operator==(const SheetCell&, const SheetCell&) = default;
};

// A cell of toolkit/SheetLayout.h, cut from the given sheet.
constexpr SheetCell cellOf(Sheet sheet, const SheetRect& rect) {
  return SheetCell{sheet, rect.x, rect.y, rect.width, rect.height, rect.destX, rect.destY};
}

}  // namespace pelorin
