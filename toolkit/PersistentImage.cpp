#include "toolkit/PersistentImage.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace pelorin {

namespace {

template <std::size_t kPixels>
void copyRows(const std::uint32_t* from, std::int64_t fromStride, std::uint32_t* to,
              std::int64_t toStride, std::int64_t rows) {
  for (std::int64_t row = 0; row < rows; ++row, from += fromStride, to += toStride) {
    std::memcpy(to, from, kPixels * sizeof(std::uint32_t));
  }
}

#if defined(__x86_64__) || defined(__i386__)

// A picture of at most sixteen colours looks up sixteen pixels at a time:
// each byte of the colour is a byte shuffle of a table of sixteen. This keeps
// painting the sheets about as fast as copying whole pixels did.
__attribute__((target("ssse3"))) void lookUpRowsSsse3(const Picture& picture,
                                                      const std::uint8_t* from, std::uint32_t* to,
                                                      std::int64_t width, std::int64_t height) {
  // The palette's first sixteen colours as four planes: all blue bytes, all
  // green, all red, all alpha.
  const __m128i gather = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  const auto* colours = reinterpret_cast<const __m128i*>(picture.palette.data());
  const __m128i q0 = _mm_shuffle_epi8(_mm_loadu_si128(colours + 0), gather);
  const __m128i q1 = _mm_shuffle_epi8(_mm_loadu_si128(colours + 1), gather);
  const __m128i q2 = _mm_shuffle_epi8(_mm_loadu_si128(colours + 2), gather);
  const __m128i q3 = _mm_shuffle_epi8(_mm_loadu_si128(colours + 3), gather);
  const __m128i lo01 = _mm_unpacklo_epi32(q0, q1), hi01 = _mm_unpackhi_epi32(q0, q1);
  const __m128i lo23 = _mm_unpacklo_epi32(q2, q3), hi23 = _mm_unpackhi_epi32(q2, q3);
  const __m128i blue = _mm_unpacklo_epi64(lo01, lo23), green = _mm_unpackhi_epi64(lo01, lo23);
  const __m128i red = _mm_unpacklo_epi64(hi01, hi23), alpha = _mm_unpackhi_epi64(hi01, hi23);
  for (std::int64_t row = 0; row < height;
       ++row, from += picture.width, to += PersistentImage::kWidth) {
    std::int64_t x = 0;
    for (; x + 16 <= width; x += 16) {
      const __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
      const __m128i b = _mm_shuffle_epi8(blue, index), g = _mm_shuffle_epi8(green, index);
      const __m128i r = _mm_shuffle_epi8(red, index), a = _mm_shuffle_epi8(alpha, index);
      const __m128i bgLo = _mm_unpacklo_epi8(b, g), bgHi = _mm_unpackhi_epi8(b, g);
      const __m128i raLo = _mm_unpacklo_epi8(r, a), raHi = _mm_unpackhi_epi8(r, a);
      auto* out = reinterpret_cast<__m128i*>(to + x);
      _mm_storeu_si128(out + 0, _mm_unpacklo_epi16(bgLo, raLo));
      _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(bgLo, raLo));
      _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(bgHi, raHi));
      _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(bgHi, raHi));
    }
    for (; x < width; ++x) to[x] = picture.palette[from[x]];
  }
}

bool lookUpSixteen(const Picture& picture, const std::uint8_t* from, std::uint32_t* to,
                   std::int64_t width, std::int64_t height) {
  if (picture.colours > 16 || !__builtin_cpu_supports("ssse3")) return false;
  lookUpRowsSsse3(picture, from, to, width, height);
  return true;
}

#else

bool lookUpSixteen(const Picture&, const std::uint8_t*, std::uint32_t*, std::int64_t,
                   std::int64_t) {
  return false;
}

#endif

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
  std::uint32_t* to = pixels_.data() + dy * kWidth + dx;
  if (picture.indexed()) {
    const std::uint8_t* from = picture.indices.data() + sy * picture.width + sx;
    if (!lookUpSixteen(picture, from, to, w, h)) {
      for (std::int64_t row = 0; row < h; ++row, from += picture.width, to += kWidth) {
        for (std::int64_t x = 0; x < w; ++x) to[x] = picture.palette[from[x]];
      }
    }
    noteChange(dx, dy, w, h);
    return;
  }
  const std::uint32_t* from = picture.pixels.data() + sy * picture.width + sx;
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
  noteChange(dx, dy, w, h);
}

namespace {

using Rect = PersistentImage::Rect;

Rect unite(const Rect& a, const Rect& b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return Rect{left, top, right - left, bottom - top};
}

std::int64_t overlap(const Rect& a, const Rect& b) {
  const int width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const int height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return width > 0 && height > 0 ? std::int64_t{width} * height : 0;
}

// The pixels of the two rectangles' bounding box that neither covers.
std::int64_t waste(const Rect& a, const Rect& b) {
  return unite(a, b).area() - a.area() - b.area() + overlap(a, b);
}

// Adds a rectangle, merging it with every one it overlaps or lies close
// to, and what it grows into with the next; the rest stay apart.
void absorb(PersistentImage::ChangedRects& changed, Rect added) {
  for (int i = 0; i < changed.count;) {
    Rect& held = changed.rects[static_cast<std::size_t>(i)];
    if (overlap(held, added) > 0 || waste(held, added) <= PersistentImage::kMergeSlack) {
      added = unite(held, added);
      held = changed.rects[static_cast<std::size_t>(--changed.count)];
      i = 0;
    } else {
      ++i;
    }
  }
  if (changed.count < PersistentImage::kMaxChangedRects) {
    changed.rects[static_cast<std::size_t>(changed.count++)] = added;
    return;
  }
  // Full: the new one goes in with whichever it wastes least beside, or
  // two held ones make room, whichever wastes less.
  std::size_t first = 0, second = 0;
  std::int64_t least = -1;
  bool withAdded = true;
  for (std::size_t i = 0; i < changed.rects.size(); ++i) {
    const std::int64_t beside = waste(changed.rects[i], added);
    if (least < 0 || beside < least) {
      least = beside;
      first = i;
      withAdded = true;
    }
    for (std::size_t j = i + 1; j < changed.rects.size(); ++j) {
      const std::int64_t between = waste(changed.rects[i], changed.rects[j]);
      if (between < least) {
        least = between;
        first = i;
        second = j;
        withAdded = false;
      }
    }
  }
  Rect merged = withAdded ? unite(changed.rects[first], added)
                          : unite(changed.rects[first], changed.rects[second]);
  if (!withAdded) {
    changed.rects[first] = added;
    changed.rects[second] = changed.rects[--changed.count];
  } else {
    changed.rects[first] = changed.rects[--changed.count];
  }
  // The merged box may now overlap others; it goes in as a new one.
  absorb(changed, merged);
}

}  // namespace

void PersistentImage::noteChange(std::int64_t x, std::int64_t y, std::int64_t width,
                                 std::int64_t height) {
  ++generation_;
  absorb(changed_, Rect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                        static_cast<int>(height)});
}

PersistentImage::ChangedRects PersistentImage::takeChangedRects() const {
  return std::exchange(changed_, ChangedRects{});
}

PersistentImage::Rect PersistentImage::takeChangedRect() const {
  const ChangedRects changed = takeChangedRects();
  if (changed.empty()) return Rect{};
  Rect bounds = changed.rects[0];
  for (const Rect& rect : changed) bounds = unite(bounds, rect);
  return bounds;
}

}  // namespace pelorin
