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

}  // namespace wobblix::engine
