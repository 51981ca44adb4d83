// sdl_assets.h -- pictures and sprites by name from assets/, or their placeholders
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/art/art_placeholders.h"
#include "engine/picture_header.h"
#include "engine/png_rows.h"
#include "engine/sdl/sdl_handles.h"

namespace wobblix::engine::sdl {

// The folders under the assets folder, and the files looked for in them:
//   pictures/NAME.png, .jpg or .svg  an artist's cell pictures, costumes, object, help and
//                                    floor pictures, which replace the game's own
//   art/pictures/NAME.svg            the game's own drawings of those
//   art/places/PLACE.svg             the backdrop of each place, under its cells' pictures
//   sprites/NAME.png                 sprites of the UI atlas
//   sounds/NAME.ogg or NAME.wav      clips (read by SdlAudio)
// A file that is there but cannot be read, or whose header asks for more
// pixels than the budget (checked before decoding or rasterizing), is
// reported once in the log; the next source in that order stands in for it,
// the placeholder art last. An SVG is rasterized at the size it is drawn at.
class AssetLoader : public art::ArtSource {
 public:
  using LogFn = std::function<void(std::string_view)>;

  AssetLoader(std::string assetsDir, const art::PlaceholderArt& art, LogFn log);

  // Never nullptr except when out of memory. w and h give the placeholder's
  // size (a cell picture's is fixed); a real file keeps its own size.
  SurfacePtr picture(std::string_view name, art::PictureRole role, int w, int h);
  // Only the file, nullptr when there is none or it is unreadable; a picture
  // without transparency comes as RGB24, which skips a copy on its way to a
  // texture. The placeholder art is there for the rest. w × h: the size it
  // is drawn at, which an SVG is rasterized to (0 × 0: the file's own).
  SurfacePtr pictureFile(std::string_view name, int w, int h) override;
  SurfacePtr pictureFile(std::string_view name) { return pictureFile(name, 0, 0); }
  // A place's backdrop at w × h, nullptr when the game has none for it.
  SurfacePtr placeBackdrop(std::string_view place, int w, int h) override;
  // Kept for the next ask of a picture, if it is the same one at the same
  // size, at most till the frame ends (forgetHandedBack): the boy composed
  // into a cell and standing in it is drawn once.
  void handBack(std::string_view name, int w, int h, SurfacePtr drawn) override;
  void forgetHandedBack() { handedBack_.reset(); }
  // How many SVG files have been rasterized so far, here or ahead of time.
  [[nodiscard]] std::size_t svgsDrawn() const { return svgsDrawn_; }
  void countSvgsDrawn(std::size_t n) { svgsDrawn_ += n; }

  // A file that may hold a picture: its path, and how the log names it.
  struct Candidate {
    std::string path;
    std::string shown;
  };
  // The files pictureFile() and placeBackdrop() would try, in their order.
  [[nodiscard]] std::vector<Candidate> pictureCandidates(std::string_view name) const;
  [[nodiscard]] std::vector<Candidate> placeCandidates(std::string_view place) const;
  // An SVG document rasterized at w × h (0 × 0: its own size), the
  // picture's shape centred in it, as RGBA32; nullptr with the reason in
  // *why. Touches nothing shared: any thread may call it.
  static SurfacePtr rasterizeSvg(const std::string& bytes, std::uint64_t pixelBudget, int w, int h,
                                 std::string* why);
  // Says once in the log that the file cannot be read and what stands in.
  void refuse(const std::string& shown, const std::string& why);
  [[nodiscard]] std::uint64_t pixelBudget() const { return pixelBudget_; }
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
  SurfacePtr loadFile(std::string_view folder, std::string_view name, std::initializer_list<const char*> exts,
                      bool rgbWhenOpaque, int w = 0, int h = 0);
  SurfacePtr loadPath(const std::string& path, std::string_view folder, bool rgbWhenOpaque, int w, int h);
  SurfacePtr rasterize(const std::string& bytes, const std::string& shown, int w, int h);

  std::string dir_;
  const art::PlaceholderArt& art_;
  LogFn log_;
  std::set<std::string, std::less<>> reported_;
  std::uint64_t pixelBudget_ = kDefaultPicturePixelBudget;
  std::size_t svgsDrawn_ = 0;
  struct HandedBack {
    std::string name;
    int w = 0;
    int h = 0;
    SurfacePtr drawn;
  };
  std::optional<HandedBack> handedBack_;
};

}  // namespace wobblix::engine::sdl
