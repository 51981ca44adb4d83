// widgets.cpp -- picture, sprite, label and button components
#include "engine/widgets.h"

#include <algorithm>

#include "engine/localization.h"
#include "engine/scene.h"

namespace wobblix::engine {

// Gives scene elements their picture, sprite, text and button behaviour. Sprites and labels look
// up the scene's texts at each read and keep no language of their own. A button's setters change
// its state and call retarget(), which picks the colour to head for; advance() then runs down the
// press flash and eases current_ towards that colour. press() also runs the handler, either by
// name through the scene or as stored code.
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

// Only the first slot is replaced, and a name without one comes back unchanged. A scene without
// texts uses the fallback language.
std::string SpriteWidget::drawnName() const {
  const std::size_t at = name_.find(kLanguageSlot);
  if (at == std::string::npos) return name_;
  const Localization* texts = element_.scene().texts();
  std::string out = name_;
  out.replace(at, kLanguageSlot.size(),
              texts ? texts->language() : std::string(Localization::kFallbackLanguage));
  return out;
}

std::string LabelWidget::text() const {
  const Localization* texts = element_.scene().texts();
  // Without texts the key itself is shown.
  return texts ? texts->text(key_) : key_;
}

namespace {

Color tinted(Color c, Color by) {
  return {c.r * by.r, c.g * by.g, c.b * by.b, c.a * by.a};
}

}  // namespace

// The order is the priority: disabled beats pressed, and pressed beats hover. Tints multiply, so a
// red of 0.5 under a hover tint of 0.85 gives 0.425.
Color ButtonWidget::targetColor() const {
  if (!enabled_) return tinted(default_, look_.disabled);
  if (held_ || flash_ > 0) return tinted(default_, look_.pressed);
  if (hovered_) return tinted(default_, look_.hover);
  return default_;
}

void ButtonWidget::retarget(bool now) {
  const Color next = targetColor();
  if (now) {
    target_ = next;
    current_ = next;
    easeT_ = 1;
    return;
  }
  // An unchanged target leaves a running ease alone; restarting it would make repeated setter
  // calls hold the colour back.
  if (next == target_) return;
  target_ = next;
  // Starts from the colour shown now, so a change in mid-ease does not jump.
  easeFrom_ = current_;
  easeT_ = 0;
}

void ButtonWidget::setDefaultColor(Color c, bool refreshNow) {
  default_ = c;
  retarget(refreshNow);
}

void ButtonWidget::setEnabled(bool enabled) {
  enabled_ = enabled;
  // Otherwise a button enabled again within the flash time would show as pressed.
  if (!enabled_) flash_ = 0;
  retarget(false);
}

void ButtonWidget::setLook(const ButtonLook& look) {
  look_ = look;
  retarget(false);
}

void ButtonWidget::setHovered(bool hovered) {
  hovered_ = hovered;
  retarget(false);
}

void ButtonWidget::setHeld(bool held) {
  held_ = held;
  // Going down shows at once; coming up eases.
  retarget(held && enabled_);
}

void ButtonWidget::snap() {
  retarget(true);
}

void ButtonWidget::press() {
  if (!enabled_) return;
  // Set before the handler runs, so a handler that disables the button clears it again.
  flash_ = kPressFlashSeconds;
  retarget(true);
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
  if (flash_ > 0) {
    flash_ -= seconds;
    if (flash_ <= 0) {
      flash_ = 0;
      // A button still held keeps its pressed colour, since targetColor() looks at held_ as well.
      retarget(false);
    }
  }
  if (easeT_ >= 1) return;
  // The cap makes a long frame land on the target exactly, and 1 marks the ease as finished. A
  // 0.05 s frame adds 0.25.
  easeT_ = std::min(1.0f, easeT_ + seconds / kButtonColorEaseSeconds);
  auto mix = [t = easeT_](float a, float b) { return a + (b - a) * t; };
  current_ = {mix(easeFrom_.r, target_.r), mix(easeFrom_.g, target_.g), mix(easeFrom_.b, target_.b),
              mix(easeFrom_.a, target_.a)};
}

}  // namespace wobblix::engine
