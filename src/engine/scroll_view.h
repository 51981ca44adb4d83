// scroll_view.h -- a scrolling view and the clipping panel it moves
#pragma once

#include "platform/platform.h"

namespace wobblix::engine {

class SceneElement;

// One component plays both roles: the view moves its own element, and the
// clip offset moves the other way, so the clipped window stays where it was
// laid out while the content slides through it.
class ScrollViewWidget final : public platform::ScrollView, public platform::ScrollPanel {
 public:
  // speed: virtual pixels moved per unit of scroll amount; clip: the window's size.
  ScrollViewWidget(SceneElement& element, float speed, Vec2 clip);

  platform::Element& element() override;
  // A negative amount moves the content up (later lines come into view).
  void scroll(float amount) override;
  // Back to the laid-out position: the top of the content.
  void resetPosition() override;
  [[nodiscard]] float clipOffsetY() const override { return clipOffsetY_; }

  [[nodiscard]] float speed() const { return speed_; }
  [[nodiscard]] Vec2 clipSize() const { return clip_; }

 private:
  SceneElement& element_;
  float speed_;
  Vec2 clip_;
  Vec3 home_;
  float clipOffsetY_ = 0;
};

}  // namespace wobblix::engine
