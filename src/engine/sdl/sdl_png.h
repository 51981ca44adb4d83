// sdl_png.h -- PNG bytes to and from images, through SDL2_image
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace wobblix::engine::sdl {

// PNG bytes of an RGB image, or nullopt when the image is malformed (its
// byte count does not match its size) or the encoder fails.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> encodePng(const platform::Image& image);

// The pixels of a PNG (or any picture SDL2_image reads) as an RGB image, or
// nullopt when the bytes are not a picture.
[[nodiscard]] std::optional<platform::Image> decodeImage(const std::vector<std::uint8_t>& bytes);

}  // namespace wobblix::engine::sdl
