#pragma once

#include <span>
#include <string>

#include "toolkit/Picture.h"

namespace pelorin {

// How the two sheets are kept: as palette indices, a byte a pixel, or as
// whole pixels, which cost four times the memory and no time to index.
enum class SheetPixels { Indexed, Whole };

// Decodes the three pictures carried inside the program, once; every pixel
// of the result is the pixel of the drawing. Raises a RuntimeError when a
// picture is missing or damaged.
PictureSet loadPictureSet(SheetPixels sheets = SheetPixels::Indexed);

// The straw-hat icon at 16 and 32 pixels, whole pixels that keep their
// alpha. Raises a RuntimeError as above.
Picture iconPicture(int size);

// What the tray's icon tells besides the program: nothing, a bite (a red
// badge), or that she has gone away (the hat greyed, a Z).
enum class IconMark { None, Bite, Away };
// The tray's icon at 16, 22, 24 or 32 pixels (another size is taken as the
// nearest of those), with its alpha. Raises a RuntimeError as above.
Picture trayIconPicture(IconMark mark, int size);

// A PNG's pixels, opaque, when it is width x height; else a RuntimeError
// naming the picture `name`.
Picture decodePng(const std::string& name, std::span<const unsigned char> png, int width,
                  int height);
// A picture of whole pixels kept as palette indices when it has at most 256
// colours.
Picture asSheet(Picture whole);

}  // namespace pelorin
