#pragma once

#include <QImage>

namespace pelorin {

// The straw-hat icon at 16 and 32 pixels, from the pictures compiled in.
// Raises a RuntimeError when the picture is missing or damaged.
QImage iconImage(int size);

}  // namespace pelorin
