// shell_social_share_test.cpp -- the settings file, the query escaping and the two share links
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shell/game_settings.h"
#include "shell/social_share.h"

namespace wobblix {
namespace {

// A missing file gives an empty string, which the parser then has to refuse, so the fault shows up
// in the caller's check.
std::string shippedSettingsText() {
  std::ifstream in(WOBBLIX_SOURCE_DIR "/assets/resources/game_settings.json", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

GameSettings shippedSettings() {
  std::string error;
  auto s = parseGameSettings(shippedSettingsText(), &error);
  // A fatal assertion cannot be used in a function that returns a value, so a failure is recorded
  // here and the default settings below let the test end without reading an empty optional.
  EXPECT_TRUE(s.has_value()) << error;
  return s.value_or(GameSettings{});
}

TEST(UrlEscape, SpacesBecomePlusAndNonAsciiBytesArePercentEncoded) {
  EXPECT_EQ(shell::urlEscape("I'm playing WOBBLIX!"), "I%27m+playing+WOBBLIX%21");
  // "Мы" is D0 9C D1 8B in UTF-8.
  EXPECT_EQ(shell::urlEscape("Мы играем"), "%d0%9c%d1%8b+%d0%b8%d0%b3%d1%80%d0%b0%d0%b5%d0%bc");
  // Control characters keep both hex digits: a newline is %0a, not %a.
  EXPECT_EQ(shell::urlEscape("a\nb\x7f"), "a%0ab%7f");
  // The length is given because a string made from the literal alone would end before the zero
  // byte.
  EXPECT_EQ(shell::urlEscape(std::string("\0", 1)), "%00");
  // These come through unchanged, '~', '*' and the parentheses included.
  EXPECT_EQ(shell::urlEscape("AZaz09-_.~*()"), "AZaz09-_.~*()");
  EXPECT_EQ(shell::urlEscape(""), "");
}

// '+' and '%' matter most: a space is written as '+', and '%' starts an escape, so leaving either
// as it is would make two different texts look alike.
TEST(UrlEscape, EveryReservedCharacterIsEncodedInLowerCaseHex) {
  const struct {
    char c;
    const char* escaped;
  } cases[] = {
      {'@', "%40"}, {'&', "%26"}, {';', "%3b"},  {':', "%3a"}, {'<', "%3c"},  {'>', "%3e"}, {'=', "%3d"},
      {'?', "%3f"}, {'"', "%22"}, {'\'', "%27"}, {'/', "%2f"}, {'\\', "%5c"}, {'!', "%21"}, {'#', "%23"},
      {'%', "%25"}, {'+', "%2b"}, {'$', "%24"},  {',', "%2c"}, {'{', "%7b"},  {'}', "%7d"}, {'|', "%7c"},
      {'^', "%5e"}, {'[', "%5b"}, {']', "%5d"},  {'`', "%60"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell::urlEscape(std::string(1, c.c)), c.escaped) << "character " << c.c;
  }
}

// The app id goes in as it stands; the parser has already held it to 15 decimal digits, which need
// no escaping. The colons, slashes and '=' of the addresses are escaped, so each address stays a
// single value.
TEST(ShareLinks, FeedDialogLinkEscapesEveryValueButTheAppId) {
  const GameSettings s = shippedSettings();
  EXPECT_EQ(shell::facebookShareLink(s),
            "https://www.facebook.com/dialog/feed?app_id=100000000000000"
            "&link=https%3a%2f%2fplay.google.com%2fstore%2fapps%2fdetails%3fid%3dcom.Quorvane.Wobblix"
            "&name=I%27m+playing+WOBBLIX%21"
            "&caption=Help+the+boy+find+his+way+out+in+a+wobbly+point-and-click+escape%21"
            "&description=Get+it+on+Google+Play"
            "&picture=https%3a%2f%2fwobblix.example%2fshare%2fpost.png"
            "&redirect_uri=https%3a%2f%2fwww.facebook.com%2f");
}

TEST(ShareLinks, SharePageLinkInsertsItsValuesUnchanged) {
  GameSettings s = shippedSettings();
  // Both values hold characters that urlEscape would change, '&' and spaces, so an escaped link
  // would not match.
  s.vkTitle = "Tom & Jerry";
  s.vkDescription = "a b";
  EXPECT_EQ(
      shell::vkShareLink(s),
      "https://m.vk.com/share.php?url=https://play.google.com/store/apps/details?id=com.Quorvane.Wobblix"
      "&title=Tom & Jerry&description=a b&image=https://wobblix.example/share/post.png");
}

TEST(GameSettingsFile, ShippedFileHoldsTheStorePageOfThePackage) {
  const GameSettings s = shippedSettings();
  EXPECT_EQ(s.storePageLink, "https://play.google.com/store/apps/details?id=com.Quorvane.Wobblix");
  EXPECT_FALSE(s.taglineEnglish.empty());
  EXPECT_FALSE(s.taglineRussian.empty());
}

// Each replacement starts from the shipped file and changes one place, so the reported fault can
// come from that place alone.
TEST(GameSettingsFile, BrokenFilesAreRefusedNamingTheFileAndTheFault) {
  const std::string good = shippedSettingsText();
  // Replaces the first match. A text that is not found fails the test here, since the case would
  // otherwise run on the unbroken file.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const auto at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  // Some replacements are longer than they seem to need. The Russian tagline's old text moves to a
  // spare key "x" so that the file stays valid JSON, and the store address is matched together
  // with the "tagline" after it to hit that one entry. The two app ids fail for different reasons:
  // 10000000000000x has the length but not the digits, 1000 the digits but not the length.
  const struct {
    std::string text;
    const char* fault;
  } cases[] = {
      {"{ \"storePageLink\": ", "not valid JSON"},
      {"[]", "expected an object"},
      {replaced("\"facebook\"", "\"facebok\""), "missing section \"facebook\""},
      {replaced("\"Russian\": \"", "\"Russian\": 7, \"x\": \""),
       "\"tagline.Russian\" must be a non-empty string"},
      {replaced("\"Title\": \"WOBBLIX\"", "\"Title\": \"\""), "\"vk.Title\" must be a non-empty string"},
      {replaced("https://m.vk.com", "javascript:alert(1)//"), "\"vk.sharePage\" must be an https:// address"},
      {replaced("https://play.google.com/store/apps/details?id=com.Quorvane.Wobblix\",\n  \"tagline",
                "file:///etc/passwd\",\n  \"tagline"),
       "\"storePageLink\" must be an https:// address"},
      {replaced("100000000000000", "10000000000000x"), "\"facebook.appId\" must be 15 decimal digits"},
      {replaced("100000000000000", "1000"), "\"facebook.appId\" must be 15 decimal digits"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseGameSettings(c.text, &error).has_value()) << c.fault;
    // rfind from position 0 matches at the very start or not at all, so this is a test for the
    // prefix.
    EXPECT_EQ(error.rfind("game_settings.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace wobblix
