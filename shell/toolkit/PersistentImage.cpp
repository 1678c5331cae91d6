#include "shell/toolkit/PersistentImage.h"

#include <algorithm>
#include <cstring>

namespace pelorin {

void PersistentImage::PaintPicture(const Picture& picture, int destX, int destY, int srcX, int srcY,
                                   int width, int height) {
  // Clip against the picture first, moving the destination along, then
  // against the image; both in 64 bits so no sum of hand-made values overflows.
  std::int64_t sx = srcX, sy = srcY, dx = destX, dy = destY, w = width, h = height;
  const auto clip = [&](std::int64_t& from, std::int64_t& other, std::int64_t& size,
                        std::int64_t limit) {
    if (from < 0) {
      size += from;
      other -= from;
      from = 0;
    }
    size = std::min(size, limit - from);
  };
  clip(sx, dx, w, picture.width);
  clip(sy, dy, h, picture.height);
  clip(dx, sx, w, kWidth);
  clip(dy, sy, h, kHeight);
  if (w <= 0 || h <= 0) return;
  const std::uint32_t* from = picture.pixels.data() + sy * picture.width + sx;
  std::uint32_t* to = pixels_.data() + dy * kWidth + dx;
  const auto rowPixels = static_cast<std::size_t>(w);
  for (std::int64_t row = 0; row < h; ++row, from += picture.width, to += kWidth) {
    // Glyph and lamp rows are a few pixels wide; a plain loop beats a call.
    if (rowPixels <= 16) {
      for (std::size_t x = 0; x < rowPixels; ++x) to[x] = from[x];
    } else {
      std::memcpy(to, from, rowPixels * sizeof(std::uint32_t));
    }
  }
  ++generation_;
}

}  // namespace pelorin
