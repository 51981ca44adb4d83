// sdl_access_test.cpp -- the desktop game without a pointer: real key events
// from an X server, a gamepad plugged in and out, the ring and the spots drawn
#ifdef WOBBLIX_HAVE_SDL

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/sdl/sdl_png.h"
#include "host/screen_look.h"
#include "host/sdl_game.h"
#include "sdl_test_support.h"

extern char** environ;

namespace wobblix::engine::sdl {
namespace {

using SdlGame = host::SdlGame;
using wobblix::testing::ScratchDir;

std::unique_ptr<SdlGame> startGame(const ScratchDir& cache, bool offscreen) {
  if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlGameOptions o;
  o.memoryStore = true;
  o.cacheDir = cache.str();
  o.offscreen = offscreen;
  o.openUrls = false;
  o.echoLog = false;
  std::string error;
  auto g = SdlGame::create(o, &error);
  EXPECT_NE(g, nullptr) << error;
  return g;
}

std::string focusName(SdlGame& g) {
  const SceneElement* e = g.host().focus().focused();
  return e ? host::tapNameOf(g.game(), *e) : "";
}

// Frames until the condition holds, for input that comes from outside the
// process; false when a few seconds of frames never saw it.
bool framesUntil(SdlGame& g, const std::function<bool()>& done) {
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    g.frame(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// WOBBLIX_ACCESS_SHOT=FILE keeps what the test saw, to look at.
void keepShot(const platform::Image& img) {
  const char* out = std::getenv("WOBBLIX_ACCESS_SHOT");
  if (out == nullptr) return;
  if (auto png = encodePng(img)) {
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  }
}

// Share of the pixels of a rectangle that are the ring's bright colour.
double ringShare(const platform::Image& img, const ScreenBox& b) {
  const int gap = FocusOverlay::kRingGap - 2;
  int hits = 0;
  int all = 0;
  const int left = static_cast<int>(b.x) - gap;
  const int right = static_cast<int>(b.x + b.w) + gap;
  const int y = static_cast<int>(b.y + b.h / 2);
  for (int x : {left, left + 1, right - 1, right}) {
    ++all;
    const std::size_t i = (static_cast<std::size_t>(y) * img.width + x) * 3;
    const SDL_Color c = FocusOverlay::kRingInner;
    hits += std::abs(img.rgb[i] - c.r) + std::abs(img.rgb[i + 1] - c.g) + std::abs(img.rgb[i + 2] - c.b) < 60;
  }
  return static_cast<double>(hits) / all;
}

// ---------------------------------------------------------------- an X server's keys

// Debian's Xvfb on a display of its own, and its XTEST extension, through
// which the keys are pressed as a keyboard presses them.
class Xvfb {
 public:
  Xvfb() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen", "0",
                          "1280x720x24", "-nolisten",  "tcp",      nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
    const int spawned =
        posix_spawn(&pid_, "/usr/bin/Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      pid_ = 0;
      close(fds[0]);
      return;
    }
    // The server writes its display number once it takes connections.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  [[nodiscard]] const std::string& display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

// The X client calls, looked up at run time: only the test needs them (and
// Xlib's header's macros would clash with the test library's names).
using Display = struct _XDisplay;
using KeySym = unsigned long;
constexpr KeySym XK_Tab = 0xff09, XK_Return = 0xff0d, XK_Escape = 0xff1b, XK_Shift_L = 0xffe1, XK_h = 0x68;

class XKeys {
 public:
  explicit XKeys(const std::string& display) {
    x11_ = dlopen("libX11.so.6", RTLD_NOW);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11_ || !xtst_) return;
    open_ = reinterpret_cast<decltype(open_)>(dlsym(x11_, "XOpenDisplay"));
    close_ = reinterpret_cast<decltype(close_)>(dlsym(x11_, "XCloseDisplay"));
    code_ = reinterpret_cast<decltype(code_)>(dlsym(x11_, "XKeysymToKeycode"));
    sync_ = reinterpret_cast<decltype(sync_)>(dlsym(x11_, "XSync"));
    fake_ = reinterpret_cast<decltype(fake_)>(dlsym(xtst_, "XTestFakeKeyEvent"));
    if (open_ && close_ && code_ && sync_ && fake_) d_ = open_(display.c_str());
  }
  ~XKeys() {
    if (d_) close_(d_);
    if (xtst_) dlclose(xtst_);
    if (x11_) dlclose(x11_);
  }
  XKeys(const XKeys&) = delete;
  XKeys& operator=(const XKeys&) = delete;

  [[nodiscard]] bool ok() const { return d_ != nullptr; }
  void press(KeySym sym, bool down) {
    fake_(d_, code_(d_, sym), down ? 1 : 0, 0);
    sync_(d_, 0);
  }
  void tap(KeySym sym) {
    press(sym, true);
    press(sym, false);
  }

 private:
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  Display* (*open_)(const char*) = nullptr;
  int (*close_)(Display*) = nullptr;
  unsigned char (*code_)(Display*, KeySym) = nullptr;
  int (*sync_)(Display*, int) = nullptr;
  int (*fake_)(Display*, unsigned int, int, unsigned long) = nullptr;
  Display* d_ = nullptr;
};

TEST(DesktopAccess, RealKeysFromAnXServerMoveTheFocusAndTap) {
  Xvfb server;
  if (server.display().empty()) GTEST_SKIP() << "no Xvfb (Debian's package xvfb)";
  XKeys keys(server.display());
  if (!keys.ok()) GTEST_SKIP() << "no XTEST client library (Debian's package libxtst6)";
  setenv("DISPLAY", server.display().c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  ScratchDir cache("access-x");
  auto g = startGame(cache, /*offscreen=*/false);
  ASSERT_NE(g, nullptr);
  g->runFor(0.5f);
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  // With no window manager the keys go to the window under the pointer:
  // the game's, which fills the server's screen.
  SDL_WarpMouseInWindow(g->window().window(), 640, 360);
  ASSERT_TRUE(framesUntil(
      *g, [&] { return (SDL_GetWindowFlags(g->window().window()) & SDL_WINDOW_INPUT_FOCUS) != 0; }));

  MainScript& m = g->game();
  Focus& focus = g->host().focus();
  EXPECT_FALSE(focus.ringShown());
  // The first Tab shows the ring where the focus waits; the next moves it.
  keys.tap(XK_Tab);
  ASSERT_TRUE(framesUntil(*g, [&] { return focus.ringShown(); }));
  EXPECT_EQ(focusName(*g), "press BtnPlay");
  keys.tap(XK_Tab);
  ASSERT_TRUE(framesUntil(*g, [&] { return focusName(*g) != "press BtnPlay"; }));
  EXPECT_EQ(focusName(*g), "press BtnCredits");
  keys.press(XK_Shift_L, true);
  keys.tap(XK_Tab);
  keys.press(XK_Shift_L, false);
  ASSERT_TRUE(framesUntil(*g, [&] { return focusName(*g) == "press BtnPlay"; }));
  keys.tap(XK_Return);
  ASSERT_TRUE(framesUntil(*g, [&] { return m.GUI_Sprite_LevelSelect->shownInTree(); }));
  EXPECT_EQ(focusName(*g), "press BtnStartLvl1") << "the level select focuses its first button";

  // H held shows every spot; let go, they go.
  keys.press(XK_h, true);
  ASSERT_TRUE(framesUntil(*g, [&] { return focus.tappablesShown(); }));
  keys.press(XK_h, false);
  ASSERT_TRUE(framesUntil(*g, [&] { return !focus.tappablesShown(); }));
  // Escape is the back key where no panel is open, and answers "no" on one.
  keys.tap(XK_Escape);
  ASSERT_TRUE(framesUntil(*g, [&] { return m.Exit2PanelObj->shownInTree(); }));
  EXPECT_EQ(focusName(*g), "press BtnNO2");
  keys.tap(XK_Escape);
  ASSERT_TRUE(framesUntil(*g, [&] { return !m.Exit2PanelObj->shownInTree(); }));
  EXPECT_FALSE(g->system().quitRequested());
  EXPECT_EQ(focusName(*g), "press BtnStartLvl1") << "back where it was before the panel";
}

// ---------------------------------------------------------------- a gamepad

class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "test pad";
    index_ = SDL_JoystickAttachVirtualEx(&d);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    if (joystick_) id_ = SDL_JoystickInstanceID(joystick_);
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  [[nodiscard]] bool ok() const { return joystick_ != nullptr; }
  void unplug() {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; index_ >= 0 && i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    }
    index_ = -1;
  }
  // Down in one frame, up in the next, as a thumb presses a button.
  void press(SdlGame& g, SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(joystick_, b, 1);
    g.frame(1.0f / 60);
    SDL_JoystickSetVirtualButton(joystick_, b, 0);
    g.frame(1.0f / 60);
  }
  void hold(SdlGame& g, SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    g.frame(1.0f / 60);
  }
  void stick(SdlGame& g, Sint16 y) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, y);
    g.frame(1.0f / 60);
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

TEST(DesktopAccess, AGamepadMovesTheFocusTapsAndComesAndGoes) {
  // An offscreen window never has the input focus, without which SDL keeps
  // a pad's input from the game.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  ScratchDir cache("access-pad");
  auto g = startGame(cache, /*offscreen=*/true);
  ASSERT_NE(g, nullptr);
  MainScript& m = g->game();
  Focus& focus = g->host().focus();
  g->runFor(0.2f);
  EXPECT_EQ(g->pads().count(), 0u);

  auto pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->ok()) << SDL_GetError();
  g->frame(1.0f / 60);
  ASSERT_EQ(g->pads().count(), 1u) << "plugged in during play";

  pad->press(*g, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_TRUE(focus.ringShown());
  EXPECT_EQ(focusName(*g), "press BtnPlay");
  pad->press(*g, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focusName(*g), "press BtnCredits");
  // The stick steps once per lean, however long it leans.
  pad->stick(*g, -32000);
  pad->stick(*g, -30000);
  pad->stick(*g, -31000);
  EXPECT_EQ(focusName(*g), "press BtnPlay");
  pad->stick(*g, 0);
  pad->press(*g, SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(m.GUI_Sprite_LevelSelect->shownInTree()) << "A taps the focused button";

  // A shoulder held shows the spots, and they are drawn with the ring.
  pad->hold(*g, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  EXPECT_TRUE(focus.tappablesShown());
  const platform::Image img = g->capture();
  const std::optional<ScreenBox> box = screenBoxOf(*focus.focused());
  ASSERT_TRUE(box);
  EXPECT_GE(ringShare(img, *box), 0.75) << "the ring stands round the focused button";
  keepShot(img);
  pad->hold(*g, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  EXPECT_FALSE(focus.tappablesShown());

  // Start asks to leave, B answers "no".
  pad->press(*g, SDL_CONTROLLER_BUTTON_START);
  g->frame(1.0f / 60);
  EXPECT_TRUE(m.Exit2PanelObj->shownInTree());
  pad->press(*g, SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(m.Exit2PanelObj->shownInTree());
  EXPECT_FALSE(g->system().quitRequested());

  // Pulled out with a shoulder held: the spots go with it; plugged in
  // again, it plays on.
  pad->hold(*g, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  pad->unplug();
  g->frame(1.0f / 60);
  EXPECT_EQ(g->pads().count(), 0u);
  EXPECT_FALSE(focus.tappablesShown());
  pad = std::make_unique<VirtualPad>();
  ASSERT_TRUE(pad->ok()) << SDL_GetError();
  g->frame(1.0f / 60);
  EXPECT_EQ(g->pads().count(), 1u);
  pad->press(*g, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(m.CurrentLvl, 1) << "A on the level select's first button starts level 1";
}

// ---------------------------------------------------------------- a finger

void finger(Uint32 type, SDL_FingerID id, SDL_Point at) {
  SDL_Event ev{};
  ev.type = type;
  ev.tfinger.fingerId = id;
  ev.tfinger.x = static_cast<float>(at.x) / 1280;
  ev.tfinger.y = static_cast<float>(at.y) / 720;
  SDL_PushEvent(&ev);
}

TEST(DesktopAccess, AFingerHoldingTheEyeButtonShowsEverySpotUntilItLetsGo) {
  ScratchDir cache("access-touch");
  auto g = startGame(cache, /*offscreen=*/true);
  ASSERT_NE(g, nullptr);
  MainScript& m = g->game();
  m.BtnStartLvl1();
  g->runFor(2);
  SceneElement* eye = g->scene().find("UI Root/Level/TopBar/BtnSpots");
  ASSERT_NE(eye, nullptr);
  const std::optional<SDL_Point> at = g->windowPointOf(eye);
  ASSERT_TRUE(at);
  Focus& focus = g->host().focus();
  const std::string cell = m.CurrCell.str();

  finger(SDL_FINGERDOWN, 7, *at);
  g->frame(1.0f / 60);
  EXPECT_TRUE(focus.tappablesShown());
  // Another finger taps meanwhile: the spots stay while the first holds.
  const std::optional<SDL_Point> next = g->windowPointOf(m.Btns[0].obj);
  ASSERT_TRUE(next);
  finger(SDL_FINGERDOWN, 8, *next);
  finger(SDL_FINGERUP, 8, *next);
  g->runFor(0.5f);
  EXPECT_NE(m.CurrCell.str(), cell) << "a tap with the spots shown is a tap";
  EXPECT_TRUE(focus.tappablesShown());
  g->runFor(1);
  keepShot(g->capture());
  // Let go anywhere, slid off the button too: they go, and nothing is tapped.
  const std::string before = m.CurrCell.str();
  finger(SDL_FINGERUP, 7, SDL_Point{640, 100});
  g->frame(1.0f / 60);
  EXPECT_FALSE(focus.tappablesShown());
  EXPECT_EQ(m.CurrCell.str(), before);
  const std::string look = host::describeScreen(m);
  EXPECT_EQ(look.find("BtnSpots"), std::string::npos) << "the keys have H for it: " << look;
}

}  // namespace
}  // namespace wobblix::engine::sdl

#endif  // WOBBLIX_HAVE_SDL
