// widgets.h -- the components of a scene element: picture, sprite, label, button
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/platform.h"

namespace wobblix::engine {

class SceneElement;

class PictureWidget final : public platform::Picture {
 public:
  explicit PictureWidget(SceneElement& element) : element_(element) {}
  platform::Element& element() override;
  void setTexture(const platform::Texture* t) override { texture_ = t; }
  [[nodiscard]] const platform::Texture* texture() const override { return texture_; }
  void setUvRect(UvRect uv) override { uv_ = uv; }
  [[nodiscard]] UvRect uvRect() const { return uv_; }

 private:
  SceneElement& element_;
  const platform::Texture* texture_ = nullptr;
  UvRect uv_;
};

// A sprite of the UI atlas, by name. The name is not checked against the
// atlas: a backend draws an unknown name as a placeholder.
class SpriteWidget final : public platform::Sprite {
 public:
  explicit SpriteWidget(SceneElement& element) : element_(element) {}
  platform::Element& element() override;
  void setSprite(std::string_view atlasName) override { name_ = atlasName; }
  [[nodiscard]] const std::string& spriteName() const override { return name_; }
  // The name drawn: spriteName() with kLanguageSlot replaced by the current
  // language ("flag-{language}" -> "flag-French"), so an element can show
  // which language is on without the game driving it.
  [[nodiscard]] std::string drawnName() const;
  static constexpr std::string_view kLanguageSlot = "{language}";

 private:
  SceneElement& element_;
  std::string name_;
};

enum class TextAlign { Left, Center, Right };

// A text of the localization tables, read in the current language each time
// it is asked for, so a language switch shows at once.
class LabelWidget final : public platform::Label {
 public:
  explicit LabelWidget(SceneElement& element) : element_(element) {}
  platform::Element& element() override;
  void setKey(std::string_view key) override { key_ = key; }
  [[nodiscard]] const std::string& key() const override { return key_; }
  [[nodiscard]] std::string text() const override;

  float fontSize = 32;  // virtual pixels
  TextAlign align = TextAlign::Center;

 private:
  SceneElement& element_;
  std::string key_;
};

// The colour a button shows eases towards the colour of its state over this
// time; a press shows at once and holds its colour at least kPressFlashSeconds,
// so a quick tap is seen even when press and release land in one frame.
inline constexpr float kButtonColorEaseSeconds = 0.2f;
inline constexpr float kPressFlashSeconds = 0.12f;

// How a button looks in its states, as tints laid over its default colour
// (the colour it rests in, which the game may set). The defaults grey a
// disabled button out, darken a pressed one and cool a hovered one a little.
struct ButtonLook {
  Color hover{0.85f, 0.9f, 1.0f, 1};
  Color pressed{0.6f, 0.6f, 0.65f, 1};
  Color disabled{0.45f, 0.45f, 0.45f, 0.55f};
  friend bool operator==(const ButtonLook&, const ButtonLook&) = default;
};

class ButtonWidget final : public platform::Button {
 public:
  explicit ButtonWidget(SceneElement& element) : element_(element) {}
  platform::Element& element() override;
  void setEnabled(bool enabled) override;
  [[nodiscard]] bool enabled() const override { return enabled_; }
  void setDefaultColor(Color c, bool refreshNow) override;
  [[nodiscard]] Color defaultColor() const override { return default_; }
  void setOnPress(std::string handlerName) override { handler_ = std::move(handlerName); }
  void setOnPress(std::function<void()> handler) override { handler_ = std::move(handler); }
  // A disabled button ignores the press, as it ignores a tap. A named handler
  // runs through the scene's handler runner; a name it does not know is logged.
  // An enabled button shows its pressed colour at once.
  void press() override;

  // ---------------------------------------------------------------- engine side
  void setLook(const ButtonLook& look);
  [[nodiscard]] const ButtonLook& look() const { return look_; }
  // The pointer is over the button (desktop) / held down on it.
  void setHovered(bool hovered);
  void setHeld(bool held);
  [[nodiscard]] bool hovered() const { return hovered_; }
  [[nodiscard]] bool held() const { return held_; }
  // Shows the colour of the current state at once, without easing.
  void snap();

  // The colour it is drawn with now, and the one it is easing towards.
  [[nodiscard]] Color currentColor() const { return current_; }
  [[nodiscard]] Color targetColor() const;
  // Nothing about its colour changes until its state does.
  [[nodiscard]] bool settled() const { return easeT_ >= 1 && flash_ <= 0; }
  // Held down, the button shows every tappable spot (the layout's
  // "showsTappables"); it runs nothing.
  void setShowsTappables(bool shows) { showsTappables_ = shows; }
  [[nodiscard]] bool showsTappables() const { return showsTappables_; }
  // The handler's name, or "" when there is none or it is a piece of code.
  [[nodiscard]] std::string handlerName() const;
  void advance(float seconds);

 private:
  // Eases (or, with `now`, jumps) towards the state's colour when it changed.
  void retarget(bool now);

  SceneElement& element_;
  bool enabled_ = true;
  bool hovered_ = false;
  bool held_ = false;
  bool showsTappables_ = false;
  float flash_ = 0;  // seconds the pressed colour still holds after a press
  ButtonLook look_;
  Color default_;
  Color current_;
  Color target_;
  Color easeFrom_;
  float easeT_ = 1;
  std::variant<std::monostate, std::string, std::function<void()>> handler_;
};

}  // namespace wobblix::engine
