// share_app.cpp -- the screenshot sharer
#include "shell/share_app.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "game/main_script.h"
#include "game/screen_ops.h"

namespace wobblix {

namespace shell {

int shareCutRows(int screenHeight) {
  // Whole-number arithmetic: 0.1267 has no exact binary form, and a floor of
  // a product that lands a hair below a whole number would lose a row.
  return static_cast<int>(static_cast<std::int64_t>(std::max(screenHeight, 0)) * 1267 / 10000);
}

platform::Image cropForShare(const platform::Image& frame, int screenWidth, int screenHeight) {
  platform::Image out;
  out.width = std::max(screenWidth, 0);
  out.height = std::max(screenHeight - shareCutRows(screenHeight), 0);
  out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * 3, 0);
  // The rectangle starts cut rows up from the bottom edge and reaches the
  // screen's top; frames are stored top row first, so that is the top h − cut
  // rows when the frame is the screen's size.
  const int top = frame.height - screenHeight;
  const int cols = std::min(out.width, frame.width);
  if (cols <= 0 || frame.rgb.size() < static_cast<std::size_t>(frame.width) * frame.height * 3) return out;
  for (int y = 0; y < out.height; ++y) {
    const int from = top + y;
    if (from < 0 || from >= frame.height) continue;
    std::memcpy(&out.rgb[static_cast<std::size_t>(y) * out.width * 3],
                &frame.rgb[static_cast<std::size_t>(from) * frame.width * 3],
                static_cast<std::size_t>(cols) * 3);
  }
  return out;
}

std::string joinPath(const std::string& folder, const std::string& file) {
  if (folder.empty()) return file;
  if (folder.back() == '/') return folder + file;
  return folder + "/" + file;
}

}  // namespace shell

const GameSettings* ShareApp::settings() {
  if (!settingsRead_) {
    settingsRead_ = true;
    platform::System& sys = MainScriptScript.sys;
    std::string error;
    if (auto bytes = sys.loadResource(kGameSettingsResource)) {
      const std::string text(bytes->begin(), bytes->end());
      settings_ = parseGameSettings(text, &error);
    } else {
      error = std::string(kGameSettingsResource) + ": not found";
    }
    if (!settings_) sys.warn("settings refused, rating and sharing are off: " + error);
  }
  return settings_ ? &*settings_ : nullptr;
}

void ShareApp::shareImage(const std::string& lang, bool shot) {
  const GameSettings* s = settings();
  const bool russian = lang == "Russian";
  shareText = russian ? "Играю в WOBBLIX!\n" : "I'm playing WOBBLIX!\n";
  gameLink = "#WOBBLIX \n" + (s ? s->storePageLink : std::string());
  subject = !s ? std::string() : russian ? s->taglineRussian : s->taglineEnglish;
  if (isProcessing) return;

  isProcessing = true;
  // The capture must see the finished frame, so it waits for the frame's end.
  MainScriptScript.sys.atEndOfFrame([this, shot] { finishShare(shot); });
}

// Even with sharing off the routine runs, so that the banner raised for the
// capture comes down again.
void ShareApp::finishShare(bool shot) {
  platform::System& sys = MainScriptScript.sys;
  const std::string path = shell::joinPath(sys.temporaryCachePath(), shell::kSharedFileName);
  std::optional<std::vector<std::uint8_t>> bytes;
  if (shot) {
    if (sys.fileExists(path)) sys.deleteFile(path);
    bytes = captureScreen();
  } else {
    bytes = sys.loadResource(imageName);
    if (!bytes) sys.log("share: the picture \"" + imageName + "\" is missing");
  }
  if (bytes && !settings()) {
    sys.log("share: sharing is off, the settings were refused");
    bytes.reset();
  }
  if (bytes) {
    if (!sys.writeFile(path, *bytes)) {
      sys.warn("share: could not write " + path);
    } else {
      if (shot) sys.log(path);
      if (platform::ShareSheet* sheet = sys.shareSheet()) {
        sheet->share(path, subject, shareText + gameLink);
      } else {
        sys.log("share: no share sheet here, the picture is saved at " + path);
      }
    }
  }
  isProcessing = false;
}

// The PNG of the frame just drawn, without the cut rows; nullopt (logged) when
// encoding failed. Takes down what the share countdown raised for the capture.
std::optional<std::vector<std::uint8_t>> ShareApp::captureScreen() {
  platform::System& sys = MainScriptScript.sys;
  MainScript& game = MainScriptScript;
  std::optional<std::vector<std::uint8_t>> png;
  {
    platform::Image picture = shell::cropForShare(sys.readFrame(), sys.screenWidth(), sys.screenHeight());
    screen_ops::hide({game.ShareBannerPanel});
    if (game.ShowEndCredits) screen_ops::show({game.EndingCreditsFonObj});
    png = sys.encodePng(picture);
  }
  if (!png) sys.log("share: could not encode the screenshot");
  return png;
}

}  // namespace wobblix
