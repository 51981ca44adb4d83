// basic_system.cpp -- the parts of platform::System that do not depend on the machine
#include "engine/basic_system.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/memory_documents.h"
#include "engine/memory_store.h"
#include "engine/png_codec.h"

namespace wobblix::engine {

namespace fs = std::filesystem;

BasicSystem::BasicSystem(EngineCore& core, std::string resourcesDir)
    : core_(core),
      resourcesDir_(std::move(resourcesDir)),
      store_(std::make_unique<MemoryStore>()),
      documents_(std::make_unique<MemoryDocuments>()) {}

void BasicSystem::invoke(std::string handlerName, float seconds) {
  core_.scheduler.invoke(std::move(handlerName), seconds);
}

void BasicSystem::atEndOfFrame(std::function<void()> routine) {
  core_.scheduler.atEndOfFrame(std::move(routine));
}

std::optional<std::vector<std::uint8_t>> BasicSystem::encodePng(const platform::Image& image) {
  return engine::encodePng(image);
}

bool BasicSystem::fileExists(const std::string& path) const {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool BasicSystem::insideCache(const std::string& path) const {
  if (cacheDir_.empty()) return false;
  std::error_code ec;
  const fs::path dir = fs::weakly_canonical(cacheDir_, ec);
  const fs::path file = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const auto [d, f] = std::mismatch(dir.begin(), dir.end(), file.begin(), file.end());
  return d == dir.end() && f != file.end();
}

bool BasicSystem::deleteFile(const std::string& path) {
  if (!insideCache(path)) {
    log("files: refused to delete " + path + ": outside the temporary-cache folder");
    return false;
  }
  std::error_code ec;
  return fs::remove(path, ec);
}

bool BasicSystem::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (!insideCache(path)) {
    log("files: refused to write " + path + ": outside the temporary-cache folder");
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    log("files: cannot write " + path);
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> BasicSystem::loadResource(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') return std::nullopt;
  for (const char* ext : {"", ".png", ".bytes", ".txt", ".json"}) {
    const fs::path path = fs::path(resourcesDir_) / (std::string(name) + ext);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) continue;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
  }
  return std::nullopt;
}

}  // namespace wobblix::engine
