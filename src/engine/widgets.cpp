// widgets.cpp -- picture, sprite, label and button components
#include "engine/widgets.h"

#include <algorithm>

#include "engine/localization.h"
#include "engine/scene.h"

namespace wobblix::engine {

platform::Element& PictureWidget::element() {
  return element_;
}
platform::Element& SpriteWidget::element() {
  return element_;
}
platform::Element& LabelWidget::element() {
  return element_;
}
platform::Element& ButtonWidget::element() {
  return element_;
}

std::string LabelWidget::text() const {
  const Localization* texts = element_.scene().texts();
  return texts ? texts->text(key_) : key_;
}

void ButtonWidget::setDefaultColor(Color c, bool refreshNow) {
  default_ = c;
  if (refreshNow) {
    current_ = c;
    easeT_ = 1;
  } else {
    easeFrom_ = current_;
    easeT_ = 0;
  }
}

void ButtonWidget::press() {
  if (!enabled_) return;
  if (auto* name = std::get_if<std::string>(&handler_)) {
    if (!element_.scene().runHandler(*name)) {
      element_.scene().log("button '" + element_.path() + "': no handler named '" + *name + "'");
    }
  } else if (auto* fn = std::get_if<std::function<void()>>(&handler_)) {
    // Copied so that a handler which replaces itself finishes safely.
    auto run = *fn;
    run();
  }
}

std::string ButtonWidget::handlerName() const {
  const auto* name = std::get_if<std::string>(&handler_);
  return name ? *name : std::string();
}

void ButtonWidget::advance(float seconds) {
  if (easeT_ >= 1) return;
  easeT_ = std::min(1.0f, easeT_ + seconds / kButtonColorEaseSeconds);
  auto mix = [t = easeT_](float a, float b) { return a + (b - a) * t; };
  current_ = {mix(easeFrom_.r, default_.r), mix(easeFrom_.g, default_.g), mix(easeFrom_.b, default_.b),
              mix(easeFrom_.a, default_.a)};
}

}  // namespace wobblix::engine
