// scroll_view.cpp -- a scrolling view and the clipping panel it moves
#include "engine/scroll_view.h"

#include "engine/scene.h"

namespace wobblix::engine {

ScrollViewWidget::ScrollViewWidget(SceneElement& element, float speed, Vec2 clip)
    : element_(element), speed_(speed), clip_(clip), home_(element.localPosition()) {}

platform::Element& ScrollViewWidget::element() {
  return element_;
}

void ScrollViewWidget::scroll(float amount) {
  // With speed_ 40, an amount of -0.5 gives up = 20: the element's y grows by 20 and clipOffsetY_
  // drops by 20.
  const float up = -amount * speed_;
  Vec3 p = element_.localPosition();
  p.y += up;
  element_.setLocalPosition(p);
  clipOffsetY_ -= up;
}

void ScrollViewWidget::resetPosition() {
  // home_ was read at construction; position and offset must return to their starting values
  // together.
  element_.setLocalPosition(home_);
  clipOffsetY_ = 0;
}

}  // namespace wobblix::engine
