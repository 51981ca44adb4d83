// scene.cpp -- the scene graph: elements, their placement and the tree walks
#include "engine/scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wobblix::engine {

// Keeps a tree of elements and works out where each one lands, whether it shows, what lies under a
// point and what a tap does. The scene owns the elements in one list, while roots_ and the
// children lists hold plain pointers whose order decides what is found first and what lies on top.
// Placement, alpha and visibility are computed from the parent chain on each call, so a change to
// a parent takes effect at once. Hit tests and taps both respect the topmost modal.
SceneElement::SceneElement(Scene& scene, std::string name, SceneElement* parent)
    : scene_(scene), name_(std::move(name)), parent_(parent) {}

SceneElement::~SceneElement() = default;

bool SceneElement::shownInTree() const {
  for (const SceneElement* e = this; e; e = e->parent_) {
    if (!e->shown_) return false;
  }
  return true;
}

std::string SceneElement::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

// An element can carry several widgets: a picture wins over a sprite and a sprite over a label. A
// button or scroll view does not change the kind.
ElementKind SceneElement::kind() const {
  if (picture_) return ElementKind::Picture;
  if (sprite_) return ElementKind::Sprite;
  if (label_) return ElementKind::Label;
  return ElementKind::Node;
}

float SceneElement::alphaInTree() const {
  float a = 1;
  for (const SceneElement* e = this; e; e = e->parent_) a *= e->alpha_;
  return a;
}

Affine2 SceneElement::worldTransform() const {
  const Affine2 local = Affine2::trs(position_, rotation_.z, scale_);
  return parent_ ? parent_->worldTransform() * local : local;
}

// x and y go through the parent's whole transform, but z is a plain sum along the chain, untouched
// by scale or rotation. With a world unit of 100, a summed z of 250 comes out as 2.5.
Vec3 SceneElement::worldPosition() const {
  const Vec2 px =
      parent_ ? parent_->worldTransform().apply({position_.x, position_.y}) : Vec2{position_.x, position_.y};
  float z = 0;
  for (const SceneElement* e = this; e; e = e->parent_) z += e->position_.z;
  const float unit = scene_.worldUnit();
  return {px.x / unit, px.y / unit, z / unit};
}

void SceneElement::setWorldPosition(Vec3 p) {
  const float unit = scene_.worldUnit();
  Vec2 target{p.x * unit, p.y * unit};
  float parentZ = 0;
  if (parent_) {
    // Under a parent squashed to nothing every local spot lands on the same
    // place; the element stays where it was.
    const auto inverse = parent_->worldTransform().inverse();
    if (!inverse) return;
    target = inverse->apply(target);
    // The sum starts at the parent because the element's own z is what is being solved for: with
    // unit 100, p.z = 2 and ancestors adding up to 50, the local z becomes 200 - 50 = 150.
    for (const SceneElement* e = parent_; e; e = e->parent_) parentZ += e->position_.z;
  }
  position_ = {target.x, target.y, p.z * unit - parentZ};
}

Vec2 SceneElement::shakeOffset() const {
  if (shakeLeft_ <= 0) return {0, 0};
  // Three swings side to side, dying away.
  const float done = 1 - shakeLeft_ / kShakeSeconds;
  // Over done = 0 to 1 the sine runs three full cycles. At done = 0.25 it is -1, so the offset is
  // 9 * 0.75 * -1 = -6.75.
  const float swing = std::sin(done * 6 * std::numbers::pi_v<float>);
  return {9 * (1 - done) * swing, 0};
}

// Depth first: a sprite deep under the first child is found before one directly on the second.
// Hidden elements are searched too.
platform::Sprite* SceneElement::firstSpriteInTree() {
  if (sprite_) return sprite_.get();
  for (SceneElement* child : children_) {
    if (platform::Sprite* s = child->firstSpriteInTree()) return s;
  }
  return nullptr;
}

std::vector<platform::Element*> SceneElement::shownTouchablesInTree() {
  std::vector<platform::Element*> out;
  // The ancestors are checked once here; collectTouchables then needs to test only each child's
  // own flag on the way down.
  if (shownInTree()) collectTouchables(out);
  return out;
}

void SceneElement::collectTouchables(std::vector<platform::Element*>& out) {
  if (box_) out.push_back(this);
  for (SceneElement* child : children_) {
    if (child->shown_) child->collectTouchables(out);
  }
}

// A second call destroys the earlier widget, so references to it go dead. The other make methods
// replace theirs the same way.
PictureWidget& SceneElement::makePicture() {
  picture_ = std::make_unique<PictureWidget>(*this);
  return *picture_;
}

SpriteWidget& SceneElement::makeSprite() {
  sprite_ = std::make_unique<SpriteWidget>(*this);
  return *sprite_;
}

LabelWidget& SceneElement::makeLabel() {
  label_ = std::make_unique<LabelWidget>(*this);
  return *label_;
}

ButtonWidget& SceneElement::makeButton() {
  button_ = std::make_unique<ButtonWidget>(*this);
  button_->setLook(scene_.buttonLook());
  button_->snap();
  return *button_;
}

ElementTween& SceneElement::makeTween(platform::TweenKind kind, const TweenSpec& setup) {
  // One slot per kind: a new tween replaces the old one of its kind and leaves the other kinds
  // running.
  auto& slot = tweens_[static_cast<std::size_t>(kind)];
  slot = std::make_unique<ElementTween>(*this, kind, setup);
  return *slot;
}

ScrollViewWidget& SceneElement::makeScrollView(float speed, Vec2 clip) {
  scrollView_ = std::make_unique<ScrollViewWidget>(*this, speed, clip);
  return *scrollView_;
}

// ---------------------------------------------------------------- Scene

Scene::Scene(Vec2 virtualSize) : virtualSize_(virtualSize) {}

Scene::~Scene() = default;

SceneElement& Scene::add(std::string name, SceneElement* parent) {
  elements_.push_back(std::make_unique<SceneElement>(*this, std::move(name), parent));
  SceneElement* e = elements_.back().get();
  (parent ? parent->children_ : roots_).push_back(e);
  return *e;
}

namespace {

void walk(const std::vector<SceneElement*>& level, std::vector<SceneElement*>& out) {
  for (SceneElement* e : level) {
    out.push_back(e);
    walk(e->children(), out);
  }
}

// Matches one path part per level and follows every element of that name, so duplicates give
// several results in layout order. For "a/b" the head is "a", and "b" is then sought among the
// children of each "a".
void match(const std::vector<SceneElement*>& level, std::string_view rest, std::vector<SceneElement*>& out) {
  const std::size_t slash = rest.find('/');
  const std::string_view head = rest.substr(0, slash);
  for (SceneElement* e : level) {
    if (e->name() != head) continue;
    if (slash == std::string_view::npos) {
      out.push_back(e);
    } else {
      match(e->children(), rest.substr(slash + 1), out);
    }
  }
}

}  // namespace

std::vector<SceneElement*> Scene::inLayoutOrder() const {
  std::vector<SceneElement*> out;
  out.reserve(elements_.size());
  walk(roots_, out);
  return out;
}

std::vector<SceneElement*> Scene::findAll(std::string_view path) const {
  std::vector<SceneElement*> out;
  match(roots_, path, out);
  return out;
}

SceneElement* Scene::find(std::string_view path) const {
  std::vector<SceneElement*> all = findAll(path);
  return all.empty() ? nullptr : all.front();
}

platform::AudioSource* Scene::adoptAudio(std::string name, std::unique_ptr<platform::AudioSource> source) {
  audio_.emplace_back(std::move(name), std::move(source));
  // The pointer is to the source itself, not to its slot in audio_, so adopting more sources does
  // not invalidate it. Of two sources with one name, audioSource gives the first adopted.
  return audio_.back().second.get();
}

platform::AudioSource* Scene::audioSource(std::string_view name) const {
  for (const auto& [n, source] : audio_) {
    if (n == name) return source.get();
  }
  return nullptr;
}

void Scene::advance(float seconds) {
  for (const auto& e : elements_) {
    for (const auto& t : e->tweens_) {
      if (t) t->advance(seconds);
    }
    if (e->button_) e->button_->advance(seconds);
    // Clamped so that a long step ends the shake at exactly 0: 0.1 left and a step of 0.25 give 0,
    // not -0.15.
    if (e->shakeLeft_ > 0) e->shakeLeft_ = std::max(0.0f, e->shakeLeft_ - seconds);
  }
}

bool Scene::shaking() const {
  return std::any_of(elements_.begin(), elements_.end(), [](const auto& e) { return e->shaking(); });
}

namespace {

// Each later hit overwrites topmost, so children win over parents and later siblings over earlier
// ones. A hidden element takes its whole subtree out, while one without a box is still searched
// for hits below it.
void hit(const std::vector<SceneElement*>& level, const Affine2& parentTransform, Vec2 point,
         SceneElement*& topmost) {
  for (SceneElement* e : level) {
    if (!e->shown()) continue;
    const Affine2 t = parentTransform * Affine2::trs(e->localPosition(), e->rotation().z, e->localScale());
    if (e->box()) {
      if (auto inverse = t.inverse()) {
        // Taking the point into the element's own space lets a rotated or scaled box be tested as
        // a plain one: 100 x 40 spans -50 to 50 and -20 to 20, edges included.
        const Vec2 local = inverse->apply(point);
        const Vec2 half{e->box()->x / 2, e->box()->y / 2};
        if (local.x >= -half.x && local.x <= half.x && local.y >= -half.y && local.y <= half.y) topmost = e;
      }
    }
    hit(e->children(), t, point, topmost);
  }
}

// The last shown modal in layout order wins, so one nested inside another beats the outer one.
void lastModal(const std::vector<SceneElement*>& level, SceneElement*& found) {
  for (SceneElement* e : level) {
    if (!e->shown()) continue;
    if (e->modal()) found = e;
    lastModal(e->children(), found);
  }
}

}  // namespace

SceneElement* Scene::topModal() const {
  SceneElement* found = nullptr;
  lastModal(roots_, found);
  return found;
}

SceneElement* Scene::elementAt(Vec2 p) const {
  // p counts from the top left with y down, hitTest from the centre with y up: in a 1000 x 600
  // scene (100, 50) becomes (-400, 250).
  return hitTest({p.x - virtualSize_.x / 2, virtualSize_.y / 2 - p.y});
}

bool Scene::coveredByModal(const platform::Element* element) const {
  const SceneElement* modal = topModal();
  if (!modal) return false;
  // The modal and everything under it are uncovered. A null element, or one that is no
  // SceneElement, skips the loop and counts as covered.
  for (const SceneElement* e = dynamic_cast<const SceneElement*>(element); e; e = e->parentElement()) {
    if (e == modal) return false;
  }
  return true;
}

// True only when a button was pressed; an element that merely shakes and clicks still gives false.
bool Scene::tap(platform::Element* element) const {
  if (!element || !element->shownInTree() || coveredByModal(element)) return false;
  platform::Button* button = element->button();
  if (!button) {
    if (const auto* e = dynamic_cast<SceneElement*>(element); e && e->shakesOnTap()) {
      element->shake();
      playClick();
    }
    return false;
  }
  if (!button->enabled()) return false;
  // Before the handler, so a tap that mutes the effects is still heard.
  playClick();
  button->press();
  return true;
}

SceneElement* Scene::hitTest(Vec2 point) const {
  SceneElement* topmost = nullptr;
  if (SceneElement* modal = topModal()) {
    const SceneElement* parent = modal->parentElement();
    // hit multiplies in the modal's own transform, so it must start from the parent's, or that
    // transform would be applied twice.
    hit({modal}, parent ? parent->worldTransform() : Affine2{}, point, topmost);
    // A point that misses every box still yields the modal, which keeps the elements behind it out
    // of reach.
    return topmost ? topmost : modal;
  }
  hit(roots_, Affine2{}, point, topmost);
  return topmost;
}

}  // namespace wobblix::engine
