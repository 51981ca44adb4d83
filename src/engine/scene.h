// scene.h -- the scene graph: elements of the screen layout and their components
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/affine.h"
#include "engine/scroll_view.h"
#include "engine/tween.h"
#include "engine/widgets.h"
#include "platform/platform.h"

namespace wobblix::engine {

class Localization;
class Scene;

// What an element draws. An element draws at most one thing; buttons, touch
// areas, tweens, scroll views and audio sources come on top of any kind.
enum class ElementKind { Node, Picture, Sprite, Label };

class SceneElement final : public platform::Element {
 public:
  // Elements are made by Scene::add, which keeps them in layout order.
  SceneElement(Scene& scene, std::string name, SceneElement* parent);
  ~SceneElement() override;
  SceneElement(const SceneElement&) = delete;
  SceneElement& operator=(const SceneElement&) = delete;

  // ---------------------------------------------------------------- platform::Element
  [[nodiscard]] const std::string& name() const override { return name_; }
  void setShown(bool shown) override { shown_ = shown; }
  [[nodiscard]] bool shown() const override { return shown_; }
  [[nodiscard]] bool shownInTree() const override;
  [[nodiscard]] Element* parent() override { return parent_; }

  [[nodiscard]] Vec3 localPosition() const override { return position_; }
  void setLocalPosition(Vec3 p) override { position_ = p; }
  void setWorldPosition(Vec3 p) override;
  [[nodiscard]] Vec3 rotation() const override { return rotation_; }
  void setZRotation(float degrees) override { rotation_.z = degrees; }
  [[nodiscard]] Vec3 localScale() const override { return scale_; }
  void setLocalScale(Vec3 s) override { scale_ = s; }

  platform::Picture* picture() override { return picture_.get(); }
  platform::Sprite* sprite() override { return sprite_.get(); }
  platform::Button* button() override { return button_.get(); }
  platform::Label* label() override { return label_.get(); }
  platform::Tween* tween(platform::TweenKind kind) override { return tweenOf(kind); }

  void shake() override { shakeLeft_ = kShakeSeconds; }
  platform::Sprite* firstSpriteInTree() override;
  std::vector<platform::Element*> shownTouchablesInTree() override;

  // ---------------------------------------------------------------- engine side
  [[nodiscard]] Scene& scene() const { return scene_; }
  [[nodiscard]] SceneElement* parentElement() const { return parent_; }
  [[nodiscard]] const std::vector<SceneElement*>& children() const { return children_; }
  // Names from the root down, joined by "/".
  [[nodiscard]] std::string path() const;
  [[nodiscard]] ElementKind kind() const;

  void setRotation(Vec3 degrees) { rotation_ = degrees; }
  [[nodiscard]] float alpha() const { return alpha_; }
  void setAlpha(float a) { alpha_ = a; }
  // The alpha it is drawn with: its own times its parents'.
  [[nodiscard]] float alphaInTree() const;
  [[nodiscard]] Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  // The size of what it draws, in its own virtual pixels (before scale).
  [[nodiscard]] Vec2 size() const { return size_; }
  void setSize(Vec2 s) { size_ = s; }
  // The box touch area, centred on the element, in its own virtual pixels.
  [[nodiscard]] const std::optional<Vec2>& box() const { return box_; }
  void setBox(std::optional<Vec2> box) { box_ = box; }
  // A modal element (a panel that asks something) takes every tap while it
  // is shown in the tree: nothing outside its subtree can be hit, and a tap
  // on it that hits none of its buttons lands on it and does nothing. It is
  // drawn over everything else, over a full-screen veil of its dim colour.
  [[nodiscard]] bool modal() const { return modal_.has_value(); }
  [[nodiscard]] Color dim() const { return modal_.value_or(Color{0, 0, 0, 0}); }
  void setModal(std::optional<Color> dim) { modal_ = dim; }
  // A part of the element that the screen's words must stay off (a banner,
  // the boy's head), in its own virtual pixels: its centre and size; a size
  // of 0 × 0 takes the element's own size.
  struct ClearArea {
    Vec2 centre;
    Vec2 size;
  };
  [[nodiscard]] const std::optional<ClearArea>& keepClear() const { return keepClear_; }
  void setKeepClear(std::optional<ClearArea> area) { keepClear_ = area; }
  // How far a shake moves it now, in its parent's virtual pixels (0 at rest).
  static constexpr float kShakeSeconds = 0.36f;
  [[nodiscard]] Vec2 shakeOffset() const;
  [[nodiscard]] bool shaking() const { return shakeLeft_ > 0; }
  // A tap on it that presses no button is still answered: it shakes, with
  // the click (a thing of the scene that has no use).
  [[nodiscard]] bool shakesOnTap() const { return shakesOnTap_; }
  void setShakesOnTap(bool on) { shakesOnTap_ = on; }
  // A label the screen may move and shrink to keep it clear of buttons and
  // other words (a text the content puts over a scene).
  [[nodiscard]] bool movable() const { return movable_; }
  void setMovable(bool movable) { movable_ = movable; }

  // From this element's virtual pixels to the screen's (origin at the centre, y up).
  [[nodiscard]] Affine2 worldTransform() const;
  // In world units: (0, 0) at the screen centre, one unit = Scene::worldUnit() pixels.
  [[nodiscard]] Vec3 worldPosition() const;

  // Components. Each make/add call replaces what was there; only one of
  // makePicture, makeSprite and makeLabel is meant to be called.
  PictureWidget& makePicture();
  SpriteWidget& makeSprite();
  LabelWidget& makeLabel();
  ButtonWidget& makeButton();
  ElementTween& makeTween(platform::TweenKind kind, const TweenSpec& setup);
  // Takes the element's current local position as the top of the content.
  ScrollViewWidget& makeScrollView(float speed, Vec2 clip);
  // The source is owned by the audio device that made it.
  void setAudio(platform::AudioSource* source) { audio_ = source; }

  [[nodiscard]] PictureWidget* pictureWidget() const { return picture_.get(); }
  [[nodiscard]] SpriteWidget* spriteWidget() const { return sprite_.get(); }
  [[nodiscard]] LabelWidget* labelWidget() const { return label_.get(); }
  [[nodiscard]] ButtonWidget* buttonWidget() const { return button_.get(); }
  [[nodiscard]] ElementTween* tweenOf(platform::TweenKind kind) const {
    return tweens_[static_cast<std::size_t>(kind)].get();
  }
  [[nodiscard]] ScrollViewWidget* scrollView() const { return scrollView_.get(); }
  [[nodiscard]] platform::AudioSource* audio() const { return audio_; }

 private:
  friend class Scene;
  void collectTouchables(std::vector<platform::Element*>& out);

  Scene& scene_;
  std::string name_;
  SceneElement* parent_;
  std::vector<SceneElement*> children_;
  bool shown_ = true;
  Vec3 position_;
  Vec3 rotation_;
  Vec3 scale_{1, 1, 1};
  float alpha_ = 1;
  Color color_;
  Vec2 size_;
  std::optional<Vec2> box_;
  std::optional<Color> modal_;
  std::optional<ClearArea> keepClear_;
  bool movable_ = false;
  bool shakesOnTap_ = false;
  float shakeLeft_ = 0;
  std::unique_ptr<PictureWidget> picture_;
  std::unique_ptr<SpriteWidget> sprite_;
  std::unique_ptr<LabelWidget> label_;
  std::unique_ptr<ButtonWidget> button_;
  std::array<std::unique_ptr<ElementTween>, 3> tweens_;
  std::unique_ptr<ScrollViewWidget> scrollView_;
  platform::AudioSource* audio_ = nullptr;
};

// Owns the elements. Layout order is the order of a walk that visits an
// element, then its children in order; it is also the drawing order, later
// over earlier.
class Scene {
 public:
  using HandlerRunner = std::function<bool(std::string_view name)>;
  using LogSink = std::function<void(std::string_view line)>;

  // virtualSize: the layout's screen in virtual pixels; one world unit is half its height.
  explicit Scene(Vec2 virtualSize = {1280, 720});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Appends a child to parent (nullptr: a root).
  SceneElement& add(std::string name, SceneElement* parent = nullptr);

  [[nodiscard]] const std::vector<SceneElement*>& roots() const { return roots_; }
  [[nodiscard]] std::size_t size() const { return elements_.size(); }
  // Every element in layout order.
  [[nodiscard]] std::vector<SceneElement*> inLayoutOrder() const;
  // The first element in layout order at that path ("UI Root/Level/BtnsObj/3"),
  // or nullptr.
  [[nodiscard]] SceneElement* find(std::string_view path) const;
  [[nodiscard]] std::vector<SceneElement*> findAll(std::string_view path) const;

  [[nodiscard]] Vec2 virtualSize() const { return virtualSize_; }
  [[nodiscard]] float worldUnit() const { return virtualSize_.y / 2; }

  // Moves every tween, button colour and shake on by that many seconds.
  void advance(float seconds);
  // Some element is shaking: the screen needs frames.
  [[nodiscard]] bool shaking() const;
  // The topmost shown element whose box touch area holds the point (screen
  // virtual pixels, origin at the centre, y up), or nullptr. While a modal
  // element is shown only its subtree is searched, and the modal element
  // itself is the answer when none of it holds the point.
  [[nodiscard]] SceneElement* hitTest(Vec2 point) const;
  // The modal element that takes the taps now (the last in layout order of
  // those shown in the tree), or nullptr.
  [[nodiscard]] SceneElement* topModal() const;
  // What a finger at that point of the screen lands on, by hitTest: x right
  // and y down from the top-left corner, in virtual pixels (1280 x 720 in
  // the shipped layout). nullptr when it lands on nothing touchable.
  [[nodiscard]] SceneElement* elementAt(Vec2 topLeftPoint) const;
  // A player's tap on an element, the one road of every tap (finger, mouse,
  // console): presses its button with the click sound when the element is
  // shown in the tree, its button enabled, and no open modal element covers
  // it. False when nothing was pressed; an element that shakes on a tap
  // shakes then, with the click.
  bool tap(platform::Element* element) const;
  // The element is outside the modal element that takes the taps now.
  [[nodiscard]] bool coveredByModal(const platform::Element* element) const;

  // ---------------------------------------------------------------- buttons
  // The look every button made from now on starts with.
  void setButtonLook(const ButtonLook& look) { buttonLook_ = look; }
  [[nodiscard]] const ButtonLook& buttonLook() const { return buttonLook_; }
  // The sound of a tap that presses a button: a clip played once on a source
  // of its own, muted whenever `mutedWith` is (the layout names a source the
  // game mutes with its sound effects). No source or no clip: no click.
  void setClick(platform::AudioSource* source, const platform::Clip* clip,
                const platform::AudioSource* mutedWith) {
    clickSource_ = source;
    clickClip_ = clip;
    clickMutedWith_ = mutedWith;
  }
  void playClick() const {
    if (!clickSource_ || !clickClip_) return;
    clickSource_->setMute(clickMutedWith_ && clickMutedWith_->mute());
    clickSource_->playOneShot(clickClip_);
  }
  [[nodiscard]] const platform::Clip* clickClip() const { return clickClip_; }
  [[nodiscard]] platform::AudioSource* clickSource() const { return clickSource_; }
  [[nodiscard]] const platform::AudioSource* clickMutedWith() const { return clickMutedWith_; }

  void setTexts(const Localization* texts) { texts_ = texts; }
  [[nodiscard]] const Localization* texts() const { return texts_; }
  void setHandlerRunner(HandlerRunner run) { runner_ = std::move(run); }
  // False when no runner is set or it knows no handler of that name.
  bool runHandler(std::string_view name) const { return runner_ && runner_(name); }
  // The scene owns its audio sources, by their layout name (an element's path
  // or a free-standing source's name).
  platform::AudioSource* adoptAudio(std::string name, std::unique_ptr<platform::AudioSource> source);
  [[nodiscard]] platform::AudioSource* audioSource(std::string_view name) const;
  [[nodiscard]] const std::vector<std::pair<std::string, std::unique_ptr<platform::AudioSource>>>&
  audioSources() const {
    return audio_;
  }

  void setLog(LogSink sink) { log_ = std::move(sink); }
  void log(std::string_view line) const {
    if (log_) log_(line);
  }

 private:
  friend class SceneElement;

  Vec2 virtualSize_;
  std::vector<std::unique_ptr<SceneElement>> elements_;
  std::vector<SceneElement*> roots_;
  std::vector<std::pair<std::string, std::unique_ptr<platform::AudioSource>>> audio_;
  const Localization* texts_ = nullptr;
  ButtonLook buttonLook_;
  platform::AudioSource* clickSource_ = nullptr;
  const platform::Clip* clickClip_ = nullptr;
  const platform::AudioSource* clickMutedWith_ = nullptr;
  HandlerRunner runner_;
  LogSink log_;
};

}  // namespace wobblix::engine
