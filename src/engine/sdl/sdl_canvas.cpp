// sdl_canvas.cpp -- shape filling and blending for the placeholder art
#include "engine/sdl/sdl_canvas.h"

#include <algorithm>
#include <cmath>

namespace wobblix::engine::sdl {

namespace {

bool insideRoundRect(float px, float py, float x, float y, float w, float h, float r) {
  r = std::min({r, w / 2, h / 2});
  const float cx = std::clamp(px, x + r, x + w - r);
  const float cy = std::clamp(py, y + r, y + h - r);
  const float dx = px - cx;
  const float dy = py - cy;
  return px >= x && px <= x + w && py >= y && py <= y + h && dx * dx + dy * dy <= r * r;
}

// The pixels wholly inside a rounded rectangle's straight middle band (its
// full width, between the corners), a pixel in from its edges.
Canvas::KnownPixels roundRectBand(float x, float y, float w, float h, float r, bool in) {
  r = std::min({r, w / 2, h / 2});
  if (w <= 4 || h - 2 * r <= 4) return {};
  return {static_cast<int>(std::ceil(x)) + 1, static_cast<int>(std::ceil(y + r)) + 1,
          static_cast<int>(std::floor(x + w)) - 1, static_cast<int>(std::floor(y + h - r)) - 1, in};
}

bool insideEllipse(float px, float py, float cx, float cy, float rx, float ry) {
  if (rx <= 0 || ry <= 0) return false;
  const float dx = (px - cx) / rx;
  const float dy = (py - cy) / ry;
  return dx * dx + dy * dy <= 1;
}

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

bool insidePolygon(float px, float py, const std::vector<Point>& pts) {
  bool in = false;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Point& a = pts[i];
    const Point& b = pts[j];
    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// "Over" compositing of one pixel. A fully covering opaque colour, the
// common case, is a plain store.
inline void blendPixel(std::uint8_t* d, Rgba c, float coverage) {
  if (c.a == 255 && coverage >= 1) {
    d[0] = c.r;
    d[1] = c.g;
    d[2] = c.b;
    d[3] = 255;
    return;
  }
  const float sa = (static_cast<float>(c.a) / 255.0f) * std::min(coverage, 1.0f);
  if (d[3] == 0 && sa > 0) {
    // Over nothing the colour is itself, at its own coverage.
    d[0] = c.r;
    d[1] = c.g;
    d[2] = c.b;
    d[3] = static_cast<std::uint8_t>(sa * 255 + 0.5f);
    return;
  }
  const float da = static_cast<float>(d[3]) / 255.0f;
  const float oa = sa + da * (1 - sa);
  if (oa <= 0) return;
  // Every result lies in [0, 255], so adding a half and truncating rounds.
  auto mix = [&](std::uint8_t s, std::uint8_t dst) {
    return static_cast<std::uint8_t>(
        (static_cast<float>(s) * sa + static_cast<float>(dst) * da * (1 - sa)) / oa + 0.5f);
  };
  d[0] = mix(c.r, d[0]);
  d[1] = mix(c.g, d[1]);
  d[2] = mix(c.b, d[2]);
  d[3] = static_cast<std::uint8_t>(oa * 255 + 0.5f);
}

}  // namespace

Canvas::Canvas(int width, int height, Rgba fill) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  px_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  for (std::size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = fill.r;
    px_[i + 1] = fill.g;
    px_[i + 2] = fill.b;
    px_[i + 3] = fill.a;
  }
}

Rgba Canvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
  return {px_[i], px_[i + 1], px_[i + 2], px_[i + 3]};
}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  blendPixel(&px_[(static_cast<std::size_t>(y) * width_ + x) * 4], c, coverage);
}

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
  const int x0 = std::max(x, 0);
  const int y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width_);
  const int y1 = std::min(y + h, height_);
  if (x1 <= x0 || c.a == 0) return;
  for (int py = y0; py < y1; ++py) {
    std::uint8_t* d = &px_[(static_cast<std::size_t>(py) * width_ + x0) * 4];
    for (int px = x0; px < x1; ++px, d += 4) blendPixel(d, c, 1);
  }
}

// Samples on the pixel grid's corners are shared by the four pixels that
// meet there, so each is taken once: a row of corners is kept for the row of
// pixels below it.
template <class Inside>
void Canvas::fillShape(float x0, float y0, float x1, float y1, const Inside& inside, Rgba c,
                       KnownPixels known) {
  const int ix0 = std::max(static_cast<int>(std::floor(x0)), 0);
  const int iy0 = std::max(static_cast<int>(std::floor(y0)), 0);
  const int ix1 = std::min(static_cast<int>(std::ceil(x1)), width_);
  const int iy1 = std::min(static_cast<int>(std::ceil(y1)), height_);
  if (ix1 <= ix0 || iy1 <= iy0) return;
  const auto n = static_cast<std::size_t>(ix1 - ix0);
  std::vector<char> top(n + 1);
  std::vector<char> bottom(n + 1);
  // The corners of known pixels take the known answer.
  auto corners = [&](std::vector<char>& row, int py) {
    const bool knownRow = py >= known.y0 && py <= known.y1 && known.x1 > known.x0 && known.y1 > known.y0;
    for (std::size_t i = 0; i <= n; ++i) {
      const int px = ix0 + static_cast<int>(i);
      if (knownRow && px >= known.x0 && px <= known.x1) {
        row[i] = known.in ? 1 : 0;
      } else {
        row[i] = inside(static_cast<float>(px), static_cast<float>(py)) ? 1 : 0;
      }
    }
  };
  corners(top, iy0);
  for (int py = iy0; py < iy1; ++py) {
    corners(bottom, py + 1);
    const bool knownRow = py >= known.y0 && py < known.y1;
    std::uint8_t* d = &px_[(static_cast<std::size_t>(py) * width_ + ix0) * 4];
    for (std::size_t i = 0; i < n; ++i, d += 4) {
      const int px = ix0 + static_cast<int>(i);
      if (knownRow && px >= known.x0 && px < known.x1) {
        if (known.in) blendPixel(d, c, 1);
        continue;
      }
      // Corners and centre agreeing means the pixel is wholly in or out; only
      // edge pixels pay for the full 16 samples.
      const char c0 = top[i];
      if (top[i + 1] == c0 && bottom[i] == c0 && bottom[i + 1] == c0 &&
          inside(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f) == (c0 != 0)) {
        if (c0 != 0) blendPixel(d, c, 1);
        continue;
      }
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          hits += inside(static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / 4,
                         static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / 4)
                      ? 1
                      : 0;
        }
      }
      if (hits > 0) blendPixel(d, c, static_cast<float>(hits) / 16.0f);
    }
    std::swap(top, bottom);
  }
}

void Canvas::fillRoundRect(float x, float y, float w, float h, float radius, Rgba c) {
  fillShape(
      x, y, x + w, y + h, [=](float px, float py) { return insideRoundRect(px, py, x, y, w, h, radius); }, c,
      roundRectBand(x, y, w, h, radius, true));
}

void Canvas::strokeRoundRect(float x, float y, float w, float h, float radius, float width, Rgba c) {
  const float hw = width / 2;
  const float innerRadius = std::max(radius - hw, 0.0f);
  fillShape(
      x - hw, y - hw, x + w + hw, y + h + hw,
      [=](float px, float py) {
        return insideRoundRect(px, py, x - hw, y - hw, w + width, h + width, radius + hw) &&
               !insideRoundRect(px, py, x + hw, y + hw, w - width, h - width, innerRadius);
      },
      c, roundRectBand(x + hw, y + hw, w - width, h - width, innerRadius, false));
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
  // The rectangle inscribed in the ellipse, a pixel in from its edges.
  const float ix = rx * 0.7071f;
  const float iy = ry * 0.7071f;
  const KnownPixels inner{static_cast<int>(std::ceil(cx - ix)) + 1, static_cast<int>(std::ceil(cy - iy)) + 1,
                          static_cast<int>(std::floor(cx + ix)) - 1,
                          static_cast<int>(std::floor(cy + iy)) - 1, true};
  fillShape(
      cx - rx, cy - ry, cx + rx, cy + ry,
      [=](float px, float py) { return insideEllipse(px, py, cx, cy, rx, ry); }, c, inner);
}

void Canvas::strokeEllipse(float cx, float cy, float rx, float ry, float width, Rgba c) {
  const float hw = width / 2;
  fillShape(
      cx - rx - hw, cy - ry - hw, cx + rx + hw, cy + ry + hw,
      [=](float px, float py) {
        return insideEllipse(px, py, cx, cy, rx + hw, ry + hw) &&
               !insideEllipse(px, py, cx, cy, rx - hw, ry - hw);
      },
      c);
}

void Canvas::fillPolygon(std::initializer_list<Point> points, Rgba c) {
  fillPolygon(std::vector<Point>(points), c);
}

void Canvas::fillPolygon(const std::vector<Point>& points, Rgba c) {
  if (points.size() < 3) return;
  float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (const Point& p : points) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  fillShape(
      x0, y0, x1, y1, [&points](float px, float py) { return insidePolygon(px, py, points); }, c);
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
          if (segmentDistance2(px, py, points[i], points[(i + 1) % points.size()]) <= r2) return true;
        }
        return false;
      },
      c);
}

void Canvas::line(Point a, Point b, float width, Rgba c) {
  const float hw = width / 2;
  const float r2 = hw * hw;
  fillShape(
      std::min(a.x, b.x) - hw, std::min(a.y, b.y) - hw, std::max(a.x, b.x) + hw, std::max(a.y, b.y) + hw,
      [=](float px, float py) { return segmentDistance2(px, py, a, b) <= r2; }, c);
}

void Canvas::blendMask(int x, int y, int w, int h, const std::uint8_t* mask, int pitch, Rgba c) {
  for (int my = 0; my < h; ++my) {
    for (int mx = 0; mx < w; ++mx) {
      const std::uint8_t m = mask[static_cast<std::size_t>(my) * pitch + mx];
      if (m != 0) blend(x + mx, y + my, c, m / 255.0f);
    }
  }
}

void Canvas::draw(const Canvas& src, int x, int y) {
  for (int sy = 0; sy < src.height(); ++sy) {
    for (int sx = 0; sx < src.width(); ++sx) {
      const Rgba p = src.at(sx, sy);
      if (p.a != 0) blend(x + sx, y + sy, p, 1);
    }
  }
}

}  // namespace wobblix::engine::sdl
