#pragma once

#include <QImage>

#include "front/pictures/PictureAssets.h"

namespace pelorin {

// The straw-hat icon at 16 and 32 pixels, from the pictures compiled in.
// Raises a RuntimeError when the picture is missing or damaged.
QImage iconImage(int size);

// The tray's icon with its mark at 16, 22, 24 or 32 pixels, likewise.
QImage trayIconImage(IconMark mark, int size);

}  // namespace pelorin
