// sdl_assets.cpp -- finding, decoding and replacing the picture assets
#include "engine/sdl/sdl_assets.h"

#include <SDL_image.h>

#include <climits>
#include <filesystem>
#include <system_error>

#include "engine/durable_file.h"
#include "engine/picture_header.h"

namespace wobblix::engine::sdl {

namespace {

std::string findFile(const std::string& dir, std::string_view folder, std::string_view name,
                     std::initializer_list<const char*> exts) {
  for (const char* ext : exts) {
    std::string path = dir + "/" + std::string(folder) + "/" + std::string(name) + ext;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

// Everything the renderer meets is RGBA32, whatever the file held, except
// where the caller takes a picture without transparency as plain RGB.
SurfacePtr asRgba(SurfacePtr s, bool rgbWhenOpaque) {
  if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  if (rgbWhenOpaque && s->format->format == SDL_PIXELFORMAT_RGB24 && !SDL_HasColorKey(s.get())) return s;
  return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

}  // namespace

AssetLoader::AssetLoader(std::string assetsDir, const art::PlaceholderArt& art, LogFn log)
    : dir_(std::move(assetsDir)), art_(art), log_(std::move(log)) {
  if (!log_) log_ = [](std::string_view) {};
}

void AssetLoader::refuse(const std::string& shown, const std::string& why) {
  if (reported_.insert(shown).second)
    log_(shown + ": cannot read the picture (" + why + "); drawing a placeholder");
}

PngRows::Opened AssetLoader::opaquePng(std::string_view name, std::unique_ptr<PngRows>* out) {
  const std::string path = findFile(dir_, "pictures", name, {".png"});
  if (path.empty()) return PngRows::Opened::NotOpaquePng;
  std::string why;
  const PngRows::Opened opened = PngRows::open(path, pixelBudget_, out, &why);
  if (opened == PngRows::Opened::Refused) refuse("pictures/" + std::string(name) + ".png", why);
  return opened;
}

void AssetLoader::reportBroken(std::string_view name, const std::string& why) {
  refuse("pictures/" + std::string(name) + ".png", why);
}

SurfacePtr AssetLoader::loadFile(std::string_view folder, std::string_view name,
                                 std::initializer_list<const char*> exts, bool rgbWhenOpaque) {
  const std::string path = findFile(dir_, folder, name, exts);
  if (path.empty()) return nullptr;
  const std::string shown = std::string(folder) + "/" + std::filesystem::path(path).filename().string();
  auto refuse = [&](const std::string& why) -> SurfacePtr {
    this->refuse(shown, why);
    return nullptr;
  };
  std::string bytes;
  std::string why;
  if (readPlayerFile(path, &bytes, &why) != FileRead::Found) return refuse(why);
  // The header says how much decoding would take; a file that asks too much
  // is refused before a byte of it is decoded.
  why = pictureRefusal(bytes, pixelBudget_);
  if (!why.empty()) return refuse(why);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) return refuse(SDL_GetError());
  SurfacePtr s = asRgba(SurfacePtr(IMG_Load_RW(rw, 1)), rgbWhenOpaque);
  if (!s) return refuse(IMG_GetError());
  return s;
}

SurfacePtr AssetLoader::picture(std::string_view name, art::PictureRole role, int w, int h) {
  if (SurfacePtr s = loadFile("pictures", name, {".png", ".jpg"}, false)) return s;
  return art::toSurface(art_.picture(name, role, w, h));
}

SurfacePtr AssetLoader::pictureFile(std::string_view name) {
  return loadFile("pictures", name, {".png", ".jpg"}, true);
}

SurfacePtr AssetLoader::spriteFile(std::string_view name) {
  return loadFile("sprites", name, {".png"}, true);
}

SurfacePtr AssetLoader::sprite(std::string_view name, int w, int h) {
  if (SurfacePtr s = loadFile("sprites", name, {".png"}, false)) return s;
  return art::toSurface(art_.sprite(name, w, h));
}

bool AssetLoader::hasPictureFile(std::string_view name) const {
  return !findFile(dir_, "pictures", name, {".png", ".jpg"}).empty();
}

bool AssetLoader::hasSpriteFile(std::string_view name) const {
  return !findFile(dir_, "sprites", name, {".png"}).empty();
}

}  // namespace wobblix::engine::sdl
