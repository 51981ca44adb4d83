// game_settings.cpp -- reading and checking the settings file
#include "shell/game_settings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/json_reader.h"

namespace wobblix {

namespace {

using nlohmann::json;

// One required string of the settings file: where it sits, which member of GameSettings receives
// it, and whether it has to be a web address.
struct Field {
  const char* section;  // nullptr: at the top level
  const char* key;
  std::string GameSettings::*target;
  bool address;
};

// The parser walks these rows in order, so the first faulty row is the one reported. A member
// added to GameSettings without a row here would stay empty without any error.
constexpr Field kFields[] = {
    {nullptr, "storePageLink", &GameSettings::storePageLink, true},
    {"tagline", "English", &GameSettings::taglineEnglish, false},
    {"tagline", "Russian", &GameSettings::taglineRussian, false},
    {"facebook", "appId", &GameSettings::facebookAppId, false},
    {"facebook", "feedDialog", &GameSettings::facebookFeedUrl, true},
    {"facebook", "picture", &GameSettings::facebookPictureUrl, true},
    {"facebook", "redirect", &GameSettings::facebookRedirectUrl, true},
    {"vk", "sharePage", &GameSettings::vkShareUrl, true},
    {"vk", "ApplicationLink", &GameSettings::vkApplicationLink, true},
    {"vk", "Title", &GameSettings::vkTitle, false},
    {"vk", "Description", &GameSettings::vkDescription, false},
    {"vk", "ImageUrl", &GameSettings::vkImageUrl, true},
};

}  // namespace

// All or nothing: values gather in a local object that is returned only once every check has
// passed. Keys that no row names are ignored.
std::optional<GameSettings> parseGameSettings(std::string_view text, std::string* error) {
  platform::JsonReader file(kGameSettingsResource, error);
  auto refuse = [&file](const std::string& why) -> std::optional<GameSettings> {
    file.fail(why);
    return std::nullopt;
  };
  json doc;
  if (!file.parse(text, &doc, {.comments = false, .notJson = "not valid JSON"})) return std::nullopt;
  if (!doc.is_object()) return refuse("expected an object at the top");

  GameSettings s;
  for (const Field& f : kFields) {
    // Used only in messages: "facebook.appId" for a key in a section, plain "storePageLink" at the
    // top level.
    const std::string name = f.section ? std::string(f.section) + "." + f.key : std::string(f.key);
    const json* holder = &doc;
    if (f.section) {
      auto section = doc.find(f.section);
      if (section == doc.end() || !section->is_object()) {
        return refuse(std::string("missing section \"") + f.section + "\"");
      }
      holder = &*section;
    }
    auto value = holder->find(f.key);
    // The order of the tests matters: get_ref throws when the value is not a string, so the type
    // is checked before the text is looked at.
    if (value == holder->end() || !value->is_string() || value->get_ref<const std::string&>().empty()) {
      return refuse("\"" + name + "\" must be a non-empty string");
    }
    const std::string& v = value->get_ref<const std::string&>();
    // Every address is opened in the browser, so nothing but a web address may pass.
    if (f.address && v.rfind("https://", 0) != 0) {
      return refuse("\"" + name + "\" must be an https:// address");
    }
    s.*f.target = v;
  }
  // Checked after the loop, once the member is filled. The lambda takes unsigned char because
  // isdigit is undefined for negative char values.
  const bool idIsNumber =
      s.facebookAppId.size() == 15 && std::all_of(s.facebookAppId.begin(), s.facebookAppId.end(),
                                                  [](unsigned char c) { return std::isdigit(c) != 0; });
  if (!idIsNumber) return refuse("\"facebook.appId\" must be 15 decimal digits");
  return s;
}

}  // namespace wobblix
