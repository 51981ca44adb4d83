// sdl_canvas.cpp -- shape filling and blending for the placeholder art
#include "engine/sdl/sdl_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace wobblix::engine::sdl {

namespace {

// The point is pulled to the nearest spot of the rectangle shrunk by r, and the distance left is
// measured against r. Along the straight sides only one of dx and dy is non-zero; in a corner both
// are, which gives the arc. The radius is first cut to half the shorter side: with w 100, h 40 and
// r 30 it becomes 20, and for a box at the origin the point (2, 2) is then 18 off both ways, 648
// against 400, so outside.
bool insideRoundRect(float px, float py, float x, float y, float w, float h, float r) {
  r = std::min({r, w / 2, h / 2});
  const float cx = std::clamp(px, x + r, x + w - r);
  const float cy = std::clamp(py, y + r, y + h - r);
  const float dx = px - cx;
  const float dy = py - cy;
  return px >= x && px <= x + w && py >= y && py <= y + h && dx * dx + dy * dy <= r * r;
}

bool insideEllipse(float px, float py, float cx, float cy, float rx, float ry) {
  // Guards the divisions below, and lets strokeEllipse pass an inner ellipse that has shrunk to
  // nothing: it contains no point, so the stroke comes out solid.
  if (rx <= 0 || ry <= 0) return false;
  const float dx = (px - cx) / rx;
  const float dy = (py - cy) / ry;
  return dx * dx + dy * dy <= 1;
}

// Squared distance from the point to the segment, compared with a squared half width so no root is
// needed. t is the foot of the perpendicular along a to b, clamped to the ends: for (0, 0) to (10,
// 0) and the point (13, 4), t is 1.3, becomes 1, and the result is 9 + 16 = 25. When a equals b, t
// stays 0 and the distance is to that one point.
float segmentDistance2(float px, float py, Point a, Point b) {
  const float vx = b.x - a.x;
  const float vy = b.y - a.y;
  const float len2 = vx * vx + vy * vy;
  float t = len2 > 0 ? ((px - a.x) * vx + (py - a.y) * vy) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float dx = px - (a.x + t * vx);
  const float dy = py - (a.y + t * vy);
  return dx * dx + dy * dy;
}

// Even-odd rule: each edge crossed to the right of the point flips the answer, so a region the
// outline winds round twice counts as outside. The edge from the last point to the first is
// included, as j starts at the last.
bool insidePolygon(float px, float py, const std::vector<Point>& pts) {
  bool in = false;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Point& a = pts[i];
    const Point& b = pts[j];
    // The first test is true only when the ends lie on different sides of py, so b.y - a.y is
    // never zero in the division. An end exactly at py counts as not below it, so a vertex shared
    // by two edges is not counted twice.
    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      surface_(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32)) {
  // Four bytes a pixel make rows of exactly width × 4 bytes; anything else
  // (or no memory) leaves a canvas of one transparent pixel.
  if (!surface_ || surface_->pitch != width_ * 4) {
    width_ = height_ = 1;
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface_) throw std::bad_alloc();
  }
  px_ = static_cast<std::uint8_t*>(surface_->pixels);
  // SDL hands out new surfaces zeroed, which is already this colour.
  if (fill == Rgba{0, 0, 0, 0}) return;
  this->fill(fill);
}

Canvas::Canvas(int width, int height, std::uint8_t* pixels)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), px_(pixels) {
  std::memset(px_, 0, static_cast<std::size_t>(width_) * height_ * 4);
}

// Only the first row is written pixel by pixel; the others are copies of it.
void Canvas::fill(Rgba c) {
  putRow(0, width_, 0, c);
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  for (int y = 1; y < height_; ++y) std::memcpy(&px_[y * row], px_, row);
}

Canvas::Canvas(const Canvas& other) : Canvas(other.width_, other.height_) {
  // A canvas whose pixels went to a surface has none to copy.
  if (other.px_ != nullptr) std::memcpy(px_, other.px_, other.bytes().size());
}

Canvas& Canvas::operator=(const Canvas& other) {
  // The copy is made before anything here changes, so running out of memory leaves this canvas as
  // it was. The temporary then goes to the move assignment, not back into this one.
  if (this != &other) *this = Canvas(other);
  return *this;
}

Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(std::move(other.surface_)), px_(other.px_) {
  // px_ points into the surface that has just moved, so the old canvas must let go of it. With a
  // size of 0 × 0 its bounds checks refuse every pixel.
  other.px_ = nullptr;
  other.width_ = other.height_ = 0;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
  if (this == &other) return *this;
  width_ = other.width_;
  height_ = other.height_;
  surface_ = std::move(other.surface_);
  px_ = other.px_;
  other.px_ = nullptr;
  other.width_ = other.height_ = 0;
  return *this;
}

SurfacePtr Canvas::takeSurface() && {
  px_ = nullptr;
  width_ = height_ = 0;
  return std::move(surface_);
}

Rgba Canvas::at(int x, int y) const {
  // A pixel outside reads as opaque black, not as transparent, because Rgba's alpha defaults to
  // 255.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
  return {px_[i], px_[i + 1], px_[i + 2], px_[i + 3]};
}

// The colour is packed by copying bytes, so memory holds r, g, b, a whatever the machine's byte
// order. Nothing is clipped here.
void Canvas::putRow(int x0, int x1, int y, Rgba c) {
  std::uint32_t word = 0;
  const std::uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
  std::memcpy(&word, bytes, 4);
  auto* d = &px_[(static_cast<std::size_t>(y) * width_ + x0) * 4];
  for (int x = x0; x < x1; ++x, d += 4) std::memcpy(d, &word, 4);
}

void Canvas::blendPartly(int x, int y, Rgba c, float coverage) {
  // Coverage scales the colour's own alpha, rounded to the nearest: an opaque colour over half a
  // pixel gives 127.5 + 0.5 = 128. A faint colour can round to 0 and leave the pixel alone.
  const int a = static_cast<int>(static_cast<float>(c.a) * std::min(coverage, 1.0f) + 0.5f);
  if (a == 0) return;
  std::uint8_t* d = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  // The two common cases, over nothing and over something solid, in whole
  // numbers; anything else in floating point.
  if (a == 255 || d[3] == 0) {
    put(x, y, Rgba{c.r, c.g, c.b, static_cast<std::uint8_t>(a)});
    return;
  }
  if (d[3] == 255) {
    for (int i = 0; i < 3; ++i) {
      const int src = i == 0 ? c.r : i == 1 ? c.g : c.b;
      d[i] = static_cast<std::uint8_t>((src * a + d[i] * (255 - a) + 127) / 255);
    }
    return;
  }
  // Colours are stored unmultiplied, so each is weighted by its alpha and divided by the resulting
  // one. Alpha 128 over alpha 128 gives oa of about 0.752, stored as 192. oa cannot be 0, since a
  // is at least 1 here.
  const float sa = static_cast<float>(a) / 255.0f;
  const float da = d[3] / 255.0f;
  const float oa = sa + da * (1 - sa);
  auto mix = [&](std::uint8_t src, std::uint8_t dst) {
    return static_cast<std::uint8_t>((src * sa + dst * da * (1 - sa)) / oa + 0.5f);
  };
  d[0] = mix(c.r, d[0]);
  d[1] = mix(c.g, d[1]);
  d[2] = mix(c.b, d[2]);
  d[3] = static_cast<std::uint8_t>(oa * 255 + 0.5f);
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
  // Clipping comes first because putRow checks no bounds: x = -3 with w = 10 leaves columns 0 to
  // 6.
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width_);
  const int y1 = std::min(y + h, height_);
  for (int py = y0; py < y1; ++py) {
    if (c.a == 255 && x1 > x0) {
      putRow(x0, x1, py, c);
    } else {
      for (int px = x0; px < x1; ++px) blend(px, py, c, 1);
    }
  }
}

namespace {
// Stands in for a core or a hole where a shape has none to offer; its blocks then go through the
// pixel tests.
constexpr auto kNever = [](float, float) { return false; };
}  // namespace

template <class Inside, class Core, class Hole>
void Canvas::fillShape(float x0, float y0, float x1, float y1, Inside inside, Core core, Hole hole, Rgba c) {
  // The box is widened to whole pixels so that partly covered edges are visited: 2.3 to 9.1
  // becomes columns 2 to 9.
  const int ix0 = std::max(static_cast<int>(std::floor(x0)), 0);
  const int iy0 = std::max(static_cast<int>(std::floor(y0)), 0);
  const int ix1 = std::min(static_cast<int>(std::ceil(x1)), width_);
  const int iy1 = std::min(static_cast<int>(std::ceil(y1)), height_);
  constexpr int kBlock = 8;
  for (int by = iy0; by < iy1; by += kBlock) {
    const int ey = std::min(by + kBlock, iy1);
    for (int bx = ix0; bx < ix1; bx += kBlock) {
      const int ex = std::min(bx + kBlock, ix1);
      const auto fx0 = static_cast<float>(bx), fy0 = static_cast<float>(by);
      const auto fx1 = static_cast<float>(ex), fy1 = static_cast<float>(ey);
      // Four corners are enough only because core is convex: whatever lies between them is in it
      // as well. The same holds for hole below; a concave shape passed as either would fill or
      // lose pixels wrongly.
      if (core(fx0, fy0) && core(fx1, fy0) && core(fx0, fy1) && core(fx1, fy1)) {
        for (int py = by; py < ey; ++py) {
          if (c.a == 255) {
            putRow(bx, ex, py, c);
          } else {
            for (int px = bx; px < ex; ++px) blend(px, py, c, 1);
          }
        }
        continue;
      }
      if (hole(fx0, fy0) && hole(fx1, fy0) && hole(fx0, fy1) && hole(fx1, fy1)) continue;
      // A pixel's corners are its neighbours' too: each is asked once, a
      // row of them at a time.
      bool top[kBlock + 1];
      bool bottom[kBlock + 1];
      const int corners = ex - bx + 1;
      for (int i = 0; i < corners; ++i) top[i] = inside(static_cast<float>(bx + i), fy0);
      for (int py = by; py < ey; ++py) {
        for (int i = 0; i < corners; ++i) bottom[i] = inside(static_cast<float>(bx + i), py + 1.0f);
        for (int px = bx; px < ex; ++px) {
          // Corners and centre agreeing means the pixel is wholly in or out;
          // only edge pixels pay for the full 16 samples.
          const int i = px - bx;
          const bool c0 = top[i];
          if (c0 == top[i + 1] && c0 == bottom[i] && c0 == bottom[i + 1] &&
              c0 == inside(px + 0.5f, py + 0.5f)) {
            if (c0) blend(px, py, c, 1);
            continue;
          }
          int hits = 0;
          for (int sy = 0; sy < 4; ++sy) {
            for (int sx = 0; sx < 4; ++sx) hits += inside(px + (sx + 0.5f) / 4, py + (sy + 0.5f) / 4) ? 1 : 0;
          }
          // Five hits of 16 make a coverage of 0.3125, so an opaque colour goes in with alpha 80.
          // No hits at all draws nothing, as blend ignores zero coverage.
          blend(px, py, c, hits / 16.0f);
        }
        // The lower corners of this row are the upper corners of the next.
        std::copy(bottom, bottom + corners, top);
      }
    }
  }
}

void Canvas::fillRoundRect(float x, float y, float w, float h, float radius, Rgba c) {
  // A rounded rectangle is convex, so it can serve as its own core.
  auto shape = [=](float px, float py) { return insideRoundRect(px, py, x, y, w, h, radius); };
  fillShape(x, y, x + w, y + h, shape, shape, kNever, c);
}

// The stroke is centred on the outline, half its width on either side: width 4 on a box from x =
// 10 to 110 covers 8 to 12 on the left and 108 to 112 on the right. The inner shape is also the
// hole, so the empty middle is skipped by blocks.
void Canvas::strokeRoundRect(float x, float y, float w, float h, float radius, float width, Rgba c) {
  const float hw = width / 2;
  auto inner = [=](float px, float py) {
    return insideRoundRect(px, py, x + hw, y + hw, w - width, h - width, std::max(radius - hw, 0.0f));
  };
  fillShape(
      x - hw, y - hw, x + w + hw, y + h + hw,
      [=](float px, float py) {
        return insideRoundRect(px, py, x - hw, y - hw, w + width, h + width, radius + hw) && !inner(px, py);
      },
      kNever, inner, c);
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
  auto shape = [=](float px, float py) { return insideEllipse(px, py, cx, cy, rx, ry); };
  fillShape(cx - rx, cy - ry, cx + rx, cy + ry, shape, shape, kNever, c);
}

void Canvas::strokeEllipse(float cx, float cy, float rx, float ry, float width, Rgba c) {
  const float hw = width / 2;
  auto inner = [=](float px, float py) { return insideEllipse(px, py, cx, cy, rx - hw, ry - hw); };
  fillShape(
      cx - rx - hw, cy - ry - hw, cx + rx + hw, cy + ry + hw,
      [=](float px, float py) { return insideEllipse(px, py, cx, cy, rx + hw, ry + hw) && !inner(px, py); },
      kNever, inner, c);
}

void Canvas::fillPolygon(std::initializer_list<Point> points, Rgba c) {
  fillPolygon(std::vector<Point>(points), c);
}

void Canvas::fillPolygon(const std::vector<Point>& points, Rgba c) {
  // Fewer than three points enclose no area, and the bounds below read points[0].
  if (points.size() < 3) return;
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (const Point& p : points) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  fillShape(
      x0, y0, x1, y1, [&points](float px, float py) { return insidePolygon(px, py, points); }, kNever, kNever,
      c);
}

void Canvas::strokePolygon(const std::vector<Point>& points, float width, Rgba c) {
  if (points.size() < 2) return;
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (const Point& p : points) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const float hw = width / 2;
  const float r2 = hw * hw;
  // One pass for the whole outline, so joints are not blended twice.
  fillShape(
      x0 - hw, y0 - hw, x1 + hw, y1 + hw,
      [&points, r2](float px, float py) {
        for (std::size_t i = 0; i < points.size(); ++i) {
          // The modulo closes the outline from the last point back to the first.
          if (segmentDistance2(px, py, points[i], points[(i + 1) % points.size()]) <= r2) return true;
        }
        return false;
      },
      kNever, kNever, c);
}

// Everything within half the width of the segment is filled, so the ends are round and reach past
// a and b: from (10, 10) to (20, 10) at width 4 the line spans x = 8 to 22.
void Canvas::line(Point a, Point b, float width, Rgba c) {
  const float hw = width / 2;
  const float r2 = hw * hw;
  fillShape(
      std::min(a.x, b.x) - hw, std::min(a.y, b.y) - hw, std::max(a.x, b.x) + hw, std::max(a.y, b.y) + hw,
      [=](float px, float py) { return segmentDistance2(px, py, a, b) <= r2; }, kNever, kNever, c);
}

void Canvas::blendMask(int x, int y, int w, int h, const std::uint8_t* mask, int pitch, Rgba c) {
  for (int my = 0; my < h; ++my) {
    for (int mx = 0; mx < w; ++mx) {
      // pitch is the step between mask rows in bytes and may be larger than w. Parts off the
      // canvas are clipped by blend.
      const std::uint8_t m = mask[static_cast<std::size_t>(my) * pitch + mx];
      if (m != 0) blend(x + mx, y + my, c, m / 255.0f);
    }
  }
}

void Canvas::draw(const Canvas& src, int x, int y) {
  for (int sy = 0; sy < src.height(); ++sy) {
    for (int sx = 0; sx < src.width(); ++sx) {
      const Rgba p = src.at(sx, sy);
      // The source pixel brings its own alpha, so coverage is 1.
      if (p.a != 0) blend(x + sx, y + sy, p, 1);
    }
  }
}

}  // namespace wobblix::engine::sdl
