// picture_header.cpp -- a picture file's size read from its header
#include "engine/picture_header.h"

#include <cstring>

namespace wobblix::engine {

namespace {

std::uint32_t be32(std::string_view b, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(b[at])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(b[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(b[at + 2])} << 8) | static_cast<unsigned char>(b[at + 3]);
}

std::uint32_t be16(std::string_view b, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(b[at])} << 8) | static_cast<unsigned char>(b[at + 1]);
}

std::optional<PictureSize> pngSize(std::string_view b) {
  // Signature, then the first chunk, which must be IHDR: length, type, width, height.
  static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 || b.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  return PictureSize{be32(b, 16), be32(b, 20)};
}

std::optional<PictureSize> jpegSize(std::string_view b) {
  if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF || static_cast<unsigned char>(b[1]) != 0xD8) {
    return std::nullopt;
  }
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
    const unsigned marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame header
    const std::uint32_t length = be16(b, at + 2);
    if (length < 2) return std::nullopt;
    // Start of frame, any kind but the huffman, arithmetic and JPG markers
    // that share the range: precision, height, width.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      return PictureSize{be16(b, at + 7), be16(b, at + 5)};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> pictureSize(std::string_view bytes) {
  if (auto s = pngSize(bytes)) return s;
  return jpegSize(bytes);
}

std::string pictureRefusal(std::string_view bytes, std::uint64_t pixelBudget) {
  const std::optional<PictureSize> size = pictureSize(bytes);
  if (!size) return "not a PNG or JPEG picture";
  if (size->pixels() == 0) return "the picture has no pixels";
  if (size->pixels() > pixelBudget) {
    return "the picture is " + std::to_string(size->width) + " x " + std::to_string(size->height) +
           " pixels, more than the " + std::to_string(pixelBudget) + " a picture may have";
  }
  return {};
}

}  // namespace wobblix::engine
