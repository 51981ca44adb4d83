// sdl_system.cpp -- frame capture, URLs and the log of the desktop game
#include "engine/sdl/sdl_system.h"

#include <cmath>
#include <cstdio>

#include "engine/sdl/sdl_png.h"

namespace wobblix::engine::sdl {

namespace {

// Scales the logical size by the smaller of the two ratios and centres it. A 1280 × 720 screen on
// a 1920 × 1200 output gets min(1.5, 1.67) = 1.5, so {0, 60, 1920, 1080}. With no logical size
// set, the whole output is returned.
SDL_Rect letterbox(SDL_Renderer* r) {
  int ow = 0;
  int oh = 0;
  SDL_GetRendererOutputSize(r, &ow, &oh);
  int lw = 0;
  int lh = 0;
  SDL_RenderGetLogicalSize(r, &lw, &lh);
  if (lw <= 0 || lh <= 0 || ow <= 0 || oh <= 0) return {0, 0, ow, oh};
  const float scale = std::min(static_cast<float>(ow) / lw, static_cast<float>(oh) / lh);
  const int w = static_cast<int>(std::lround(lw * scale));
  const int h = static_cast<int>(std::lround(lh * scale));
  return {(ow - w) / 2, (oh - h) / 2, w, h};
}

}  // namespace

SdlSystem::SdlSystem(EngineCore& core, const std::string& assetsDir, std::string cacheDir,
                     SDL_Renderer* renderer, bool openUrls)
    : BasicSystem(core, assetsDir + "/resources"), renderer_(renderer), openUrls_(openUrls) {
  setTemporaryCachePath(std::move(cacheDir));
}

int SdlSystem::screenWidth() const {
  return letterbox(renderer_).w;
}
int SdlSystem::screenHeight() const {
  return letterbox(renderer_).h;
}

platform::Image SdlSystem::readNow() const {
  // The logical size is dropped for the read, so the rectangle is in output
  // pixels and the picture has the size the player sees.
  int lw = 0;
  int lh = 0;
  SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
  // Must be taken before the logical size is reset below: letterbox() reads it, and would
  // otherwise return the whole output, bars included.
  const SDL_Rect box = letterbox(renderer_);
  platform::Image img{box.w, box.h, {}};
  img.rgb.resize(static_cast<std::size_t>(box.w) * box.h * 3);
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  SDL_RenderSetViewport(renderer_, nullptr);
  const int ok = SDL_RenderReadPixels(renderer_, &box, SDL_PIXELFORMAT_RGB24, img.rgb.data(), box.w * 3);
  // Restored before the result is looked at, so a failed read does not leave the renderer without
  // its logical size.
  SDL_RenderSetLogicalSize(renderer_, lw, lh);
  // A failed read gives a black picture of the expected size, not an empty one.
  if (ok != 0) return platform::Image{box.w, box.h, std::vector<std::uint8_t>(img.rgb.size(), 0)};
  return img;
}

void SdlSystem::captureFrame() {
  captured_ = readNow();
}

platform::Image SdlSystem::readFrame() {
  return captured_ ? *captured_ : readNow();
}

std::optional<std::vector<std::uint8_t>> SdlSystem::encodePng(const platform::Image& image) {
  return sdl::encodePng(image);
}

bool SdlSystem::openUrl(const std::string& url) {
  // Recorded before anything can return, so openedUrls() also lists addresses that were not
  // opened.
  urls_.push_back(url);
  if (!openUrls_) return true;
  if (urlOpener_) return urlOpener_(url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    log("cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

void SdlSystem::log(std::string_view line) {
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  if (echo_) std::fprintf(stderr, "wobblix: %.*s\n", static_cast<int>(line.size()), line.data());
  if (sink_) sink_(line);
}

}  // namespace wobblix::engine::sdl
