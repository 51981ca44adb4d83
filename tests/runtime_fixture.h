// runtime_fixture.h -- a headless game with the shipped layout playing a small fixture level
//
// Fixture levels are written in the level-writing form and put in place of a
// level's section, so that the real level start builds them. Cell keys and
// pictures are taken from the level's picture list of the shipped layout, so a
// fixture raises no fault of its own; the tests that want faults make them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/setup.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "host/headless_game.h"

namespace wobblix::testing {

using Strings = std::vector<std::string>;

// The flags every level has, undressed and not running.
inline void costumeFlags(FlagsWriter& f, bool dressed = false) {
  f("одел рубашку", dressed)("одел штаны", dressed)("бежит", false)("бежит2", false);
}

// The costume flags and these, with their starting values.
inline std::function<void(FlagsWriter&)> flagsWith(std::vector<std::pair<std::string, bool>> extra = {},
                                                   bool dressed = false) {
  return [extra = std::move(extra), dressed](FlagsWriter& f) {
    costumeFlags(f, dressed);
    for (const auto& [name, value] : extra) f(name, value);
  };
}

// Its helpers are public so that tables of cases can drive the game too.
class RuntimeTest : public ::testing::Test {
 public:
  RuntimeTest() {
    std::string error;
    game_ = host::HeadlessGame::create({}, &error);
    if (!game_) ADD_FAILURE() << "no game: " << error;
  }

  MainScript& g() { return game_->game(); }
  host::HeadlessGame& game() { return *game_; }

  // Starts level lvl with the fixture in place of its content.
  void start(int lvl, std::function<void(FlagsWriter&)> flags, std::function<void(LevelWriter&)> cells,
             std::string first) {
    section_.reset();
    // The fixture plays as that level: its start and items stay the level's.
    LevelSection section = *levelSection(lvl);
    section.flags = std::move(flags);
    section.cells = std::move(cells);
    section.firstCell = std::move(first);
    section_ = std::make_unique<ScopedLevelSection>(lvl, std::move(section));
    startLevel(lvl);
  }

  // Starts level lvl through its level-select handler, as the player does.
  void startLevel(int lvl) {
    const char* handlers[] = {"BtnStartLvl1", "BtnStartLvl2", "BtnStartLvl3", "BtnStartLvl4"};
    logMark_ = game_->log().size();
    ASSERT_TRUE(g().RunHandler(handlers[lvl - 1]));
  }

  // Moves along the link laid out on action button k, by a tap on it.
  void tapButton(int k) {
    EXPECT_TRUE(game_->tap(g().Btns[static_cast<std::size_t>(k)].obj)) << "button " << k;
  }

  // Lets the next button come in, then taps it.
  void tapNext() {
    game_->run(0.6f);
    EXPECT_TRUE(game_->tap(g().BtnNext)) << "next button in " << g().CurrCell.str();
  }

  // Log lines written since the level started (or since the last call).
  Strings newLog() {
    const auto& log = game_->log();
    Strings lines(log.begin() + static_cast<std::ptrdiff_t>(std::min(logMark_, log.size())), log.end());
    logMark_ = log.size();
    return lines;
  }
  Strings newFaults() {
    Strings faults;
    for (std::string& l : newLog()) {
      if (l.find("content fault") != std::string::npos) faults.push_back(std::move(l));
    }
    return faults;
  }

  static bool shown(const platform::Element* e) { return e != nullptr && e->shown(); }
  static bool shown(platform::Picture* p) { return p != nullptr && p->element().shown(); }
  static std::string pictureOf(platform::Picture* p) {
    return p != nullptr && p->texture() != nullptr ? p->texture()->name() : std::string();
  }
  static Vec3 worldOf(platform::Element* e) {
    return dynamic_cast<engine::SceneElement&>(*e).worldPosition();
  }
  static engine::ElementTween* tween(platform::Tween* t) { return dynamic_cast<engine::ElementTween*>(t); }
  static engine::HeadlessAudioSource& rec(platform::AudioSource* s) {
    return *engine::HeadlessGame::record(s);
  }

  // The inventory bar as the player sees it: the names of the shown slots, in
  // order, and "" for a hidden one up to the last shown.
  Strings bar() {
    Strings names;
    for (const MainScript::BtnItem& slot : g().BtnItems) names.push_back(shown(slot.obj) ? slot.name : "");
    while (!names.empty() && names.back().empty()) names.pop_back();
    return names;
  }

  Strings linkSprites() {
    Strings s;
    for (const ShowedLink& l : g().showedLinks) s.push_back(l.str);
    return s;
  }

  // Keeps the recorded sounds of every effect source from here on only.
  void clearSounds() {
    for (platform::AudioSource* s : {g().sound1, g().sound2, g().soundA, g().soundB, g().soundLoop}) {
      rec(s).clearHistory();
    }
  }

 private:
  std::unique_ptr<host::HeadlessGame> game_;
  std::unique_ptr<ScopedLevelSection> section_;
  std::size_t logMark_ = 0;
};

}  // namespace wobblix::testing
