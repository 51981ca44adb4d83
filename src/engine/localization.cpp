// localization.cpp -- loading the localization tables and looking texts up
#include "engine/localization.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/json_file.h"

namespace wobblix::engine {

using nlohmann::json;

namespace {

// Reads a file that is all it should be straight into the tables, where
// the JSON library's reader spends most of the start-up's text budget on
// keeping every character it reads for its error messages. It takes only
// the plain form the shipped file has: the two entries, strings without
// \u escapes or comments, each key once. Anything else (another kind of
// value, a repeated key, a syntax or encoding fault) makes it give up, and
// the file is read again through the library, whose checks name the fault;
// so a file it takes is one the library would take, with the same tables.
class PlainTables {
 public:
  using Texts = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

  explicit PlainTables(std::string_view text) : s_(text) {}

  bool read(std::vector<std::string>* languages, Texts* texts) {
    bool sawLanguages = false;
    bool sawTexts = false;
    if (!take('{')) return false;
    do {
      std::string key;
      if (!string(&key) || !take(':')) return false;
      if (key == "languages" && !sawLanguages) {
        sawLanguages = true;
        if (!take('[')) return false;
        if (!take(']')) {
          do {
            if (!string(&languages->emplace_back())) return false;
          } while (take(','));
          if (!take(']')) return false;
        }
      } else if (key == "texts" && !sawTexts) {
        sawTexts = true;
        if (!take('{')) return false;
        if (!take('}')) {
          do {
            std::string name;
            if (!string(&name) || !take(':') || !take('{')) return false;
            auto [entry, fresh] = texts->try_emplace(std::move(name));
            if (!fresh) return false;
            if (take('}')) continue;
            do {
              std::string language;
              std::string value;
              if (!string(&language) || !take(':') || !string(&value)) return false;
              if (!entry->second.emplace(std::move(language), std::move(value)).second) return false;
            } while (take(','));
            if (!take('}')) return false;
          } while (take(','));
          if (!take('}')) return false;
        }
      } else {
        return false;
      }
    } while (take(','));
    if (!take('}')) return false;
    space();
    return at_ == s_.size() && sawLanguages && sawTexts;
  }

 private:
  void space() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t'))
      ++at_;
  }

  bool take(char c) {
    space();
    if (at_ >= s_.size() || s_[at_] != c) return false;
    ++at_;
    return true;
  }

  // The bytes after a lead byte that a well-formed UTF-8 sequence has, each
  // in its range (the ranges leave out overlong forms, surrogates and code
  // points past U+10FFFF, as the library does).
  bool sequence(unsigned char lead) {
    int more = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    for (int i = 0; i < more; ++i, low = 0x80, high = 0xBF) {
      if (at_ >= s_.size()) return false;
      const auto b = static_cast<unsigned char>(s_[at_]);
      if (b < low || b > high) return false;
      ++at_;
    }
    return true;
  }

  bool string(std::string* out) {
    if (!take('"')) return false;
    std::size_t run = at_;
    for (;;) {
      if (at_ >= s_.size()) return false;
      const auto c = static_cast<unsigned char>(s_[at_]);
      if (c == '"') {
        out->append(s_, run, at_ - run);
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        ++at_;
        if (!sequence(c)) return false;
        continue;
      }
      if (c != '\\') {
        ++at_;
        continue;
      }
      out->append(s_, run, at_ - run);
      if (++at_ >= s_.size()) return false;
      switch (s_[at_]) {
        case '"':
          *out += '"';
          break;
        case '\\':
          *out += '\\';
          break;
        case '/':
          *out += '/';
          break;
        case 'b':
          *out += '\b';
          break;
        case 'f':
          *out += '\f';
          break;
        case 'n':
          *out += '\n';
          break;
        case 'r':
          *out += '\r';
          break;
        case 't':
          *out += '\t';
          break;
        default:
          return false;  // \u and the faults: the library's
      }
      run = ++at_;
    }
  }

  std::string_view s_;
  std::size_t at_ = 0;
};

}  // namespace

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
  if (auto next = std::make_shared<Tables>();
      PlainTables(source).read(&next->languages, &next->texts) && tablesHold(next->languages, next->texts)) {
    t_ = std::move(next);
    return true;
  }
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

// What the tree's checks below ask of the languages and of the languages
// the texts name.
bool Localization::tablesHold(const std::vector<std::string>& languages,
                              const std::map<std::string, ByLanguage, std::less<>>& texts) {
  if (languages.empty()) return false;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].empty()) return false;
    if (std::find(languages.begin(), languages.begin() + static_cast<std::ptrdiff_t>(i), languages[i]) !=
        languages.begin() + static_cast<std::ptrdiff_t>(i)) {
      return false;
    }
  }
  if (std::find(languages.begin(), languages.end(), kFallbackLanguage) == languages.end()) return false;
  for (const auto& [key, byLanguage] : texts) {
    for (const auto& [language, text] : byLanguage) {
      if (std::find(languages.begin(), languages.end(), language) == languages.end()) return false;
    }
  }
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
