// hint_pointer.h -- where the hint pointer stands: its pivot and its placements
#pragma once

#include "game/main_script.h"
#include "platform/types.h"

namespace wobblix::hint {

// One placement of the pointer's pivot, in the pivot's parent's local units.
struct Spot {
  float x = 0;
  float y = 0;
  float angle = 0;  // z rotation, degrees
};

// The formulas map the content's positions onto the pointer layer. They run in
// single precision, left to right, one operation a statement so that no
// multiply-add gets fused and every build lands on the same float.
inline constexpr Spot kNextSpot{300, 210, 90};
inline constexpr Spot kTutorialSpot{0, 0, 0};

inline Spot lowButton(Vec2 p) {
  float x = p.x + 1.0f;
  x = x * 100.0f;
  x = x * 0.5f;
  x = x * 722.0f;
  x = x / 100.0f;
  x = x - 52.0f;
  float y = p.y + 0.6f;
  y = y * 100.0f;
  y = y / 1.4f;
  y = y * 573.0f;
  y = y / 100.0f;
  y = y + 230.0f;
  return {x, y, 90};
}

inline Spot highButton(Vec2 p) {
  float x = p.x + 1.0f;
  x = x * 100.0f;
  x = x * 0.5f;
  x = x * 713.0f;
  x = x / 100.0f;
  x = x + 90.0f;
  float y = p.y + 0.6f;
  y = y * 100.0f;
  y = y / 1.4f;
  y = y * 510.0f;
  y = y / 100.0f;
  y = y - 510.0f;
  return {x, y, 0};
}

inline Spot sceneObject(Vec2 p) {
  float x = p.x + 360.0f;
  x = x * 1025.0f;
  x = x / 9.0f;
  x = x / 100.0f;
  x = x + 100.0f;
  float y = p.y + 220.0f;
  y = y - 520.0f;
  return {x, y, 0};
}

// The help button's place while help is not offered.
inline constexpr Vec3 kHelpButtonRest{486.5901f, -3, 0};

inline Spot inventorySlot(float slotY) {
  return {-14.0f, slotY + 10.0f, 0};
}

// The pointer hangs from its parent; a layout without one moves the pointer.
inline platform::Element* pivot(MainScript& g) {
  if (g.HelperTrans == nullptr) return nullptr;
  platform::Element* p = g.HelperTrans->parent();
  return p != nullptr ? p : g.HelperTrans;
}

inline void place(MainScript& g, Spot s) {
  if (platform::Element* p = pivot(g)) {
    p->setLocalPosition({s.x, s.y, 0});
    p->setZRotation(s.angle);
  }
}

inline void hidePointer(MainScript& g) {
  if (g.HelperTrans) g.HelperTrans->setShown(false);
}

// Restarts the fade-in and shows the pointer where its pivot now stands.
inline void showPointer(MainScript& g) {
  if (g.HelperTweenAlpha) {
    g.HelperTweenAlpha->resetToStart();
    g.HelperTweenAlpha->playForward();
  }
  if (g.HelperTrans) g.HelperTrans->setShown(true);
}

}  // namespace wobblix::hint
