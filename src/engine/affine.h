// affine.h -- 2D affine transforms of the scene, in virtual pixels
#pragma once

#include <cmath>
#include <numbers>
#include <optional>

#include "platform/types.h"

namespace wobblix::engine {

// x' = a x + c y + tx, y' = b x + d y + ty. Only the z angle of an element
// turns it on screen; its x and y angles are kept but do not draw.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 trs(Vec3 pos, float zDegrees, Vec3 scale) {
    const float r = zDegrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
  }

  // This transform applied after `o`.
  [[nodiscard]] Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }

  [[nodiscard]] Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  // nullopt for a transform that squashes the plane (a zero scale).
  [[nodiscard]] std::optional<Affine2> inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

// How a stand-in for a missing picture is drawn: at the element's place,
// but never turned, mirrored or stretched, and moved wholly onto the screen
// (screen: the virtual screen's size; t's origin is its centre, y up). A
// turn, a stretch or a spot half off the screen suits the drawing it was
// made for (a wall six times as tall as wide), not a tile or an emoji with
// its name under it. It keeps the smaller of its two scales, and is never
// more than a third of the screen's height across: a slab drawn over half
// the scene would stand as an emoji over the boy and the arrows.
[[nodiscard]] inline Affine2 uprightOnScreen(const Affine2& t, Vec2 size, Vec2 screen) {
  float k = std::fmin(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
  const float most = screen.y / 3;
  if (size.x > 0 && size.y > 0) k = std::fmin(k, std::fmin(most / size.x, most / size.y));
  auto inside = [](float at, float half, float room) {
    if (half >= room) return 0.0f;
    return std::fmax(-(room - half), std::fmin(at, room - half));
  };
  return {k, 0, 0, k, inside(t.tx, k * size.x / 2, screen.x / 2), inside(t.ty, k * size.y / 2, screen.y / 2)};
}

}  // namespace wobblix::engine
