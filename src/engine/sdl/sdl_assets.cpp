// sdl_assets.cpp -- finding, decoding and replacing the picture assets
#include "engine/sdl/sdl_assets.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

#include "engine/art/art_svg.h"
#include "engine/durable_file.h"
#include "engine/picture_header.h"

namespace wobblix::engine::sdl {

namespace {

// Extensions are tried in the order given, so NAME.png wins over NAME.jpg when both exist. An
// empty result means no match; with the error_code overload, a path that cannot be examined counts
// as no match instead of throwing.
std::string findFile(const std::string& dir, std::string_view folder, std::string_view name,
                     std::initializer_list<const char*> exts) {
  for (const char* ext : exts) {
    std::string path = dir + "/" + std::string(folder) + "/" + std::string(name) + ext;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

// The formats an artist's picture may come in, in the order looked for;
// the game's own are SVG.
constexpr std::initializer_list<const char*> kPictureExtensions = {".png", ".jpg", ".svg"};
constexpr std::initializer_list<const char*> kOurs = {".svg"};

std::string shownAs(std::string_view folder, const std::string& path) {
  return std::string(folder) + "/" + std::filesystem::path(path).filename().string();
}

// Everything the renderer meets is RGBA32, whatever the file held, except
// where the caller takes a picture without transparency as plain RGB.
SurfacePtr asRgba(SurfacePtr s, bool rgbWhenOpaque) {
  // Null passes through, so a failed decode reaches loadFile's own check.
  if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  // A colour key makes some pixels of an RGB24 surface transparent, so such a surface still needs
  // converting.
  if (rgbWhenOpaque && s->format->format == SDL_PIXELFORMAT_RGB24 && !SDL_HasColorKey(s.get())) return s;
  return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

}  // namespace

AssetLoader::AssetLoader(std::string assetsDir, const art::PlaceholderArt& art, LogFn log)
    : dir_(std::move(assetsDir)), art_(art), log_(std::move(log)) {
  if (!log_) log_ = [](std::string_view) {};
}

void AssetLoader::refuse(const std::string& shown, const std::string& why) {
  // The key is the file's shown path alone: a second failure of the same file stays quiet even
  // when its reason differs.
  if (reported_.insert(shown).second)
    log_(shown + ": cannot read the picture (" + why + "); drawing a placeholder");
}

PngRows::Opened AssetLoader::opaquePng(std::string_view name, std::unique_ptr<PngRows>* out) {
  // Only .png is looked for, so a name that has just a .jpg comes back as NotOpaquePng.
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
                                 std::initializer_list<const char*> exts, bool rgbWhenOpaque, int w, int h) {
  const std::string path = findFile(dir_, folder, name, exts);
  if (path.empty()) return nullptr;
  return loadPath(path, folder, rgbWhenOpaque, w, h);
}

SurfacePtr AssetLoader::loadPath(const std::string& path, std::string_view folder, bool rgbWhenOpaque, int w,
                                 int h) {
  const std::string shown = shownAs(folder, path);
  auto refuse = [&](const std::string& why) -> SurfacePtr {
    this->refuse(shown, why);
    return nullptr;
  };
  std::string bytes;
  std::string why;
  if (readPlayerFile(path, &bytes, &why) != FileRead::Found) return refuse(why);
  if (path.ends_with(".svg")) return rasterize(bytes, shown, w, h);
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

SurfacePtr AssetLoader::rasterizeSvg(const std::string& bytes, std::uint64_t pixelBudget, int w, int h,
                                     std::string* why) {
  // Checked first: the rasterizer would draw a cut-off file without a word,
  // and allocates whatever size the file declares.
  *why = art::svgRefusal(bytes, pixelBudget, w, h);
  if (!why->empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) {
    *why = SDL_GetError();
    return nullptr;
  }
  SurfacePtr s(IMG_LoadSizedSVG_RW(rw, std::max(w, 0), std::max(h, 0)));
  SDL_RWclose(rw);
  if (!s) {
    *why = IMG_GetError();
    return nullptr;
  }
  // The rasterizer keeps the file's shape and rounds up: the drawn size is
  // what was asked for, the picture centred in it.
  if (w > 0 && h > 0 && (s->w != w || s->h != h)) {
    SurfacePtr sized(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!sized) {
      *why = "out of memory";
      return nullptr;
    }
    SDL_Rect to{(w - s->w) / 2, (h - s->h) / 2, s->w, s->h};
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(s.get(), nullptr, sized.get(), &to);
    s = std::move(sized);
  }
  s = asRgba(std::move(s), false);
  if (!s) *why = "out of memory";
  return s;
}

SurfacePtr AssetLoader::rasterize(const std::string& bytes, const std::string& shown, int w, int h) {
  std::string why;
  SurfacePtr s = rasterizeSvg(bytes, pixelBudget_, w, h, &why);
  if (!s) {
    refuse(shown, why);
    return nullptr;
  }
  ++svgsDrawn_;
  return s;
}

SurfacePtr AssetLoader::picture(std::string_view name, art::PictureRole role, int w, int h) {
  if (SurfacePtr s = pictureFile(name, w, h)) return asRgba(std::move(s), false);
  return art::toSurface(art_.picture(name, role, w, h));
}

SurfacePtr AssetLoader::pictureFile(std::string_view name, int w, int h) {
  if (handedBack_ && handedBack_->name == name && handedBack_->w == w && handedBack_->h == h) {
    SurfacePtr s = std::move(handedBack_->drawn);
    handedBack_.reset();
    return s;
  }
  // Only the very next ask may use it: kept longer, it would sit beside
  // whatever the frame makes next.
  handedBack_.reset();
  // A player's or artist's file of the name, in any of the formats, comes
  // before the game's own drawing of it.
  if (SurfacePtr s = loadFile("pictures", name, kPictureExtensions, true, w, h)) return s;
  return loadFile("art/pictures", name, {".svg"}, true, w, h);
}

void AssetLoader::handBack(std::string_view name, int w, int h, SurfacePtr drawn) {
  if (drawn) handedBack_ = HandedBack{std::string(name), w, h, std::move(drawn)};
}

std::vector<AssetLoader::Candidate> AssetLoader::pictureCandidates(std::string_view name) const {
  std::vector<Candidate> out;
  for (auto [folder, exts] : {std::pair{"pictures", kPictureExtensions}, std::pair{"art/pictures", kOurs}}) {
    const std::string path = findFile(dir_, folder, name, exts);
    if (!path.empty()) out.push_back({path, shownAs(folder, path)});
  }
  return out;
}

std::vector<AssetLoader::Candidate> AssetLoader::placeCandidates(std::string_view place) const {
  const std::string path = place.empty() ? std::string() : findFile(dir_, "art/places", place, kOurs);
  if (path.empty()) return {};
  return {{path, shownAs("art/places", path)}};
}

SurfacePtr AssetLoader::placeBackdrop(std::string_view place, int w, int h) {
  handedBack_.reset();
  if (place.empty()) return nullptr;
  return loadFile("art/places", place, {".svg"}, false, w, h);
}

SurfacePtr AssetLoader::spriteFile(std::string_view name) {
  return loadFile("sprites", name, {".png"}, true);
}

SurfacePtr AssetLoader::sprite(std::string_view name, int w, int h) {
  if (SurfacePtr s = loadFile("sprites", name, {".png"}, false)) return s;
  return art::toSurface(art_.sprite(name, w, h));
}

bool AssetLoader::hasPictureFile(std::string_view name) const {
  return !findFile(dir_, "pictures", name, kPictureExtensions).empty() ||
         !findFile(dir_, "art/pictures", name, {".svg"}).empty();
}

bool AssetLoader::hasSpriteFile(std::string_view name) const {
  return !findFile(dir_, "sprites", name, {".png"}).empty();
}

}  // namespace wobblix::engine::sdl
