// tween.h -- alpha, scale and position tweens of scene elements
#pragma once

#include <optional>
#include <string_view>

#include "platform/platform.h"

namespace wobblix::engine {

class SceneElement;

enum class Curve { Linear, EaseIn, EaseOut, EaseInOut, EaseOutBack };
enum class TweenStyle { Once, Loop, PingPong };

// Maps the time factor 0..1 to the value factor (EaseOutBack overshoots 1).
[[nodiscard]] float applyCurve(Curve curve, float t);
[[nodiscard]] std::optional<Curve> curveByName(std::string_view name);
[[nodiscard]] std::optional<TweenStyle> tweenStyleByName(std::string_view name);

struct TweenSpec {
  Vec3 from;  // an alpha tween uses x only
  Vec3 to;
  float duration = 1;  // seconds, above 0
  float delay = 0;     // seconds between a play call and the first movement
  Curve curve = Curve::Linear;
  TweenStyle style = TweenStyle::Once;
  bool enabled = true;
  bool playing = false;  // plays forward from the start as soon as the game runs
};

// A tween moves one property of its element between `from` (factor 0) and
// `to` (factor 1). It moves only while it is enabled, playing and its element
// is shown in the tree, and only when the scene advances it; time never moves
// by itself.
class ElementTween final : public platform::Tween {
 public:
  ElementTween(SceneElement& element, platform::TweenKind kind, const TweenSpec& setup);

  platform::Element& element() override;
  // Puts the element at the `from` value and stops the tween.
  void resetToStart() override;
  // Both enable the tween and play on from the current factor.
  void playForward() override;
  void playBackward() override;
  // Disabling freezes the tween where it is; enabling lets a playing tween go on.
  void setEnabled(bool enabled) override;
  [[nodiscard]] bool enabled() const override { return enabled_; }
  [[nodiscard]] bool running() const override { return enabled_ && playing_; }

  void advance(float seconds);

  [[nodiscard]] platform::TweenKind kind() const { return kind_; }
  [[nodiscard]] const TweenSpec& setup() const { return spec_; }
  [[nodiscard]] float factor() const { return factor_; }
  [[nodiscard]] bool forward() const { return direction_ > 0; }

 private:
  void play(int direction);
  void sample();

  SceneElement& element_;
  platform::TweenKind kind_;
  TweenSpec spec_;
  float factor_ = 0;
  int direction_ = 1;
  float delayLeft_ = 0;
  bool enabled_;
  bool playing_;
};

}  // namespace wobblix::engine
