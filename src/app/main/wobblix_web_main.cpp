// wobblix_web_main.cpp -- the game in a browser page: the desktop backend in
// the page's canvas, stepped once per animation frame while it has work to
// do, with the frame loop stopped while it has none
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/web/web_access.h"
#include "engine/web/web_audio.h"
#include "engine/web/web_page.h"
#include "host/sdl_game.h"
#include "tools/console.h"

namespace {

using wobblix::MainScript;
using wobblix::host::SdlGame;
namespace web = wobblix::engine::web;

// The page's own texts, kept with the game's other localization tables.
constexpr const char* kTurnPhoneKey = "WEB_TURN_PHONE";
constexpr const char* kCloseTabKey = "WEB_CLOSE_TAB";
constexpr const char* kPlayAgainKey = "WEB_PLAY_AGAIN";

class WebHost final : public wobblix::tools::ConsoleHost {
 public:
  // The game's start, one step per call (each in a task of its own, see
  // main): true while more are left; then started() says whether it is up.
  bool startStep();
  bool started(std::string* error);
  void tick();

  // ConsoleHost: the page's console steps the same running game.
  MainScript& game() override { return game_->game(); }
  void frame(float seconds) override { game_->frame(seconds); }
  void pressBack() override { game_->pressBack(); }
  wobblix::engine::GameHost* gameHost() override { return &game_->host(); }
  bool shot(const std::string& path, std::string* error) override { return game_->shot(path, error); }
  std::string notice() override { return game_->notice(); }

  std::string command(const std::string& line);
  void back() {
    game_->pressBack();
    due_ = true;
    web::wakeLoop();
  }
  bool afterFirstFrame() { return game_->afterFirstFrame(); }
  void fontsArrived() {
    game_->fontsArrived();
    due_ = true;
    web::wakeLoop();
  }
  // Where a shared picture the browser could not share went, in the
  // player's language.
  void downloaded(const std::string& name) {
    std::string text = game_->core().texts.text(kDownloadedKey);
    if (text == kDownloadedKey) text = "The picture was saved in your downloads as {file}.";
    if (const std::size_t at = text.find("{file}"); at != std::string::npos) text.replace(at, 6, name);
    game_->showNotice(text);
    due_ = true;
    web::wakeLoop();
  }
  static constexpr char kDownloadedKey[] = "SHARE_DOWNLOADED";

 private:
  void afterFrame();

  web::WebShareSheet share_;
  std::unique_ptr<SdlGame::Start> start_;
  std::unique_ptr<SdlGame> game_;
  std::unique_ptr<web::PageAccess> access_;
  double wakeAtMs_ = 0;
  bool due_ = true;  // a frame must be drawn at the next animation frame
  bool drewFirst_ = false;
  bool playing_ = false;
  std::string language_;
};

WebHost& host();

// What the first frame left, one piece per task.
void followFirstFrame() {
  if (host().afterFirstFrame()) web::inNextTask(followFirstFrame);
}

bool WebHost::startStep() {
  if (!start_) {
    wobblix::engine::sdl::SdlGameOptions o;
    o.assetsDir = web::kAssetsFolder;
    o.dataDir = web::kDataFolder;
    o.cacheDir = web::kCacheFolder;
    o.immediateInput = true;
    o.spreadOpening = true;
    o.language = web::askedLanguage();
    o.urlOpener = [](const std::string& url) { return web::openUrl(url); };
    o.shareSheet = &share_;
    // The browser's own audio nodes: SDL's browser audio would mix on the
    // page's main thread for as long as music plays, idle or not.
    o.audioDevice = [](const std::string& assetsDir, std::function<void(std::string_view)> log) {
      return std::make_unique<web::WebAudio>(assetsDir, std::move(log));
    };
    start_ = SdlGame::start(o);
  }
  return start_->step();
}

bool WebHost::started(std::string* error) {
  game_ = SdlGame::started(*start_, error);
  start_.reset();
  if (game_ == nullptr) return false;
  access_ = std::make_unique<web::PageAccess>(game_->host(), [this] {
    due_ = true;
    web::wakeLoop();
  });
  return true;
}

// Idle like the desktop: while nothing moves and no input came, the page
// asks for no animation frame at all (a phone that wakes sixty times a
// second never sleeps), until input, the page shown again, or the time the
// game says it next needs a frame (a level's stuck timer running out).
void WebHost::tick() {
  const double now = web::nowMs();
  if (!due_ && !game_->pollPads() && now < wakeAtMs_) {
    // A plugged-in pad's buttons are read only by asking: the loop goes on
    // turning for it.
    if (game_->pads().count() == 0) web::sleepLoop((wakeAtMs_ - now) / 1000);
    return;
  }
  due_ = false;
  const double wait = game_->loopStep();
  web::countFrame(web::nowMs() - now);
  wakeAtMs_ = now + wait * 1000;
  afterFrame();
  if (wait > 0 && !due_ && !game_->system().quitRequested() && game_->pads().count() == 0) web::sleepLoop(wait);
}

void WebHost::afterFrame() {
  access_->update();
  if (game_->system().quitRequested()) {
    web::stopLoop();
    web::setPlaying(false);
    web::showQuitScreen();
    return;
  }
  if (!drewFirst_) {
    drewFirst_ = true;
    web::firstFrameDrawn();
    web::inNextTask(followFirstFrame);
  }
  if (const bool playing = game_->game().level() != 0; playing != playing_) {
    playing_ = playing;
    web::setPlaying(playing);
  }
  const auto& texts = game_->core().texts;
  if (texts.language() != language_) {
    language_ = texts.language();
    web::languageChosen(language_);
    web::setPageTexts(texts.text(kTurnPhoneKey), texts.text(kCloseTabKey), texts.text(kPlayAgainKey));
  }
}

std::string WebHost::command(const std::string& line) {
  bool failed = false;
  std::string answer = wobblix::tools::consoleCommand(*this, line, &failed);
  // A command may change the screen without any input: it is drawn at the
  // next animation frame.
  due_ = true;
  web::wakeLoop();
  if (line.starts_with("frame") || line.starts_with("back")) afterFrame();
  return answer;
}

WebHost& host() {
  static WebHost h;
  return h;
}

// The start's steps take a phone tens of milliseconds each: one task each
// keeps the page answering (and its loading view painted) between them.
void startStep() {
  if (host().startStep()) {
    web::inNextTask(startStep);
    return;
  }
  std::string error;
  if (!host().started(&error)) {
    std::fprintf(stderr, "wobblix: %s\n", error.c_str());
    web::showFault("The game cannot start: " + error);
    return;
  }
  web::setBackHandler([] { host().back(); });
  web::setDownloadHandler([](const std::string& name) { host().downloaded(name); });
  web::setConsoleHandler([](const std::string& line) { return host().command(line); });
  web::setFontsHandler([] { host().fontsArrived(); });
  web::runLoop([] { host().tick(); });
}

}  // namespace

int main() {
  startStep();
  return 0;
}
