// sdl_assets.h -- pictures and sprites by name from assets/, or their placeholders
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/art/art_placeholders.h"
#include "engine/picture_header.h"
#include "engine/png_rows.h"
#include "engine/sdl/sdl_handles.h"

namespace wobblix::engine::sdl {

// The folders under the assets folder, and the files looked for in them:
//   pictures/NAME.png or NAME.jpg   cell pictures, costumes, object, help and floor pictures
//   sprites/NAME.png                sprites of the UI atlas
//   sounds/NAME.ogg or NAME.wav     clips (read by SdlAudio)
// A file that is there but cannot be read, or whose header asks for more
// pixels than the budget (checked before decoding), is reported once in the
// log and drawn as its placeholder.
class AssetLoader {
 public:
  using LogFn = std::function<void(std::string_view)>;

  AssetLoader(std::string assetsDir, const art::PlaceholderArt& art, LogFn log);

  // Never nullptr except when out of memory. w and h give the placeholder's
  // size (a cell picture's is fixed); a real file keeps its own size.
  SurfacePtr picture(std::string_view name, art::PictureRole role, int w, int h);
  // Only the file, nullptr when there is none or it is unreadable; a picture
  // without transparency comes as RGB24, which skips a copy on its way to a
  // texture. The placeholder art is there for the rest.
  SurfacePtr pictureFile(std::string_view name);
  SurfacePtr spriteFile(std::string_view name);
  // The picture's file opened for decoding straight into a texture, when it
  // is a PNG without transparency (Yes, in *out). NotOpaquePng: there is no
  // such file (pictureFile() reads the others). Refused: it was reported, as
  // pictureFile() reports one, and is drawn as its placeholder.
  PngRows::Opened opaquePng(std::string_view name, std::unique_ptr<PngRows>* out);
  // A picture whose decoding failed midway, reported once like the others.
  void reportBroken(std::string_view name, const std::string& why);
  [[nodiscard]] const art::PlaceholderArt& art() const { return art_; }
  SurfacePtr sprite(std::string_view name, int w, int h);

  // Whether assets/ has a readable-looking file for the name (not decoded).
  [[nodiscard]] bool hasPictureFile(std::string_view name) const;
  [[nodiscard]] bool hasSpriteFile(std::string_view name) const;

  [[nodiscard]] const std::string& assetsDir() const { return dir_; }
  // The most pixels a picture file may declare; the layout sets it.
  void setPixelBudget(std::uint64_t pixels) { pixelBudget_ = pixels; }

 private:
  // The decoded file, or nullptr when there is none or it is unreadable.
  // Logs once that the file cannot be read and is drawn as its placeholder.
  void refuse(const std::string& shown, const std::string& why);
  SurfacePtr loadFile(std::string_view folder, std::string_view name, std::initializer_list<const char*> exts,
                      bool rgbWhenOpaque);

  std::string dir_;
  const art::PlaceholderArt& art_;
  LogFn log_;
  std::set<std::string, std::less<>> reported_;
  std::uint64_t pixelBudget_ = kDefaultPicturePixelBudget;
};

}  // namespace wobblix::engine::sdl
