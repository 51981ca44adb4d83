// picture_header.h -- a picture file's size read from its header, before anything is decoded
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wobblix::engine {

struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  [[nodiscard]] std::uint64_t pixels() const { return std::uint64_t{width} * height; }
};

// The size a PNG or JPEG file declares, or nullopt when the bytes are neither
// (or are cut off before the size).
std::optional<PictureSize> pictureSize(std::string_view bytes);

// The pixels a picture file may ask for, unless the layout says otherwise:
// 16 megapixels (a 4096 x 4096 picture takes 64 MB once decoded).
inline constexpr std::uint64_t kDefaultPicturePixelBudget = 16'000'000;

// Why the picture must not be decoded, or "" when it may be: not a PNG or
// JPEG, an empty size, or more pixels than the budget.
std::string pictureRefusal(std::string_view bytes, std::uint64_t pixelBudget);

}  // namespace wobblix::engine
