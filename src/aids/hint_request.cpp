// hint_request.cpp -- the help button's panels: a hint in exchange for a share
#include <cstddef>
#include <string>
#include <string_view>

#include "aids/hint_pointer.h"
#include "game/main_script.h"
#include "game/screen_ops.h"

namespace wobblix {

using screen_ops::hide;
using screen_ops::restart;
using screen_ops::show;

namespace {

struct HelpPicture {
  std::string_view language;
  std::size_t texture;  // index into HelpTextures
  float offsetY;        // the share panel picture's texture-coordinate y
};

constexpr HelpPicture kHelpPictures[] = {
    {"English", 0, -0.44f}, {"Russian", 1, -0.28f}, {"Spain", 2, -0.5f},   {"French", 3, -0.48f},
    {"China", 4, -0.48f},   {"Japan", 5, -0.48f},   {"Korean", 6, -0.48f},
};

}  // namespace

void MainScript::HelpPls() {
  if (isHelping) return;
  hide(ExitPanelObj);
  hide(Exit2PanelObj);
  hide(RatePanelObj);
  hide(SharePanelObj);

  if (BtnHelpObj) {
    if (platform::Tween* drift = BtnHelpObj->tween(platform::TweenKind::Position)) drift->setEnabled(false);
    BtnHelpObj->setLocalPosition(hint::kHelpButtonRest);
  }

  // An unlisted language keeps whatever pictures the panels showed last.
  const std::string language = sys.languageName();
  for (const HelpPicture& p : kHelpPictures) {
    if (p.language != language) continue;
    const platform::Texture* picture = p.texture < HelpTextures.size() ? HelpTextures[p.texture] : nullptr;
    if (picture != nullptr) {
      if (HelpPlsTexture) HelpPlsTexture->setTexture(picture);
      if (HelpPls2_ShareTexture) HelpPls2_ShareTexture->setTexture(picture);
    }
    if (HelpPls2_ShareTexture) HelpPls2_ShareTexture->setUvRect({0, p.offsetY, 1, 1});
    break;
  }

  show(HelpPanelObj2_Share);
  restart(HelpPanel2_Share_TweenAlpha);
  restart(HelpPanel2_Share_TweenScale);
}

// The hint is granted at once: whether the share is finished or cancelled in
// the share sheet is never known here.
void MainScript::Help2_ShareOk() {
  sys.log("Help2_Share!");
  if (isHelping) return;
  hide(HelpPanelObj2_Share);
  ShareOk();
  rewardedVideoFinished = true;
  sys.store().setString("today", std::to_string(StoreDateNow()));
  dumbTimer = 0;
}

void MainScript::HelpNo() {
  hide(HelpPanelObj);
  hide(HelpPanelObj2_Share);
}

void MainScript::HelpOk() {
  sys.log("Help!");
  if (isHelping) return;
  hide(HelpNoObj);
  hide(HelpOkObj);
  hide(HelpText);
  show(HelpOk2Obj);
  show(HelpNoWifi);
}

}  // namespace wobblix
