// sdl_png.cpp -- PNG encoding into memory and decoding from it
#include "engine/sdl/sdl_png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/sdl/sdl_handles.h"

namespace wobblix::engine::sdl {

namespace {

// An SDL_RWops that appends to a byte vector, so the encoder never touches
// the file system.
struct MemorySink {
  std::vector<std::uint8_t>* bytes;
  // May lie past the end of the vector after a seek; the next write then grows the vector to reach
  // it.
  std::size_t pos = 0;
};

MemorySink& sinkOf(SDL_RWops* rw) {
  return *static_cast<MemorySink*>(rw->hidden.unknown.data1);
}

// The stream keeps only a pointer to the sink, and the sink only one to its vector, so both must
// outlive the stream. Closing frees the stream object and leaves the collected bytes alone.
SDL_RWops* openSink(MemorySink& sink) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &sink;
  rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<Sint64>(sinkOf(ctx).bytes->size()); };
  // A whence that is neither RW_SEEK_CUR nor RW_SEEK_END counts from the start. SDL_SetError
  // returns -1, so a refused seek leaves pos where it was.
  rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
    MemorySink& s = sinkOf(ctx);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(s.pos);
    if (whence == RW_SEEK_END) base = static_cast<Sint64>(s.bytes->size());
    const Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before the start");
    s.pos = static_cast<std::size_t>(to);
    return to;
  };
  rw->read = [](SDL_RWops* ctx, void* ptr, size_t size, size_t n) -> size_t {
    MemorySink& s = sinkOf(ctx);
    if (size == 0 || s.pos >= s.bytes->size()) return 0;
    // Whole objects only: with 10 bytes left and a size of 4, two objects (8 bytes) are copied and
    // the last 2 stay unread.
    const std::size_t count = std::min(n, (s.bytes->size() - s.pos) / size);
    std::memcpy(ptr, s.bytes->data() + s.pos, count * size);
    s.pos += count * size;
    return count;
  };
  rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t n) -> size_t {
    MemorySink& s = sinkOf(ctx);
    const std::size_t len = size * n;
    // Grows but never shrinks, so going back to overwrite keeps the tail: 4 bytes written at 8 in
    // a vector of 100 leave it at 100. A gap left by a seek past the end is filled with zeros.
    if (s.bytes->size() < s.pos + len) s.bytes->resize(s.pos + len);
    std::memcpy(s.bytes->data() + s.pos, ptr, len);
    s.pos += len;
    return n;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  return rw;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodePng(const platform::Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
    return std::nullopt;
  }
  // The surface only borrows the pixels; the encoder reads, never writes them.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgb.data()),
                                                        image.width, image.height, 24, image.width * 3,
                                                        SDL_PIXELFORMAT_RGB24));
  if (!surface) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  MemorySink sink{&bytes};
  SDL_RWops* rw = openSink(sink);
  if (rw == nullptr) return std::nullopt;
  // The 1 hands the stream to the encoder to close, so it is not freed here.
  if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0 || bytes.empty()) return std::nullopt;
  return bytes;
}

std::optional<platform::Image> decodeImage(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return std::nullopt;
  // The stream reads straight from the caller's vector, which has to stay unchanged until loading
  // is done.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return std::nullopt;
  SurfacePtr loaded(IMG_Load_RW(rw, 1));
  if (!loaded) return std::nullopt;
  // Whatever the picture's own format, this gives three bytes a pixel and drops any alpha.
  SurfacePtr rgb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0));
  if (!rgb) return std::nullopt;
  platform::Image out;
  out.width = rgb->w;
  out.height = rgb->h;
  out.rgb.resize(static_cast<std::size_t>(rgb->w) * rgb->h * 3);
  // Row by row, because a surface may pad its rows: 5 pixels take 15 bytes, but with a pitch of 16
  // row 2 starts at byte 32 there and at byte 30 in the packed output.
  for (int y = 0; y < rgb->h; ++y) {
    std::memcpy(out.rgb.data() + static_cast<std::size_t>(y) * rgb->w * 3,
                static_cast<const std::uint8_t*>(rgb->pixels) + static_cast<std::size_t>(y) * rgb->pitch,
                static_cast<std::size_t>(rgb->w) * 3);
  }
  return out;
}

}  // namespace wobblix::engine::sdl
