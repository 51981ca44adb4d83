// share_app.h -- the screenshot sharer: captures the screen (or, from the
// menus, a prepared picture), writes it as a PNG and hands it to the share sheet
#pragma once

#include <string>

namespace wobblix {

class MainScript;

class ShareApp {
 public:
  explicit ShareApp(MainScript& mainScript) : MainScriptScript(mainScript) {}

  // Called by the frame step's share countdown.
  void shareImage(const std::string& lang, bool shot);

  MainScript& MainScriptScript;
  bool isProcessing = false;
  std::string shareText;
  std::string gameLink;
  std::string subject;
  std::string imageName = "Pic";
};

}  // namespace wobblix
