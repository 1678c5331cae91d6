#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace pelorin {

// A decoded picture: opaque 0xAARRGGBB pixels (the window's icon keeps its
// alpha), rows top to bottom. A picture of few colours keeps one byte a
// pixel, an index into its palette, instead of the pixels themselves: the two
// sheets hold a megabyte of pixels at four bytes each, and a handful of
// colours.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels = {};  // when not indexed
  std::vector<std::uint8_t> indices = {};  // when indexed
  std::array<std::uint32_t, 256> palette{};
  int colours = 0;  // palette entries in use

  bool indexed() const { return !indices.empty(); }
  std::uint32_t pixel(int x, int y) const {
    const std::size_t at =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    return indexed() ? palette[indices[at]] : pixels[at];
  }
};

// A picture decoded the first time it is asked for, and kept from then on.
// It stands for the picture wherever one is asked for.
class DeferredPicture {
 public:
  DeferredPicture() = default;
  DeferredPicture(Picture decoded) : picture_(std::move(decoded)) {}
  explicit DeferredPicture(std::function<Picture()> decode) : decode_(std::move(decode)) {}

  // Raises what the decoding raises, and tries again on the next call.
  const Picture& get() const {
    if (decode_) {
      picture_ = decode_();
      decode_ = nullptr;
    }
    return picture_;
  }
  operator const Picture&() const { return get(); }

 private:
  mutable std::function<Picture()> decode_;
  mutable Picture picture_;
};

// The three pictures that travel inside the program, held by the window's
// picture holders. The fish cards show only once a fish is landed, and many
// a game lands none: their sheet, a third of a megabyte even at a byte a
// pixel, waits until then.
struct PictureSet {
  Picture spriteSheet;            // Picture1
  Picture glyphStrip;             // Picture2
  DeferredPicture fishCardSheet;  // Picture3
};

}  // namespace pelorin
