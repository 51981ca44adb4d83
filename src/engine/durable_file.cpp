// durable_file.cpp -- the one place that reads, replaces and sets aside the player's files
#include "engine/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

namespace wobblix::engine {

namespace fs = std::filesystem;

namespace {

// writeFileAtomically builds its temporary names with this mark and removeStaleTemporaries finds
// them by it, so both must go on using the same one.
constexpr char kTemporaryMark[] = ".tmp-";

// Owns one descriptor, with -1 for none. Copying is off because two owners would close the same
// number twice, and the second close could hit a file opened since.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now, so that a failing close is seen (it can report a lost write).
  bool close() {
    // Given up before the close, so the destructor does not close the number again even when this
    // close fails.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string errnoText() {
  return std::strerror(errno);
}

// Twelve letters no other writer is likely to pick; O_EXCL settles the rest.
std::string uniqueSuffix() {
  // Seeded once per thread. The process id separates copies of the game, and the address of errno
  // separates threads, as each thread has its own.
  thread_local std::mt19937_64 rng = [] {
    std::seed_seq seq{static_cast<std::uint64_t>(::getpid()),
                      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
                      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()),
                      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&errno))};
    return std::mt19937_64(seq);
  }();
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string s;
  for (int i = 0; i < 12; ++i) s += kLetters[rng() % (sizeof kLetters - 1)];
  return s;
}

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop goes on from done: of 10 bytes with 4
    // taken, the next call offers the last 6.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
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

int openPlayerFile(const std::string& path, FileRead* result, std::string* why) {
  struct stat st {};
  auto fail = [&](FileRead r, std::string reason) {
    *result = r;
    *why = std::move(reason);
    return -1;
  };
  if (::stat(path.c_str(), &st) != 0) {
    return fail(errno == ENOENT ? FileRead::Missing : FileRead::Unreadable, errnoText());
  }
  if (!S_ISREG(st.st_mode)) return fail(FileRead::Unreadable, "not a regular file");
  // Between the look and the open the name may have been swapped for a FIFO:
  // non-blocking, the open returns at once, and the second look refuses it.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return fail(errno == ENOENT ? FileRead::Missing : FileRead::Unreadable, errnoText());
  // Asks about the open file itself and not the name, so a later swap of the name cannot change
  // the answer.
  if (::fstat(fd.get(), &st) != 0) return fail(FileRead::Unreadable, errnoText());
  if (!S_ISREG(st.st_mode)) return fail(FileRead::Unreadable, "not a regular file");
  *result = FileRead::Found;
  return fd.release();
}

FileRead readPlayerFile(const std::string& path, std::string* bytes, std::string* why) {
  FileRead result = FileRead::Found;
  Descriptor fd(openPlayerFile(path, &result, why));
  if (fd.get() < 0) return result;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    *why = errnoText();
    return FileRead::Unreadable;
  }
  std::string out;
  // The size is a first guess for the memory. Reading goes on to the end of the file, so the
  // result does not depend on the size being right; on a fault *bytes keeps its old content.
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      *why = errnoText();
      return FileRead::Unreadable;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  *bytes = std::move(out);
  return FileRead::Found;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* why, Flush flush) {
  const fs::path target(path);
  // The temporary must share a folder with the target, as rename works within one file system.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(folder, ec);
  const std::string base = target.filename().string();
  if (base.empty() || base == "." || base == "..") {
    *why = "not a file name";
    return false;
  }

  std::string tmp;
  int raw = -1;
  for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
    tmp = (folder / (base + kTemporaryMark + uniqueSuffix())).string();
    raw = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A taken name is worth another try with a new suffix; other errors end the loop at once.
    if (raw < 0 && errno != EEXIST) break;
  }
  if (raw < 0) {
    *why = errnoText();
    return false;
  }
  Descriptor fd(raw);
  auto fail = [&](std::string what) {
    ::unlink(tmp.c_str());
    *why = std::move(what);
    return false;
  };
  if (!writeAll(fd.get(), bytes)) return fail(errnoText());
  // The bytes must reach the disk before the rename, or a power cut could leave the new name on an
  // incomplete file.
  if (flush == Flush::ToDisk && ::fsync(fd.get()) != 0) return fail(errnoText());
  if (!fd.close()) return fail(errnoText());
  // rename replaces the name itself: a link there is replaced, not followed,
  // and the other names of a hard-linked file keep their old bytes.
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(errnoText());
  // The rename lives in the folder; without this a power cut may undo it.
  if (flush == Flush::No) return true;
  // By now the new file is in place, so a folder that cannot be opened or flushed does not turn
  // the result into a failure.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::string setFileAside(const std::string& path, std::string* why) {
  std::string aside = path + ".corrupt-" + utcStamp();
  // The stamp counts whole seconds, so a second file set aside within the same second needs the
  // number. Without the check, rename would replace the earlier copy.
  for (int n = 2; fs::exists(aside); ++n) aside = path + ".corrupt-" + utcStamp() + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    *why = ec.message();
    return {};
  }
  return aside;
}

void removeStaleTemporaries(const std::string& path, long maxAgeSeconds) {
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = target.filename().string() + kTemporaryMark;
  const auto now = fs::file_time_type::clock::now();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The length must match too: for "save.json" the prefix has 14 characters, so a name of 26 is
    // expected. Other files that merely start alike are left.
    if (name.size() != prefix.size() + 12 || name.rfind(prefix, 0) != 0) continue;
    // A separate error code, so trouble with one entry skips that entry, while an error in ec ends
    // the walk.
    std::error_code e;
    if (!it->is_regular_file(e) || it->is_symlink(e)) continue;
    const auto written = fs::last_write_time(it->path(), e);
    if (e || now - written < std::chrono::seconds(maxAgeSeconds)) continue;
    fs::remove(it->path(), e);
  }
}

}  // namespace wobblix::engine
