// localization.cpp -- loading the localization tables and looking texts up
#include "engine/localization.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/json_file.h"

namespace wobblix::engine {

using nlohmann::json;

namespace {

// Reads a file that is all it should be straight into the tables, without
// the document tree in between: the tree's nodes cost as much as the
// parse. Anything it does not expect (another kind of value, a repeated key,
// a syntax fault) makes it give up, and the file is read again through the
// tree, whose checks name the fault; so a file it takes is one the tree
// would take, with the same tables.
class WellFormedTables final : public json::json_sax_t {
 public:
  using Texts = std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>;

  std::vector<std::string> languages;
  Texts texts;
  // Both flags are needed besides Done, since a bare {} also reaches Done without having given
  // either table.
  [[nodiscard]] bool complete() const { return sawLanguages_ && sawTexts_ && at_ == At::Done; }

  // Only strings, objects and arrays have a place in the tables, so each other kind of value
  // returns false, which makes sax_parse stop and return false.
  bool null() override { return false; }
  bool boolean(bool) override { return false; }
  bool number_integer(number_integer_t) override { return false; }
  bool number_unsigned(number_unsigned_t) override { return false; }
  bool number_float(number_float_t, const string_t&) override { return false; }
  bool binary(binary_t&) override { return false; }
  // The exception is dropped here; the tree parse in loadText meets the same fault again and
  // reports it.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

  bool string(string_t& value) override {
    if (at_ == At::Languages) {
      languages.push_back(std::move(value));
      return true;
    }
    if (at_ != At::Entry) return false;
    // key() has just put the language in language_ and checked that the entry lacks it, so this
    // emplace always inserts.
    entry_->second.emplace(std::move(language_), std::move(value));
    return true;
  }

  bool start_object(std::size_t) override {
    // An object is accepted in three places: the document itself, the value of "texts", and the
    // value of each text key. One nested deeper, or standing in the languages list, ends the quick
    // read.
    switch (at_) {
      case At::Start:
        at_ = At::Top;
        return true;
      case At::TextsNext:
        at_ = At::Texts;
        return true;
      case At::EntryNext:
        at_ = At::Entry;
        return true;
      default:
        return false;
    }
  }

  bool key(string_t& name) override {
    switch (at_) {
      case At::Top:
        if (name == "languages" && !sawLanguages_) {
          sawLanguages_ = true;
          at_ = At::LanguagesNext;
          return true;
        }
        if (name == "texts" && !sawTexts_) {
          sawTexts_ = true;
          at_ = At::TextsNext;
          return true;
        }
        return false;
      case At::Texts: {
        // A repeated text key gives fresh == false and stops the parse. Insertion into a std::map
        // leaves iterators valid, so entry_ can be kept while the entry's languages come in.
        auto [it, fresh] = texts.try_emplace(std::move(name));
        entry_ = it;
        at_ = At::EntryNext;
        return fresh;
      }
      case At::Entry:
        // Checked before the value arrives, because emplace in string() would silently keep the
        // first of two values for one language.
        if (entry_->second.find(name) != entry_->second.end()) return false;
        language_ = std::move(name);
        return true;
      default:
        return false;
    }
  }

  // Each closing brace goes up one level. An entry closed at once, as in "hi": {}, is accepted and
  // stays in texts with no languages.
  bool end_object() override {
    switch (at_) {
      case At::Entry:
        at_ = At::Texts;
        return true;
      case At::Texts:
        at_ = At::Top;
        return true;
      case At::Top:
        at_ = At::Done;
        return true;
      default:
        return false;
    }
  }

  bool start_array(std::size_t) override {
    if (at_ != At::LanguagesNext) return false;
    at_ = At::Languages;
    return true;
  }

  bool end_array() override {
    if (at_ != At::Languages) return false;
    at_ = At::Top;
    return true;
  }

 private:
  // The states ending in Next mean that a key has been read and its value must open now. For
  // {"languages": ["English"], "texts": {"hi": {"English": "Hi"}}} the path is Start, Top,
  // LanguagesNext, Languages, Top, TextsNext, Texts, EntryNext, Entry, Texts, Top, Done.
  enum class At { Start, Top, LanguagesNext, Languages, TextsNext, Texts, EntryNext, Entry, Done };
  At at_ = At::Start;
  bool sawLanguages_ = false;
  bool sawTexts_ = false;
  // Set by key() for each text key; meaningful only in EntryNext and Entry.
  Texts::iterator entry_;
  std::string language_;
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
  // The text is part of the key, so an edited file misses the cache and is parsed anew. The '\0'
  // keeps path and text apart: "a" with "bc" and "ab" with "c" would otherwise give the same key.
  std::string key = path + '\0' + text;
  {
    const std::lock_guard<std::mutex> hold(cacheLock);
    if (auto it = cache.find(key); it != cache.end()) {
      // Tables are shared between instances, which works because they are const once made; a load
      // replaces the pointer and never edits what it points to.
      t_ = it->second;
      return true;
    }
  }
  // Parsed without the lock, so a slow parse holds up no other thread. Two threads may parse the
  // same text at once; each keeps its own result and the cache keeps the first. A failed load
  // isn't cached, so it reports its error every time.
  if (!loadText(text, path, error)) return false;
  const std::lock_guard<std::mutex> hold(cacheLock);
  // Making room before the insert bounds the cache at four. The entry dropped is the first in key
  // order, and its tables live on while some Localization still holds them.
  if (cache.size() >= 4) cache.erase(cache.begin());
  cache.emplace(std::move(key), t_);
  return true;
}

// Tries the quick reader first and falls back to the tree for whatever it refuses. Either way t_
// is assigned only once the new tables are complete, so a failed load leaves the former ones in
// use.
bool Localization::loadText(std::string_view source, std::string_view fileName, std::string* error) {
  JsonFile file(fileName, error);
  // The two trailing flags demand that the whole input be consumed and let comments be skipped.
  // tablesHold has to wait for the end of the parse, since "texts" may stand before "languages" in
  // the file.
  if (WellFormedTables quick;
      json::sax_parse(source.begin(), source.end(), &quick, json::input_format_t::json, true, true) &&
      quick.complete() && tablesHold(quick.languages, quick.texts)) {
    auto next = std::make_shared<Tables>();
    next->languages = std::move(quick.languages);
    next->texts = std::move(quick.texts);
    t_ = std::move(next);
    return true;
  }
  json doc;
  if (!file.parse(source, &doc)) return false;
  if (!doc.is_object()) return file.fail("the top level must be an object");
  for (const auto& [key, value] : doc.items()) {
    if (key != "languages" && key != "texts") return file.fail("unknown entry " + quotedName(key));
  }
  // A null pointer stands for a missing entry, so missing, of the wrong kind and empty all end in
  // the same message.
  const json* langs = doc.contains("languages") ? &doc["languages"] : nullptr;
  if (!langs || !langs->is_array() || langs->empty()) return file.fail("'languages' must be a list of names");
  std::vector<std::string> languages;
  for (const json& l : *langs) {
    if (!l.is_string() || l.get<std::string>().empty())
      return file.fail("'languages' must be a list of names");
    if (std::find(languages.begin(), languages.end(), l.get<std::string>()) != languages.end()) {
      return file.fail("language " + quotedName(l.get<std::string>()) + " is listed twice");
    }
    languages.push_back(l.get<std::string>());
  }
  if (std::find(languages.begin(), languages.end(), kFallbackLanguage) == languages.end()) {
    return file.fail("'languages' must hold \"English\", the fallback of every text");
  }
  const json* table = doc.contains("texts") ? &doc["texts"] : nullptr;
  if (!table || !table->is_object()) return file.fail("'texts' must be an object of keys");
  std::map<std::string, ByLanguage, std::less<>> texts;
  for (const auto& [key, byLanguage] : table->items()) {
    if (!byLanguage.is_object())
      return file.fail("text " + quotedName(key) + " must be an object of languages");
    // Made before the loop so that a key with no languages still gets an entry, as it does in the
    // quick reader.
    ByLanguage& entry = texts[key];
    for (const auto& [language, text] : byLanguage.items()) {
      if (std::find(languages.begin(), languages.end(), language) == languages.end()) {
        return file.fail("text " + quotedName(key) + " names the language " + quotedName(language) +
                         ", which 'languages' lacks");
      }
      if (!text.is_string())
        return file.fail("text " + quotedName(key) + " in " + escapedName(language) + " must be a string");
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
  // Gives only yes or no: on false, loadText goes on to the tree, which words the error. A rule
  // added to one must be added to the other, or the quick path would let through what the tree
  // refuses.
  if (languages.empty()) return false;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].empty()) return false;
    // Looks only at the names before i. With English, French, English, i = 2 finds index 0 instead
    // of the range's end, so the list is refused; at i = 0 the range is empty.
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

// Falls back from the asked language to kFallbackLanguage, then to the key itself, so a missing
// text shows up as its key. If "hi" has only English "Hi", asking for French gives "Hi", and an
// unknown "bye" gives "bye". A text that is present but empty is returned empty, with no fallback.
std::string Localization::text(std::string_view key, std::string_view language) const {
  auto entry = t_->texts.find(key);
  if (entry == t_->texts.end()) return std::string(key);
  auto it = entry->second.find(language);
  if (it == entry->second.end()) it = entry->second.find(kFallbackLanguage);
  return it == entry->second.end() ? std::string(key) : it->second;
}

}  // namespace wobblix::engine
