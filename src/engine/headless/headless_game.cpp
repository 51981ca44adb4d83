// headless_game.cpp -- a whole game with no window and no sound, stepped by the caller
#include "engine/headless/headless_game.h"

#include <cmath>

#include "engine/file_documents.h"
#include "engine/file_store.h"

namespace wobblix::engine {

// Runs a game on a headless system and silent audio, with time moved by the caller. open() sets up
// the store, the documents and the language before GameHost::create() starts the game on them;
// frame() then takes one step, and run() repeats it at a fixed length.
std::unique_ptr<HeadlessGame> HeadlessGame::create(const platform::GameModule& module,
                                                   const GameOptions& options, std::string* error) {
  std::unique_ptr<HeadlessGame> g(new HeadlessGame());
  if (!g->open(module, options, error)) return nullptr;
  return g;
}

bool HeadlessGame::open(const platform::GameModule& module, const GameOptions& options, std::string* error) {
  system_ = std::make_unique<HeadlessSystem>(core_, options.assetsDir);
  HeadlessSystem& system = *system_;
  system.setEcho(options.echoLog);
  system.setWarningSink(options.warningSink);
  system.setScreenSize(options.screenWidth, options.screenHeight);
  if (!options.dataDir.empty()) {
    // The store reads its file while being constructed and may warn at once, so the warning sink
    // is set before it.
    system.setStore(std::make_unique<FileStore>(options.dataDir + "/settings.json",
                                                [&system](std::string_view line) { system.warn(line); }));
    system.setDocuments(std::make_unique<FileDocuments>(options.dataDir));
  }
  // Comes after the data folder's branch, so that false wins even when a folder is given.
  if (!options.documents) system.setDocuments(nullptr);
  core_.texts.setLanguage(options.language);
  host_ = GameHost::create(module, core_, system, audio_, options.assetsDir, error);
  return host_ != nullptr;
}

HeadlessGame::~HeadlessGame() {
  // The game and its scene go before the services they hold.
  host_.reset();
}

void HeadlessGame::frame(float seconds) {
  const bool back = backPending_;
  // Cleared before the step, so a back key pressed during the step is kept for the next one.
  backPending_ = false;
  host_->step(seconds, back);
}

void HeadlessGame::run(float seconds) {
  constexpr float kStep = 1.0f / 60;
  // 0.5 seconds gives 30 frames; 0.01 gives 0.6, rounded to 1; 0.008 gives 0.48, so no frame runs.
  const long frames = std::lround(seconds * 60);
  for (long i = 0; i < frames; ++i) frame(kStep);
}

void HeadlessGame::forgetHistory() {
  system_->clearLog();
  for (const auto& [name, source] : scene().audioSources()) {
    if (auto* recorded = record(source.get())) recorded->clearHistory();
  }
}

HeadlessAudioSource* HeadlessGame::audio(std::string_view layoutName) {
  return record(scene().audioSource(layoutName));
}

}  // namespace wobblix::engine
