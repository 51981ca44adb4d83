// png_codec.cpp -- PNG encoding of RGB images, through libpng
#include "engine/png_codec.h"

#include <png.h>

#include <cstring>

namespace wobblix::engine {

// Turns tightly packed RGB bytes into a PNG held in memory, using libpng's simplified write
// interface. The image's dimensions are checked against its buffer before libpng sees the pointer,
// and then the same write call runs twice, with the output buffer allocated in between.
std::optional<std::vector<std::uint8_t>> encodePng(const platform::Image& image) {
  if (image.width <= 0 || image.height <= 0) return std::nullopt;
  const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
  // libpng is given only a pointer and a stride, so this check keeps it from reading past the
  // buffer. A 2 x 2 image has a stride of 6 and must hold exactly 12 bytes.
  if (image.rgb.size() != stride * static_cast<std::size_t>(image.height)) return std::nullopt;

  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;

  // First pass asks for the size, second writes.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), static_cast<png_int_32>(stride),
                                 nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(),
                                 static_cast<png_int_32>(stride), nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  // The second call sets size to the bytes really written, so the vector is cut to that length.
  bytes.resize(size);
  png_image_free(&png);
  return bytes;
}

}  // namespace wobblix::engine
