// sdl_game.h -- the desktop game: a window a person plays in, and the same
// game stepped by a caller (the rendering console, tests)
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/art/art_placeholders.h"
#include "engine/engine_core.h"
#include "engine/game_host.h"
#include "engine/sdl/sdl_assets.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_focus_overlay.h"
#include "engine/sdl/sdl_pads.h"
#include "engine/sdl/sdl_scene_renderer.h"
#include "engine/sdl/sdl_startup_trace.h"
#include "engine/sdl/sdl_system.h"
#include "engine/sdl/sdl_text.h"
#include "engine/sdl/sdl_textures.h"
#include "engine/sdl/sdl_window.h"
#include "platform/exports.h"

#ifndef WOBBLIX_ASSETS_DIR
#define WOBBLIX_ASSETS_DIR "assets"
#endif

namespace wobblix::engine::sdl {

struct SdlGameOptions {
  std::string assetsDir = WOBBLIX_ASSETS_DIR;
  // The settings file's folder; empty: SDL's preference folder for
  // "Quorvane" / "Wobblix".
  std::string dataDir;
  bool memoryStore = false;  // keep the settings in memory only (scripts, tests)
  std::string cacheDir;      // the temporary-cache folder; empty: the user's cache folder
  std::string language{};    // empty: the one chosen last time (in the store), else English
  // No window on any screen: SDL's offscreen video driver, and the dummy
  // audio driver unless SDL_AUDIODRIVER names one. Runs without a display.
  bool offscreen = false;
  bool software = false;  // the software renderer even where hardware is there
  bool fullscreen = false;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool openUrls = true;  // false: addresses are recorded, never opened
  bool echoLog = true;   // log lines to stderr
  // Called with every warning (System::warn), start-up's included.
  std::function<void(std::string_view)> warningSink{};
  // Every picture of a level made when it starts and kept until it is left,
  // instead of as the screen needs them: the comparison for the memory
  // figures, never for play. WOBBLIX_PRELOAD_PICTURES=1 in the environment
  // sets it too.
  bool preloadLevelPictures = false;
  // Taps handled the moment SDL receives them rather than at the next frame
  // step, so what they start (opening an address, sharing) runs inside the
  // input event itself: browsers allow pop-ups and share sheets only there.
  bool immediateInput = false;
  // Every frame until the screen is complete makes at most as many large
  // textures as the first (kFirstFrameLargeTextures), not only the first,
  // and the first leaves its after-work to afterFirstFrame(): for a host
  // whose frames hold up its page (a browser's), several short tasks
  // rather than one long one.
  bool spreadOpening = false;
  // What a host does its own way; empty or nullptr: the desktop's.
  std::function<bool(const std::string& url)> urlOpener;
  platform::ShareSheet* shareSheet = nullptr;  // outlives the game
  // What the focus of the keys and the pad follows, made by a host that
  // knows the game once it is there; empty: the focus reaches nothing.
  FocusSourceMaker focusSource;
  // The sound output a host makes its own way (a browser page's); empty:
  // SDL_mixer's. It gets the assets folder and the game's log.
  std::function<std::unique_ptr<AudioDevice>(const std::string& assetsDir,
                                             std::function<void(std::string_view)> log)>
      audioDevice;
};

// One game on the SDL backend. The engine core, the layout, the controller
// and the tweens are the engine's; this adds the window, the renderer, the
// sound, the settings file and the frame capture.
class SdlGame {
 public:
  enum class Failure { None, NoDisplay, Broken };

  // Starts SDL, opens the window, loads the layout and runs the wake and
  // start steps. nullptr on failure, with *error one line and *failure
  // telling a missing display from a broken layout or window.
  static std::unique_ptr<SdlGame> create(const platform::GameModule& module, const SdlGameOptions& options,
                                         std::string* error, Failure* failure = nullptr);

  // The same start cut into its steps, for a host whose thread must answer
  // between them: a browser page runs each in a task of its own, so the page
  // is not held for the whole start at once. step() runs the next one and
  // says whether any is left (false after a failure too); then finish()
  // hands over the game, or nullptr with *error and *failure as create
  // gives them. create() runs them all at once.
  class Start {
   public:
    Start(std::unique_ptr<SdlGame> g, const platform::GameModule& module, SdlGameOptions options);
    bool step();
    std::unique_ptr<SdlGame> finish(std::string* error, Failure* failure = nullptr);

   private:
    bool fail(Failure f, std::string message);
    bool video();
    bool pictures();
    bool sound();
    bool game();

    std::unique_ptr<SdlGame> g_;
    const platform::GameModule& module_;
    SdlGameOptions o_;
    int next_ = 0;
    std::string error_;
    Failure failure_ = Failure::None;
  };
  virtual ~SdlGame();
  SdlGame(const SdlGame&) = delete;
  SdlGame& operator=(const SdlGame&) = delete;

  // Plays until the game quits (the quit panel, or closing the window):
  // real frame times, clamped to kMaxFrameSeconds while something moves,
  // and a wait for input while nothing does. Returns the exit status.
  int run();
  // One pass of that loop, the body a browser's animation-frame callback
  // calls: the time since the previous pass (clamped while something moved),
  // one frame(), and how long the caller may wait for input before the next
  // pass (0: at once, as soon as it can draw again).
  double loopStep();

  // ---------------------------------------------------------------- stepped by the caller
  // One frame of that length: the frame step, then the input that arrived
  // (synthetic or real), then drawing, presenting and the end-of-frame work.
  void frame(float seconds);
  // With spreadOpening the first frame leaves what follows its presenting
  // (the held sounds let go, the placeholders' texts read) to this call,
  // one piece a call, for a host to run each in a task of its own; the
  // next frame does what the host has not. False when nothing was left.
  bool afterFirstFrame();
  // Frames at 60 per second for that long.
  void runFor(float seconds);
  // The back key, seen by the next frame step.
  void pressBack() { backPending_ = true; }
  // A tap on an element, as the console's `tap`: presses its button when
  // it is shown in the tree and enabled.
  bool tap(platform::Element* element) {
    trace_.tapped();
    return host_->tap(element);
  }
  // A left click at a point of the window, in window pixels, pushed through
  // SDL's event queue so it takes the path of a player's click; it lands in
  // the next frame.
  void click(int x, int y);
  // Where an element's origin is drawn, in window pixels.
  [[nodiscard]] std::optional<SDL_Point> windowPointOf(const platform::Element* element) const;

  // A font file the font list names is replaced while the game runs (the
  // browser fetches the whole faces of some languages only when one is
  // chosen): the faces are closed, and once the caller has put the new
  // files in place (before the next frame) every text and placeholder is
  // drawn again from them.
  void fontsArrived();

  // The current screen as a player sees it (drawn afresh, not presented).
  platform::Image capture();
  // That picture as a PNG file. False with *error on failure.
  bool shot(const std::string& path, std::string* error);

  // ---------------------------------------------------------------- parts
  platform::Game& game() { return host_->game(); }
  GameHost& host() { return *host_; }
  Scene& scene() { return host_->scene(); }
  SdlSystem& system() { return *system_; }
  AudioDevice& audio() { return *audio_; }
  TextureCache& textures() { return *textures_; }
  GameWindow& window() { return *window_; }
  EngineCore& core() { return core_; }
  // The gamepads, looked for once the first frame is presented.
  GamePads& pads() { return *pads_; }
  [[nodiscard]] const std::vector<std::string>& log() const { return log_; }
  // Whether anything moves, so the next frame must come soon.
  [[nodiscard]] bool moving() const;
  // With immediate input: whether any input arrived since the last frame
  // step, which then must draw what it changed. Cleared by frame().
  [[nodiscard]] bool inputArrived() const { return inputArrived_; }
  // A gamepad's buttons are read only when SDL gathers its events: a host
  // whose loop idles without doing so (the browser's) calls this each turn
  // of its loop. Gathers them while a pad is plugged in, and says whether
  // any input arrived.
  bool pollPads();

  static constexpr float kMaxFrameSeconds = 0.1f;
  // How many large textures the first frame makes (see
  // TextureCache::setLargeMakingLimit): the menu's backdrop, so the frame
  // holds it, the icons and the texts, and the large placeholders (the
  // paper sheet and its glow) come with the next.
  static constexpr std::size_t kFirstFrameLargeTextures = 1;
  // Heap blocks from this size up get mappings of their own (glibc).
  static constexpr int kOwnMappingBytes = 256 * 1024;
  // The longest wait for input between two frames when nothing is due.
  static constexpr double kLongestWait = 3600;

  // The first save of the run that fails is told to the player once, in
  // their language, over the top of the screen for a few seconds; play goes
  // on (the change is kept until the game quits). The text, empty when none
  // is shown.
  [[nodiscard]] const std::string& notice() const { return notice_; }
  static constexpr char kSaveFailedKey[] = "SAVE_FAILED";
  // Says something to the player in a band over the top of the screen for
  // kNoticeSeconds (a shared picture that was downloaded: where it went).
  void showNotice(std::string text);
  static constexpr float kNoticeSeconds = 6;

 protected:
  SdlGame() = default;
  // What create does, on a fresh object `g` of this class or a host's own:
  // `g` itself once started, or nullptr.
  static std::unique_ptr<SdlGame> open(std::unique_ptr<SdlGame> g, const platform::GameModule& module,
                                       const SdlGameOptions& options, std::string* error, Failure* failure);

 private:
  void handle(const SDL_Event& event);
  static int watchEvent(void* self, SDL_Event* event);
  void pointerDown(std::int64_t pointer, float x, float y);
  void pointerUp(std::int64_t pointer, float x, float y);
  SceneElement* hit(float x, float y) const;
  void readContentTextsBeforeDrawing();
  void readContentTexts();
  void drawScene();
  void drawAndPresent();
  void preloadLevel();
  void waitForInput(double seconds);
  bool inputWaiting();
  // Moves the hover to the button under the mouse at that window point
  // (nullopt: the mouse is not over the window); true when it changed.
  bool hoverAt(std::optional<Vec2> at);
  void noteRoles();
  void logLine(std::string_view line);
  void noteFailedSave(float seconds);
  void drawNotice();

  // Members in the order they are made; they go in the reverse order, the
  // game before its services and every texture before its renderer.
  struct SdlSession {
    bool started = false;
    ~SdlSession();
  } session_;
  std::vector<std::string> log_;
  bool noticeGiven_ = false;
  std::string notice_;
  float noticeLeft_ = 0;
  std::unique_ptr<GameWindow> window_;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<art::PlaceholderArt> art_;
  std::unique_ptr<AssetLoader> loader_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<FocusOverlay> overlay_;
  TexturePtr noticeTexture_;
  std::unique_ptr<AudioDevice> audio_;
  EngineCore core_;
  std::unique_ptr<SdlSystem> system_;
  std::unique_ptr<GameHost> host_;
  std::unique_ptr<GamePads> pads_;

  bool echo_ = true;
  bool backPending_ = false;
  bool immediateInput_ = false;
  bool spreadOpening_ = false;
  bool firstFrameOwed_ = false;  // afterFirstFrame() has work
  bool textsOwed_ = false;       // presented with the placeholders' texts still unread
  bool inputArrived_ = false;
  StartupTrace trace_;
  // The stages of the run's first frame. It shows what it can at once (at
  // most kFirstFrameLargeTextures large textures; the rest come with the
  // next) and the sound device waits for it. The names and places of the
  // levels' placeholders are read once it is presented (the menu shows none
  // of them), or before anything else is drawn; a broken file leaves plain
  // names and a warning.
  enum class Opening {
    Unread,     // nothing drawn yet, the placeholders' texts not read
    TextsRead,  // those texts read before the first frame (a capture, a preload)
    Drawing,    // the first frame being drawn, the texts still unread
    Presented,  // the first frame presented, the texts read (or owed, see afterFirstFrame)
    Complete,   // a frame presented with every picture of its screen in it
  };
  Opening opening_ = Opening::Unread;
  // End-of-frame work ran after the last frame was presented, and what it
  // changed has not been drawn yet.
  bool redrawOwed_ = false;
  bool loopStarted_ = false;
  Uint64 lastPass_ = 0;     // the performance counter at the last loopStep
  bool wasMoving_ = false;  // whether anything moved after the last loopStep
  bool preload_ = false;
  int preloadedLevel_ = 0;
  std::vector<std::pair<std::int64_t, SceneElement*>> pressed_;
  std::optional<Vec2> mouse_;  // the mouse's last point, in virtual pixels
  ButtonWidget* hovered_ = nullptr;
  std::vector<std::pair<const ElementTween*, const SceneElement*>> tweens_;
  std::vector<const ButtonWidget*> buttons_;
};

struct DesktopOptions {
  std::string assetsDir = WOBBLIX_ASSETS_DIR;
  std::string dataDir;     // empty: SDL's preference folder
  std::string language{};  // empty: the one chosen last time (in the store), else English
  bool fullscreen = false;
  bool software = false;
  FocusSourceMaker focusSource;  // as SdlGameOptions::focusSource
};

// `wobblix`: opens the window and plays until the player quits. Without a
// display prints one line naming `wobblix console` and returns 1; a broken
// layout or window prints its fault and returns 1 too.
int runDesktop(const platform::GameModule& module, const DesktopOptions& options);

}  // namespace wobblix::engine::sdl
