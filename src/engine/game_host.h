// game_host.h -- starts the game on a layout and runs its frame steps
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/audio_device.h"
#include "engine/basic_system.h"
#include "engine/engine_core.h"
#include "engine/focus.h"
#include "engine/layout.h"
#include "engine/layout_screen.h"
#include "platform/exports.h"

namespace wobblix::engine {

// The part of a backend's main loop that every backend shares. A backend
// owns the core, its system and its audio device, which all outlive the host.
class GameHost {
 public:
  // Loads "<assetsDir>/localization.json" (with names.json and scenes.json
  // beside it, when they are there) and "<assetsDir>/layout.json", makes
  // the game from its module, binds the screen and runs the wake and start
  // steps. The language set on core.texts beforehand is the one shown; when
  // it is "" the one remembered in the store is (BasicSystem::restoreLanguage).
  // On a broken file returns nullptr and sets *error to one line that
  // names the file and its (first) fault; every fault is also logged.
  // contentTextsLater leaves names.json and scenes.json to
  // loadContentTexts(): only the placeholders of the levels show them, so a
  // backend can show its first frame without waiting for them.
  static std::unique_ptr<GameHost> create(const platform::GameModule& module, EngineCore& core,
                                          BasicSystem& system, AudioDevice& audio,
                                          const std::string& assetsDir, std::string* error,
                                          bool contentTextsLater = false);
  // Reads names.json and scenes.json, when they are there, into the texts.
  // On a broken file returns false, keeps the tables there were and sets
  // *error to one line naming the file and its fault.
  bool loadContentTexts(std::string* error);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  // One frame step, before drawing: tweens and button colours move on, due
  // timed calls run, then the game's frame step.
  void update(float seconds, bool backKey);
  // After drawing: the end-of-frame routines.
  void endFrame();
  void step(float seconds, bool backKey = false) {
    update(seconds, backKey);
    endFrame();
  }

  // A finger's or the mouse's tap and what a finger at a point lands on:
  // Scene::tap and Scene::elementAt of the layout's scene. A tap hides the
  // focus ring.
  bool tap(platform::Element* element);
  [[nodiscard]] SceneElement* elementAt(Vec2 point) const;
  // A finger down and up at that point: the tap of what it lands on.
  bool touch(Vec2 point) { return tap(elementAt(point)); }

  // The back key and the keys of the focus (a keyboard's, a pad's mapped
  // onto them, the console's): whatever they ask of the game is seen by the
  // next frame step.
  void pressBack() { backPending_ = true; }
  void keyDown(Key key) {
    if (focus_->keyDown(key)) backPending_ = true;
  }
  void keyUp(Key key) { focus_->keyUp(key); }
  Focus& focus() { return *focus_; }
  // What the focus follows, made by the host that knows the game; kept for
  // the life of the game. Without one the focus reaches nothing.
  void setFocusSource(std::unique_ptr<FocusSource> source) {
    focusSource_ = std::move(source);
    focus_->setSource(focusSource_.get());
  }

  platform::Game& game() { return *game_; }
  [[nodiscard]] const platform::Game& game() const { return *game_; }
  Scene& scene() { return *layout_->scene; }
  Layout& layout() { return *layout_; }
  LayoutScreen& screen() { return *screen_; }
  [[nodiscard]] SceneElement* boundElement(std::string_view field) const {
    return screen_->boundElement(field);
  }

 private:
  GameHost(EngineCore& core, BasicSystem& system, std::string assetsDir)
      : core_(core), system_(system), assetsDir_(std::move(assetsDir)) {}

  EngineCore& core_;
  BasicSystem& system_;
  std::string assetsDir_;
  std::unique_ptr<Layout> layout_;
  std::unique_ptr<LayoutScreen> screen_;
  std::unique_ptr<platform::Game> game_;
  std::unique_ptr<Focus> focus_;
  std::unique_ptr<FocusSource> focusSource_;
  bool backPending_ = false;
};

}  // namespace wobblix::engine
