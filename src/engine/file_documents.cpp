// file_documents.cpp -- documents kept as files in the settings folder
#include "engine/file_documents.h"

#include <cstdio>
#include <filesystem>

#include "engine/durable_file.h"

namespace wobblix::engine {

namespace fs = std::filesystem;

namespace {

// As for the settings file: older than this, no other copy of the game is
// still writing it.
constexpr long kStaleTemporarySeconds = 600;

}  // namespace

// Keeps documents as files in one folder and leaves the disk writes to a background thread.
// write() puts the text in a map keyed by path and wakes work(), which takes entries out one at a
// time and writes them with the mutex released. The map, the busy flag and the failure records are
// shared under that mutex. read(), remove() and setAside() call flush() before touching the file,
// so that writes queued earlier have finished.
std::string FileDocuments::pathOf(std::string_view name) const {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return {};
  }
  std::string path = folder_;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

platform::Documents::ReadResult FileDocuments::read(std::string_view name, std::string* text,
                                                    std::string* why) {
  const std::string path = pathOf(name);
  if (path.empty()) {
    *why = "not a plain file name";
    return ReadResult::Unreadable;
  }
  flush();
  // Read once at start-up: the time to sweep what writes cut short by a
  // crash left behind, as the settings file does.
  removeStaleTemporaries(path, kStaleTemporarySeconds);
  switch (readPlayerFile(path, text, why)) {
    case FileRead::Found:
      return ReadResult::Found;
    case FileRead::Missing:
      return ReadResult::Missing;
    case FileRead::Unreadable:
      break;
  }
  return ReadResult::Unreadable;
}

FileDocuments::~FileDocuments() {
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
}

bool FileDocuments::write(std::string_view name, std::string_view text, std::string* why) {
  const std::string path = pathOf(name);
  if (path.empty()) {
    *why = "not a plain file name";
    return false;
  }
  bool ok = true;
  {
    std::lock_guard lock(mutex_);
    // A write's result is known only later, so its failure is handed, once, to the next write of
    // the same document. False here speaks of an earlier text; the new one is queued all the same.
    if (const auto f = failed_.find(path); f != failed_.end()) {
      *why = f->second;
      failed_.erase(f);
      ok = false;
    }
    // If B and then C are queued while A is being written, only C is left here: the file gets A,
    // then C.
    waiting_.insert_or_assign(path, std::string(text));
    if (!writer_.joinable()) writer_ = std::thread([this] { work(); });
  }
  wake_.notify_one();
  return ok;
}

void FileDocuments::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, with nothing left
    auto next = waiting_.begin();
    const std::string path = next->first;
    const std::string text = std::move(next->second);
    waiting_.erase(next);
    // Set under the same lock as the erase; otherwise flush() could find the map empty and return
    // with this text still unwritten.
    busy_ = true;
    lock.unlock();
    std::string why;
    const bool ok = writeFileAtomically(path, text, &why);
    lock.lock();
    busy_ = false;
    if (!ok) {
      failed_.insert_or_assign(path, why);
      ++failedWrites_;
    }
    if (waiting_.empty()) idle_.notify_all();
  }
}

void FileDocuments::flush() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

bool FileDocuments::remove(std::string_view name) {
  const std::string path = pathOf(name);
  if (path.empty()) return false;
  {
    std::lock_guard lock(mutex_);
    // A text not yet started is dropped rather than written and then deleted. One already being
    // written is waited for below, or it would bring the file back.
    waiting_.erase(path);
  }
  flush();
  std::error_code ec;
  fs::remove(path, ec);
  return !ec;
}

std::string FileDocuments::setAside(std::string_view name, std::string* why) {
  const std::string path = pathOf(name);
  if (path.empty()) {
    *why = "not a plain file name";
    return {};
  }
  flush();
  return setFileAside(path, why);
}

}  // namespace wobblix::engine
