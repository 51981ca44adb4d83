// sdl_game_open.cpp -- the desktop game's start: the display and driver
// checks, the window, the services and the game, in the order they are made
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/sdl/sdl_game.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/file_documents.h"
#include "engine/file_store.h"
#include "engine/sdl/sdl_paths.h"

namespace wobblix::engine::sdl {

namespace {

// Before SDL starts: whether there is a display to ask it for, and which
// driver it should try. The reason there is none, else nullopt.
std::optional<std::string> noDisplayBeforeStart([[maybe_unused]] bool offscreen) {
  if (offscreen) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
#if defined(__unix__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  // Asking SDL would print the windowing libraries' own complaints first.
  if (!offscreen && std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  }
  // With an X display only, a failing X server must not send SDL on to
  // Wayland, whose library complains on its own line.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr && !offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }

  // The desktop pairs the window with its launcher and icon by this name,
  // the launcher's file name; SDL reads it when its video starts.
  setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
#endif
  return std::nullopt;
}

// After SDL's video started: SDL falls back to a window nobody sees when no
// real driver works; that is a display only when asked for by name.
std::optional<std::string> noDisplayAfterStart() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool invisible =
      driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
    return std::string("no display to open a window on (only SDL's ") + driver + " driver works)";
  }
  return std::nullopt;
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
  Start start(std::move(g), module, o);
  while (start.step()) {
  }
  return start.finish(error, failure);
}

SdlGame::Start::Start(std::unique_ptr<SdlGame> g, const platform::GameModule& module, SdlGameOptions options)
    : g_(std::move(g)), module_(module), o_(std::move(options)) {}

bool SdlGame::Start::fail(Failure f, std::string message) {
  failure_ = f;
  error_ = std::move(message);
  g_.reset();
  return false;
}

// The steps are cut where one ends that takes a phone's browser tens of
// milliseconds: the drawing context, the fonts and picture cache, the sound
// device, then the game itself.
bool SdlGame::Start::step() {
  if (!g_) return false;
  bool ok = true;
  switch (next_++) {
    case 0:
      ok = video();
      break;
    case 1:
      ok = pictures();
      break;
    case 2:
      ok = sound();
      break;
    case 3:
      ok = game();
      break;
    default:
      return false;
  }
  return ok && next_ < 4;
}

std::unique_ptr<SdlGame> SdlGame::Start::finish(std::string* error, Failure* failure) {
  while (step()) {
  }
  if (error && !g_) *error = error_;
  if (failure) *failure = failure_;
  return std::move(g_);
}

bool SdlGame::Start::video() {
  SdlGame& g = *g_;
  const SdlGameOptions& o = o_;
  if (auto why = noDisplayBeforeStart(o.offscreen)) return fail(Failure::NoDisplay, *why);

  g.echo_ = o.echoLog;
  g.spreadOpening_ = o.spreadOpening;
#ifdef __GLIBC__
  // Pictures and their decoding buffers are megabytes that come and go
  // with the screen. glibc would move such blocks from their own mappings
  // into the heap once it had seen one freed, where a freed one stays
  // resident between smaller blocks; kept in mappings, a freed picture goes
  // straight back to the system.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
  StartupTrace& trace = g.trace_;
  trace.step("until create");
  const char* preload = std::getenv("WOBBLIX_PRELOAD_PICTURES");
  g.preload_ = o.preloadLevelPictures || (preload != nullptr && std::strcmp(preload, "1") == 0);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    return fail(Failure::NoDisplay, std::string("no display to open a window on (") + SDL_GetError() + ")");
  }
  g.session_.started = true;
  trace.step("SDL video, events, timer");
  if (auto why = noDisplayAfterStart()) return fail(Failure::NoDisplay, *why);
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
  g.window_ = GameWindow::open(wo, &fault);
  if (!g.window_) return fail(Failure::Broken, fault);
  trace.step("window and renderer");
  return true;
}

bool SdlGame::Start::pictures() {
  SdlGame& g = *g_;
  const SdlGameOptions& o = o_;
  auto log = [&g](std::string_view line) { g.logLine(line); };
  std::string fault;
  // An assets folder of its own may list its own fonts; else the shipped
  // list (read only when needed: it is most often the same file).
  FontList fonts;
  if (std::filesystem::exists(o.assetsDir + "/" + std::string(FontList::kFile))) {
    if (!FontList::load(o.assetsDir, &fonts, &fault)) return fail(Failure::Broken, fault);
  } else {
    fonts = FontList::shipped();
  }
  g.fonts_ = std::make_unique<FontSet>(std::move(fonts));
  if (!g.fonts_->ok()) g.logLine(g.fonts_->error() + "; texts are not drawn");
  g.trace_.step("font library and font");
  g.art_ = std::make_unique<art::PlaceholderArt>(g.fonts_.get());
  if (!g.art_->glyphs().loadFolder(o.assetsDir, &fault)) return fail(Failure::Broken, fault);
  g.art_->setTexts(&g.core_.texts);
  g.loader_ = std::make_unique<AssetLoader>(o.assetsDir, *g.art_, log);
  g.art_->setSource(g.loader_.get());
  g.textures_ = std::make_unique<TextureCache>(g.window_->renderer(), *g.loader_, *g.fonts_);
  g.readAhead_ = std::make_unique<PictureReadAhead>(*g.loader_, *g.art_, g.textures_->opaqueFormat(),
                                                    g.textures_->alphaFormat());
  g.textures_->setReadAhead(g.readAhead_.get());
  g.renderer_ = std::make_unique<SceneRenderer>(g.window_->renderer(), *g.textures_);
  g.overlay_ = std::make_unique<FocusOverlay>(g.window_->renderer(), *g.fonts_);
  g.trace_.step("picture cache");
  return true;
}

bool SdlGame::Start::sound() {
  SdlGame& g = *g_;
  auto log = [&g](std::string_view line) { g.logLine(line); };
#ifdef __EMSCRIPTEN__
  // A page brings its own (SDL's browser audio would mix on the page's main
  // thread), and SDL_mixer is left out of its download.
  g.audio_ = o_.audioDevice(o_.assetsDir, log);
#else
  if (o_.audioDevice) {
    g.audio_ = o_.audioDevice(o_.assetsDir, log);
  } else {
    g.audio_ = std::make_unique<SdlAudio>(o_.assetsDir, log);
  }
#endif
  g.audio_->hold();
  g.trace_.step("audio device");
  return true;
}

bool SdlGame::Start::game() {
  SdlGame& g = *g_;
  const SdlGameOptions& o = o_;
  StartupTrace& trace = g.trace_;
  const std::string cache = o.cacheDir.empty() ? cacheFolder() : o.cacheDir;
  g.system_ = std::make_unique<SdlSystem>(g.core_, o.assetsDir, cache, g.window_->renderer(), o.openUrls);
  g.system_->setEcho(o.echoLog);
  g.system_->setWarningSink(o.warningSink);
  g.system_->setLogSink([&g](std::string_view line) { g.log_.emplace_back(line); });
  if (o.urlOpener) g.system_->setUrlOpener(o.urlOpener);
  g.system_->setShareSheet(o.shareSheet);
  if (o.readAhead)
    g.system_->setExpect([self = &g](const std::vector<platform::SoonShown>& soon) {
      // At the sizes the level's screen draws them.
      auto size = [self](const char* field) {
        const SceneElement* e = self->host_ ? self->host_->boundElement(field) : nullptr;
        return e != nullptr ? e->size() : Vec2{};
      };
      const Vec2 cell = size("T1obj");
      const Vec2 boy = size("TBoy");
      self->readAhead_->expect(soon, static_cast<int>(std::lround(cell.x)),
                               static_cast<int>(std::lround(cell.y)), static_cast<int>(std::lround(boy.x)),
                               static_cast<int>(std::lround(boy.y)));
    });
  if (!o.memoryStore) {
    std::string why;
    const std::string folder = settingsFolder(o.dataDir, &why);
    if (folder.empty()) {
      g.logLine(why + "; the settings are kept for this run only");
    } else {
      SdlSystem& sys = *g.system_;
      g.system_->setStore(std::make_unique<FileStore>(folder + "/settings.json",
                                                      [&sys](std::string_view line) { sys.warn(line); }));
      g.system_->setDocuments(std::make_unique<FileDocuments>(folder));
    }
  }
  trace.step("system and settings");
  std::string fault;
  g.core_.texts.setLanguage(o.language);
  g.host_ = GameHost::create(module_, g.core_, *g.system_, *g.audio_, o.assetsDir, &fault,
                             /*contentTextsLater=*/true);
  if (!g.host_) return fail(Failure::Broken, fault);
  if (o.focusSource) g.host_->setFocusSource(o.focusSource(g.host_->game()));
  trace.step("layout, texts, wake and start");
  g.loader_->setPixelBudget(g.host_->layout().picturePixelBudget);
  g.noteRoles();
  for (const SceneElement* e : g.scene().inLayoutOrder()) {
    for (auto kind :
         {platform::TweenKind::Alpha, platform::TweenKind::Scale, platform::TweenKind::Position}) {
      if (const ElementTween* t = e->tweenOf(kind)) g.tweens_.emplace_back(t, e);
    }
    if (const ButtonWidget* b = e->buttonWidget()) g.buttons_.push_back(b);
  }
  trace.step("roles, tweens and buttons");
  if (o.immediateInput) {
    // Added after the renderer's own watch, so touch positions arrive
    // already in the virtual screen's fractions.
    g.immediateInput_ = true;
    SDL_AddEventWatch(&SdlGame::watchEvent, &g);
  }
  return true;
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
    art::PictureRole role = art::PictureRole::Object;
    const bool levelPictures = field.starts_with("Lvl") && field.ends_with("_textures");
    if (levelPictures && !field.ends_with("_item_textures")) role = art::PictureRole::Cell;
    if (field == "HelpTextures") role = art::PictureRole::Panel;
    for (const platform::Texture* t : binding.textures) {
      if (t == nullptr) continue;
      const bool costume = role == art::PictureRole::Cell && t->name().starts_with("Boy");
      textures_->setRole(t->name(), costume ? art::PictureRole::Costume : role);
    }
  }
}

// ---------------------------------------------------------------- the game command

int runDesktop(const platform::GameModule& module, const DesktopOptions& options) {
  SdlGameOptions o;
  o.assetsDir = options.assetsDir;
  o.dataDir = options.dataDir;
  o.language = options.language;
  o.fullscreen = options.fullscreen;
  o.software = options.software;
  o.focusSource = options.focusSource;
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
