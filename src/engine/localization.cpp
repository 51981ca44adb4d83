// localization.cpp -- loading the localization tables and looking texts up
#include "engine/localization.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/json_file.h"

namespace wobblix::engine {

using nlohmann::json;

bool Localization::loadFile(const std::string& path, std::string* error) {
  std::string text;
  if (!readTextFile(path, &text, error)) return false;
  // Every game of a process (the tests and the solver make thousands) reads
  // the same file, and parsing it is what costs: the last few tables made
  // are kept by the file's name and text.
  static std::mutex cacheLock;
  static std::map<std::string, std::shared_ptr<const Tables>, std::less<>> cache;
  std::string key = path + '\0' + text;
  {
    const std::lock_guard<std::mutex> hold(cacheLock);
    if (auto it = cache.find(key); it != cache.end()) {
      t_ = it->second;
      return true;
    }
  }
  if (!loadText(text, path, error)) return false;
  const std::lock_guard<std::mutex> hold(cacheLock);
  if (cache.size() >= 4) cache.erase(cache.begin());
  cache.emplace(std::move(key), t_);
  return true;
}

bool Localization::loadText(std::string_view source, std::string_view fileName, std::string* error) {
  auto fail = [&](const std::string& fault) {
    if (error) *error = std::string(fileName) + ": " + fault;
    return false;
  };
  json doc;
  std::string parseFault;
  if (!parseJson(source, &doc, &parseFault)) return fail(parseFault);
  if (!doc.is_object()) return fail("the top level must be an object");
  for (const auto& [key, value] : doc.items()) {
    if (key != "languages" && key != "texts") return fail("unknown entry " + quotedName(key));
  }
  const json* langs = doc.contains("languages") ? &doc["languages"] : nullptr;
  if (!langs || !langs->is_array() || langs->empty()) return fail("'languages' must be a list of names");
  std::vector<std::string> languages;
  for (const json& l : *langs) {
    if (!l.is_string() || l.get<std::string>().empty()) return fail("'languages' must be a list of names");
    if (std::find(languages.begin(), languages.end(), l.get<std::string>()) != languages.end()) {
      return fail("language " + quotedName(l.get<std::string>()) + " is listed twice");
    }
    languages.push_back(l.get<std::string>());
  }
  if (std::find(languages.begin(), languages.end(), kFallbackLanguage) == languages.end()) {
    return fail("'languages' must hold \"English\", the fallback of every text");
  }
  const json* table = doc.contains("texts") ? &doc["texts"] : nullptr;
  if (!table || !table->is_object()) return fail("'texts' must be an object of keys");
  std::map<std::string, ByLanguage, std::less<>> texts;
  for (const auto& [key, byLanguage] : table->items()) {
    if (!byLanguage.is_object()) return fail("text " + quotedName(key) + " must be an object of languages");
    ByLanguage& entry = texts[key];
    for (const auto& [language, text] : byLanguage.items()) {
      if (std::find(languages.begin(), languages.end(), language) == languages.end()) {
        return fail("text " + quotedName(key) + " names the language " + quotedName(language) +
                    ", which 'languages' lacks");
      }
      if (!text.is_string())
        return fail("text " + quotedName(key) + " in " + escapedName(language) + " must be a string");
      entry[language] = text.get<std::string>();
    }
  }
  auto next = std::make_shared<Tables>();
  next->languages = std::move(languages);
  next->texts = std::move(texts);
  t_ = std::move(next);
  return true;
}

std::string Localization::text(std::string_view key, std::string_view language) const {
  auto entry = t_->texts.find(key);
  if (entry == t_->texts.end()) return std::string(key);
  auto it = entry->second.find(language);
  if (it == entry->second.end()) it = entry->second.find(kFallbackLanguage);
  return it == entry->second.end() ? std::string(key) : it->second;
}

}  // namespace wobblix::engine
