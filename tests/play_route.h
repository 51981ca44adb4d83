// play_route.h -- a level's route as a list of taps, each naming the cell it must lead to
//
// Legs of a route are plain lists, so that a test plays a prefix of the
// critical path and then branches off. Each tap checks where it led and that
// the picture on top of the scene is that cell's picture.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "playthrough.h"

namespace wobblix::testing {

struct Tap {
  enum class Kind { Go, Use, Think, Ride, PickUp };
  Kind kind = Kind::Go;
  std::string target;
  std::string item;  // Use
  int floor = 0;     // Ride
};

using Route = std::vector<Tap>;

inline Tap go(std::string target) {
  return {Tap::Kind::Go, std::move(target), "", 0};
}
inline Tap use(std::string item, std::string target) {
  return {Tap::Kind::Use, std::move(target), std::move(item), 0};
}
inline Tap think(std::string target) {
  return {Tap::Kind::Think, std::move(target), "", 0};
}
inline Tap ride(int floor, std::string target) {
  return {Tap::Kind::Ride, std::move(target), "", floor};
}

// Takes the use link into `target` by its pick-up button, even where an
// arrow leads there too.
inline Tap pickUp(std::string target) {
  return {Tap::Kind::PickUp, std::move(target), "", 0};
}

// The walk through cells whose only way on is the next link, or the one
// arrow, written as the cells passed.
inline Route goThrough(std::initializer_list<const char*> cells) {
  Route r;
  for (const char* c : cells) r.push_back(go(c));
  return r;
}

inline Route operator+(Route a, const Route& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The name of the picture the player sees on top of the scene.
inline std::string scenePicture(MainScript& g) {
  const platform::Picture* top = g.T1on ? g.T1 : g.T2;
  return top != nullptr && top->texture() != nullptr ? top->texture()->name() : "";
}

// The items in the inventory bar, as the shown slots hold them.
inline std::vector<std::string> shownItems(MainScript& g) {
  std::vector<std::string> out;
  for (const MainScript::BtnItem& slot : g.BtnItems) {
    if (Playthrough::visible(slot.obj)) out.push_back(slot.name);
  }
  return out;
}

// A flag of the running level; a missing one counts as false.
inline bool flag(Playthrough& p, const char* name) {
  const bool* f = p.g().flagsDic.find(name);
  return f != nullptr && *f;
}

// The picture of the active object (or the countdown), "" while hidden.
inline std::string activePicture(Playthrough& p) {
  platform::Picture* pic = p.g().TActiveItem;
  if (!Playthrough::visible(&pic->element())) return "";
  return pic->texture() != nullptr ? pic->texture()->name() : "";
}

// Whether a player can see the element's centre on a 16:9 screen.
inline bool onScreen(platform::Element* e) {
  const Vec3 w = dynamic_cast<engine::SceneElement&>(*e).worldPosition();
  return w.x >= -16.0f / 9 && w.x <= 16.0f / 9 && w.y >= -1 && w.y <= 1;
}

// Content faults the game logged since line `since`.
inline std::vector<std::string> faultsSince(Playthrough& p, std::size_t since) {
  std::vector<std::string> out;
  const auto& log = p.game().log();
  for (std::size_t i = since; i < log.size(); ++i) {
    if (log[i].rfind("content fault", 0) == 0) out.push_back(log[i]);
  }
  return out;
}

// The pick-up button that carries the use link into `target`, or nullptr.
inline platform::Element* pickUpButtonTo(MainScript& g, const std::string& target) {
  const Cell* c = g.CellsDic.find(g.CurrCell);
  if (c == nullptr) return nullptr;
  platform::Element* buttons[] = {g.BtnPickUp, g.BtnPickUp2, g.BtnPickUp3, g.BtnPickUp4};
  std::size_t used = 0;
  for (std::size_t k = 0; k < g.showedLinks.size() && k < 7 && used < 4; ++k) {
    const ShowedLink& s = g.showedLinks[k];
    if (s.str != "0-use") continue;
    if ((*c->links)[static_cast<std::size_t>(s.id)].target == target) return buttons[used];
    ++used;
  }
  return nullptr;
}

// Plays the taps in order; stops at the first one that does not lead on.
inline void play(Playthrough& p, const Route& route) {
  for (const Tap& t : route) {
    const std::string from = p.cell();
    switch (t.kind) {
      case Tap::Kind::Go:
        p.go(t.target);
        break;
      case Tap::Kind::Use:
        p.use(t.item, t.target);
        break;
      case Tap::Kind::Think:
        p.think(t.target);
        break;
      case Tap::Kind::Ride:
        p.ride(t.floor, t.target);
        break;
      case Tap::Kind::PickUp: {
        platform::Element* button = pickUpButtonTo(p.g(), t.target);
        ASSERT_TRUE(Playthrough::visible(button))
            << "no pick-up button leads from " << from << " to " << t.target;
        ASSERT_TRUE(p.game().tap(button));
        p.game().run(0.1f);
        break;
      }
    }
    ASSERT_EQ(p.cell(), t.target) << "from " << from;
    const Cell* c = p.g().CellsDic.find(p.g().CurrCell);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(scenePicture(p.g()), c->texture.str()) << "the scene shows another picture in " << t.target;
  }
}

}  // namespace wobblix::testing
