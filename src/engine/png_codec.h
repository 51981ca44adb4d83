// png_codec.h -- PNG encoding of RGB images, through libpng
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace wobblix::engine {

// nullopt when the image is empty, its pixel buffer does not match its size,
// or libpng fails.
std::optional<std::vector<std::uint8_t>> encodePng(const platform::Image& image);

}  // namespace wobblix::engine
