// screen_ops.h -- null-tolerant screen operations shared by the whole game
//
// A layout may leave a field unbound (the engine refuses such layouts, but the
// game stays safe when it is handed one), so every touch of a bound element
// goes through these and a missing element is simply not touched.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace wobblix::screen_ops {

inline void show(platform::Element* e, bool shown) {
  if (e != nullptr) e->setShown(shown);
}

inline void show(platform::Element* e) {
  show(e, true);
}
inline void hide(platform::Element* e) {
  show(e, false);
}
inline void show(std::initializer_list<platform::Element*> elements) {
  for (platform::Element* e : elements) show(e, true);
}
inline void hide(std::initializer_list<platform::Element*> elements) {
  for (platform::Element* e : elements) show(e, false);
}

// The element a component sits on.
template <class Component>
platform::Element* elementOf(Component* c) {
  return c != nullptr ? &c->element() : nullptr;
}

inline void setLocal(platform::Element* e, Vec3 p) {
  if (e != nullptr) e->setLocalPosition(p);
}
inline void setWorld(platform::Element* e, Vec3 p) {
  if (e != nullptr) e->setWorldPosition(p);
}
inline void setScale(platform::Element* e, Vec3 s) {
  if (e != nullptr) e->setLocalScale(s);
}
inline void setZRot(platform::Element* e, float degrees) {
  if (e != nullptr) e->setZRotation(degrees);
}

inline void setPicture(platform::Picture* p, const platform::Texture* t) {
  if (p != nullptr) p->setTexture(t);
}
inline void setSprite(platform::Sprite* s, std::string_view name) {
  if (s != nullptr) s->setSprite(name);
}

// Reset to the start and play forward: how every fade-in and pop-in starts.
inline void restart(platform::Tween* t) {
  if (t == nullptr) return;
  t->resetToStart();
  t->playForward();
}

// How every panel opens: its tweens restart, in the order given.
inline void restart(std::initializer_list<platform::Tween*> tweens) {
  for (platform::Tween* t : tweens) restart(t);
}

inline platform::Tween* tweenOf(platform::Element* e, platform::TweenKind kind) {
  return e != nullptr ? e->tween(kind) : nullptr;
}

// One-shot effects on sound1 and sound2 do not replace the source's clip.
inline void playOnce(platform::AudioSource* s, const platform::Clip* c) {
  if (s != nullptr && c != nullptr) s->playOneShot(c);
}

inline std::string quoted(std::string_view s) {
  std::string q = "\"";
  q += s;
  q += '"';
  return q;
}

}  // namespace wobblix::screen_ops
