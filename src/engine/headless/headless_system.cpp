// headless_system.cpp -- the system of a game with no window
#include "engine/headless/headless_system.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace wobblix::engine {

namespace fs = std::filesystem;

// Stands in for the machine when a game runs without a window: what the game asks for is kept in
// lists, flags and counters that a caller reads back later. A path joins the written files only
// after the base class has written it, an address is recorded without being opened, and a frame is
// just zeroed pixels. The temporary folder made at construction is deleted at destruction.
void RecordingShareSheet::share(const std::string& filePath, const std::string& subject,
                                const std::string& text) {
  std::ifstream in(filePath, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  shares.push_back(Share{filePath, subject, text, std::move(bytes)});
}

HeadlessSystem::HeadlessSystem(EngineCore& core, const std::string& assetsDir)
    : BasicSystem(core, assetsDir + "/resources") {
  // mkdtemp replaces the X's in place, so on success pattern holds the real folder's name.
  std::string pattern = (fs::temp_directory_path() / "wobblix-cache-XXXXXX").string();
  if (::mkdtemp(pattern.data())) {
    setTemporaryCachePath(pattern);
  } else {
    log("files: cannot make a temporary-cache folder; writing files will fail");
  }
}

HeadlessSystem::~HeadlessSystem() {
  if (!temporaryCachePath().empty()) {
    std::error_code ec;
    // File errors go into ec instead of being thrown, since an exception leaving a destructor ends
    // the program.
    fs::remove_all(temporaryCachePath(), ec);
  }
}

platform::Image HeadlessSystem::readFrame() {
  ++framesRead_;
  platform::Image image;
  image.width = width_;
  image.height = height_;
  image.rgb.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3, 0);
  return image;
}

bool HeadlessSystem::writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (!BasicSystem::writeFile(path, bytes)) return false;
  filesWritten_.push_back(path);
  return true;
}

bool HeadlessSystem::openUrl(const std::string& url) {
  urls_.push_back(url);
  return true;
}

void HeadlessSystem::log(std::string_view line) {
  log_.emplace_back(line);
  if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace wobblix::engine
