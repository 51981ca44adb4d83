// web_page.cpp -- the C++ side of the page's services; the JavaScript side is
// web_library.js
#include "engine/web/web_page.h"

#include <emscripten/emscripten.h>

#include <utility>

extern "C" {
// web_library.js
void wobblix_web_set_playing(int inLevel);
void wobblix_web_set_texts(const char* turnPhone, const char* closeTab, const char* playAgain);
void wobblix_web_first_frame();
void wobblix_web_quit_screen();
int wobblix_web_open_url(const char* url);
void wobblix_web_share(const char* path, const char* subject, const char* text);
void wobblix_web_log(const char* line);
void wobblix_web_fault(const char* line);
void wobblix_web_language_chosen(const char* name);
void wobblix_web_sleep_for(double ms);
void wobblix_web_asked_language(char* buffer, int size);
}

namespace wobblix::engine::web {

namespace {

// The main loop takes a plain function pointer, which cannot carry captures, so the body is kept
// here and loopStep calls it. Like the handlers below, it is built on first use and stays empty
// until set.
std::function<void()>& loopBody() {
  static std::function<void()> body;
  return body;
}
std::function<void()>& backHandler() {
  static std::function<void()> handler;
  return handler;
}
std::function<void()>& fontsHandler() {
  static std::function<void()> handler;
  return handler;
}
// True between a pause and its resume, so that the two calls to the main loop stay paired.
bool asleep = false;
std::function<std::string(const std::string&)>& consoleHandler() {
  static std::function<std::string(const std::string&)> handler;
  return handler;
}
std::function<void(const std::string&)>& downloadHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

// Counts the frames since the start, not the slots in use; the slot of frame n is n %
// kKeptFrameTimes.
int framesDrawn = 0;
constexpr int kKeptFrameTimes = 240;
double frameTimes[kKeptFrameTimes] = {};

void loopStep() {
  if (loopBody()) loopBody()();
}

}  // namespace

// The last argument of emscripten_set_main_loop is 0, so this call returns at once and the body
// runs later from the browser. The body must not refer to locals of the caller that are gone by
// then.
void runLoop(std::function<void()> body) {
  loopBody() = std::move(body);
  // 0 frames a second: the browser's animation frames, which stop while the
  // page is hidden.
  emscripten_set_main_loop(loopStep, 0, 0);
}

// The body stays stored, with all it captured, until the next runLoop replaces it.
void stopLoop() {
  emscripten_cancel_main_loop();
}

// The callback gets only a void pointer, so the function pointer travels in it and is cast back
// before the call. With a delay of 0 it still runs only after the current code has returned to the
// browser.
void inNextTask(void (*step)()) {
  emscripten_async_call([](void* f) { reinterpret_cast<void (*)()>(f)(); }, reinterpret_cast<void*>(step), 0);
}

void sleepLoop(double seconds) {
  if (!asleep) {
    asleep = true;
    emscripten_pause_main_loop();
  }
  wobblix_web_sleep_for(seconds * 1000);
}

bool wakeLoop() {
  // With the loop already running nothing is resumed, and false tells the caller that it did not
  // wake anything.
  if (!asleep) return false;
  asleep = false;
  emscripten_resume_main_loop();
  return true;
}

void setFontsHandler(std::function<void()> handler) {
  fontsHandler() = std::move(handler);
}

void languageChosen(const std::string& name) {
  wobblix_web_language_chosen(name.c_str());
}

std::string askedLanguage() {
  // Zeroed first, so the result is an empty string when the page writes nothing. The size passed
  // along counts the terminating zero too.
  char asked[64] = {};
  wobblix_web_asked_language(asked, sizeof asked);
  return asked;
}

void countFrame(double ms) {
  // A ring: frame 240 goes into slot 0 over frame 0. The count goes up afterwards, so it is also
  // the number of the next frame.
  frameTimes[framesDrawn % kKeptFrameTimes] = ms;
  ++framesDrawn;
}

double nowMs() {
  return emscripten_get_now();
}

void setPlaying(bool inLevel) {
  wobblix_web_set_playing(inLevel ? 1 : 0);
}

void setPageTexts(const std::string& turnPhone, const std::string& closeTab, const std::string& playAgain) {
  wobblix_web_set_texts(turnPhone.c_str(), closeTab.c_str(), playAgain.c_str());
}

void firstFrameDrawn() {
  wobblix_web_first_frame();
}

void showQuitScreen() {
  wobblix_web_quit_screen();
}

bool openUrl(const std::string& url) {
  return wobblix_web_open_url(url.c_str()) != 0;
}

void showFault(const std::string& line) {
  wobblix_web_fault(line.c_str());
}

void log(const std::string& line) {
  wobblix_web_log(line.c_str());
}

void setDownloadHandler(std::function<void(const std::string& name)> handler) {
  downloadHandler() = std::move(handler);
}

void setBackHandler(std::function<void()> handler) {
  backHandler() = std::move(handler);
}

void setConsoleHandler(std::function<std::string(const std::string& line)> handler) {
  consoleHandler() = std::move(handler);
}

void WebShareSheet::share(const std::string& filePath, const std::string& subject, const std::string& text) {
  wobblix_web_share(filePath.c_str(), subject.c_str(), text.c_str());
}

}  // namespace wobblix::engine::web

// Called by the page (web_library.js, window.wobblix.console).
extern "C" {

EMSCRIPTEN_KEEPALIVE void wobblix_web_back() {
  // Before a handler is set the call does nothing.
  if (auto& h = wobblix::engine::web::backHandler()) h();
}

// Input, the page shown again, or the game's timer: 1 when it woke the loop.
EMSCRIPTEN_KEEPALIVE int wobblix_web_wake() {
  return wobblix::engine::web::wakeLoop() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void wobblix_web_fonts_arrived() {
  if (auto& h = wobblix::engine::web::fontsHandler()) h();
}

EMSCRIPTEN_KEEPALIVE void wobblix_web_downloaded(const char* name) {
  // A std::string must not be built from a null pointer, so a missing name arrives as an empty
  // one.
  if (auto& h = wobblix::engine::web::downloadHandler()) h(name ? name : "");
}

EMSCRIPTEN_KEEPALIVE int wobblix_web_frames() {
  return wobblix::engine::web::framesDrawn;
}

// How long frame n took, in milliseconds; 0 when it is no longer kept.
EMSCRIPTEN_KEEPALIVE double wobblix_web_frame_ms(int n) {
  using namespace wobblix::engine::web;
  // After 500 frames, 260 to 499 can be asked for. Frame 259 would share slot 19 with frame 499
  // and give the wrong time, hence the lower bound.
  if (n < 0 || n >= framesDrawn || n < framesDrawn - kKeptFrameTimes) return 0;
  return frameTimes[n % kKeptFrameTimes];
}

// The answer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* wobblix_web_console(const char* line) {
  // Static, because the page reads the characters after this function has returned.
  static std::string answer;
  auto& h = wobblix::engine::web::consoleHandler();
  answer = h ? h(line) : std::string("error: the game has not started");
  return answer.c_str();
}
}
