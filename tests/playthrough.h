// playthrough.h -- plays a real level through the player's taps, by where each tap leads
//
// Every step names the cell it must lead to; the step finds the button a
// player would tap for it (an arrow, the next button, a hand over an object,
// an inventory slot, the thought bubble), taps it through the headless game
// and fails the test, with the buttons on offer, when there is none.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/headless_game.h"

namespace wobblix::testing {

class Playthrough {
 public:
  // Starts the game, unlocks the level in the store, and enters it through
  // the main menu and the level select.
  explicit Playthrough(int lvl, engine::GameOptions options = {}) {
    std::string error;
    game_ = host::HeadlessGame::create(options, &error);
    if (!game_) {
      ADD_FAILURE() << "no game: " << error;
      return;
    }
    for (int n = 1; n < lvl; ++n) game_->store().setInt("Lvl" + std::to_string(n), 1);
    EXPECT_TRUE(g().RunHandler("BtnPlay"));
    EXPECT_TRUE(g().RunHandler("BtnStartLvl" + std::to_string(lvl)));
    game_->run(0.1f);
  }

  [[nodiscard]] bool ok() const { return game_ != nullptr; }
  MainScript& g() { return game_->game(); }
  host::HeadlessGame& game() { return *game_; }
  [[nodiscard]] std::string cell() { return g().CurrCell.str(); }

  // Takes the offered link into `target` through the button it is laid out on.
  void go(const std::string& target) {
    const Cell* c = g().CellsDic.find(g().CurrCell);
    ASSERT_NE(c, nullptr);
    for (std::size_t k = 0; k < g().showedLinks.size() && k < 7; ++k) {
      const ShowedLink& s = g().showedLinks[k];
      if ((*c->links)[static_cast<std::size_t>(s.id)].target != target) continue;
      if (s.str == "0-next" && k == 0) {
        next();
        return;
      }
      if (platform::Element* e = buttonFor(k)) {
        ASSERT_TRUE(game_->tap(e)) << "tap towards " << target << " in " << cell();
        settle(target);
        return;
      }
    }
    FAIL() << "no button leads from " << cell() << " to " << target << "; on offer: " << offered();
  }

  // Waits for the next button and taps it.
  void next() {
    const std::string from = cell();
    for (int i = 0; i < 60 * 12 && !visible(g().BtnNext); ++i) game_->frame(1.0f / 60);
    ASSERT_TRUE(visible(g().BtnNext)) << "no next button in " << from;
    ASSERT_TRUE(game_->tap(g().BtnNext));
    settle("");
  }

  // Uses `item` from the inventory bar; the move must lead to `target`.
  void use(const std::string& item, const std::string& target) {
    for (std::size_t k = 0; k < g().BtnItems.size(); ++k) {
      const MainScript::BtnItem& slot = g().BtnItems[k];
      if (slot.name != item || !visible(slot.obj)) continue;
      ASSERT_TRUE(game_->tap(slot.obj));
      settle(target);
      return;
    }
    FAIL() << "no shown slot holds " << item << " in " << cell() << "; items: " << joined(g().items);
  }

  // Taps the thought bubble (or a think spot); the move must lead to `target`.
  void think(const std::string& target) {
    ASSERT_TRUE(visible(g().BtnThink)) << "no think button in " << cell();
    ASSERT_TRUE(game_->tap(g().BtnThink));
    settle(target);
  }

  // Toggles the active object of the cell.
  void toggle() {
    ASSERT_TRUE(visible(g().BtnActiveItems)) << "no active object in " << cell();
    ASSERT_TRUE(game_->tap(g().BtnActiveItems));
  }

  // Chooses floor n (1 to 9) in the lift and rides; the ride must lead to `target`.
  void ride(int floor, const std::string& target) {
    ASSERT_TRUE(floor >= 1 && floor <= 9);
    platform::Element* button = g().LiftBtns[static_cast<std::size_t>(floor - 1)].obj;
    ASSERT_TRUE(visible(button)) << "no floor buttons in " << cell();
    ASSERT_TRUE(game_->tap(button));
    ASSERT_TRUE(g().RunHandler("LiftOK"));
    settle(target);
  }

  // The key points reached so far, in key-point order.
  std::vector<std::string> reached() {
    std::vector<std::string> out;
    for (const auto& [key, r] : g().keyPointsDic) {
      if (r) out.push_back(key);
    }
    return out;
  }

  // A description of the buttons on offer, for failure messages.
  std::string offered() {
    std::string s;
    const Cell* c = g().CellsDic.find(g().CurrCell);
    for (const ShowedLink& l : g().showedLinks) {
      if (c == nullptr) break;
      const Link& link = (*c->links)[static_cast<std::size_t>(l.id)];
      s += link.action.str() + "→" + link.target.str() + " ";
    }
    for (const ShowedLink& l : g().canBeUsedItems) s += "[" + l.str + "] ";
    return s.empty() ? "nothing" : s;
  }

  static bool visible(const platform::Element* e) { return e != nullptr && e->shownInTree(); }

 private:
  static std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += x + " ";
    return s;
  }

  // The shown button that carries showedLinks[k]: action button k, or the
  // pick-up button use links take in order.
  platform::Element* buttonFor(std::size_t k) {
    if (visible(g().Btns[k].obj)) return g().Btns[k].obj;
    if (g().showedLinks[k].str != "0-use") return nullptr;
    platform::Element* pickUps[] = {g().BtnPickUp, g().BtnPickUp2, g().BtnPickUp3, g().BtnPickUp4};
    std::size_t used = 0;
    for (std::size_t i = 0; i < k; ++i) {
      if (g().showedLinks[i].str == "0-use") ++used;
    }
    return used < 4 && visible(pickUps[used]) ? pickUps[used] : nullptr;
  }

  // Lets the cross-fade run and checks where the move led.
  void settle(const std::string& target) {
    game_->run(0.1f);
    if (!target.empty()) {
      EXPECT_EQ(cell(), target);
    }
  }

  std::unique_ptr<host::HeadlessGame> game_;
};

}  // namespace wobblix::testing
