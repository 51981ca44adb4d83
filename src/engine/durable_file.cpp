// durable_file.cpp -- the one place that reads, replaces and sets aside the player's files
#include "engine/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wobblix::engine {

namespace fs = std::filesystem;

namespace {

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

FileRead readPlayerFile(const std::string& path, std::string* text, std::string* why) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return FileRead::Missing;
  if (ec) {
    *why = ec.message();
    return FileRead::Unreadable;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  if (!fs::is_regular_file(status) || !in || !(buffer << in.rdbuf()) || in.bad()) {
    *why = fs::is_regular_file(status) ? std::strerror(errno) : "not a regular file";
    return FileRead::Unreadable;
  }
  *text = std::move(buffer).str();
  return FileRead::Found;
}

bool writeFileAtomically(const std::string& path, std::string_view text, std::string* why) {
  const fs::path target(path);
  const std::string tmp = path + ".tmp";
  auto fail = [why](const std::string& what) {
    *why = what;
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
      const std::string err = std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail(tmp + ": " + err);
    }
    done += static_cast<std::size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const std::string syncWhy = synced ? "" : std::strerror(errno);
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    const std::string err = synced ? std::strerror(errno) : syncWhy;
    ::unlink(tmp.c_str());
    return fail(tmp + ": " + err);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string err = std::strerror(errno);
    ::unlink(tmp.c_str());
    return fail(err);
  }
  return true;
}

std::string setFileAside(const std::string& path, std::string* why) {
  std::string aside = path + ".corrupt-" + utcStamp();
  for (int n = 2; fs::exists(aside); ++n) aside = path + ".corrupt-" + utcStamp() + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    *why = ec.message();
    return {};
  }
  return aside;
}

}  // namespace wobblix::engine
