#pragma once

#include <QImage>

#include "toolkit/Picture.h"

namespace pelorin {

// Decodes the three pictures carried inside the program, once; every pixel
// of the result is the pixel of the drawing. Raises a RuntimeError when a
// picture is missing or damaged.
PictureSet loadPictureSet();

// The straw-hat icon at 16 and 32 pixels.
QImage iconImage(int size);

// A picture from an image of any format, pixel for pixel.
Picture pictureFromImage(const QImage& image);
// The same, kept as palette indices when it has at most 256 colours.
Picture sheetFromImage(const QImage& image);

}  // namespace pelorin
