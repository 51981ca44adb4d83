// file_store.cpp -- the settings store kept in one JSON file
#include "engine/file_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/json_file.h"

namespace wobblix::engine {

namespace fs = std::filesystem;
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

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

void FileStore::load() {
  std::error_code ec;
  const fs::file_status status = fs::status(path_, ec);
  if (status.type() == fs::file_type::not_found) return;
  if (ec) {
    setAside(ec.message());
    return;
  }
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream text;
  if (!fs::is_regular_file(status) || !in || !(text << in.rdbuf()) || in.bad()) {
    setAside(fs::is_regular_file(status) ? std::strerror(errno) : "not a regular file");
    return;
  }
  StoreEntries entries;
  const std::string why = decode(std::move(text).str(), &entries);
  if (!why.empty()) {
    setAside(why);
    return;
  }
  replaceEntries(std::move(entries));
}

void FileStore::setAside(const std::string& why) {
  std::string aside = path_ + ".corrupt-" + utcStamp();
  for (int n = 2; fs::exists(aside); ++n) aside = path_ + ".corrupt-" + utcStamp() + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    persistent_ = false;
    log_("settings: " + path_ + " is unreadable or corrupt (" + why + ") and could not be moved to " + aside +
         " (" + ec.message() + "); starting empty and saving nothing this run");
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

  const fs::path target(path_);
  const std::string tmp = path_ + ".tmp";
  auto fail = [&](const std::string& what) {
    log_("settings: cannot write " + path_ + ": " + what + " (the change is kept for this run only)");
    return false;
  };
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(tmp + ": " + std::strerror(errno));
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail(tmp + ": " + why);
    }
    done += static_cast<std::size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const std::string syncWhy = synced ? "" : std::strerror(errno);
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    const std::string why = synced ? std::strerror(errno) : syncWhy;
    ::unlink(tmp.c_str());
    return fail(tmp + ": " + why);
  }
  if (std::rename(tmp.c_str(), path_.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return fail(why);
  }
  return true;
}

}  // namespace wobblix::engine
