#pragma once

#include <array>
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
    std::int64_t area() const { return empty() ? 0 : std::int64_t{width} * height; }
    bool operator==(const Rect&) const = default;
  };
  // Two changed rectangles whose bounding box holds at most this many
  // pixels that neither covers become that box: one rectangle more costs a
  // window about as much as drawing this many pixels.
  static constexpr std::int64_t kMergeSlack = 256;
  // At most this many rectangles describe a change; past it the two that
  // waste least as one are merged.
  static constexpr int kMaxChangedRects = 8;
  struct ChangedRects {
    std::array<Rect, kMaxChangedRects> rects{};
    int count = 0;
    bool empty() const { return count == 0; }
    const Rect* begin() const { return rects.data(); }
    const Rect* end() const { return rects.data() + count; }
  };
  // Everything painted since the last call, as a few rectangles that do not
  // overlap, so a window redraws only those: the gull in one corner and the
  // surf along the bottom stay two. Taking them leaves the picture as it is.
  ChangedRects takeChangedRects() const;
  // The bounding box of the same.
  Rect takeChangedRect() const;

 private:
  void noteChange(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);

  std::vector<std::uint32_t> pixels_;
  std::uint64_t generation_ = 0;
  mutable ChangedRects changed_;
};

}  // namespace pelorin
