// headless_game.h -- a whole game with no window and no sound, stepped by the caller
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_core.h"
#include "engine/game_host.h"
#include "engine/headless/headless_audio.h"
#include "engine/headless/headless_system.h"
#include "platform/exports.h"

#ifndef WOBBLIX_ASSETS_DIR
#define WOBBLIX_ASSETS_DIR "assets"
#endif

namespace wobblix::engine {

struct GameOptions {
  std::string assetsDir = WOBBLIX_ASSETS_DIR;
  std::string dataDir;  // empty: an in-memory store; else "<dataDir>/settings.json"
  // Documents beside the store (in memory, or in dataDir); false keeps none,
  // so nothing of a level is ever saved (the solver explores without it).
  bool documents = true;
  std::string language{};  // empty: the one chosen last time (in the store), else English
  bool echoLog = false;    // also write log lines to stderr
  // Called with every warning (System::warn), start-up's included.
  std::function<void(std::string_view)> warningSink{};
  int screenWidth = 1280;
  int screenHeight = 720;
};

// The test fixture and the console's game. Time moves only through frame():
// the same calls give the same game, every run.
class HeadlessGame {
 public:
  // Loads the layout and assets, makes the game from its module, binds, runs
  // the wake and start steps. On a broken layout returns nullptr and sets
  // *error.
  static std::unique_ptr<HeadlessGame> create(const platform::GameModule& module, const GameOptions& options,
                                              std::string* error);
  virtual ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  platform::Game& game() { return host_->game(); }
  // One frame step of that length: tweens, due timed calls, the game's frame
  // step, end-of-frame routines.
  void frame(float seconds);
  // Frame steps at 60 per second for that long (rounded to whole frames).
  void run(float seconds);
  // The back key, seen by the next frame step only.
  void pressBack() { backPending_ = true; }
  // A player's tap: presses the element's button when the element is shown
  // in the tree and the button enabled. False when nothing was pressed.
  bool tap(platform::Element* element) { return host_->tap(element); }
  bool tap(std::string_view field) { return tap(boundElement(field)); }
  // A finger at a point of the layout's screen, x right and y down from the
  // top-left corner (GameHost::elementAt); what it lands on, and its tap.
  [[nodiscard]] SceneElement* elementAt(Vec2 point) const { return host_->elementAt(point); }
  bool touch(Vec2 point) { return host_->touch(point); }
  // Seconds of game time so far.
  [[nodiscard]] double time() const { return core_.scheduler.now(); }

  // ---------------------------------------------------------------- services, for assertions
  HeadlessSystem& system() { return *system_; }
  platform::Store& store() { return system_->store(); }
  [[nodiscard]] const std::vector<std::string>& log() const { return system_->logLines(); }
  // Forgets what was logged and what every audio source recorded, for a
  // caller that has read them and runs long (the solver plays hundreds of
  // thousands of moves in one game).
  void forgetHistory();
  [[nodiscard]] const std::vector<std::string>& openedUrls() const { return system_->openedUrls(); }
  [[nodiscard]] bool quitRequested() const { return system_->quitRequested(); }
  [[nodiscard]] const std::vector<std::string>& filesWritten() const { return system_->filesWritten(); }
  [[nodiscard]] std::size_t pendingTimedCalls() const { return core_.scheduler.pendingInvokes(); }

  // The record of an audio source, by its layout name (an element path or a
  // free-standing source's name), or nullptr.
  HeadlessAudioSource* audio(std::string_view layoutName);
  // The record behind a source the game holds (game().sound1, game().Audio).
  static HeadlessAudioSource* record(platform::AudioSource* source) {
    return dynamic_cast<HeadlessAudioSource*>(source);
  }

  Scene& scene() { return host_->scene(); }
  LayoutScreen& screen() { return host_->screen(); }
  GameHost& host() { return *host_; }
  AssetRegistry& assets() { return core_.assets; }
  // The element a field is bound to ("BtnsObj", "T1", "ExitPanelTweenAlpha"),
  // whatever the kind, or nullptr.
  [[nodiscard]] SceneElement* boundElement(std::string_view field) const {
    return host_->boundElement(field);
  }

 protected:
  HeadlessGame() = default;
  // What create does after making the object; false with *error on a fault.
  bool open(const platform::GameModule& module, const GameOptions& options, std::string* error);

 private:
  EngineCore core_;
  HeadlessAudio audio_;
  std::unique_ptr<HeadlessSystem> system_;
  std::unique_ptr<GameHost> host_;
  bool backPending_ = false;
};

}  // namespace wobblix::engine
