// wobblix_web_main.cpp -- the game in a browser page: the desktop backend in
// the page's canvas, stepped once per animation frame that has work to do
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/console.h"
#include "engine/sdl/sdl_game.h"
#include "engine/web/web_page.h"

namespace {

using wobblix::MainScript;
using wobblix::engine::sdl::SdlGame;
namespace web = wobblix::engine::web;

// The page's own texts, kept with the game's other localization tables.
constexpr const char* kTurnPhoneKey = "WEB_TURN_PHONE";
constexpr const char* kCloseTabKey = "WEB_CLOSE_TAB";
constexpr const char* kPlayAgainKey = "WEB_PLAY_AGAIN";

class WebHost final : public wobblix::app::ConsoleHost {
 public:
  bool start(std::string* error);
  void tick();

  // ConsoleHost: the page's console steps the same running game.
  MainScript& game() override { return game_->game(); }
  void frame(float seconds) override { game_->frame(seconds); }
  void pressBack() override { game_->pressBack(); }
  bool shot(const std::string& path, std::string* error) override { return game_->shot(path, error); }

  std::string command(const std::string& line);
  void back() {
    game_->pressBack();
    due_ = true;
  }

 private:
  void afterFrame();

  web::WebShareSheet share_;
  std::unique_ptr<SdlGame> game_;
  double lastMs_ = 0;
  double wakeAtMs_ = 0;
  bool due_ = true;  // a frame must be drawn at the next animation frame
  bool moving_ = true;
  bool drewFirst_ = false;
  bool playing_ = false;
  std::string language_;
};

bool WebHost::start(std::string* error) {
  wobblix::engine::sdl::SdlGameOptions o;
  o.assetsDir = web::kAssetsFolder;
  o.dataDir = web::kDataFolder;
  o.cacheDir = web::kCacheFolder;
  o.immediateInput = true;
  o.urlOpener = [](const std::string& url) { return web::openUrl(url); };
  o.shareSheet = &share_;
  game_ = SdlGame::create(o, error);
  if (!game_) return false;
  lastMs_ = web::nowMs();
  return true;
}

// Idle like the desktop: while nothing moves and no input came, an
// animation frame draws nothing, until the stuck timer of a level is due.
void WebHost::tick() {
  const double now = web::nowMs();
  if (!due_ && !moving_ && !game_->inputArrived() && now < wakeAtMs_) return;
  const auto elapsed = static_cast<float>(std::max(0.0, now - lastMs_) / 1000);
  lastMs_ = now;
  // While things move a stall (a hidden page) must not skip them; after an
  // idle stretch the stuck timer is owed the whole time.
  game_->frame(moving_ ? std::min(elapsed, SdlGame::kMaxFrameSeconds) : elapsed);
  due_ = false;
  afterFrame();
}

void WebHost::afterFrame() {
  if (game_->system().quitRequested()) {
    web::stopLoop();
    web::setPlaying(false);
    web::showQuitScreen();
    return;
  }
  if (!drewFirst_) {
    drewFirst_ = true;
    web::firstFrameDrawn();
  }
  const MainScript& g = game_->game();
  moving_ = game_->moving();
  if (!moving_) {
    double timeout = 3600;
    if (g.CurrentLvl != 0 && g.dumbTimer < MainScript::DUMB_TIMER_LIMIT) {
      timeout = MainScript::DUMB_TIMER_LIMIT - g.dumbTimer + 0.05;
    }
    wakeAtMs_ = web::nowMs() + timeout * 1000;
  }
  if (const bool playing = g.CurrentLvl != 0; playing != playing_) {
    playing_ = playing;
    web::setPlaying(playing);
  }
  const auto& texts = game_->core().texts;
  if (texts.language() != language_) {
    language_ = texts.language();
    web::setPageTexts(texts.text(kTurnPhoneKey), texts.text(kCloseTabKey), texts.text(kPlayAgainKey));
  }
}

std::string WebHost::command(const std::string& line) {
  bool failed = false;
  std::string answer = wobblix::app::consoleCommand(*this, line, &failed);
  // A command may change the screen without any input: it is drawn at the
  // next animation frame.
  due_ = true;
  if (line.starts_with("frame") || line.starts_with("back")) afterFrame();
  return answer;
}

WebHost& host() {
  static WebHost h;
  return h;
}

}  // namespace

int main() {
  std::string error;
  if (!host().start(&error)) {
    std::fprintf(stderr, "wobblix: %s\n", error.c_str());
    web::showFault("The game cannot start: " + error);
    return 1;
  }
  web::setBackHandler([] { host().back(); });
  web::setConsoleHandler([](const std::string& line) { return host().command(line); });
  web::runLoop([] { host().tick(); });
  return 0;
}
