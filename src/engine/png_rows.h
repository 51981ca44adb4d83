// png_rows.h -- a PNG file decoded row by row into memory of the caller's
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace wobblix::engine {

// Decodes a PNG file that has no transparency straight into a buffer the
// caller owns (a texture's pixels), four bytes a pixel, reading the file a
// piece at a time: neither the file's bytes nor a decoded copy are held
// besides. The pixels come out as the file holds them (no gamma applied),
// 16-bit channels cut to 8, grey and palette pictures as colour.
class PngRows {
 public:
  // The byte order of a pixel in the buffer; the fourth byte is 255.
  enum class Order { Bgrx, Rgbx };
  enum class Opened { Yes, NotOpaquePng, Refused };

  ~PngRows();
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  // Opens path and reads the header. NotOpaquePng: the file is no PNG, or a
  // PNG with an alpha channel or a transparent colour (read it another way).
  // Refused, with *why: it cannot be read, or declares more pixels than
  // pixelBudget or none at all.
  static Opened open(const std::string& path, std::uint64_t pixelBudget, std::unique_ptr<PngRows>* out,
                     std::string* why);

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

  // Every row of the picture into out, pitch bytes apart (at least width × 4).
  // False, with *why, when the file is broken (the buffer then holds part
  // of the picture or nothing of it). Once only.
  bool decodeInto(std::uint8_t* out, int pitch, Order order, std::string* why);

 private:
  struct Reader;
  PngRows() = default;

  std::unique_ptr<Reader> reader_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace wobblix::engine
