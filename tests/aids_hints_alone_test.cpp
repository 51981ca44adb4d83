// aids_hints_alone_test.cpp -- a player who only ever follows the hint pointer:
// ask for a hint whenever none runs, tap whatever the pointer stands over
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "aids/hint_pointer.h"
#include "aids_game.h"

namespace wobblix {
namespace {

struct Outcome {
  int hints = 0;
  int taps = 0;
  int keyPointsReached = 0;
  bool levelEnded = false;
  std::string stoppedIn;  // the cell the player stood in at the end
  std::string target;     // the key point the last hint pursued
  std::string why;
  std::vector<std::string> trail;  // cells entered, in order
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << o.why << " in " << o.stoppedIn << " (pursuing " << o.target << ") after " << o.hints << " hints, "
     << o.taps << " taps, " << o.keyPointsReached << " key points reached";
  return os;
}

class HintsAlone : public testing_aids::HintGame {
 protected:
  // What stands under the pointer: a way to tap it, or nothing.
  struct Target {
    std::string what;
    platform::Element* element = nullptr;
    bool nextButton = false;
    int floor = 0;
  };

  static bool at(platform::Element* pivot, hint::Spot s) {
    const Vec3 p = pivot->localPosition();
    return p.x == s.x && p.y == s.y && pivot->rotation().z == s.angle;
  }

  std::optional<Target> underThePointer() {
    MainScript& m = g();
    platform::Element* pv = pivot();
    if (m.CurrCell == "096-N") {
      for (int n = 1; n <= 9; ++n) {
        const Vec3 b = m.LiftBtns[n - 1].trans->localPosition();
        if (at(pv, hint::highButton({b.x, b.y})))
          return Target{"floor " + std::to_string(n), nullptr, false, n};
      }
    }
    for (std::size_t k = 0; k < m.BtnItems.size(); ++k) {
      const MainScript::BtnItem& slot = m.BtnItems[k];
      if (slot.name.empty()) continue;
      if (at(pv, hint::inventorySlot(slot.obj->localPosition().y)))
        return Target{"item " + slot.name, slot.obj};
    }
    if (!m.showedLinks.empty() && m.showedLinks[0].str == "0-next") {
      if (at(pv, hint::kNextSpot)) return Target{"next", m.BtnNext, true};
      return std::nullopt;
    }
    const std::array<platform::Element*, 4> pickUps = {m.BtnPickUp, m.BtnPickUp2, m.BtnPickUp3, m.BtnPickUp4};
    for (std::size_t k = 0; k < m.showedLinks.size() && k < m.Btns.size(); ++k) {
      const ShowedLink& s = m.showedLinks[k];
      if (s.str == "0-use") {
        if (!at(pv, hint::sceneObject(s.pos))) continue;
        for (platform::Element* p : pickUps) {
          const Vec3 q = p->localPosition();
          if (p->shown() && q.x == s.pos.x && q.y == s.pos.y) return Target{"use " + s.str, p};
        }
        continue;
      }
      const hint::Spot spot = s.pos.y < -0.4f ? hint::lowButton(s.pos) : hint::highButton(s.pos);
      if (at(pv, spot)) return Target{s.str, m.Btns[k].obj};
    }
    return std::nullopt;
  }

  Outcome play(int level, int maxTaps) {
    startLevel(level);
    Outcome o;
    std::map<std::tuple<std::string, float, float, int>, int> seen;
    auto finish = [&](std::string why) {
      o.why = std::move(why);
      o.stoppedIn = g().CurrCell.str();
      for (const auto& [key, reached] : g().keyPointsDic) o.keyPointsReached += reached ? 1 : 0;
      o.levelEnded = g().LvlEnded;
      return o;
    };
    for (;;) {
      if (g().LvlEnded) return finish("level ended");
      if (!g().isHelping) {
        grantHint();
        headless->run(0.1f);  // let the share countdown run its course
        if (!g().isHelping) return finish("no hint starts");
        ++o.hints;
        o.target = g().helpPath.back();
      }
      if (!pointerShown()) return finish("pointer hidden");
      const std::optional<Target> t = underThePointer();
      if (!t) return finish("points at nothing");

      int reached = 0;
      for (const auto& [key, r] : g().keyPointsDic) reached += r ? 1 : 0;
      const Vec3 p = pivot()->localPosition();
      if (++seen[{g().CurrCell.str(), p.x, p.y, reached}] > 6) return finish("goes round in circles");
      if (o.taps >= maxTaps) return finish("out of taps");

      ++o.taps;
      if (t->nextButton) {
        headless->run(g().showedLinks[0].delay + 0.05f);
        if (!headless->tap(g().BtnNext)) return finish("next button never came");
      } else if (t->floor > 0) {
        if (!headless->tap(g().LiftBtns[t->floor - 1].obj)) return finish("floor button not tappable");
        if (!headless->tap(g().LiftOKBtns->shownTouchablesInTree().at(0))) return finish("no lift OK");
      } else if (!headless->tap(t->element)) {
        return finish("points at " + t->what + ", which cannot be tapped");
      }
      o.trail.push_back(g().CurrCell.str());
    }
  }
};

std::string join(const std::vector<std::string>& v) {
  std::ostringstream os;
  for (const std::string& s : v) os << s << ' ';
  return os.str();
}

// Level 1 is followed up to its key point "041". There the next hint heads
// for "050" through "012-2b", the cell the map of "041" lists, but the only
// link of "041" returns to "012-2": the pointer keeps its last place, over the
// slot where the cheese was and the mouse now waits, hidden, for its pop-in.
TEST_F(HintsAlone, Level1StopsAtTheMouse) {
  const Outcome o = play(1, 1000);
  std::cout << "level 1: " << o << "\n  trail: " << join(o.trail) << "\n";
  EXPECT_FALSE(o.levelEnded);
  EXPECT_EQ(o.stoppedIn, "041");
  EXPECT_EQ(o.target, "050");
  EXPECT_EQ(o.keyPointsReached, 13);
}

// Level 2 is played to its end by hints alone, the counting cell "043"
// included.
TEST_F(HintsAlone, Level2ToItsEnd) {
  const Outcome o = play(2, 1000);
  std::cout << "level 2: " << o << "\n  trail: " << join(o.trail) << "\n";
  EXPECT_TRUE(o.levelEnded);
  EXPECT_EQ(o.stoppedIn, "102");
  EXPECT_EQ(o.keyPointsReached, 12);
}

// Level 3's hints reach every key point, the lift rides included; its last
// key point "044" lies before the ending, which no hint points to.
TEST_F(HintsAlone, Level3ThroughItsLastKeyPoint) {
  const Outcome o = play(3, 2000);
  std::cout << "level 3: " << o << "\n  trail: " << join(o.trail) << "\n";
  EXPECT_EQ(o.why, "no hint starts");
  EXPECT_EQ(o.stoppedIn, "044");
  EXPECT_EQ(o.keyPointsReached, 16);
}

// Level 4 goes astray at "210", whose map lists "345" where its link goes to
// "343": the pointer, left at its last place, the next spot, stands over the
// next button all the same, and that leads off the route.
TEST_F(HintsAlone, Level4StraysAt210) {
  const Outcome o = play(4, 2000);
  std::cout << "level 4: " << o << "\n  trail: " << join(o.trail) << "\n";
  ASSERT_GE(o.trail.size(), 2u);
  EXPECT_EQ(o.trail[o.trail.size() - 2], "210");
  EXPECT_EQ(o.stoppedIn, "343");
  EXPECT_EQ(o.why, "pointer hidden");
  EXPECT_EQ(o.target, "336-2");
  EXPECT_EQ(o.keyPointsReached, 15);
}

}  // namespace
}  // namespace wobblix
