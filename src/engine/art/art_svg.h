// art_svg.h -- what an SVG file asks for, read from its root element before it is rasterized
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/picture_header.h"

namespace wobblix::engine::art {

// Whether the bytes look like an SVG document at all (its root element is
// there), the cheap test that picks the rasterizer over the PNG/JPEG decoder.
[[nodiscard]] bool looksLikeSvg(std::string_view bytes);

// The size the root element declares: its width and height in pixels, or
// its viewBox where those are missing or in units other than pixels.
// nullopt when the document declares neither.
[[nodiscard]] std::optional<PictureSize> svgSize(std::string_view bytes);

// Why the SVG must not be rasterized, or "" when it may be: no root element,
// a document cut off before its end, no usable size, or a declared size or
// a drawn size (drawnWidth × drawnHeight, 0 × 0 for its own) of more pixels
// than the budget.
[[nodiscard]] std::string svgRefusal(std::string_view bytes, std::uint64_t pixelBudget, int drawnWidth = 0,
                                     int drawnHeight = 0);

}  // namespace wobblix::engine::art
