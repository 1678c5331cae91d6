// stb_image_write's PNG writer, compiled once for the runner's pictures; it
// writes through the runner's own file, so that names go as the runner opens
// them on every system.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
