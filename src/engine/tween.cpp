// tween.cpp -- alpha, scale and position tweens of scene elements
#include "engine/tween.h"

#include <cmath>
#include <numbers>

#include "engine/scene.h"

namespace wobblix::engine {

// Moves one property of an element along a curve as the scene feeds it time. A play call sets the
// direction and loads the delay; advance() then turns seconds into a change of factor_, applies
// the style's end rule and calls sample(), which bends the factor through applyCurve and writes
// the value to the element. factor_ stays linear in time, so turning round halfway goes on from
// the same spot.
float applyCurve(Curve curve, float t) {
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (curve) {
    case Curve::Linear:
      return t;
    case Curve::EaseIn:
      return 1 - std::cos(0.5f * kPi * t);
    case Curve::EaseOut:
      return std::sin(0.5f * kPi * t);
    case Curve::EaseInOut:
      // The slope is 0 at both ends, so movement starts and stops gently: t 0.25 gives about 0.09,
      // t 0.5 gives 0.5.
      return t - std::sin(2 * kPi * t) / (2 * kPi);
    case Curve::EaseOutBack: {
      constexpr float kOvershoot = 1.70158f;
      // u runs from -1 to 0, so the result is 0 at the start and 1 at the end; at t 0.5 it is
      // already about 1.09.
      const float u = t - 1;
      return 1 + u * u * ((kOvershoot + 1) * u + kOvershoot);
    }
  }
  return t;
}

std::optional<Curve> curveByName(std::string_view name) {
  if (name == "linear") return Curve::Linear;
  if (name == "easeIn") return Curve::EaseIn;
  if (name == "easeOut") return Curve::EaseOut;
  if (name == "easeInOut") return Curve::EaseInOut;
  if (name == "easeOutBack") return Curve::EaseOutBack;
  return std::nullopt;
}

std::optional<TweenStyle> tweenStyleByName(std::string_view name) {
  if (name == "once") return TweenStyle::Once;
  if (name == "loop") return TweenStyle::Loop;
  if (name == "pingPong") return TweenStyle::PingPong;
  return std::nullopt;
}

// delayLeft_ starts at 0 and only play() loads it, so a tween set to play by its spec moves
// without the delay.
ElementTween::ElementTween(SceneElement& element, platform::TweenKind kind, const TweenSpec& setup)
    : element_(element), kind_(kind), spec_(setup), enabled_(setup.enabled), playing_(setup.playing) {}

platform::Element& ElementTween::element() {
  return element_;
}

// Writes the value even when the tween is disabled or hidden; enabled_ and direction_ stay as they
// were.
void ElementTween::resetToStart() {
  factor_ = 0;
  playing_ = false;
  delayLeft_ = 0;
  sample();
}

void ElementTween::playForward() {
  play(1);
}

void ElementTween::playBackward() {
  play(-1);
}

// The factor is kept: a Once tween already at 1 stops again on its next step unless resetToStart()
// comes first.
void ElementTween::play(int direction) {
  direction_ = direction;
  enabled_ = true;
  playing_ = true;
  delayLeft_ = spec_.delay;
}

void ElementTween::setEnabled(bool enabled) {
  enabled_ = enabled;
}

void ElementTween::advance(float seconds) {
  if (!running() || !element_.shownInTree()) return;
  if (delayLeft_ > 0) {
    delayLeft_ -= seconds;
    if (delayLeft_ > 0) return;
    // The rest of the frame counts as movement: with 0.1 s of delay left, a 0.25 s frame moves the
    // tween by 0.15 s.
    seconds = -delayLeft_;
    delayLeft_ = 0;
  }
  factor_ += static_cast<float>(direction_) * seconds / spec_.duration;
  switch (spec_.style) {
    case TweenStyle::Once:
      if (direction_ > 0 ? factor_ >= 1 : factor_ <= 0) {
        factor_ = direction_ > 0 ? 1.0f : 0.0f;
        playing_ = false;
      }
      break;
    case TweenStyle::Loop:
      // Wraps in both directions: 1.25 becomes 0.25, and -0.25 becomes 0.75.
      factor_ -= std::floor(factor_);
      break;
    case TweenStyle::PingPong:
      // A long frame may cross both ends; fold until the factor lies inside.
      while (factor_ > 1 || factor_ < 0) {
        // Each fold also turns the direction: 2.3 becomes -0.3, then 0.3, moving forward again
        // after two turns.
        factor_ = factor_ > 1 ? 2 - factor_ : -factor_;
        direction_ = -direction_;
      }
      break;
  }
  sample();
}

void ElementTween::sample() {
  const float f = applyCurve(spec_.curve, factor_);
  const Vec3 v{spec_.from.x + (spec_.to.x - spec_.from.x) * f, spec_.from.y + (spec_.to.y - spec_.from.y) * f,
               spec_.from.z + (spec_.to.z - spec_.from.z) * f};
  switch (kind_) {
    case platform::TweenKind::Alpha:
      element_.setAlpha(v.x);
      break;
    case platform::TweenKind::Scale:
      element_.setLocalScale(v);
      break;
    case platform::TweenKind::Position:
      element_.setLocalPosition(v);
      break;
  }
}

}  // namespace wobblix::engine
