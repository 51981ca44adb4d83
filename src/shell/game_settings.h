// game_settings.h -- the designer-edited settings: store page, taglines, share links
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wobblix {

// The name under which the settings file is loaded as a resource.
inline constexpr char kGameSettingsResource[] = "game_settings.json";

struct GameSettings {
  std::string storePageLink;
  std::string taglineEnglish;
  std::string taglineRussian;
  // The feed dialog of the first network.
  std::string facebookAppId;
  std::string facebookFeedUrl;
  std::string facebookPictureUrl;
  std::string facebookRedirectUrl;
  // The share page of the second network; its four values go into the
  // address as written here, so they must already be fit for an address.
  std::string vkShareUrl;
  std::string vkApplicationLink;
  std::string vkTitle;
  std::string vkDescription;
  std::string vkImageUrl;
};

// Parses the settings file's text. On any fault returns nullopt and puts one
// line naming the file and the fault in *error.
std::optional<GameSettings> parseGameSettings(std::string_view text, std::string* error);

}  // namespace wobblix
