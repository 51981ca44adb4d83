// share_app.h -- the screenshot sharer: captures the screen (or, from the
// menus, a prepared picture), writes it as a PNG and hands it to the share sheet
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/game_settings.h"

namespace wobblix {

class MainScript;

class ShareApp {
 public:
  explicit ShareApp(MainScript& mainScript) : MainScriptScript(mainScript) {}

  // Called by the frame step's share countdown. lang is the toolkit's current
  // language; shot captures the screen (in a level), otherwise the prepared
  // picture is shared. Starts nothing while a share is under way; with the
  // settings refused nothing reaches the share sheet.
  void shareImage(const std::string& lang, bool shot);

  // The settings file, read on first use and kept; nullptr when it was
  // refused (logged once, naming the file), which disables sharing and rating.
  const GameSettings* settings();

  MainScript& MainScriptScript;
  bool isProcessing = false;
  std::string shareText = "I'm playing WOBBLIX!\n";
  std::string gameLink;
  std::string subject;
  std::string imageName = "Pic";

 private:
  void finishShare(bool shot);
  std::optional<std::vector<std::uint8_t>> captureScreen();

  bool settingsRead_ = false;
  std::optional<GameSettings> settings_;
};

namespace shell {

inline constexpr char kSharedFileName[] = "ShareImage.png";

// Rows cut off the bottom of a screenshot (the inventory bar): floor(h × 0.1267).
int shareCutRows(int screenHeight);

// The screenshot as shared: the w × (h − cut) rectangle above the cut rows,
// from a frame given top row first and measured, like the screen, from its
// bottom edge. Pixels the frame does not cover stay black.
platform::Image cropForShare(const platform::Image& frame, int screenWidth, int screenHeight);

// "a/b" from a folder and a file name, with exactly one separator.
std::string joinPath(const std::string& folder, const std::string& file);

}  // namespace shell
}  // namespace wobblix
