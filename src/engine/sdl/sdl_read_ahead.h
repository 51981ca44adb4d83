// sdl_read_ahead.h -- the pictures of a level's first screen, made on a worker
// thread while the level select idles, so the frame after the tap finds them
// ready
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/art/art_placeholders.h"
#include "engine/sdl/sdl_assets.h"
#include "engine/sdl/sdl_handles.h"
#include "platform/platform.h"

namespace wobblix::engine::sdl {

// For each level the player may start next: its first cell composed on its
// place (the picture the cell's frame would compose) and the boy's costume
// where he stands there, each at the size its element is drawn at. The
// worker reads and rasterizes SVG files and paints pixels it owns; it
// touches no scene, no font and no content: the main thread plans each
// picture, draws any placeholder a plan needs, takes the finished pixels
// and says in the log what the worker could not read (once, as a picture
// met in a frame is said). A picture the worker cannot make alone (an
// artist's PNG or JPEG, a file it refused) is left to the frame, which makes
// it as it always has. Where there are no threads (the browser build) it
// makes nothing.
class PictureReadAhead {
 public:
  // Finished pixels in the texture's format: only the part that shows.
  struct Made {
    SurfacePtr pixels;  // its bytes in format, whatever the surface says
    Uint32 format = 0;
    int width = 0;  // of the whole picture
    int height = 0;
    SDL_Rect kept{0, 0, 0, 0};  // where the pixels lie in it
    bool opaque = false;
  };

  // opaqueFormat, alphaFormat: the texture formats of pictures without and
  // with transparency (four bytes a pixel).
  PictureReadAhead(AssetLoader& loader, const art::PlaceholderArt& art, Uint32 opaqueFormat,
                   Uint32 alphaFormat);
  // Waits for the picture being made (a few tens of milliseconds at most)
  // and lets go of everything.
  ~PictureReadAhead();
  PictureReadAhead(const PictureReadAhead&) = delete;
  PictureReadAhead& operator=(const PictureReadAhead&) = delete;

  // Whether this build makes anything ahead.
  static bool available();

  // The screens wanted next, likeliest first, replacing the last list:
  // what is no longer on it is dropped, made or not. cell and boy: the sizes
  // a cell picture and the boy's costume are drawn at.
  void expect(const std::vector<platform::SoonShown>& soon, int cellW, int cellH, int boyW, int boyH);
  // The cell picture of the art's current level, if it was made ahead for
  // that level, key, size and texts; one being made is waited for, one not
  // started is left to the caller.
  std::optional<Made> takeCell(std::string_view key, int w, int h);
  // A picture file (the boy's costume) made ahead at w × h, likewise.
  std::optional<Made> takePicture(std::string_view name, int w, int h);
  // Pixels no longer wanted (copied into their texture, or made for a
  // level not chosen): freed on the worker once the frame is presented,
  // afterFrame(). Unmapping megabytes keeps the kernel busy, and a frame's
  // own fresh pages wait for it.
  void letGo(SurfacePtr pixels);
  void afterFrame();
  // What the worker has finished, handed over to be put in textures while
  // the screen idles (the worker wakes the loop with an SDL event of its
  // own for it, which draws a frame).
  struct Finished {
    bool cell = false;
    int level = 0;
    std::string name;
    int w = 0;
    int h = 0;
    Made made;
  };
  std::vector<Finished> takeFinished();
  // Whether a finished picture is still on the list expected.
  [[nodiscard]] bool wants(const Finished& f) const;
  // Says in the log what the worker refused; once a frame.
  void pump();
  // Nothing waiting to be made, being made or being freed.
  [[nodiscard]] bool settled() const;
  // Pictures made and not taken; taken made so far.
  [[nodiscard]] std::size_t held() const;
  [[nodiscard]] std::size_t taken() const { return taken_; }

 private:
  struct Key {
    bool cell = false;
    int level = 0;  // a cell's
    std::string name;
    int w = 0;
    int h = 0;
    int texts = 0;  // the art's texts version a cell was planned under
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct LayerSource {
    std::vector<AssetLoader::Candidate> files;
    SurfacePtr placeholder;  // drawn on the main thread where there is no file
  };
  struct Job {
    Key key;
    art::CellPlan plan;
    std::vector<AssetLoader::Candidate> files;  // the backdrop's, or the picture's
    std::vector<LayerSource> layers;
    std::uint64_t budget = 0;  // the most pixels a file may ask for
  };
  struct Result {
    Key key;
    std::optional<Made> made;  // nullopt: left to the frame
  };
  // A rasterized picture file the next job may use again (the boy composed
  // into a cell, then standing in it).
  struct Spare {
    std::string name;
    int w = 0;
    int h = 0;
    SurfacePtr drawn;
  };

  void work();
  std::optional<Made> makeCell(Job& job, std::optional<Spare>& spare);
  std::optional<Made> makePicture(Job& job, std::optional<Spare>& spare);
  // The first of the files that rasterizes at w × h, noting those refused;
  // nullptr too at one that is not an SVG (the frame decodes those).
  SurfacePtr rasterizeFirst(const std::vector<AssetLoader::Candidate>& files, std::uint64_t budget, int w,
                            int h);
  // The picture file of the name at w × h, kept in spare for the next job.
  const SDL_Surface* pictureFile(const std::string& name, const std::vector<AssetLoader::Candidate>& files,
                                 std::uint64_t budget, int w, int h, std::optional<Spare>& spare);
  std::optional<Made> take(const Key& key);
  [[nodiscard]] bool wanted(const Key& key) const;  // with the lock held
  void letGoLocked(SurfacePtr pixels);

  AssetLoader& loader_;
  const art::PlaceholderArt& art_;
  // The last list expected, its sizes, and the texts it was planned under
  // (main thread only).
  std::vector<platform::SoonShown> soon_;
  std::array<int, 4> sizes_{};
  int plannedTexts_ = 0;
  std::size_t taken_ = 0;
  const Uint32 opaqueFormat_;
  const Uint32 alphaFormat_;
  Uint32 wakeEvent_ = 0;  // an SDL event type of its own, which draws a frame

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Key> wanted_;
  std::deque<Job> queue_;
  std::vector<Result> results_;
  std::vector<Key> handedOver_;                               // finished and taken, held by the texture cache
  std::optional<Key> busy_;                                   // the job the worker is making
  std::vector<SurfacePtr> letGo_;                             // to be freed after this frame
  std::vector<SurfacePtr> freed_;                             // for the worker to free now
  bool freeing_ = false;                                      // till the worker has freed them
  std::vector<std::pair<std::string, std::string>> refused_;  // shown, why: for the log
  std::size_t svgsDrawn_ = 0;                                 // not yet counted by the loader
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace wobblix::engine::sdl
