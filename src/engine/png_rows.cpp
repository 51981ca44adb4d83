// png_rows.cpp -- a PNG file decoded row by row, through libpng
#include "engine/png_rows.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>

#include "engine/durable_file.h"
#include "engine/picture_header.h"

namespace wobblix::engine {

// The file, read through a small buffer, and libpng's state for it. libpng
// reports a fault by a long jump back into the call that asked for the work;
// nothing with a destructor lives between that call and the jump.
struct PngRows::Reader {
  int fd = -1;
  unsigned char buffer[64 * 1024];
  std::size_t pos = 0;
  std::size_t len = 0;
  bool eof = false;
  std::string fault;
  png_structp png = nullptr;
  png_infop info = nullptr;

  ~Reader() {
    if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    if (fd >= 0) ::close(fd);
  }

  // Tops the buffer up; false at the end of the file or on a fault.
  bool fill() {
    if (pos < len) std::memmove(buffer, buffer + pos, len - pos);
    len -= pos;
    pos = 0;
    while (!eof && len < sizeof buffer) {
      const ssize_t n = ::read(fd, buffer + len, sizeof buffer - len);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        fault = std::strerror(errno);
        return false;
      }
      if (n == 0) eof = true;
      len += static_cast<std::size_t>(n);
      if (n > 0) break;
    }
    return len > 0;
  }

  static void read(png_structp png, png_bytep to, png_size_t count) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    while (count > 0) {
      if (r->pos == r->len && !r->fill())
        png_error(png, r->fault.empty() ? "the file ends early" : "read fault");
      const std::size_t n = std::min(count, r->len - r->pos);
      std::memcpy(to, r->buffer + r->pos, n);
      r->pos += n;
      to += n;
      count -= n;
    }
  }

  static void error(png_structp png, png_const_charp message) {
    auto* r = static_cast<Reader*>(png_get_error_ptr(png));
    if (r->fault.empty()) r->fault = message;
    png_longjmp(png, 1);
  }

  static void warning(png_structp, png_const_charp) {}
};

// libpng's work, with its long jump back on a fault: false then. Out of line
// and holding nothing with a destructor, because the browser build's
// exceptions allow no cleanup in a function that calls setjmp.
namespace {
template <class Work>
[[gnu::noinline]] bool guarded(png_structp png, Work work) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  work();
  return true;
}
}  // namespace

PngRows::~PngRows() = default;

PngRows::Opened PngRows::open(const std::string& path, std::uint64_t pixelBudget,
                              std::unique_ptr<PngRows>* out, std::string* why) {
  std::unique_ptr<PngRows> rows(new PngRows());
  rows->reader_ = std::make_unique<Reader>();
  Reader& r = *rows->reader_;
  FileRead result = FileRead::Found;
  r.fd = openPlayerFile(path, &result, why);
  if (r.fd < 0) return Opened::Refused;
  // The header says how much decoding would take; a file that asks too much
  // is refused before a byte of it is decoded.
  while (r.len < 33 && !r.eof && r.fill()) {
  }
  if (!r.fault.empty()) {
    *why = r.fault;
    return Opened::Refused;
  }
  const std::string_view head(reinterpret_cast<const char*>(r.buffer), r.len);
  if (head.size() < 8 || png_sig_cmp(r.buffer, 0, 8) != 0) return Opened::NotOpaquePng;
  *why = pictureRefusal(head, pixelBudget);
  if (!why->empty()) return Opened::Refused;

  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, &Reader::error, &Reader::warning);
  if (r.png == nullptr) {
    *why = "out of memory";
    return Opened::Refused;
  }
  r.info = png_create_info_struct(r.png);
  if (r.info == nullptr) {
    *why = "out of memory";
    return Opened::Refused;
  }
  png_set_read_fn(r.png, &r, &Reader::read);
  if (!guarded(r.png, [&r] { png_read_info(r.png, r.info); })) {
    *why = r.fault;
    return Opened::Refused;
  }
  const int type = png_get_color_type(r.png, r.info);
  if ((type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0)
    return Opened::NotOpaquePng;
  rows->width_ = static_cast<int>(png_get_image_width(r.png, r.info));
  rows->height_ = static_cast<int>(png_get_image_height(r.png, r.info));
  *out = std::move(rows);
  return Opened::Yes;
}

bool PngRows::decodeInto(std::uint8_t* out, int pitch, Order order, std::string* why) {
  Reader& r = *reader_;
  if (r.png == nullptr || pitch < width_ * 4) {
    *why = "nothing to decode";
    return false;
  }
  const int width = width_;
  const int height = height_;
  const bool decoded = guarded(r.png, [&r, out, pitch, order, width, height] {
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    if (order == Order::Bgrx) png_set_bgr(r.png);
    png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
    // An interlaced picture comes in passes over the same rows, each adding
    // to what the last left there.
    const int passes = png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != static_cast<png_size_t>(width) * 4)
      png_error(r.png, "unexpected row size");
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < height; ++y)
        png_read_row(r.png, out + static_cast<std::ptrdiff_t>(y) * pitch, nullptr);
    }
  });
  if (!decoded) {
    *why = r.fault;
    png_destroy_read_struct(&r.png, &r.info, nullptr);
    return false;
  }
  png_destroy_read_struct(&r.png, &r.info, nullptr);
  return true;
}

}  // namespace wobblix::engine
