// share_app.cpp -- the screenshot sharer
#include "shell/share_app.h"

#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void ShareApp::shareImage(const std::string& lang, bool shot) {
  (void)lang;
  (void)shot;
}

}  // namespace wobblix
