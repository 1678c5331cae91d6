#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/Layout.h"
#include "toolkit/PersistentImage.h"

namespace pelorin {

// Line1 as the program last set it; its lower end's y never changes.
struct LineEnds {
  bool visible = true;
  float x1 = layout::kLine1X1;
  float y1 = layout::kLine1Y1;
  float x2 = layout::kLine1X2;
  bool operator==(const LineEnds&) const = default;
};

// The pixels Line1 can touch, with a pixel to spare on each side, clipped to
// nothing: what a front end repaints when the line moves.
PixelRect lineBounds(const LineEnds& line);

// Line1 is 1 pixel wide and runs through the pixel centres from the top edge
// of its first row, so it covers whole pixels, one in each row; it stops
// above row layout::kLine1Y2, which nothing ever paints. Only its pixels
// inside `clip` (and inside the scene) are drawn, in `ink`, into `pixels`,
// rows of Frame::kWidth. A hidden line draws nothing.
void drawLine1(std::uint32_t* pixels, const LineEnds& line, std::uint32_t ink,
               const PixelRect& clip);

// What a front end shows of the scene: the persistent image with the line
// over it, the same pixels in every front end. Kept up to date one changed
// area at a time.
class Frame {
 public:
  static constexpr int kWidth = PersistentImage::kWidth;
  static constexpr int kHeight = PersistentImage::kHeight;
  static constexpr PixelRect kWhole{0, 0, kWidth, kHeight};
  // Line1 in the system's window-text colour, black unless a front end knows
  // better.
  static constexpr std::uint32_t kDefaultInk = 0xFF000000;

  Frame() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, PersistentImage::kBackground) {}

  // The image's pixels in `area` (clipped to the scene), with the line drawn
  // over them. Answers the smallest rectangle that holds every pixel the
  // frame changed there; of no size when none changed, as when the ticker
  // scrolls blanks or a cell is painted over with itself.
  PixelRect compose(const PersistentImage& image, const LineEnds& line, std::uint32_t ink,
                    const PixelRect& area = kWhole);

  std::uint32_t pixel(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
  }
  const std::uint32_t* data() const { return pixels_.data(); }

 private:
  std::vector<std::uint32_t> pixels_;
  // The area's pixels as they were, to tell what changed.
  std::vector<std::uint32_t> before_;
};

}  // namespace pelorin
