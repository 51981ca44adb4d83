// web_audio.cpp -- clip making, tune slices and the audio sources of the
// browser; the page's side is web_audio_library.js
#include "engine/web/web_audio.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>

#include "engine/sound_files.h"
#include "engine/synth/synth_dsp.h"
#include "engine/synth/synth_fallback.h"

extern "C" {
// web_audio_library.js
int wobblix_web_audio_open();
void wobblix_web_audio_close();
void wobblix_web_audio_clip(int id, const float* samples, int n);
void wobblix_web_audio_decode(int id, const std::uint8_t* bytes, int n);
void wobblix_web_audio_tune(int id, int total);
void wobblix_web_audio_tune_part(int id, const float* samples, int n);
void wobblix_web_audio_slice_took(double ms);
void wobblix_web_audio_free(int id);
void wobblix_web_audio_play(int source, int id, int loop, int music);
int wobblix_web_audio_shot(int source, int id, int most);
void wobblix_web_audio_stop(int source, int oneShotsToo);
int wobblix_web_audio_playing(int source);
void wobblix_web_audio_gain(int source, double gain);
void wobblix_web_audio_drop_source(int source);

EMSCRIPTEN_KEEPALIVE void wobblix_web_audio_decoded(int id, double bytes, const char* why);
}

namespace wobblix::engine::web {

namespace {

// A tune's slice stays well under a frame, even on a slow phone: the page
// goes on answering taps and drawing while a tune is made.
constexpr double kSliceMs = 3;
// Samples made at a time within a slice: half the desktop's streaming
// block, a millisecond or two here.
constexpr std::size_t kStep = synth::WavStream::kBlock / 2;

WebAudio* theAudio = nullptr;  // the page has one device; its callbacks find it here

// The mixer on the desktop clips each sound at full scale; the same here,
// before the page's nodes add them up.
void clip(std::vector<float>& samples) {
  for (float& v : samples) v = std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- sounds

bool WebSound::music() const {
  return synth::musicNumber(name_).has_value();
}

void WebSound::make() {
  if (state_ != State::Unmade) return;
  if (!placeholder_) {
    if (std::optional<SoundFile> found = findSoundFile(audio_.soundsDir_, name_)) {
      file_ = std::move(found->file);
      state_ = State::Decoding;
      wobblix_web_audio_decode(id_, found->bytes.data(), static_cast<int>(found->bytes.size()));
      return;
    }
  }
  makePlaceholder();
}

void WebSound::makePlaceholder() {
  placeholder_ = true;
  if (const std::optional<int> number = synth::musicNumber(name_)) {
    tune_ = audio_.synth_.tune(*number);
    made_ = 0;
    state_ = State::Making;
    wobblix_web_audio_tune(id_, static_cast<int>(tune_->samples()));
    bytes_ = tune_->samples() * sizeof(float);
    // Even the first slice waits for the page's timer: a tune asked for
    // while the page starts a level then begins once that work is done,
    // instead of running dry in the middle of it.
    audio_.making_ = this;
    audio_.scheduleSlices();
    return;
  }
  std::vector<float> samples = audio_.synth_.effect(name_);
  clip(samples);
  wobblix_web_audio_clip(id_, samples.data(), static_cast<int>(samples.size()));
  bytes_ = samples.size() * sizeof(float);
  audio_.decoded_ += bytes_;
  state_ = State::Ready;
  audio_.trim(this);
}

// A file that assets/ holds but the browser refuses is reported once and
// replaced, so the game sounds the same as with no file at all.
void WebSound::decoded(std::int64_t bytes, std::string_view why) {
  if (bytes < 0) {
    audio_.log_(soundFileRefusal(file_, why));
    makePlaceholder();
    return;
  }
  state_ = State::Ready;
  bytes_ = static_cast<std::size_t>(bytes);
  if (!music()) {
    audio_.decoded_ += bytes_;
    audio_.trim(this);
  }
}

bool WebSound::makeSlice() {
  if (!tune_) return false;
  const double began = emscripten_get_now();
  const std::size_t total = tune_->samples();
  std::vector<float> slice;
  double now = began;
  double blockMs = 0;
  // Blocks while the next is likely to end within the slice; at least one.
  do {
    const std::size_t n = std::min(kStep, total - made_);
    const std::size_t at = slice.size();
    slice.resize(at + n, 0.0f);
    tune_->render(made_, n, slice.data() + at);
    made_ += n;
    const double then = now;
    now = emscripten_get_now();
    blockMs = now - then;
  } while (made_ < total && now + blockMs < began + kSliceMs);
  clip(slice);
  wobblix_web_audio_tune_part(id_, slice.data(), static_cast<int>(slice.size()));
  wobblix_web_audio_slice_took(emscripten_get_now() - began);
  if (made_ < total) return true;
  // The page holds the whole tune now and loops it by itself.
  tune_.reset();
  state_ = State::Ready;
  return false;
}

void WebSound::forget() {
  if (state_ == State::Unmade) return;
  if (!music()) audio_.decoded_ -= std::min(audio_.decoded_, bytes_);
  if (audio_.making_ == this) audio_.making_ = nullptr;
  wobblix_web_audio_free(id_);
  tune_.reset();
  bytes_ = 0;
  state_ = State::Unmade;
}

// ---------------------------------------------------------------- sources

WebAudioSource::WebAudioSource(WebAudio& audio, std::string name, int id)
    : BasicAudioSource(std::move(name)), audio_(audio), id_(id) {}

WebAudioSource::~WebAudioSource() {
  stop();
  if (audio_.device_) wobblix_web_audio_drop_source(id_);
}

void WebAudioSource::applyGain() {
  if (audio_.device_) wobblix_web_audio_gain(id_, mute_ ? 0.0 : static_cast<double>(volume_));
}

void WebAudioSource::setClip(const platform::Clip* clip) {
  if (clip == clip_) return;
  // A source handed another clip stops what it was playing.
  if (playing()) stop();
  clip_ = clip;
}

void WebAudioSource::play() {
  if (clip_ == nullptr) return;
  // Play restarts from the beginning, as a fresh press of the source; its
  // one-shots ring on.
  halt(/*oneShotsToo=*/false);
  if (!audio_.device_) {
    loopStarted_ = loop_;
    return;
  }
  WebSound& sound = audio_.sound(clip_->name());
  if (audio_.holding_ && sound.state() == WebSound::State::Unmade) {
    wait();
    return;
  }
  start(sound);
}

void WebAudioSource::wait() {
  waiting_ = true;
  audio_.waiting_.push_back(this);
}

void WebAudioSource::start(WebSound& sound) {
  sound.make();
  if (sound.state() == WebSound::State::Decoding) {
    wait();
    return;
  }
  sound.lastUsed_ = ++audio_.plays_;
  applyGain();
  const bool music = sound.music();
  wobblix_web_audio_play(id_, sound.id_, loop_ ? 1 : 0, music ? 1 : 0);
  if (music) audio_.forgetMusicBut(&sound);
}

void WebAudioSource::playOneShot(const platform::Clip* clip) {
  if (clip == nullptr || !audio_.device_) return;
  WebSound& sound = audio_.sound(clip->name());
  sound.make();
  if (sound.state() == WebSound::State::Decoding) {
    audio_.waitingShots_.emplace_back(this, &sound);
    return;
  }
  sound.lastUsed_ = ++audio_.plays_;
  applyGain();
  wobblix_web_audio_shot(id_, sound.id_, WebAudio::kOneShots);
}

void WebAudioSource::stop() {
  halt(/*oneShotsToo=*/true);
}

void WebAudioSource::halt(bool oneShotsToo) {
  loopStarted_ = false;
  waiting_ = false;
  std::erase(audio_.waiting_, this);
  if (oneShotsToo) std::erase_if(audio_.waitingShots_, [this](const auto& w) { return w.first == this; });
  if (audio_.device_) wobblix_web_audio_stop(id_, oneShotsToo ? 1 : 0);
}

bool WebAudioSource::playing() const {
  if (waiting_) return true;
  if (!audio_.device_) return loopStarted_;
  return wobblix_web_audio_playing(id_) != 0;
}

void WebAudioSource::setMute(bool mute) {
  BasicAudioSource::setMute(mute);
  applyGain();
}

void WebAudioSource::setVolume(float volume) {
  BasicAudioSource::setVolume(volume);
  applyGain();
}

// ---------------------------------------------------------------- the device

WebAudio::WebAudio(const std::string& assetsDir, LogFn log)
    : soundsDir_(assetsDir + "/sounds"),
      log_(log ? std::move(log) : [](std::string_view) {}),
      synth_(assetsDir, log_) {
  device_ = wobblix_web_audio_open() != 0;
  if (!device_) log_("no audio in this browser; the game plays silent");
  theAudio = this;
}

WebAudio::~WebAudio() {
  theAudio = nullptr;
  if (device_) wobblix_web_audio_close();
}

void WebAudio::release() {
  holding_ = false;
  std::vector<WebAudioSource*> waiting;
  waiting.swap(waiting_);
  for (WebAudioSource* s : waiting) {
    // A clip changed or a stop since the play leaves nothing to start.
    if (!s->waiting_ || s->clip_ == nullptr) continue;
    s->waiting_ = false;
    s->start(sound(s->clip_->name()));
  }
}

void WebAudio::startWaiting(const WebSound* made) {
  std::vector<WebAudioSource*> waiting;
  for (WebAudioSource* s : waiting_) {
    if (s->clip_ != nullptr && s->clip_->name() == made->name()) waiting.push_back(s);
  }
  std::erase_if(waiting_, [made](const WebAudioSource* s) {
    return s->clip_ != nullptr && s->clip_->name() == made->name();
  });
  for (WebAudioSource* s : waiting) {
    s->waiting_ = false;
    s->start(sound(made->name()));
  }
  std::vector<std::pair<WebAudioSource*, WebSound*>> shots;
  for (const auto& w : waitingShots_) {
    if (w.second == made) shots.push_back(w);
  }
  std::erase_if(waitingShots_, [made](const auto& w) { return w.second == made; });
  for (const auto& [source, s] : shots) {
    s->lastUsed_ = ++plays_;
    source->applyGain();
    wobblix_web_audio_shot(source->id_, s->id_, kOneShots);
  }
}

void WebAudio::decoded(int soundId, std::int64_t bytes, std::string_view why) {
  if (soundId < 0 || static_cast<std::size_t>(soundId) >= byId_.size()) return;
  WebSound* s = byId_[static_cast<std::size_t>(soundId)];
  if (s->state() != WebSound::State::Decoding) return;
  s->decoded(bytes, why);
  startWaiting(s);
}

void WebAudio::trim(const WebSound* keep) {
  if (decoded_ <= kDecodedBudget) return;
  std::vector<WebSound*> idle;
  for (auto& [name, s] : sounds_) {
    if (s.get() != keep && !s->music() && s->state() == WebSound::State::Ready) idle.push_back(s.get());
  }
  std::sort(idle.begin(), idle.end(),
            [](const WebSound* a, const WebSound* b) { return a->lastUsed_ < b->lastUsed_; });
  for (WebSound* s : idle) {
    if (decoded_ <= kDecodedBudget / 2) break;
    s->forget();
  }
}

void WebAudio::forgetMusicBut(const WebSound* playing) {
  // The new tune has stopped the last: one left behind (the menus' in a
  // level, a level's in the menus) would hold its samples, a few megabytes,
  // until it plays again, and it is cheap to make anew then.
  for (auto& [name, s] : sounds_) {
    if (s.get() != playing && s->music()) s->forget();
  }
}

void WebAudio::scheduleSlices() {
  if (slicesDue_ || making_ == nullptr) return;
  slicesDue_ = true;
  emscripten_set_timeout(
      [](void*) {
        if (theAudio != nullptr) theAudio->makeSlices();
      },
      0, nullptr);
}

void WebAudio::makeSlices() {
  slicesDue_ = false;
  if (making_ == nullptr) return;
  if (!making_->makeSlice()) {
    making_ = nullptr;
    return;
  }
  scheduleSlices();
}

WebSound& WebAudio::sound(std::string_view name) {
  if (auto it = sounds_.find(name); it != sounds_.end()) return *it->second;
  const int id = static_cast<int>(byId_.size());
  auto made = std::make_unique<WebSound>(*this, std::string(name), id);
  byId_.push_back(made.get());
  return *sounds_.emplace(std::string(name), std::move(made)).first->second;
}

std::unique_ptr<platform::AudioSource> WebAudio::createSource(const std::string& name,
                                                              const AudioSettings& settings) {
  auto source = std::make_unique<WebAudioSource>(*this, name, nextSource_++);
  source->setVolume(settings.volume);
  source->setLoop(settings.loop);
  source->setMute(settings.mute);
  return source;
}

}  // namespace wobblix::engine::web

void wobblix_web_audio_decoded(int id, double bytes, const char* why) {
  if (wobblix::engine::web::theAudio != nullptr) {
    wobblix::engine::web::theAudio->decoded(id, static_cast<std::int64_t>(bytes), why != nullptr ? why : "");
  }
}
