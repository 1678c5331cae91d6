#include "shell/toolkit/PersistentImage.h"

#include <algorithm>
#include <cstring>

namespace pelorin {

namespace {

template <std::size_t kPixels>
void copyRows(const std::uint32_t* from, std::int64_t fromStride, std::uint32_t* to,
              std::int64_t toStride, std::int64_t rows) {
  for (std::int64_t row = 0; row < rows; ++row, from += fromStride, to += toStride) {
    std::memcpy(to, from, kPixels * sizeof(std::uint32_t));
  }
}

}  // namespace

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
  // The ticker's glyphs and the small ambient cells are painted many times a
  // second; a copy whose size the compiler knows is a few vector moves.
  switch (w) {
    case 8:
      copyRows<8>(from, picture.width, to, kWidth, h);
      break;
    case 10:
      copyRows<10>(from, picture.width, to, kWidth, h);
      break;
    case 16:
      copyRows<16>(from, picture.width, to, kWidth, h);
      break;
    case 20:
      copyRows<20>(from, picture.width, to, kWidth, h);
      break;
    default:
      for (std::int64_t row = 0; row < h; ++row, from += picture.width, to += kWidth) {
        std::memcpy(to, from, static_cast<std::size_t>(w) * sizeof(std::uint32_t));
      }
  }
  ++generation_;
}

}  // namespace pelorin
