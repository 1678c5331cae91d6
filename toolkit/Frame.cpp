#include "toolkit/Frame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace pelorin {

namespace {

// The line may cover these pixels: every column, the rows above its lower end.
constexpr PixelRect kLineArea{0, 0, Frame::kWidth, static_cast<int>(layout::kLine1Y2)};

// Pixels of the line are found in 26.6 fixed point, x along its rows in
// 16.16, as a raster painter does for a one-pixel line: so the window's line
// is, pixel for pixel, the one the toolkit's painter drew before this routine
// took over.
int toFixed6(double value) { return static_cast<int>(value * 64.0); }

int fixedDivide(int numerator, int denominator) {
  return static_cast<int>(static_cast<std::int64_t>(numerator) * (1 << 16) / denominator);
}

// A rough cut of the line to a margin around the area, in floating point,
// so the fixed point never overflows; the pixels themselves are cut exactly
// when they are drawn. False when nothing of the line is left.
bool cutToMargin(double& x1, double& y1, double& x2, double& y2) {
  const double xmin = kLineArea.x - 1;
  const double xmax = kLineArea.x + kLineArea.width - 1 + 2;
  const double ymin = kLineArea.y - 1;
  const double ymax = kLineArea.y + kLineArea.height - 1 + 2;
  if (x1 < xmin) {
    if (x2 <= xmin) return false;
    y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
    x1 = xmin;
  } else if (x1 > xmax) {
    if (x2 >= xmax) return false;
    y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
    x1 = xmax;
  }
  if (x2 < xmin) {
    y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
    x2 = xmin;
  } else if (x2 > xmax) {
    y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
    x2 = xmax;
  }
  if (y1 < ymin) {
    if (y2 <= ymin) return false;
    x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
    y1 = ymin;
  } else if (y1 > ymax) {
    if (y2 >= ymax) return false;
    x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
    y1 = ymax;
  }
  if (y2 < ymin) {
    x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
    y2 = ymin;
  } else if (y2 > ymax) {
    x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
    y2 = ymax;
  }
  return true;
}

// One pixel in each row a steep line crosses, one in each column of a flat
// one, each where the line passes that row's or column's centre.
template <typename Plot>
void rasterLine(double fromX, double fromY, double toX, double toY, Plot plot) {
  if (!cutToMargin(fromX, fromY, toX, toY)) return;
  int x1 = toFixed6(fromX), y1 = toFixed6(fromY);
  int x2 = toFixed6(toX), y2 = toFixed6(toY);
  if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const int step = fixedDivide(x2 - x1, y2 - y1);
    int x = x1 * (1 << 10);
    int y = (y1 + 32) >> 6;
    const int end = (y2 + 32) >> 6;
    const int round = step > 0 ? 32 : 0;
    if (y == end) return;
    x += (y * 64 + round - y1) * step >> 6;
    for (; y < end; ++y, x += step) plot(x >> 16, y);
  } else {
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    if (x1 == x2) return;
    const int step = fixedDivide(y2 - y1, x2 - x1);
    int y = y1 * (1 << 10);
    int x = (x1 + 32) >> 6;
    const int end = (x2 + 32) >> 6;
    const int round = step > 0 ? 32 : 0;
    if (x == end) return;
    y += (x * 64 + round - x1) * step >> 6;
    for (; x < end; ++x, y += step) plot(x, y >> 16);
  }
}

PixelRect intersected(const PixelRect& a, const PixelRect& b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  return PixelRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

PixelRect lineBounds(const LineEnds& line) {
  const float bottomY = layout::kLine1Y2;
  const int left = static_cast<int>(std::floor(std::min(line.x1, line.x2))) - 1;
  const int right = static_cast<int>(std::ceil(std::max(line.x1, line.x2))) + 2;
  const int top = static_cast<int>(std::floor(std::min(line.y1, bottomY))) - 1;
  const int bottom = static_cast<int>(std::ceil(std::max(line.y1, bottomY))) + 1;
  return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

void drawLine1(std::uint32_t* pixels, const LineEnds& line, std::uint32_t ink,
               const PixelRect& clip) {
  if (!line.visible) return;
  const PixelRect inside = intersected(clip, kLineArea);
  if (inside.width == 0 || inside.height == 0) return;
  // Through the pixel centres, from the top edge of the first row to the
  // middle of the row under the last.
  rasterLine(double{line.x1} + 0.5, double{line.y1}, double{line.x2} + 0.5,
             double{layout::kLine1Y2} + 0.5, [&](int x, int y) {
               if (inside.contains(x, y)) {
                 pixels[static_cast<std::size_t>(y) * Frame::kWidth + static_cast<std::size_t>(x)] =
                     ink;
               }
             });
}

PixelRect Frame::compose(const PersistentImage& image, const LineEnds& line, std::uint32_t ink,
                         const PixelRect& area) {
  const PixelRect inside = intersected(area, kWhole);
  if (inside.width == 0 || inside.height == 0) return PixelRect{inside.x, inside.y, 0, 0};
  const auto width = static_cast<std::size_t>(inside.width);
  const std::size_t rowBytes = width * sizeof(std::uint32_t);
  const auto at = [&](int y) {
    return static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(inside.x);
  };
  const auto was = [&](int y) {
    return before_.data() + static_cast<std::size_t>(y - inside.y) * width;
  };
  before_.resize(width * static_cast<std::size_t>(inside.height));
  for (int y = inside.y; y < inside.y + inside.height; ++y) {
    std::uint32_t* row = pixels_.data() + at(y);
    std::memcpy(was(y), row, rowBytes);
    std::memcpy(row, image.data() + at(y), rowBytes);
  }
  drawLine1(pixels_.data(), line, ink, inside);
  int left = inside.x + inside.width, right = inside.x - 1;
  int top = inside.y + inside.height, bottom = inside.y - 1;
  for (int y = inside.y; y < inside.y + inside.height; ++y) {
    const std::uint32_t* now = pixels_.data() + at(y);
    const std::uint32_t* then = was(y);
    if (std::memcmp(now, then, rowBytes) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    int x = 0;
    while (now[x] == then[x]) ++x;
    left = std::min(left, inside.x + x);
    x = inside.width - 1;
    while (now[x] == then[x]) --x;
    right = std::max(right, inside.x + x);
  }
  if (bottom < top) return PixelRect{inside.x, inside.y, 0, 0};
  return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace pelorin
