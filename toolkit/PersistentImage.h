#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/Layout.h"
#include "toolkit/Picture.h"

namespace pelorin {

// The window's backing image: whatever is painted stays until painted over,
// and the window redraws itself from it.
class PersistentImage {
 public:
  static constexpr int kWidth = layout::kClientWidth;
  static constexpr int kHeight = layout::kClientHeight;
  static constexpr std::uint32_t kBackground = 0xFF008000;

  PersistentImage() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, kBackground) {}

  // Copies the source rectangle unscaled and opaque with its top left at
  // (destX, destY). The rectangle is clipped to both the picture and the
  // image: what lies outside either paints nothing.
  void PaintPicture(const Picture& picture, int destX, int destY, int srcX, int srcY, int width,
                    int height);

  std::uint32_t pixel(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
  }
  const std::uint32_t* data() const { return pixels_.data(); }
  // Counts every copy that changed pixels.
  std::uint64_t generation() const { return generation_; }

  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
  };
  // The bounding rectangle of everything painted since the last call, so a
  // window redraws only that; taking it leaves the picture as it is.
  Rect takeChangedRect() const;

 private:
  void noteChange(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);

  std::vector<std::uint32_t> pixels_;
  std::uint64_t generation_ = 0;
  // Corners of the changed area, empty while left > right.
  mutable int changedLeft_ = kWidth, changedTop_ = kHeight, changedRight_ = -1, changedBottom_ = -1;
};

}  // namespace pelorin
