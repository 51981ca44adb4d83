// play_moves.h -- a level's way through as a table of the player's moves, played on a Playthrough
//
// A route is the list of moves a player makes, each naming the cell it must
// lead to, with checks of the bar and the costume between them. Playing it
// also checks the key points: after every move the reached ones must be
// exactly those entered so far, so the route meets them in their order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene.h"
#include "playthrough.h"

namespace wobblix::testing {

using Strings = std::vector<std::string>;

struct Step {
  enum class Kind { Go, Next, Use, Think, Holds, Wears };
  Kind kind;
  std::string target;  // the cell the move leads to; the costume for Wears
  std::string item;    // the item tapped in the bar
  Strings held;        // the items the bar shows, in slot order
};

inline Step Go(std::string to) {
  return {Step::Kind::Go, std::move(to), {}, {}};
}
inline Step Next(std::string to) {
  return {Step::Kind::Next, std::move(to), {}, {}};
}
inline Step Use(std::string item, std::string to) {
  return {Step::Kind::Use, std::move(to), std::move(item), {}};
}
inline Step Think(std::string to) {
  return {Step::Kind::Think, std::move(to), {}, {}};
}
inline Step Holds(Strings items) {
  return {Step::Kind::Holds, {}, {}, std::move(items)};
}
inline Step Wears(std::string costume) {
  return {Step::Kind::Wears, std::move(costume), {}, {}};
}

// The route with the first move into `target` replaced by `with`.
inline std::vector<Step> replacingMoveInto(std::vector<Step> route, const std::string& target,
                                           const std::vector<Step>& with) {
  auto at = std::find_if(route.begin(), route.end(), [&](const Step& s) {
    return s.kind != Step::Kind::Holds && s.kind != Step::Kind::Wears && s.target == target;
  });
  if (at == route.end()) {
    ADD_FAILURE() << "the route never enters " << target;
    return route;
  }
  at = route.erase(at);
  route.insert(at, with.begin(), with.end());
  return route;
}

// ---------------------------------------------------------------- what the player sees

inline bool flag(Playthrough& p, const std::string& name) {
  const bool* f = p.g().flagsDic.find(name);
  EXPECT_NE(f, nullptr) << "no flag " << name;
  return f != nullptr && *f;
}

inline bool holds(Playthrough& p, const std::string& item) {
  return std::find(p.g().items.begin(), p.g().items.end(), item) != p.g().items.end();
}

// The bar shows exactly these items, in slot order, and nothing after them.
inline void expectBar(Playthrough& p, const Strings& items) {
  EXPECT_EQ(p.g().items, items) << "in " << p.cell();
  for (std::size_t k = 0; k < p.g().BtnItems.size(); ++k) {
    const MainScript::BtnItem& slot = p.g().BtnItems[k];
    if (k < items.size()) {
      EXPECT_EQ(slot.name, items[k]) << "slot " << k << " in " << p.cell();
      EXPECT_TRUE(Playthrough::visible(slot.obj)) << "slot " << k << " (" << items[k] << ") in " << p.cell();
      if (slot.sprite != nullptr) {
        EXPECT_EQ(slot.sprite->spriteName(), items[k]) << "slot " << k;
      }
    } else {
      EXPECT_FALSE(Playthrough::visible(slot.obj)) << "slot " << k << " in " << p.cell();
    }
  }
}

// The sprites of the shown action buttons, in button order.
inline Strings arrows(Playthrough& p) {
  Strings out;
  for (const MainScript::Btn& b : p.g().Btns) {
    if (Playthrough::visible(b.obj) && b.sprite != nullptr) out.push_back(b.sprite->spriteName());
  }
  return out;
}

// The shown pick-up buttons, in their order.
inline std::vector<platform::Element*> pickUps(Playthrough& p) {
  std::vector<platform::Element*> out;
  for (platform::Element* e : {p.g().BtnPickUp, p.g().BtnPickUp2, p.g().BtnPickUp3, p.g().BtnPickUp4}) {
    if (Playthrough::visible(e)) out.push_back(e);
  }
  return out;
}

// The pictures of the drawn scene objects, in slot order.
inline Strings objects(Playthrough& p) {
  Strings out;
  for (const MainScript::TItem& t : p.g().Titems) {
    if (t.trans != nullptr && t.trans->shownInTree() && t.texture != nullptr &&
        t.texture->texture() != nullptr) {
      out.push_back(t.texture->texture()->name());
    }
  }
  return out;
}

inline std::string pictureOn(platform::Picture* pic) {
  return pic != nullptr && pic->texture() != nullptr ? pic->texture()->name() : std::string();
}

// Every clip a source started (played or one-shot), in order.
inline Strings played(platform::AudioSource* source) {
  Strings out;
  if (engine::HeadlessAudioSource* rec = engine::HeadlessGame::record(source)) {
    for (const auto& e : rec->history()) {
      if (e.kind != engine::HeadlessAudioSource::Event::Kind::Stop) out.push_back(e.clip);
    }
  }
  return out;
}

// The clips of the effects pair, soundA's first.
inline Strings effects(Playthrough& p) {
  Strings out = played(p.g().soundA);
  for (const std::string& c : played(p.g().soundB)) out.push_back(c);
  return out;
}

inline void clearAudio(Playthrough& p) {
  for (platform::AudioSource* s : {p.g().sound1, p.g().sound2, p.g().soundA, p.g().soundB}) {
    if (engine::HeadlessAudioSource* rec = engine::HeadlessGame::record(s)) rec->clearHistory();
  }
}

inline Vec3 worldOf(platform::Element* e) {
  auto* s = dynamic_cast<engine::SceneElement*>(e);
  return s != nullptr ? s->worldPosition() : Vec3{};
}

// ---------------------------------------------------------------- the route

class Route {
 public:
  Route(Playthrough& p, std::vector<Step> steps, Strings keyPoints)
      : p_(p), steps_(std::move(steps)), keyPoints_(std::move(keyPoints)) {}

  // Plays on until `stop` holds (tested before the first move too). False
  // when the route ran out or a move failed.
  bool until(const std::function<bool()>& stop) {
    if (stop()) return true;
    while (next_ < steps_.size()) {
      play(steps_[next_++]);
      if (::testing::Test::HasFatalFailure()) return false;
      if (stop()) return true;
    }
    return false;
  }

  // Plays on until the player stands in `cell` (and `also` holds).
  bool to(const std::string& cell, const std::function<bool()>& also = {}) {
    const bool there = until([&] { return p_.cell() == cell && (!also || also()); });
    EXPECT_TRUE(there) << "the route never stands in " << cell;
    return there;
  }

  void rest() {
    until([] { return false; });
  }

  [[nodiscard]] const Strings& entered() const { return entered_; }

 private:
  void play(const Step& s) {
    switch (s.kind) {
      case Step::Kind::Go:
        p_.go(s.target);
        break;
      case Step::Kind::Next:
        p_.next();
        EXPECT_EQ(p_.cell(), s.target);
        break;
      case Step::Kind::Use:
        p_.use(s.item, s.target);
        break;
      case Step::Kind::Think:
        p_.think(s.target);
        break;
      case Step::Kind::Holds:
        expectBar(p_, s.held);
        return;
      case Step::Kind::Wears:
        EXPECT_TRUE(Playthrough::visible(elementOf(p_.g().TBoy))) << "no boy in " << p_.cell();
        EXPECT_EQ(pictureOn(p_.g().TBoy), s.target) << "in " << p_.cell();
        return;
    }
    const std::string here = p_.cell();
    const bool isKey = std::find(keyPoints_.begin(), keyPoints_.end(), here) != keyPoints_.end();
    if (isKey && std::find(entered_.begin(), entered_.end(), here) == entered_.end())
      entered_.push_back(here);
    EXPECT_EQ(p_.reached(), entered_) << "after entering " << here;
  }

  static platform::Element* elementOf(platform::Picture* pic) { return pic ? &pic->element() : nullptr; }

  Playthrough& p_;
  std::vector<Step> steps_;
  Strings keyPoints_;
  std::size_t next_ = 0;
  Strings entered_;
};

// ---------------------------------------------------------------- standing somewhere on the route

// Where a check is made: the route is played until the player stands in
// `from`, then the player walks `detour` off the route, cell by cell.
struct Spot {
  std::string from;
  Strings detour;
};

// Plays `r` to spot `s` while `condition` holds there. False (with a failure)
// when the route never gets there or a step of the way fails.
inline bool reach(Route& r, Playthrough& p, const Spot& s, const std::function<bool()>& condition = {}) {
  if (!r.to(s.from, condition)) return false;
  for (const std::string& c : s.detour) {
    p.go(c);
    if (::testing::Test::HasFatalFailure()) return false;
  }
  return true;
}

// The cell behind shown action button k.
inline std::string targetOfButton(Playthrough& p, std::size_t k) {
  const Cell* c = p.g().CellsDic.find(p.g().CurrCell);
  if (c == nullptr || !c->links || k >= p.g().showedLinks.size()) return {};
  return (*c->links)[static_cast<std::size_t>(p.g().showedLinks[k].id)].target.str();
}

// The shown action buttons with this sprite at this world position.
inline std::vector<std::size_t> buttonsAt(Playthrough& p, const std::string& sprite, Vec3 at) {
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < p.g().Btns.size(); ++k) {
    const MainScript::Btn& b = p.g().Btns[k];
    if (!Playthrough::visible(b.obj) || b.sprite == nullptr || b.sprite->spriteName() != sprite) continue;
    const Vec3 w = worldOf(b.obj);
    if (std::abs(w.x - at.x) < 1e-3f && std::abs(w.y - at.y) < 1e-3f) out.push_back(k);
  }
  return out;
}

// Twin links: one button of a cell that leads to `before` until `flagName`
// turns true and to `after` from then on.
struct TwinCase {
  const char* name;
  std::string cell;
  std::string flagName;
  std::string before;
  std::string after;
  Spot beforeAt;  // ends in `cell` with the flag false
  Spot afterAt;   // ends in `cell` with the flag true
};

inline void PrintTo(const TwinCase& c, std::ostream* os) {
  *os << c.name;
}

inline void checkTwinLinks(Playthrough& p, Route& r, const TwinCase& c) {
  ASSERT_TRUE(reach(r, p, c.beforeAt, [&] { return !flag(p, c.flagName); }));
  ASSERT_EQ(p.cell(), c.cell);
  std::vector<std::size_t> ways;
  for (std::size_t k = 0; k < p.g().Btns.size(); ++k) {
    const std::string t = targetOfButton(p, k);
    if (Playthrough::visible(p.g().Btns[k].obj) && (t == c.before || t == c.after)) ways.push_back(k);
  }
  ASSERT_EQ(ways.size(), 1u) << "buttons on offer: " << p.offered();
  EXPECT_EQ(targetOfButton(p, ways[0]), c.before);
  const std::string sprite = p.g().Btns[ways[0]].sprite->spriteName();
  const Vec3 at = worldOf(p.g().Btns[ways[0]].obj);
  EXPECT_EQ(buttonsAt(p, sprite, at).size(), 1u) << "one button stands there";

  ASSERT_TRUE(reach(r, p, c.afterAt, [&] { return flag(p, c.flagName); }));
  ASSERT_EQ(p.cell(), c.cell);
  const std::vector<std::size_t> same = buttonsAt(p, sprite, at);
  ASSERT_EQ(same.size(), 1u) << "no " << sprite << " where it stood; on offer: " << p.offered();
  ASSERT_TRUE(p.game().tap(p.g().Btns[same[0]].obj));
  p.game().run(0.1f);
  EXPECT_EQ(p.cell(), c.after);
}

}  // namespace wobblix::testing
