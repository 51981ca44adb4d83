// sdl_canvas.h -- a small RGBA drawing surface for the placeholder art
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/sdl/sdl_handles.h"

namespace wobblix::engine::sdl {

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Point {
  float x = 0;
  float y = 0;
};

// Pixels in image space: (0, 0) is the top-left corner, y grows downwards.
// Shapes are drawn with 4 × 4 subsamples per pixel so edges come out smooth;
// colours are blended over what is already there ("over" compositing).
class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});
  // Draws into the caller's width × height × 4 bytes (a texture's pixels),
  // cleared first; they must outlive the canvas. A full-screen placeholder
  // drawn so needs no second buffer of its size.
  Canvas(int width, int height, std::uint8_t* pixels);
  // Takes over an RGBA32 surface's pixels as they are (rows of exactly
  // width × 4 bytes; else a canvas of one transparent pixel).
  explicit Canvas(SurfacePtr surface);
  // A copy owns its pixels.
  Canvas(const Canvas& other);
  Canvas& operator=(const Canvas& other);
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&& other) noexcept;

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] Rgba at(int x, int y) const;
  // Rows top to bottom, four bytes a pixel in the order r, g, b, a.
  [[nodiscard]] std::span<const std::uint8_t> bytes() const {
    return {px_, static_cast<std::size_t>(width_) * height_ * 4};
  }
  // The pixels as an RGBA32 surface, handed over without a copy (a
  // full-screen picture is megabytes, and a fresh copy costs its page
  // faults too); the canvas is left empty. A canvas drawing into the
  // caller's pixels has no surface to give: it hands over none.
  [[nodiscard]] SurfacePtr takeSurface() &&;
  // Every pixel set to c.
  void fill(Rgba c);

  // Whole pixels only, no smoothing: cheap enough for full-screen pictures.
  void fillRect(int x, int y, int w, int h, Rgba c);

  void fillRoundRect(float x, float y, float w, float h, float radius, Rgba c);
  void strokeRoundRect(float x, float y, float w, float h, float radius, float width, Rgba c);
  void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
  void strokeEllipse(float cx, float cy, float rx, float ry, float width, Rgba c);
  void fillPolygon(std::initializer_list<Point> points, Rgba c);
  void fillPolygon(const std::vector<Point>& points, Rgba c);
  void strokePolygon(const std::vector<Point>& points, float width, Rgba c);
  void line(Point a, Point b, float width, Rgba c);

  // Blends an 8-bit coverage mask (rows top to bottom) in colour c with its
  // top-left corner at (x, y); used for glyphs.
  void blendMask(int x, int y, int w, int h, const std::uint8_t* mask, int pitch, Rgba c);

  // Inline for its common case, an opaque colour wholly covering the
  // pixel: full-screen placeholders blend every one of their pixels.
  void blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    if (c.a == 255 && coverage >= 1) {
      put(x, y, c);
      return;
    }
    blendPartly(x, y, c, coverage);
  }
  // Composites another canvas over this one with its top-left corner at (x, y).
  void draw(const Canvas& src, int x, int y);

 private:
  // inside(x, y) in pixel coordinates; only the box [x0, x1) × [y0, y1) is
  // visited. core(x, y) and hole(x, y) are convex shapes wholly inside and
  // wholly outside the shape (either may always answer false); a block of
  // pixels whose corners all fall in one of them is filled or skipped
  // without testing every pixel.
  template <class Inside, class Core, class Hole>
  void fillShape(float x0, float y0, float x1, float y1, Inside inside, Core core, Hole hole, Rgba c);
  void put(int x, int y, Rgba c) {
    std::uint8_t* d = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    d[0] = c.r;
    d[1] = c.g;
    d[2] = c.b;
    d[3] = c.a;
  }
  // One row of pixels [x0, x1) of row y, all set to c (already clipped).
  void putRow(int x0, int x1, int y, Rgba c);
  // blend() for the pixels it does not handle inline (in bounds).
  void blendPartly(int x, int y, Rgba c, float coverage);

  int width_;
  int height_;
  // The pixels live in a surface, so a finished canvas becomes one as it is;
  // none when the canvas draws into the caller's pixels.
  SurfacePtr surface_;
  std::uint8_t* px_ = nullptr;
};

}  // namespace wobblix::engine::sdl
