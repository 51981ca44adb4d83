// web_page.h -- what the browser page does for the game: the frame loop, the
// settings kept in IndexedDB, wake lock, back key, share, addresses, quitting
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

namespace wobblix::engine::web {

// The folder whose files the page keeps in the browser's persistent storage
// (mounted and loaded before main runs; every file written there is flushed
// to storage right after, and again when the page is hidden).
inline constexpr const char* kDataFolder = "/wobblix-data";
// Where the page's game finds its assets and the share picture goes.
inline constexpr const char* kAssetsFolder = "/assets";
inline constexpr const char* kCacheFolder = "/tmp/wobblix-cache";

// Hands the loop body to the browser, called once per animation frame until
// stopLoop(); returns at once (the page keeps running after main returns).
void runLoop(std::function<void()> body);
void stopLoop();
// Runs `step` in a task of its own, after what the page has waiting (input,
// painting): a long piece of work cut into such steps leaves the page
// responsive between them.
void inNextTask(void (*step)());
// Stops asking for animation frames until wakeLoop(): the page's next
// input, its coming back into view, or after `seconds` (the game's next
// timer), whichever is first. Called from the loop body when nothing is due.
void sleepLoop(double seconds);
// Asks for animation frames again; false when the loop was not asleep.
bool wakeLoop();
// Called when the page puts the fonts of a language into the file system;
// the host draws again with them.
void setFontsHandler(std::function<void()> handler);
// One more frame stepped and drawn, in that many milliseconds (the page's
// count and the last frames' times, for tests and benchmarks).
void countFrame(double ms);
// Milliseconds on the page's monotonic clock.
double nowMs();

// Whether the page has asked to keep the screen awake: while a level is
// played and the page is shown.
void setPlaying(bool inLevel);
// The game's language has changed (or is known at the start): the page
// keeps it for its loading text and fetches the fonts it needs.
void languageChosen(const std::string& name);
// The language the page's address asks for, "" when none.
std::string askedLanguage();
// The page's own texts, in the game's language: the "turn your phone"
// screen and the screen shown after quitting.
void setPageTexts(const std::string& turnPhone, const std::string& closeTab, const std::string& playAgain);
// The first menu frame is on screen: window.wobblix.ready resolves.
void firstFrameDrawn();
// The game has quit: a page cannot close itself, so it says the tab can be
// closed, after flushing the settings and letting go of the screen and sound.
void showQuitScreen();
// A new tab with the address, with no way back to this page; only http and
// https. Must run inside the input event that asked for it.
bool openUrl(const std::string& url);
void log(const std::string& line);
// The game cannot run: the page says so in place of the game.
void showFault(const std::string& line);

// The back key (the phone's back gesture or button, through the page's
// history) and the page's console, handled by the host.
void setBackHandler(std::function<void()> handler);
void setConsoleHandler(std::function<std::string(const std::string& line)> handler);
// The page downloaded a shared picture (the browser could not share it),
// with the name it was given.
void setDownloadHandler(std::function<void(const std::string& name)> handler);

// The browser's share sheet with the picture where it can share files, else
// a download of the picture.
class WebShareSheet final : public platform::ShareSheet {
 public:
  void share(const std::string& filePath, const std::string& subject, const std::string& text) override;
};

}  // namespace wobblix::engine::web
