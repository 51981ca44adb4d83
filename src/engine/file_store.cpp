// file_store.cpp -- the settings store kept in one JSON file
#include "engine/file_store.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/durable_file.h"
#include "engine/json_file.h"

namespace wobblix::engine {

using nlohmann::json;

FileStore::FileStore(std::string path, LogSink log) : path_(std::move(path)), log_(std::move(log)) {
  load();
}

namespace {

// Only the whole file as one JSON object of ints and strings will do: what a
// later save would drop or change (bytes after the object, a NUL, which the
// parser takes for the end, a key twice, a number beyond the store's ints)
// makes the file corrupt, so that it is set aside rather than overwritten.
bool decode(JsonReader& file, const std::string& text, StoreEntries* out) {
  if (text.find('\0') != std::string::npos) return file.fail("a NUL byte in the file");
  json doc;
  std::size_t topKeys = 0;
  const auto countKeys = [&topKeys](int depth, json::parse_event_t event, json&) {
    if (event == json::parse_event_t::key && depth == 1) ++topKeys;
    return true;
  };
  if (!file.parse(text, &doc, {.comments = false, .callback = countKeys})) return false;
  if (!doc.is_object()) return file.fail("not a JSON object");
  if (topKeys != doc.size()) return file.fail("a key appears twice");
  StoreEntries entries;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t{INT64_MAX}) {
      return file.fail("the value of " + quotedName(key) + " is beyond the range of an int");
    }
    if (value.is_number_integer()) {
      entries.emplace(key, value.get<std::int64_t>());
    } else if (value.is_string()) {
      entries.emplace(key, value.get<std::string>());
    } else {
      return file.fail("the value of " + quotedName(key) + " is neither an int nor a string");
    }
  }
  *out = std::move(entries);
  return true;
}

}  // namespace

void FileStore::load() {
  removeStaleTemporaries(path_, kStaleTemporarySeconds);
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
  // The log line names the file; it says the fault alone.
  JsonReader file(path_, nullptr);
  if (!decode(file, text, &entries)) {
    setAside(file.fault()->what);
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

std::string FileStore::encode(const StoreEntries& entries) {
  json doc = json::object();
  for (const auto& [key, value] : entries) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
      doc[key] = *i;
    } else {
      doc[key] = std::get<std::string>(value);
    }
  }
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool FileStore::save() {
  std::string why;
  if (!writeFileAtomically(path_, encode(entries()), &why)) {
    ++failedSaves_;
    log_("settings: cannot write " + path_ + ": " + why + " (the change is kept for this run only)");
    return false;
  }
  return true;
}

}  // namespace wobblix::engine
