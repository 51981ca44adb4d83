// picture_file_fuzz.cpp -- a cell picture's PNG file, decoded row by row into a texture's pixels
//
// A file is refused with a reason, left to the general reader, or opened at
// a size within the pixel budget; its rows then decode, or the decoding
// fails with a reason, without reading or writing outside the buffer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/png_rows.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using wobblix::engine::PngRows;
  // Small enough that every input decodes at once, large enough for the
  // seeds and what grows from them.
  constexpr std::uint64_t kBudget = 256 * 256;
  const std::string path = wobblix::fuzz::scratch() + "/picture.png";
  wobblix::fuzz::writeFile(path, reinterpret_cast<const char*>(data), size);
  std::unique_ptr<PngRows> rows;
  std::string why;
  const PngRows::Opened opened = PngRows::open(path, kBudget, &rows, &why);
  if (opened == PngRows::Opened::Refused && why.empty()) wobblix::fuzz::fail("a refusal without a reason");
  if (opened != PngRows::Opened::Yes) return 0;
  const std::uint64_t pixels = static_cast<std::uint64_t>(rows->width()) * rows->height();
  if (rows->width() <= 0 || rows->height() <= 0 || pixels > kBudget)
    wobblix::fuzz::fail("a size past the budget");
  // Rows wider than the picture, as a texture's may be.
  const int pitch = rows->width() * 4 + 4;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(pitch) * rows->height());
  const bool order = (size & 1) != 0;
  if (!rows->decodeInto(buffer.data(), pitch, order ? PngRows::Order::Bgrx : PngRows::Order::Rgbx, &why) &&
      why.empty()) {
    wobblix::fuzz::fail("a failed decoding without a reason");
  }
  return 0;
}
