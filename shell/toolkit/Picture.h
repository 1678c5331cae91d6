#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelorin {

// A decoded picture: opaque 0xAARRGGBB pixels, rows top to bottom.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t pixel(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// The three pictures that travel inside the program, held by the window's
// picture holders.
struct PictureSet {
  Picture spriteSheet;    // Picture1
  Picture glyphStrip;     // Picture2
  Picture fishCardSheet;  // Picture3
};

}  // namespace pelorin
