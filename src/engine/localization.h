// localization.h -- the localization tables and the current language
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content_texts.h"

namespace wobblix::engine {

// Texts by key and language. A text missing in the current language falls
// back to English, then to the key itself, so an untranslated label still
// shows something a tester can find.
class Localization {
 public:
  static constexpr std::string_view kFallbackLanguage = "English";

  // Replaces the tables. On a fault returns false, keeps the old tables and
  // sets *error to one line naming the file. The tables of a file whose
  // text a game of this process already read are shared, not parsed again.
  bool loadFile(const std::string& path, std::string* error);
  bool loadText(std::string_view json, std::string_view fileName, std::string* error);

  // Any name is accepted; one without tables shows the English texts.
  void setLanguage(std::string_view name) { language_ = name; }
  [[nodiscard]] const std::string& language() const { return language_; }
  [[nodiscard]] const std::vector<std::string>& languages() const { return t_->languages; }

  [[nodiscard]] std::string text(std::string_view key) const { return text(key, language_); }
  [[nodiscard]] std::string text(std::string_view key, std::string_view language) const;
  [[nodiscard]] bool hasKey(std::string_view key) const { return t_->texts.find(key) != t_->texts.end(); }

  // The names, places and captions of the level content, in the current
  // language (see content_texts.h). The tables are loaded after these ones,
  // since they may only use these tables' languages.
  [[nodiscard]] std::string displayName(std::string_view contentName) const {
    return content_.displayName(contentName, language_);
  }
  [[nodiscard]] std::string place(int level, std::string_view cellKey) const {
    return content_.place(level, cellKey, language_);
  }
  [[nodiscard]] std::string caption(int level, std::string_view cellKey,
                                    const ContentTexts::Holds& holds = {}) const {
    return content_.caption(level, cellKey, language_, holds);
  }
  ContentTexts& content() { return content_; }
  [[nodiscard]] const ContentTexts& content() const { return content_; }

 private:
  using ByLanguage = std::map<std::string, std::string, std::less<>>;

  [[nodiscard]] static bool tablesHold(const std::vector<std::string>& languages,
                                       const std::map<std::string, ByLanguage, std::less<>>& texts);

  // Never changed once made, so games and copies share them.
  struct Tables {
    std::vector<std::string> languages;
    std::map<std::string, ByLanguage, std::less<>> texts;
  };

  std::string language_{kFallbackLanguage};
  std::shared_ptr<const Tables> t_ = std::make_shared<Tables>();
  ContentTexts content_;
};

}  // namespace wobblix::engine
