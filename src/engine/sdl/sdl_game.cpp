// sdl_game.cpp -- start-up, input, the frame loop and the screenshots of the desktop game
#include "engine/sdl/sdl_game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/file_documents.h"
#include "engine/file_store.h"
#include "engine/memory_store.h"
#include "engine/sdl/sdl_paths.h"
#include "engine/sdl/sdl_png.h"

namespace wobblix::engine::sdl {

namespace {

// Taken when the program's statics are made, as near to the process start
// as the program itself can see.
const auto kProgramStart = std::chrono::steady_clock::now();

double msSinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProgramStart).count();
}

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

SdlGame::SdlSession::~SdlSession() {
  if (started) SDL_Quit();
}

void SdlGame::logLine(std::string_view line) {
  if (system_) {
    system_->log(line);
    return;
  }
  log_.emplace_back(line);
  if (echo_) std::fprintf(stderr, "wobblix: %.*s\n", static_cast<int>(line.size()), line.data());
}

std::unique_ptr<SdlGame> SdlGame::create(const platform::GameModule& module, const SdlGameOptions& o,
                                         std::string* error, Failure* failure) {
  return open(std::unique_ptr<SdlGame>(new SdlGame()), module, o, error, failure);
}

std::unique_ptr<SdlGame> SdlGame::open(std::unique_ptr<SdlGame> g, const platform::GameModule& module,
                                       const SdlGameOptions& o, std::string* error, Failure* failure) {
  auto fail = [&](Failure f, const std::string& message) -> std::unique_ptr<SdlGame> {
    if (error) *error = message;
    if (failure) *failure = f;
    return nullptr;
  };
  if (failure) *failure = Failure::None;
  if (o.offscreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  // Asking SDL would print the windowing libraries' own complaints first.
  if (!o.offscreen && std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    return fail(Failure::NoDisplay,
                "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  // With an X display only, a failing X server must not send SDL on to
  // Wayland, whose library complains on its own line.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      !o.offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }

  // The desktop pairs the window with its launcher and icon by this name,
  // the launcher's file name; SDL reads it when its video starts.
  setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
#endif

  g->echo_ = o.echoLog;
#ifdef __GLIBC__
  // Pictures and their decoding buffers are megabytes that come and go
  // with the screen. glibc would move such blocks from their own mappings
  // into the heap once it had seen one freed, where a freed one stays
  // resident between smaller blocks; kept in mappings, a freed picture goes
  // straight back to the system.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
  g->trace_ = std::getenv("WOBBLIX_TRACE") != nullptr;
  // Under WOBBLIX_TRACE each step of the start-up is timed, so the slow one
  // shows on stderr instead of being guessed at.
  double stepStart = msSinceStart();
  auto traced = [&g, &stepStart](const char* step) {
    if (!g->trace_) return;
    const double now = msSinceStart();
    std::fprintf(stderr, "wobblix: start-up %-28s %6.1f ms (at %.1f ms)\n", step, now - stepStart, now);
    stepStart = now;
  };
  traced("until create");
  const char* preload = std::getenv("WOBBLIX_PRELOAD_PICTURES");
  g->preload_ = o.preloadLevelPictures || (preload != nullptr && std::strcmp(preload, "1") == 0);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    return fail(Failure::NoDisplay, std::string("no display to open a window on (") + SDL_GetError() + ")");
  }
  g->session_.started = true;
  traced("SDL video, events, timer");
  // SDL falls back to a window nobody sees when no real driver works; that
  // is a display only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool invisible =
      driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
    return fail(Failure::NoDisplay,
                std::string("no display to open a window on (only SDL's ") + driver + " driver works)");
  }
  // A finger's travel changes nothing on screen, so it wakes nothing; the
  // mouse's moves the hover, and waitForInput sleeps on through the moves
  // that do not.
  SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);

  WindowOptions wo;
  wo.width = o.windowWidth;
  wo.height = o.windowHeight;
  wo.fullscreen = o.fullscreen;
  wo.software = o.software;
  std::string fault;
  g->window_ = GameWindow::open(wo, &fault);
  if (!g->window_) return fail(Failure::Broken, fault);
  traced("window and renderer");

  SdlGame& game = *g;
  auto log = [&game](std::string_view line) { game.logLine(line); };
  // An assets folder of its own may list its own fonts; else the shipped
  // list (read only when needed: it is most often the same file).
  FontList fonts;
  if (std::filesystem::exists(o.assetsDir + "/" + std::string(FontList::kFile))) {
    if (!FontList::load(o.assetsDir, &fonts, &fault)) return fail(Failure::Broken, fault);
  } else {
    fonts = FontList::shipped();
  }
  g->fonts_ = std::make_unique<FontSet>(std::move(fonts));
  if (!g->fonts_->ok()) g->logLine(g->fonts_->error() + "; texts are not drawn");
  traced("font library and font");
  g->art_ = std::make_unique<PlaceholderArt>(g->fonts_.get());
  if (!g->art_->glyphs().loadFolder(o.assetsDir, &fault)) return fail(Failure::Broken, fault);
  g->art_->setTexts(&g->core_.texts);
  g->loader_ = std::make_unique<AssetLoader>(o.assetsDir, *g->art_, log);
  g->textures_ = std::make_unique<TextureCache>(g->window_->renderer(), *g->loader_, *g->fonts_);
  g->renderer_ = std::make_unique<SceneRenderer>(g->window_->renderer(), *g->textures_);
  traced("picture cache");
  g->audio_ = std::make_unique<SdlAudio>(o.assetsDir + "/sounds", log);
  g->audio_->hold();
  traced("audio device");

  const std::string cache = o.cacheDir.empty() ? cacheFolder() : o.cacheDir;
  g->system_ = std::make_unique<SdlSystem>(g->core_, o.assetsDir, cache, g->window_->renderer(), o.openUrls);
  g->system_->setEcho(o.echoLog);
  g->system_->setWarningSink(o.warningSink);
  g->system_->setLogSink([&game](std::string_view line) { game.log_.emplace_back(line); });
  if (o.urlOpener) g->system_->setUrlOpener(o.urlOpener);
  g->system_->setShareSheet(o.shareSheet);
  if (!o.memoryStore) {
    std::string why;
    const std::string folder = settingsFolder(o.dataDir, &why);
    if (folder.empty()) {
      g->logLine(why + "; the settings are kept for this run only");
    } else {
      SdlSystem& sys = *g->system_;
      g->system_->setStore(std::make_unique<FileStore>(folder + "/settings.json",
                                                       [&sys](std::string_view line) { sys.warn(line); }));
      g->system_->setDocuments(std::make_unique<FileDocuments>(folder));
    }
  }
  traced("system and settings");
  g->core_.texts.setLanguage(o.language);
  g->host_ = GameHost::create(module, g->core_, *g->system_, *g->audio_, o.assetsDir, &fault,
                              /*contentTextsLater=*/true);
  if (!g->host_) return fail(Failure::Broken, fault);
  traced("layout, texts, wake and start");
  g->loader_->setPixelBudget(g->host_->layout().picturePixelBudget);
  g->noteRoles();
  for (const SceneElement* e : g->scene().inLayoutOrder()) {
    for (auto kind :
         {platform::TweenKind::Alpha, platform::TweenKind::Scale, platform::TweenKind::Position}) {
      if (const ElementTween* t = e->tweenOf(kind)) g->tweens_.emplace_back(t, e);
    }
    if (const ButtonWidget* b = e->buttonWidget()) g->buttons_.push_back(b);
  }
  traced("roles, tweens and buttons");
  if (o.immediateInput) {
    // Added after the renderer's own watch, so touch positions arrive
    // already in the virtual screen's fractions.
    g->immediateInput_ = true;
    SDL_AddEventWatch(&SdlGame::watchEvent, g.get());
  }
  return g;
}

SdlGame::~SdlGame() {
  if (immediateInput_) SDL_DelEventWatch(&SdlGame::watchEvent, this);
  // The controller and its scene (and the scene's audio sources) go before
  // the services they hold.
  host_.reset();
  system_.reset();
}

// Which placeholder a picture gets follows the list the layout puts it in.
void SdlGame::noteRoles() {
  for (const auto& [field, binding] : host_->layout().bindings) {
    if (binding.kind != BindingKind::Textures) continue;
    PictureRole role = PictureRole::Object;
    const bool levelPictures = field.starts_with("Lvl") && field.ends_with("_textures");
    if (levelPictures && !field.ends_with("_item_textures")) role = PictureRole::Cell;
    if (field == "HelpTextures") role = PictureRole::Panel;
    for (const platform::Texture* t : binding.textures) {
      if (t == nullptr) continue;
      const bool costume = role == PictureRole::Cell && t->name().starts_with("Boy");
      textures_->setRole(t->name(), costume ? PictureRole::Costume : role);
    }
  }
}

// ---------------------------------------------------------------- input

SceneElement* SdlGame::hit(float x, float y) const {
  return host_->elementAt({x, y});
}

namespace {

void hold(SceneElement* e, bool held) {
  if (ButtonWidget* b = e ? e->buttonWidget() : nullptr) b->setHeld(held);
}

}  // namespace

void SdlGame::pointerDown(std::int64_t pointer, float x, float y) {
  for (const auto& [p, e] : pressed_) {
    if (p == pointer) hold(e, false);
  }
  std::erase_if(pressed_, [pointer](const auto& p) { return p.first == pointer; });
  if (SceneElement* e = hit(x, y)) {
    pressed_.emplace_back(pointer, e);
    // Shows at once that the press landed, before the release runs it.
    hold(e, true);
  }
}

bool SdlGame::hoverAt(std::optional<Vec2> at) {
  mouse_ = at;
  SceneElement* over = at ? hit(at->x, at->y) : nullptr;
  ButtonWidget* button = over && over->shownInTree() ? over->buttonWidget() : nullptr;
  if (button == hovered_) return false;
  if (hovered_) hovered_->setHovered(false);
  hovered_ = button;
  if (hovered_) hovered_->setHovered(true);
  return true;
}

// A press counts when it is released over the element it began on, as a
// player expects of a button: sliding off cancels it.
void SdlGame::pointerUp(std::int64_t pointer, float x, float y) {
  auto it =
      std::find_if(pressed_.begin(), pressed_.end(), [pointer](const auto& p) { return p.first == pointer; });
  if (it == pressed_.end()) return;
  SceneElement* began = it->second;
  pressed_.erase(it);
  hold(began, false);
  if (hit(x, y) == began) tap(began);
}

void SdlGame::handle(const SDL_Event& ev) {
  const Vec2 v = host_->scene().virtualSize();
  switch (ev.type) {
    case SDL_QUIT:
      // Closing the window leaves as the quit panel's yes does.
      if (!system_->quitRequested()) game().close();
      break;
    case SDL_KEYDOWN:
      if (ev.key.repeat != 0) break;
      if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) backPending_ = true;
      if (ev.key.keysym.sym == SDLK_F11) window_->toggleFullscreen();
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which != SDL_TOUCH_MOUSEID) {
        hoverAt(Vec2{static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)});
      }
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_LEAVE) hoverAt(std::nullopt);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events too; their mouse echo is dropped.
      if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
        pointerDown(-1, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
        pointerUp(-1, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
      }
      break;
    case SDL_FINGERDOWN:
      // With a logical size set, SDL gives finger positions as fractions of
      // the virtual screen.
      pointerDown(static_cast<std::int64_t>(ev.tfinger.fingerId), ev.tfinger.x * v.x, ev.tfinger.y * v.y);
      break;
    case SDL_FINGERUP:
      pointerUp(static_cast<std::int64_t>(ev.tfinger.fingerId), ev.tfinger.x * v.x, ev.tfinger.y * v.y);
      break;
    default:
      break;
  }
}

int SdlGame::watchEvent(void* self, SDL_Event* event) {
  auto* g = static_cast<SdlGame*>(self);
  g->inputArrived_ = true;
  g->handle(*event);
  return 0;
}

void SdlGame::click(int x, int y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.windowID = SDL_GetWindowID(window_->window());
    ev.button.which = 0;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = x;
    ev.button.y = y;
    SDL_PushEvent(&ev);
  }
}

std::optional<SDL_Point> SdlGame::windowPointOf(const platform::Element* element) const {
  const auto* e = dynamic_cast<const SceneElement*>(element);
  if (e == nullptr) return std::nullopt;
  const Vec2 v = host_->scene().virtualSize();
  const Vec2 p = e->worldTransform().apply({0, 0});
  int wx = 0;
  int wy = 0;
  SDL_RenderLogicalToWindow(window_->renderer(), v.x / 2 + p.x, v.y / 2 - p.y, &wx, &wy);
  return SDL_Point{wx, wy};
}

// ---------------------------------------------------------------- frames

bool SdlGame::moving() const {
  if (backPending_ || redrawOwed_ || host_->game().idleSeconds() <= 0) return true;
  if (!notice_.empty()) return true;  // its time runs out only with frames
  if (core_.scheduler.pendingInvokes() > 0 || core_.scheduler.pendingEndOfFrame() > 0) return true;
  if (textures_->postponed() > 0) return true;
  for (const auto& [t, e] : tweens_) {
    if (t->running() && e->shownInTree()) return true;
  }
  for (const ButtonWidget* b : buttons_) {
    if (!b->settled()) return true;
  }
  return false;
}

void SdlGame::noteFailedSave(float seconds) {
  if (!noticeGiven_ && system_->failedSaves() > 0) {
    noticeGiven_ = true;
    notice_ = core_.texts.text(kSaveFailedKey);
    if (notice_ == kSaveFailedKey) notice_ = "Your progress could not be saved; it is kept until you quit.";
    noticeLeft_ = kNoticeSeconds;
    noticeTexture_.reset();
    return;
  }
  if (notice_.empty()) return;
  noticeLeft_ -= seconds;
  if (noticeLeft_ <= 0) {
    notice_.clear();
    noticeTexture_.reset();
    redrawOwed_ = true;
  }
}

// A dark band across the top with the text in white, in the layout's
// virtual pixels, over whatever the scene drew.
void SdlGame::drawNotice() {
  SDL_Renderer* r = window_->renderer();
  int w = 0;
  int h = 0;
  SDL_RenderGetLogicalSize(r, &w, &h);
  if (w == 0 || h == 0) SDL_GetRendererOutputSize(r, &w, &h);
  const int size = std::max(12, h / 24);
  if (!noticeTexture_) {
    SurfacePtr text = fonts_->render(notice_, size, SDL_Color{255, 255, 255, 255}, false, w * 9 / 10);
    if (text) noticeTexture_.reset(SDL_CreateTextureFromSurface(r, text.get()));
  }
  int tw = 0;
  int th = size;
  if (noticeTexture_) SDL_QueryTexture(noticeTexture_.get(), nullptr, nullptr, &tw, &th);
  const SDL_Rect band{0, 0, w, th + size};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 20, 20, 20, 220);
  SDL_RenderFillRect(r, &band);
  if (noticeTexture_) {
    const SDL_Rect at{(w - tw) / 2, size / 2, tw, th};
    SDL_RenderCopy(r, noticeTexture_.get(), nullptr, &at);
  }
}

void SdlGame::loadContentTexts() {
  if (contentTextsRead_) return;
  contentTextsRead_ = true;
  std::string fault;
  if (!host_->loadContentTexts(&fault)) {
    system_->warn(fault + "; the placeholders show plain names");
    return;
  }
  // What was drawn before says what it should again.
  art_->setTexts(&core_.texts);
}

void SdlGame::drawScene() {
  if (!drawingFirstFrame_) loadContentTexts();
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
  renderer_->draw(host_->scene());
}

void SdlGame::drawAndPresent() {
  const double drawStart = trace_ && !drewFirstFrame_ ? msSinceStart() : 0;
  // The window shows the screen's first pictures as soon as they are made;
  // what the limit leaves comes with the next frame, a few milliseconds on.
  textures_->setLargeMakingLimit(drewFirstFrame_ ? 0 : kFirstFrameLargeTextures);
  drawingFirstFrame_ = !drewFirstFrame_;
  drawScene();
  drawingFirstFrame_ = false;
  textures_->setLargeMakingLimit(0);
  if (trace_ && !drewFirstFrame_) {
    std::fprintf(stderr,
                 "wobblix: start-up %-28s %6.1f ms (%zu textures made, %zu left for the next frame)\n",
                 "first draw", msSinceStart() - drawStart,
                 textures_->pictureCount() + textures_->spriteCount() + textures_->textCount(),
                 textures_->postponed());
  }
  // The share's capture runs after presenting, when a hardware back buffer
  // no longer holds the frame: it is read now, while it surely does.
  const bool endOfFrameWork = core_.scheduler.pendingEndOfFrame() > 0;
  if (endOfFrameWork) system_->captureFrame();
  // After the capture: a shared screenshot shows the game, not the notice.
  if (!notice_.empty()) drawNotice();
  SDL_RenderPresent(window_->renderer());
  if (trace_) traceFrame();
  if (!drewFirstFrame_) {
    audio_->release();
    loadContentTexts();
  }
  drewFirstFrame_ = true;
  drawnLevel_ = game().level();
  redrawOwed_ = false;
  host_->endFrame();
  // That work may change the screen after it was presented (the share takes
  // its banner down once captured); the change must be drawn, not wait for
  // the next input.
  if (endOfFrameWork) redrawOwed_ = true;
  system_->dropCapture();
  textures_->endFrame();
}

// The monotonic clock's reading goes with the first line, so a launcher
// that noted the same clock before starting the process can tell the whole
// start-up, loading the program included.
void SdlGame::traceFrame() {
  const auto now = std::chrono::steady_clock::now();
  auto ms = [now](std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(now - since).count();
  };
  if (!drewFirstFrame_) {
    const auto clock = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    std::fprintf(stderr, "wobblix: first frame %.1f ms after start (%s renderer, %s, monotonic %lld ns)\n",
                 ms(kProgramStart), window_->rendererName().c_str(),
                 window_->fullscreen() ? "full screen" : "windowed", static_cast<long long>(clock));
  }
  // The first frame may leave large placeholders for the next; this is the
  // first with every picture of the screen in it.
  if (!drewCompleteFrame_ && textures_->postponed() == 0) {
    drewCompleteFrame_ = true;
    const auto clock = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    std::fprintf(stderr, "wobblix: first complete frame %.1f ms after start (monotonic %lld ns)\n",
                 ms(kProgramStart), static_cast<long long>(clock));
  }
  const int level = game().level();
  if (level != 0 && level != drawnLevel_ && lastTap_ != std::chrono::steady_clock::time_point{}) {
    std::fprintf(stderr, "wobblix: level %d first frame %.1f ms after its start button\n", level,
                 ms(lastTap_));
  }
}

void SdlGame::preloadLevel() {
  const int level = game().level();
  if (level == preloadedLevel_) return;
  loadContentTexts();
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
  const bool back = backPending_;
  backPending_ = false;
  const double updateStart = trace_ && !drewFirstFrame_ ? msSinceStart() : 0;
  host_->update(seconds, back);
  noteFailedSave(seconds);
  if (trace_ && !drewFirstFrame_) {
    std::fprintf(stderr, "wobblix: start-up %-28s %6.1f ms\n", "frame step before drawing",
                 msSinceStart() - updateStart);
  }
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

// Mouse moves that leave the hover where it was are taken off the queue
// here; true when some other event waits, or a move changed the hover.
bool SdlGame::inputWaiting() {
  SDL_PumpEvents();
  SDL_Event ev;
  bool changed = false;
  while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) > 0) {
    if (ev.motion.which == SDL_TOUCH_MOUSEID) continue;
    changed |= hoverAt(Vec2{static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)});
  }
  return changed || SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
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

// ---------------------------------------------------------------- the game command

int runDesktop(const platform::GameModule& module, const DesktopOptions& options) {
  SdlGameOptions o;
  o.assetsDir = options.assetsDir;
  o.dataDir = options.dataDir;
  o.language = options.language;
  o.fullscreen = options.fullscreen;
  o.software = options.software;
  std::string error;
  SdlGame::Failure failure = SdlGame::Failure::None;
  std::unique_ptr<SdlGame> game = SdlGame::create(module, o, &error, &failure);
  if (!game) {
    if (failure == SdlGame::Failure::NoDisplay) {
      std::fprintf(stderr, "wobblix: %s; to play in text, run `wobblix console`\n", error.c_str());
    } else {
      std::fprintf(stderr, "wobblix: %s\n", error.c_str());
    }
    return 1;
  }
  return game->run();
}

}  // namespace wobblix::engine::sdl
