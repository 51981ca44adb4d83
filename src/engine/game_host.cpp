// game_host.cpp -- starts the game on a layout and runs its frame steps
#include "engine/game_host.h"

#include "engine/slot_names.h"

namespace wobblix::engine {

// Builds a running game in a fixed order: texts first, then the layout with its scene, then the
// screen, focus and game that refer to that scene, and the wake and start steps once binding has
// reported no fault. From then on the caller alternates update, which moves time and input forward
// before drawing, with endFrame, which runs the deferred routines after it. The core and the
// system are borrowed by reference, while the layout, screen, game and focus belong to the host.
std::unique_ptr<GameHost> GameHost::create(const platform::GameModule& module, EngineCore& core,
                                           BasicSystem& system, AudioDevice& audio,
                                           const std::string& assetsDir, std::string* error,
                                           bool contentTextsLater) {
  auto refuse = [&](const std::string& message) -> std::unique_ptr<GameHost> {
    system.log(message);
    if (error) *error = message;
    return nullptr;
  };

  std::string fault;
  if (!core.texts.loadFile(assetsDir + "/localization.json", &fault)) return refuse(fault);
  // A plain new, because the constructor is private and make_unique could not reach it.
  std::unique_ptr<GameHost> host(new GameHost(core, system, assetsDir));
  if (!contentTextsLater && !host->loadContentTexts(&fault)) return refuse(fault);
  // The language set on the tables before (the command line's) wins; none
  // set ("") is the one the player chose last time.
  system.restoreLanguage(std::string(core.texts.language()));

  const std::string layoutFile = assetsDir + "/layout.json";
  LayoutContext context{core.assets, audio, module.handlerNames};
  host->layout_ = loadLayoutFile(layoutFile, context, &fault);
  if (!host->layout_) return refuse(fault);

  Scene& scene = *host->layout_->scene;
  scene.setTexts(&core.texts);
  scene.setLog([&system](std::string_view line) { system.log(line); });
  host->screen_ = std::make_unique<LayoutScreen>(*host->layout_);
  host->focus_ = std::make_unique<Focus>(scene);
  host->game_ = module.create(system, *host->screen_);
  platform::Game& game = *host->game_;
  // The lambda holds the game object itself, which stays where it is on the heap when the host is
  // handed to the caller.
  scene.setHandlerRunner([&game](std::string_view name) { return game.press(name); });

  // Binding faults and slot-name faults go into one list, so a single start logs them all. A slot
  // list whose field has no bound element is passed over here.
  std::vector<std::string> faults = game.bind();
  for (const platform::SlotList& list : game.slotLists()) {
    if (SceneElement* container = host->boundElement(list.field)) {
      for (std::string& f : slotNameFaults(*container, list.field, list.slots))
        faults.push_back(std::move(f));
    }
  }
  if (!faults.empty()) {
    for (const std::string& f : faults) system.log(layoutFile + ": " + f);
    std::string message = layoutFile + ": " + faults.front();
    // With three faults the message gives the first and adds "(and 2 more faults, in the log)".
    if (faults.size() > 1)
      message += " (and " + std::to_string(faults.size() - 1) + " more faults, in the log)";
    if (error) *error = message;
    return nullptr;
  }

  game.wake();
  game.start();
  return host;
}

bool GameHost::loadContentTexts(std::string* error) {
  return core_.texts.content().loadFolder(assetsDir_, core_.texts.languages(), error);
}

GameHost::~GameHost() {
  // The controller holds the screen and the scene's elements; it goes first.
  game_.reset();
}

void GameHost::update(float seconds, bool backKey) {
  // A press remembered since the last frame is merged with this frame's key and then cleared, so
  // it reaches one frame only.
  system_.beginFrame(seconds, backKey || backPending_);
  backPending_ = false;
  core_.scheduler.advance(seconds);
  layout_->scene->advance(seconds);
  core_.scheduler.fireDue([this](const std::string& name) {
    if (!game_->press(name)) system_.log("timed call: the game has no handler named '" + name + "'");
  });
  game_->frame(seconds);
  if (focus_->inUse()) focus_->follow();
}

void GameHost::endFrame() {
  core_.scheduler.runEndOfFrame();
}

SceneElement* GameHost::elementAt(Vec2 point) const {
  return layout_->scene->elementAt(point);
}

bool GameHost::tap(platform::Element* element) {
  focus_->pointerUsed();
  return layout_->scene->tap(element);
}

}  // namespace wobblix::engine
