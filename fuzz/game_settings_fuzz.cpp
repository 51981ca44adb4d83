// game_settings_fuzz.cpp -- the game settings file (store page, taglines, share links)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "shell/game_settings.h"
#include "shell/social_share.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wobblix;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<GameSettings> s = parseGameSettings(text, &error);
  if (!s) {
    fuzz::checkRefusal(error, kGameSettingsResource);
    return 0;
  }
  // Whatever is accepted is opened in the browser: it must be a web address.
  for (const std::string* link :
       {&s->storePageLink, &s->facebookFeedUrl, &s->facebookPictureUrl, &s->facebookRedirectUrl,
        &s->vkShareUrl, &s->vkApplicationLink, &s->vkImageUrl}) {
    if (link->rfind("https://", 0) != 0) fuzz::fail("an accepted address is not https://");
  }
  const std::string facebook = shell::facebookShareLink(*s);
  const std::string vk = shell::vkShareLink(*s);
  if (facebook.rfind(s->facebookFeedUrl, 0) != 0 || vk.rfind(s->vkShareUrl, 0) != 0) {
    fuzz::fail("a share link does not start at its network's address");
  }
  return 0;
}
