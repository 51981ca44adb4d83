// sdl_game.cpp -- the desktop game's loop: frames, the waits between them,
// the first frame's stages and the screenshots
#include "engine/sdl/sdl_game.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/sdl/sdl_png.h"

namespace wobblix::engine::sdl {

namespace {

// Video drivers whose event wait sleeps in the kernel; on the others SDL's
// wait polls every millisecond, and a coarser sleep of our own is cheaper.
bool driverWaitsForEvents() {
  const char* d = SDL_GetCurrentVideoDriver();
  if (d == nullptr) return false;
  for (const char* name : {"x11", "wayland", "windows", "cocoa", "android", "uikit"}) {
    if (std::strcmp(d, name) == 0) return true;
  }
  return false;
}

}  // namespace

bool SdlGame::moving() const {
  if (backPending_ || redrawOwed_ || host_->game().idleSeconds() <= 0) return true;
  if (!notice_.empty()) return true;  // its time runs out only with frames
  if (core_.scheduler.pendingInvokes() > 0 || core_.scheduler.pendingEndOfFrame() > 0) return true;
  if (textures_->postponed() > 0) return true;
  if (host_->scene().shaking()) return true;
  for (const auto& [t, e] : tweens_) {
    if (t->running() && e->shownInTree()) return true;
  }
  for (const ButtonWidget* b : buttons_) {
    if (!b->settled()) return true;
  }
  return false;
}

// The game's first draw runs before them; a capture or a preload may need
// them sooner.
void SdlGame::readContentTextsBeforeDrawing() {
  if (textsOwed_) {
    textsOwed_ = false;
    readContentTexts();
    return;
  }
  if (opening_ != Opening::Unread) return;
  opening_ = Opening::TextsRead;
  readContentTexts();
}

void SdlGame::readContentTexts() {
  std::string fault;
  if (!host_->loadContentTexts(&fault)) {
    system_->warn(fault + "; the placeholders show plain names");
    return;
  }
  // What was drawn before says what it should again.
  art_->setTexts(&core_.texts);
}

bool SdlGame::afterFirstFrame() {
  if (firstFrameOwed_) {
    firstFrameOwed_ = false;
    audio_->release();
    // Each a piece of its own for a host that runs them apart.
    if (spreadOpening_ && textsOwed_) return true;
  }
  if (!textsOwed_) return false;
  textsOwed_ = false;
  readContentTexts();
  return true;
}

void SdlGame::fontsArrived() {
  fonts_->reopen();
  textures_->forgetTexts();
  art_->setTexts(&core_.texts);
  art_->facesChanged();
  redrawOwed_ = true;
}

void SdlGame::drawScene() {
  readContentTextsBeforeDrawing();
  // The words over a level's scene: what happens there, as the level
  // stands, and where the boy is.
  SceneTexts words;
  if (const int level = game().level(); level > 0) {
    const std::string cell = game().cell();
    const platform::Game& g = game();
    words.caption = core_.texts.caption(level, cell, [&g](std::string_view name) { return g.holds(name); });
    words.place = core_.texts.place(level, cell);
  }
  renderer_->setSceneTexts(std::move(words));
  // The cell pictures are drawn from the places of the level's cells.
  art_->setScene(game().level(), game().cell(), game().cellPicture());
  renderer_->draw(host_->scene());
}

void SdlGame::drawAndPresent() {
  const bool first = opening_ < Opening::Presented;
  const double drawStart = first ? trace_.now() : 0;
  // The window shows the screen's first pictures as soon as they are made;
  // what the limit leaves comes with the next frame, a few milliseconds on.
  const bool limited = first || (spreadOpening_ && opening_ != Opening::Complete);
  textures_->setLargeMakingLimit(limited ? kFirstFrameLargeTextures : 0);
  if (opening_ == Opening::Unread) opening_ = Opening::Drawing;
  drawScene();
  textures_->setLargeMakingLimit(0);
  if (first) {
    trace_.firstDraw(drawStart, textures_->pictureCount() + textures_->spriteCount() + textures_->textCount(),
                     textures_->postponed());
  }
  // The share's capture runs after presenting, when a hardware back buffer
  // no longer holds the frame: it is read now, while it surely does.
  const bool endOfFrameWork = core_.scheduler.pendingEndOfFrame() > 0;
  if (endOfFrameWork) system_->captureFrame();
  // After the capture: a shared screenshot shows the game, not the notice
  // nor the focus.
  overlay_->draw(host_->focus());
  if (!notice_.empty()) drawNotice();
  SDL_RenderPresent(window_->renderer());
  const bool complete = opening_ != Opening::Complete && textures_->postponed() == 0;
  trace_.presented(first, complete, window_->rendererName(), window_->fullscreen());
  trace_.showing(game().level());
  if (first) {
    // A millisecond of looking for pads, after the window shows the game;
    // those plugged in already arrive as if just plugged in.
    pads_ = std::make_unique<GamePads>();
    textsOwed_ = opening_ == Opening::Drawing;
    opening_ = Opening::Presented;
    firstFrameOwed_ = true;
    if (!spreadOpening_) afterFirstFrame();
  }
  if (complete) opening_ = Opening::Complete;
  redrawOwed_ = false;
  host_->endFrame();
  // That work may change the screen after it was presented (the share takes
  // its banner down once captured); the change must be drawn, not wait for
  // the next input.
  if (endOfFrameWork) redrawOwed_ = true;
  system_->dropCapture();
  textures_->endFrame();
}

void SdlGame::preloadLevel() {
  const int level = game().level();
  if (level == preloadedLevel_) return;
  readContentTextsBeforeDrawing();
  textures_->unpinAll();
  preloadedLevel_ = level;
  if (level < 1 || level > 4) return;
  const platform::Game::LevelPictures pictures = game().levelPictures();
  // Cell pictures and costumes at the scene's size, the rest at the
  // object pictures' own.
  const SceneElement* scenePicture = host_->boundElement("T1obj");
  const Vec2 full = scenePicture ? scenePicture->size() : Vec2{};
  for (const platform::Texture* t : pictures.scene) {
    if (t != nullptr) textures_->pin(t->name(), full);
  }
  for (const platform::Texture* t : pictures.items) {
    if (t != nullptr) textures_->pin(t->name(), {200, 200});
  }
}

void SdlGame::frame(float seconds) {
  afterFirstFrame();
  const bool back = backPending_;
  backPending_ = false;
  const bool first = opening_ < Opening::Presented;
  const double updateStart = first ? trace_.now() : 0;
  host_->update(seconds, back);
  noteFailedSave(seconds);
  if (first) trace_.firstFrameStep(updateStart);
  SDL_Event ev;
  while (SDL_PollEvent(&ev) != 0) {
    if (!immediateInput_) handle(ev);
  }
  inputArrived_ = false;
  // What is under a resting pointer changes as the screen does.
  if (mouse_) hoverAt(mouse_);
  if (preload_) preloadLevel();
  drawAndPresent();
}

void SdlGame::runFor(float seconds) {
  const long frames = std::lround(seconds * 60);
  for (long i = 0; i < frames; ++i) frame(1.0f / 60);
}

void SdlGame::waitForInput(double seconds) {
  const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(std::max(seconds, 0.0) * 1000);
  if (driverWaitsForEvents()) {
    for (Uint64 now = SDL_GetTicks64(); now < until; now = SDL_GetTicks64()) {
      if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<Uint64>(until - now, 1u << 30))) == 0)
        return;
      if (inputWaiting()) return;
    }
    return;
  }
  while (SDL_GetTicks64() < until) {
    if (inputWaiting()) return;
    SDL_Delay(static_cast<Uint32>(std::min<Uint64>(until - SDL_GetTicks64(), 20)));
  }
}

double SdlGame::loopStep() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 now = SDL_GetPerformanceCounter();
  float dt = 0;
  if (loopStarted_) {
    const auto elapsed = static_cast<float>(static_cast<double>(now - lastPass_) / freq);
    // While things move a stall must not skip them (a fade is not jumped
    // over); after a wait nothing moved, and the stuck timer is owed the
    // whole time.
    dt = wasMoving_ ? std::min(elapsed, kMaxFrameSeconds) : elapsed;
  }
  loopStarted_ = true;
  lastPass_ = now;
  frame(dt);
  if (system_->quitRequested()) return 0;
  wasMoving_ = moving();
  if (wasMoving_) return 0;
  // Nothing moves: sleep until input, or until the game needs its next
  // frame step (a level's stuck timer running out).
  return std::min(kLongestWait, host_->game().idleSeconds());
}

int SdlGame::run() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  while (!system_->quitRequested()) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double wait = loopStep();
    if (system_->quitRequested()) break;
    if (!wasMoving_) {
      waitForInput(wait);
    } else if (!window_->vsync()) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
      if (spent < 1.0 / 60) SDL_Delay(static_cast<Uint32>((1.0 / 60 - spent) * 1000));
    }
  }
  return 0;
}

// ---------------------------------------------------------------- screenshots

platform::Image SdlGame::capture() {
  drawScene();
  overlay_->draw(host_->focus());
  system_->captureFrame();
  platform::Image img = system_->readFrame();
  system_->dropCapture();
  return img;
}

bool SdlGame::shot(const std::string& path, std::string* error) {
  const auto png = encodePng(capture());
  if (!png) {
    if (error) *error = "cannot encode the frame as PNG";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  out.close();
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace wobblix::engine::sdl
