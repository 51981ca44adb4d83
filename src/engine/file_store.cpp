// file_store.cpp -- the settings store kept in one JSON file
#include "engine/file_store.h"

#include <nlohmann/json.hpp>

#include "engine/durable_file.h"
#include "engine/json_file.h"

namespace wobblix::engine {

using nlohmann::json;

FileStore::FileStore(std::string path, LogSink log) : path_(std::move(path)), log_(std::move(log)) {
  load();
}

namespace {

// Why the text is not a store, or "" when it is one (then *out holds it).
std::string decode(const std::string& text, StoreEntries* out) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    // Not only syntax: a number too large for a double is refused here too.
    return e.what();
  }
  if (!doc.is_object()) return "not a JSON object";
  StoreEntries entries;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_number_integer()) {
      entries.emplace(key, value.get<std::int64_t>());
    } else if (value.is_string()) {
      entries.emplace(key, value.get<std::string>());
    } else {
      return "the value of " + quotedName(key) + " is neither an int nor a string";
    }
  }
  *out = std::move(entries);
  return {};
}

}  // namespace

void FileStore::load() {
  std::string text;
  std::string why;
  switch (readPlayerFile(path_, &text, &why)) {
    case FileRead::Missing:
      return;
    case FileRead::Unreadable:
      setAside(why);
      return;
    case FileRead::Found:
      break;
  }
  StoreEntries entries;
  why = decode(text, &entries);
  if (!why.empty()) {
    setAside(why);
    return;
  }
  replaceEntries(std::move(entries));
}

void FileStore::setAside(const std::string& why) {
  std::string failure;
  const std::string aside = setFileAside(path_, &failure);
  if (aside.empty()) {
    persistent_ = false;
    log_("settings: " + path_ + " is unreadable or corrupt (" + why + ") and could not be moved aside (" +
         failure + "); starting empty and saving nothing this run");
    return;
  }
  log_("settings: " + path_ + " was unreadable or corrupt (" + why + "); moved it to " + aside +
       " and started empty");
}

void FileStore::changed() {
  if (persistent_) save();
}

bool FileStore::save() {
  json doc = json::object();
  for (const auto& [key, value] : entries()) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
      doc[key] = *i;
    } else {
      doc[key] = std::get<std::string>(value);
    }
  }
  const std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

  std::string why;
  if (!writeFileAtomically(path_, text, &why)) {
    log_("settings: cannot write " + path_ + ": " + why + " (the change is kept for this run only)");
    return false;
  }
  return true;
}

}  // namespace wobblix::engine
