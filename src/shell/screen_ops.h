// screen_ops.h -- the shell's shorthand for showing, hiding and replaying
#pragma once

#include <initializer_list>

#include "platform/platform.h"

namespace wobblix::shell {

// Bindings are checked when the layout is loaded, so a null here means a
// layout the engine already reported; skipping keeps the game running.
inline void show(std::initializer_list<platform::Element*> elements) {
  for (platform::Element* e : elements) {
    if (e) e->setShown(true);
  }
}

inline void hide(std::initializer_list<platform::Element*> elements) {
  for (platform::Element* e : elements) {
    if (e) e->setShown(false);
  }
}

template <class Component>
platform::Element* elementOf(Component* c) {
  return c ? &c->element() : nullptr;
}

// How every panel opens: its tweens restart from the beginning, in the order given.
inline void replay(std::initializer_list<platform::Tween*> tweens) {
  for (platform::Tween* t : tweens) {
    if (t) {
      t->resetToStart();
      t->playForward();
    }
  }
}

}  // namespace wobblix::shell
