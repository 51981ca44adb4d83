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

bool FileDocuments::write(std::string_view name, std::string_view text, std::string* why) {
  const std::string path = pathOf(name);
  if (path.empty()) {
    *why = "not a plain file name";
    return false;
  }
  if (writeFileAtomically(path, text, why)) return true;
  ++failedWrites_;
  return false;
}

bool FileDocuments::remove(std::string_view name) {
  const std::string path = pathOf(name);
  if (path.empty()) return false;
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
  return setFileAside(path, why);
}

}  // namespace wobblix::engine
