// social_share.cpp -- share links to the social networks, opened in the browser
#include "shell/social_share.h"

#include "game/main_script.h"
#include "shell/share_app.h"

namespace wobblix {

namespace shell {

// Builds the share addresses of two social networks from the game settings and opens them in the
// browser. Each MainScript handler asks shareAppScript for the settings, passes them to its link
// builder and gives the finished address to sys.openUrl. When settings() yields null, the handler
// logs a line and opens nothing.
std::string urlEscape(std::string_view value) {
  static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(value.size() * 3);
  for (const char ch : value) {
    // Plain char may be signed, so a byte such as 0xc3 could be negative and b >> 4 would index
    // outside kHex.
    const auto b = static_cast<unsigned char>(ch);
    if (b == ' ') {
      out += '+';
    } else if (b < 32 || b > 126 || kReserved.find(ch) != std::string_view::npos) {
      out += '%';
      // High digit first: '&' is 0x26 and gives "%26", while the two bytes c3 a9 give "%c3%a9".
      out += kHex[b >> 4];
      out += kHex[b & 0xf];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string facebookShareLink(const GameSettings& s) {
  std::string url = s.facebookFeedUrl;
  url += "?app_id=" + s.facebookAppId;
  url += "&link=" + urlEscape(s.storePageLink);
  url += "&name=" + urlEscape("I'm playing WOBBLIX!");
  url += "&caption=" + urlEscape(s.taglineEnglish);
  url += "&description=" + urlEscape("Get it on Google Play");
  url += "&picture=" + urlEscape(s.facebookPictureUrl);
  url += "&redirect_uri=" + urlEscape(s.facebookRedirectUrl);
  return url;
}

std::string vkShareLink(const GameSettings& s) {
  return s.vkShareUrl + "?url=" + s.vkApplicationLink + "&title=" + s.vkTitle +
         "&description=" + s.vkDescription + "&image=" + s.vkImageUrl;
}

}  // namespace shell

void MainScript::ShareToFacebook() {
  if (const GameSettings* s = shareAppScript->settings()) {
    sys.openUrl(shell::facebookShareLink(*s));
  } else {
    sys.log("share: no feed-dialog link, the settings were refused");
  }
}

void MainScript::VKShare() {
  if (const GameSettings* s = shareAppScript->settings()) {
    sys.openUrl(shell::vkShareLink(*s));
  } else {
    sys.log("share: no share-page link, the settings were refused");
  }
}

}  // namespace wobblix
