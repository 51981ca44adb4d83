// basic_system.cpp -- the parts of platform::System that do not depend on the machine
#include "engine/basic_system.h"

#include <algorithm>
#include <filesystem>

#include "engine/durable_file.h"
#include "engine/file_documents.h"
#include "engine/file_store.h"
#include "engine/json_file.h"
#include "engine/memory_documents.h"
#include "engine/memory_store.h"
#include "engine/png_codec.h"

namespace wobblix::engine {

namespace fs = std::filesystem;

// Joins the engine core's texts and scheduler to stored settings and to files on disk. A new
// system keeps settings and documents in memory, and failedSaves() has something to count only
// when file-backed ones are in their place. Writing and deleting both pass through insideCache()
// first, while resources are read from a separate folder. File trouble is reported through the log
// and the return value.
BasicSystem::BasicSystem(EngineCore& core, std::string resourcesDir)
    : core_(core),
      resourcesDir_(std::move(resourcesDir)),
      store_(std::make_unique<MemoryStore>()),
      documents_(std::make_unique<MemoryDocuments>()) {}

void BasicSystem::setLanguage(std::string_view name) {
  core_.texts.setLanguage(name);
  store().setString(kLanguageKey, name);
}

void BasicSystem::restoreLanguage(std::string_view asked) {
  // A language asked for outright wins over the remembered one and is not stored, so it leaves the
  // player's saved choice alone.
  if (!asked.empty()) {
    core_.texts.setLanguage(asked);
    return;
  }
  // Set before the checks, so that each early return below leaves the fallback showing.
  core_.texts.setLanguage(Localization::kFallbackLanguage);
  if (!store().hasKey(kLanguageKey)) return;
  const std::string remembered = store().getString(kLanguageKey);
  const auto& known = core_.texts.languages();
  // The stored name may come from tables that have since changed. An unknown one is only logged,
  // not erased, so it works again if its table returns.
  if (std::find(known.begin(), known.end(), remembered) == known.end()) {
    log("settings: the remembered language " + quotedName(remembered) + " is not in the tables; showing " +
        std::string(Localization::kFallbackLanguage));
    return;
  }
  core_.texts.setLanguage(remembered);
}

void BasicSystem::invoke(std::string handlerName, float seconds) {
  core_.scheduler.invoke(std::move(handlerName), seconds);
}

void BasicSystem::atEndOfFrame(std::function<void()> routine) {
  core_.scheduler.atEndOfFrame(std::move(routine));
}

std::optional<std::vector<std::uint8_t>> BasicSystem::encodePng(const platform::Image& image) {
  return engine::encodePng(image);
}

void BasicSystem::warn(std::string_view line) {
  log(line);
  if (warningSink_) warningSink_(line);
}

int BasicSystem::failedSaves() const {
  int n = 0;
  // The cast gives null for a store that is not file-backed, which then adds nothing to the count.
  if (const auto* file = dynamic_cast<const FileStore*>(store_.get())) n += file->failedSaves();
  if (auto* files = dynamic_cast<FileDocuments*>(documents_.get())) {
    files->flush();  // documents are written on a thread of their own
    n += files->failedWrites();
  }
  return n;
}

bool BasicSystem::fileExists(const std::string& path) const {
  std::error_code ec;
  // The error_code form answers false when the path cannot be examined, where the other form would
  // throw.
  return fs::exists(path, ec);
}

// The folder the name sits in must resolve into the cache; the name itself is
// never resolved, since the file there is replaced or removed, not followed.
bool BasicSystem::insideCache(const std::string& path) const {
  // With no cache folder set, every write and delete is refused.
  if (cacheDir_.empty()) return false;
  const fs::path file(path);
  const fs::path name = file.filename();
  // A path ending in a slash has an empty file name, and ".." would name a folder above the one
  // checked below. A bare name has no parent folder to check.
  if (name.empty() || name == "." || name == ".." || !file.has_parent_path()) return false;
  std::error_code ec;
  // The weak form resolves links and dots in the part that exists and accepts a remainder that
  // does not, so a folder not yet made can still be judged.
  const fs::path dir = fs::weakly_canonical(cacheDir_, ec);
  if (ec) return false;
  const fs::path folder = fs::weakly_canonical(file.parent_path(), ec);
  if (ec) return false;
  // Compares whole path components, not characters. With the cache at /tmp/cache, the folder
  // /tmp/cache/a uses up all of dir and passes, while /tmp/cache-old differs at the third
  // component and fails.
  const auto [d, f] = std::mismatch(dir.begin(), dir.end(), folder.begin(), folder.end());
  return d == dir.end();
}

bool BasicSystem::deleteFile(const std::string& path) {
  if (!insideCache(path)) {
    log("files: refused to delete " + path + ": outside the temporary-cache folder");
    return false;
  }
  std::error_code ec;
  // Also false when there was nothing to delete. A symbolic link is removed itself, not its
  // target.
  return fs::remove(path, ec);
}

bool BasicSystem::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (!insideCache(path)) {
    log("files: refused to write " + path + ": outside the temporary-cache folder");
    return false;
  }
  std::string why;
  // Only a cache: a power cut may lose it, but nobody ever sees it half written.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!writeFileAtomically(path, text, &why, Flush::No)) {
    log("files: cannot write " + path + ": " + why);
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> BasicSystem::loadResource(std::string_view name) {
  // A leading slash is refused because joining an absolute path would discard resourcesDir_. Any
  // ".." is refused, even inside a name such as "a..b".
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') return std::nullopt;
  // The exact name is tried first, then each extension in this order, and the first file read
  // wins: "icon" finds icon.png before icon.json.
  for (const char* ext : {"", ".png", ".bytes", ".txt", ".json"}) {
    const fs::path path = fs::path(resourcesDir_) / (std::string(name) + ext);
    std::string bytes;
    std::string why;
    switch (readPlayerFile(path.string(), &bytes, &why)) {
      case FileRead::Missing:
        continue;
      case FileRead::Found:
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
      case FileRead::Unreadable:
        // A folder or a FIFO by that name is never opened; the next
        // extension may still be there.
        log("files: cannot read " + path.string() + ": " + why);
        continue;
    }
  }
  return std::nullopt;
}

}  // namespace wobblix::engine
