// sdl_read_ahead.cpp -- a level's first pictures made on a worker thread
#include "engine/sdl/sdl_read_ahead.h"

#include <algorithm>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/durable_file.h"
#include "engine/sdl/sdl_textures.h"

namespace wobblix::engine::sdl {

namespace {

// Four-byte formats whose bytes lie r, g, b, a in memory, as the canvas's
// do, or b, g, r, a: one swap away.
bool sameBytesAsCanvas(Uint32 format) {
  return SDL_BYTEORDER == SDL_LIL_ENDIAN &&
         (format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_BGR888);
}
bool swappedFromCanvas(Uint32 format) {
  return SDL_BYTEORDER == SDL_LIL_ENDIAN &&
         (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888);
}

// An RGBA32 picture's bytes laid out as format has them, in its own pixels
// where they only move about (the surface still says RGBA32); another
// surface where they do not. *as: the format the bytes are in.
SurfacePtr inFormat(SurfacePtr s, Uint32 format, Uint32* as) {
  *as = format;
  if (!s || sameBytesAsCanvas(format)) return s;
  if (swappedFromCanvas(format)) {
    for (int y = 0; y < s->h; ++y) {
      auto* p = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
      for (int x = 0; x < s->w; ++x, p += 4) std::swap(p[0], p[2]);
    }
    return s;
  }
  return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), format, 0));
}

// The part of pixels inside part, in a surface of its own.
SurfacePtr cut(const SDL_Surface& s, const SDL_Rect& part) {
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, s.format->format));
  if (!out) return nullptr;
  for (int y = 0; y < part.h; ++y) {
    std::memcpy(static_cast<std::uint8_t*>(out->pixels) + static_cast<std::size_t>(y) * out->pitch,
                static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::size_t>(part.y + y) * s.pitch +
                    static_cast<std::size_t>(part.x) * 4,
                static_cast<std::size_t>(part.w) * 4);
  }
  return out;
}

}  // namespace

bool PictureReadAhead::available() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return false;
#else
  return true;
#endif
}

PictureReadAhead::PictureReadAhead(AssetLoader& loader, const art::PlaceholderArt& art, Uint32 opaqueFormat,
                                   Uint32 alphaFormat)
    : loader_(loader), art_(art), opaqueFormat_(opaqueFormat), alphaFormat_(alphaFormat) {}

PictureReadAhead::~PictureReadAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  // The rasterizer cannot be stopped midway; the game closing waits for
  // the one picture it is drawing.
  if (worker_.joinable()) worker_.join();
}

bool PictureReadAhead::wanted(const Key& key) const {
  return std::find(wanted_.begin(), wanted_.end(), key) != wanted_.end();
}

void PictureReadAhead::expect(const std::vector<platform::SoonShown>& soon, int cellW, int cellH, int boyW,
                              int boyH) {
  if (!available()) return;
  // Planned again when the texts change (the places are read after the
  // first frame): see pump().
  soon_ = soon;
  sizes_ = {cellW, cellH, boyW, boyH};
  plannedTexts_ = art_.textsVersion();
  // What each screen needs, planned here, where the content and the fonts
  // may be read.
  std::vector<Job> jobs;
  auto has = [&jobs](const Key& k) {
    return std::any_of(jobs.begin(), jobs.end(), [&k](const Job& j) { return j.key == k; });
  };
  std::vector<Key> keys;
  for (const platform::SoonShown& s : soon) {
    // An artist's picture of the cell stands in for its place; the frame
    // reads it, as any file but our SVG.
    const std::optional<art::CellPlan> plan = loader_.pictureCandidates(s.cell).empty()
                                                  ? art_.planCell(s.level, s.cell, cellW, cellH)
                                                  : std::nullopt;
    if (plan) {
      Key key{true, s.level, s.cell, cellW, cellH, art_.textsVersion()};
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
      if (!has(key))
        jobs.push_back(Job{key, *plan, loader_.placeCandidates(plan->place), {}, loader_.pixelBudget()});
    }
    if (!s.costume.empty() && boyW > 0 && boyH > 0) {
      Key key{false, 0, s.costume, boyW, boyH, 0};
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
      if (!has(key))
        jobs.push_back(Job{key, {}, loader_.pictureCandidates(s.costume), {}, loader_.pixelBudget()});
    }
  }
  std::unique_lock lock(mutex_);
  if (keys == wanted_) return;
  wanted_ = keys;
  std::erase_if(queue_, [this](const Job& j) { return !wanted(j.key); });
  // Unmapping megabytes of pixels takes the kernel a while: the worker does
  // it, not the frame that starts a level.
  for (auto r = results_.begin(); r != results_.end();) {
    if (wanted(r->key)) {
      ++r;
      continue;
    }
    if (r->made) letGoLocked(std::move(r->made->pixels));
    r = results_.erase(r);
  }
  std::erase_if(handedOver_, [this](const Key& k) { return !wanted(k); });
  std::erase_if(jobs, [this](const Job& j) {
    auto same = [&j](const auto& other) { return other.key == j.key; };
    return (busy_ && *busy_ == j.key) || std::any_of(queue_.begin(), queue_.end(), same) ||
           std::any_of(results_.begin(), results_.end(), same) ||
           std::find(handedOver_.begin(), handedOver_.end(), j.key) != handedOver_.end();
  });
  if (jobs.empty()) return;
  lock.unlock();
  // The placeholders of things without a file are drawn here: the worker
  // has no fonts.
  for (Job& job : jobs) {
    for (const art::CellLayer& layer : job.plan.layers) {
      LayerSource source{loader_.pictureCandidates(layer.name), nullptr};
      if (source.files.empty()) source.placeholder = art::toSurface(art_.layerPlaceholder(layer));
      job.layers.push_back(std::move(source));
    }
  }
  lock.lock();
  for (Job& job : jobs) queue_.push_back(std::move(job));
  if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  lock.unlock();
  changed_.notify_all();
}

void PictureReadAhead::work() {
  std::unique_lock lock(mutex_);
  std::optional<Spare> spare;
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty() || freeing_; });
    if (stopping_) return;
    if (freeing_) {
      std::vector<SurfacePtr> gone;
      gone.swap(freed_);
      lock.unlock();
      gone.clear();
      lock.lock();
      freeing_ = !freed_.empty();
      continue;
    }
    Job job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = job.key;
    lock.unlock();
    std::optional<Made> made = job.key.cell ? makeCell(job, spare) : makePicture(job, spare);
    // The job's placeholders and files go here, off the main thread.
    job = Job{};
    lock.lock();
    const Key key = *busy_;
    busy_.reset();
    const bool wake = made.has_value() && wakeEvent_ != 0;
    if (wanted(key)) results_.push_back(Result{key, std::move(made)});
    if (queue_.empty()) {
      spare.reset();
#ifdef __GLIBC__
      // The rasterizer's many small blocks stay in this thread's heap once
      // freed; handed back, they do not sit beside the pictures held.
      lock.unlock();
      malloc_trim(0);
      lock.lock();
#endif
    }
    changed_.notify_all();
    if (wake) {
      // The loop sleeps while the level select stands still: a frame puts
      // the picture in its texture.
      SDL_Event ev{};
      ev.type = wakeEvent_;
      SDL_PushEvent(&ev);
    }
  }
}

SurfacePtr PictureReadAhead::rasterizeFirst(const std::vector<AssetLoader::Candidate>& files,
                                            std::uint64_t budget, int w, int h) {
  for (const AssetLoader::Candidate& file : files) {
    // An artist's PNG or JPEG is the frame's to decode.
    if (!file.path.ends_with(".svg")) return nullptr;
    std::string bytes;
    std::string why;
    SurfacePtr s;
    if (readPlayerFile(file.path, &bytes, &why) == FileRead::Found)
      s = AssetLoader::rasterizeSvg(bytes, budget, w, h, &why);
    std::lock_guard lock(mutex_);
    if (s) {
      ++svgsDrawn_;
      return s;
    }
    refused_.emplace_back(file.shown, why);
  }
  return nullptr;
}

const SDL_Surface* PictureReadAhead::pictureFile(const std::string& name,
                                                 const std::vector<AssetLoader::Candidate>& files,
                                                 std::uint64_t budget, int w, int h,
                                                 std::optional<Spare>& spare) {
  if (!spare || spare->name != name || spare->w != w || spare->h != h) {
    spare.reset();
    SurfacePtr drawn = rasterizeFirst(files, budget, w, h);
    if (!drawn) return nullptr;
    spare = Spare{name, w, h, std::move(drawn)};
  }
  return spare->drawn.get();
}

std::optional<PictureReadAhead::Made> PictureReadAhead::makeCell(Job& job, std::optional<Spare>& spare) {
  const int w = job.key.w;
  const int h = job.key.h;
  SurfacePtr backdrop = rasterizeFirst(job.files, job.budget, w, h);
  if (!backdrop) return std::nullopt;
  // The place is composed in the rasterizer's own pixels, unless it is seen
  // nearer, which reads them while it writes the canvas.
  art::Canvas c = job.plan.near ? art::Canvas(w, h) : art::Canvas(std::move(backdrop));
  if (c.width() != w || c.height() != h) return std::nullopt;
  {
    const SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(c.bytes().data()), w,
                                                             h, 32, w * 4, SDL_PIXELFORMAT_RGBA32));
    if (!art::PlaceholderArt::paintPlace(c, job.plan, job.plan.near ? backdrop.get() : view.get()))
      return std::nullopt;
  }
  backdrop.reset();
  for (std::size_t i = 0; i < job.plan.layers.size(); ++i) {
    const art::CellLayer& layer = job.plan.layers[i];
    const LayerSource& source = job.layers[i];
    const SDL_Surface* drawn =
        source.placeholder ? source.placeholder.get()
                           : pictureFile(layer.name, source.files, job.budget, layer.w, layer.h, spare);
    // A refused file's placeholder needs the fonts: the frame draws it.
    if (drawn == nullptr) return std::nullopt;
    art::PlaceholderArt::paintLayer(c, layer, drawn);
  }
  const std::span<const std::uint8_t> px = c.bytes();
  for (std::size_t i = 3; i < px.size(); i += 4) {
    if (px[i] != 255) return std::nullopt;
  }
  Uint32 format = 0;
  SurfacePtr pixels = inFormat(std::move(c).takeSurface(), opaqueFormat_, &format);
  if (!pixels) return std::nullopt;
  return Made{std::move(pixels), format, w, h, SDL_Rect{0, 0, w, h}, true};
}

std::optional<PictureReadAhead::Made> PictureReadAhead::makePicture(Job& job, std::optional<Spare>& spare) {
  const int w = job.key.w;
  const int h = job.key.h;
  const SDL_Surface* drawn = pictureFile(job.key.name, job.files, job.budget, w, h, spare);
  if (drawn == nullptr) return std::nullopt;
  // As the texture cache keeps a picture: opaque in the format without
  // transparency, else only the part that shows. A copy: the drawing may
  // serve the next cell too.
  const bool opaque = allOpaque(drawn);
  SDL_Rect part{0, 0, w, h};
  if (!opaque) {
    const SDL_Rect visible = visiblePart(drawn);
    if (visible.w > 0 && static_cast<long>(visible.w) * visible.h * 4 < static_cast<long>(w) * h * 3)
      part = visible;
  }
  Uint32 format = 0;
  SurfacePtr pixels = inFormat(cut(*drawn, part), opaque ? opaqueFormat_ : alphaFormat_, &format);
  if (!pixels) return std::nullopt;
  return Made{std::move(pixels), format, w, h, part, opaque};
}

std::optional<PictureReadAhead::Made> PictureReadAhead::take(const Key& key) {
  std::optional<Made> made;
  {
    std::unique_lock lock(mutex_);
    if (auto q = std::find_if(queue_.begin(), queue_.end(), [&key](const Job& j) { return j.key == key; });
        q != queue_.end()) {
      // Not started: the frame makes it at once rather than wait behind
      // the others.
      queue_.erase(q);
    } else {
      changed_.wait(lock, [&] { return !busy_ || !(*busy_ == key); });
      auto r = std::find_if(results_.begin(), results_.end(),
                            [&key](const Result& res) { return res.key == key; });
      if (r != results_.end()) {
        made = std::move(r->made);
        results_.erase(r);
        taken_ += made ? 1 : 0;
      }
    }
    std::erase(wanted_, key);
  }
  // What the worker refused is said before the frame meets the file.
  pump();
  return made;
}

std::optional<PictureReadAhead::Made> PictureReadAhead::takeCell(std::string_view key, int w, int h) {
  if (!available()) return std::nullopt;
  return take(Key{true, art_.level(), std::string(key), w, h, art_.textsVersion()});
}

std::optional<PictureReadAhead::Made> PictureReadAhead::takePicture(std::string_view name, int w, int h) {
  if (!available()) return std::nullopt;
  return take(Key{false, 0, std::string(name), w, h, 0});
}

std::vector<PictureReadAhead::Finished> PictureReadAhead::takeFinished() {
  std::vector<Finished> out;
  std::lock_guard lock(mutex_);
  for (Result& r : results_) {
    if (!r.made) continue;
    out.push_back(Finished{r.key.cell, r.key.level, r.key.name, r.key.w, r.key.h, std::move(*r.made)});
    handedOver_.push_back(r.key);
    taken_ += 1;
  }
  // Those the worker left to the frame are made there all the same.
  results_.clear();
  return out;
}

bool PictureReadAhead::wants(const Finished& f) const {
  std::lock_guard lock(mutex_);
  const Key key{f.cell, f.level, f.name, f.w, f.h, 0};
  return std::any_of(wanted_.begin(), wanted_.end(), [&key](const Key& k) {
    return k.cell == key.cell && k.level == key.level && k.name == key.name && k.w == key.w && k.h == key.h;
  });
}

void PictureReadAhead::pump() {
  if (!soon_.empty() && plannedTexts_ != art_.textsVersion()) {
    const std::vector<platform::SoonShown> soon = soon_;
    expect(soon, sizes_[0], sizes_[1], sizes_[2], sizes_[3]);
  }
  std::vector<std::pair<std::string, std::string>> refused;
  std::size_t drawn = 0;
  {
    std::lock_guard lock(mutex_);
    refused.swap(refused_);
    std::swap(drawn, svgsDrawn_);
  }
  loader_.countSvgsDrawn(drawn);
  for (const auto& [shown, why] : refused) loader_.refuse(shown, why);
}

void PictureReadAhead::letGo(SurfacePtr pixels) {
  if (!pixels) return;
  std::lock_guard lock(mutex_);
  letGoLocked(std::move(pixels));
}

void PictureReadAhead::letGoLocked(SurfacePtr pixels) {
  letGo_.push_back(std::move(pixels));
}

void PictureReadAhead::afterFrame() {
  std::vector<SurfacePtr> now;
  {
    std::lock_guard lock(mutex_);
    if (letGo_.empty()) return;
    if (!worker_.joinable()) {
      now.swap(letGo_);
      return;
    }
    for (SurfacePtr& s : letGo_) freed_.push_back(std::move(s));
    letGo_.clear();
    freeing_ = true;
  }
  changed_.notify_all();
}

bool PictureReadAhead::settled() const {
  std::lock_guard lock(mutex_);
  return queue_.empty() && !busy_ && !freeing_;
}

std::size_t PictureReadAhead::held() const {
  std::lock_guard lock(mutex_);
  return results_.size();
}

}  // namespace wobblix::engine::sdl
