#pragma once

#include <span>
#include <string_view>

namespace pelorin {

// A PNG file carried inside the program, by its name in the asset folder.
struct PictureFile {
  std::string_view name;
  std::span<const unsigned char> bytes;
};

// Every picture compiled in (written at build time by EmbedPictures.cmake).
std::span<const PictureFile> pictureFiles();

}  // namespace pelorin
