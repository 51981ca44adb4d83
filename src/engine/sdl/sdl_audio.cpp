// sdl_audio.cpp -- mixer set-up, clip loading and the audio sources
#include "engine/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/sound_files.h"
#include "engine/synth/synth_dsp.h"
#include "engine/synth/synth_fallback.h"

namespace wobblix::engine::sdl {

namespace {

constexpr int kRate = 44100;
constexpr int kOutChannels = 2;
#ifdef __EMSCRIPTEN__
// A browser mixes on the page's main thread, in float: mixed in float, the
// samples need no conversion there, and a longer buffer calls the mixer a
// quarter as often (its latency, 85 ms, is not felt in a point-and-click).
constexpr Uint16 kFormat = AUDIO_F32SYS;
constexpr int kChunkSamples = 4096;
#else
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kChunkSamples = 1024;
#endif

// A made-up tune as a read-only stream the mixer plays from, mixed as it
// is read. The stream owns its tune; closing it frees both.
SDL_RWops* tuneStream(std::unique_ptr<synth::BlockSource> tune) {
  struct Stream {
    synth::WavStream file;
    Sint64 at = 0;
  };
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = new Stream{synth::WavStream(std::move(tune))};
  rw->hidden.unknown.data2 = nullptr;
  rw->size = [](SDL_RWops* c) -> Sint64 {
    return static_cast<Sint64>(static_cast<Stream*>(c->hidden.unknown.data1)->file.size());
  };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    auto* s = static_cast<Stream*>(c->hidden.unknown.data1);
    const auto end = static_cast<Sint64>(s->file.size());
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s->at : end;
    if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END) {
      return SDL_SetError("unknown seek origin");
    }
    s->at = std::clamp<Sint64>(base + offset, 0, end);
    return s->at;
  };
  rw->read = [](SDL_RWops* c, void* to, std::size_t size, std::size_t count) -> std::size_t {
    auto* s = static_cast<Stream*>(c->hidden.unknown.data1);
    if (size == 0 || count == 0) return 0;
    const std::size_t got =
        s->file.read(static_cast<std::size_t>(s->at), static_cast<std::uint8_t*>(to), size * count);
    s->at += static_cast<Sint64>(got);
    return got / size;
  };
  rw->write = [](SDL_RWops*, const void*, std::size_t, std::size_t) -> std::size_t {
    SDL_SetError("a tune is read-only");
    return 0;
  };
  rw->close = [](SDL_RWops* c) -> int {
    delete static_cast<Stream*>(c->hidden.unknown.data1);
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

}  // namespace

// ---------------------------------------------------------------- sounds

bool SdlSound::streamed() const {
  return synth::musicNumber(name_).has_value();
}

void SdlSound::load() {
  if (loaded_) return;
  loaded_ = true;
  if (std::optional<SoundFile> found = findSoundFile(audio_.soundsDir_, name_)) {
    file_ = std::move(found->file);
    bytes_ = std::move(found->bytes);
    return;
  }
  usePlaceholder();
}

void SdlSound::usePlaceholder() {
  if (chunk_) audio_.decoded_ -= chunk_->alen;
  chunk_.reset();
  music_.reset();
  bytes_.clear();
  bytes_.shrink_to_fit();
  placeholder_ = true;
  if (const std::optional<int> number = synth::musicNumber(name_)) {
    // Mixed as it plays (music()): no bytes to hold, only the notes.
    tune_ = audio_.synth_.tune(*number);
    seconds_ = static_cast<double>(tune_->samples()) / synth::kRate;
    return;
  }
  const std::vector<std::int16_t> pcm = synth::toPcm(audio_.synth_.effect(name_));
  bytes_ = synth::wavBytes(pcm);
  seconds_ = static_cast<double>(pcm.size()) / synth::kRate;
}

// A file that assets/ holds but the decoder refuses is reported once and
// replaced, so the game sounds the same as with no file at all.
void SdlSound::refuseFile() {
  audio_.log_(soundFileRefusal(file_, Mix_GetError()));
  usePlaceholder();
}

void SdlSound::forget() {
  if (chunk_) audio_.decoded_ -= chunk_->alen;
  chunk_.reset();
  pcm_.clear();
  pcm_.shrink_to_fit();
  bytes_.clear();
  bytes_.shrink_to_fit();
  loaded_ = false;
}

// The mixer's own loader keeps the whole conversion buffer, several times
// the sound's size; the samples are copied out to a buffer of their size.
ChunkPtr SdlSound::decode() {
  ChunkPtr loaded(Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())), 1));
  if (!loaded) return nullptr;
  pcm_.assign(loaded->abuf, loaded->abuf + loaded->alen);
  return ChunkPtr(Mix_QuickLoad_RAW(pcm_.data(), static_cast<Uint32>(pcm_.size())));
}

Mix_Chunk* SdlSound::chunk() {
  lastUsed_ = SDL_GetTicks64();
  if (chunk_ || !audio_.device_) return chunk_.get();
  load();
  chunk_ = decode();
  if (!chunk_ && !placeholder_) {
    refuseFile();
    chunk_ = decode();
  }
  if (chunk_) {
    int freq = kRate;
    Uint16 format = AUDIO_S16SYS;
    int channels = kOutChannels;
    Mix_QuerySpec(&freq, &format, &channels);
    const int bytesPerFrame = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    if (bytesPerFrame > 0 && freq > 0) seconds_ = static_cast<double>(chunk_->alen) / bytesPerFrame / freq;
    audio_.decoded_ += chunk_->alen;
    audio_.trim(this);
    // The decoded copy is all that plays; the file's bytes would only be
    // needed to decode it again, and a forgotten sound reads them anew.
    if (!streamed()) {
      bytes_.clear();
      bytes_.shrink_to_fit();
    }
  }
  return chunk_.get();
}

Mix_Music* SdlSound::music() {
  if (music_ || !audio_.device_) return music_.get();
  load();
  auto open = [this]() -> SDL_RWops* {
    if (placeholder_) {
      std::unique_ptr<synth::BlockSource> tune = std::move(tune_);
      if (!tune) tune = audio_.synth_.tune(synth::musicNumber(name_).value_or(0));
      return tuneStream(std::move(tune));
    }
    return SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  };
  music_.reset(Mix_LoadMUS_RW(open(), 1));
  if (!music_ && !placeholder_) {
    refuseFile();
    music_.reset(Mix_LoadMUS_RW(open(), 1));
  }
  if (music_) {
    const double d = Mix_MusicDuration(music_.get());
    if (d > 0) seconds_ = d;
  }
  return music_.get();
}

double SdlSound::seconds() {
  if (seconds_ > 0) return seconds_;
  load();
  if (seconds_ == 0) {
    if (streamed()) {
      music();
    } else {
      chunk();
    }
  }
  // The game asks the length of many clips it never plays, or plays much
  // later: the bytes read or made up to learn it are not kept for that.
  if (seconds_ > 0 && !chunk_ && !music_) {
    bytes_.clear();
    bytes_.shrink_to_fit();
    tune_.reset();
    loaded_ = false;
  }
  return seconds_;
}

// ---------------------------------------------------------------- sources

SdlAudioSource::SdlAudioSource(SdlAudio& audio, std::string name, int channel)
    : BasicAudioSource(std::move(name)), audio_(audio), channel_(channel) {}

SdlAudioSource::~SdlAudioSource() {
  if (audio_.device_) stop();
  std::erase(audio_.held_, this);
}

int SdlAudioSource::mixerVolume() const {
  if (mute_) return 0;
  return static_cast<int>(std::lround(std::clamp(volume_, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

void SdlAudioSource::applyVolume() {
  if (!audio_.device_) return;
  const int v = mixerVolume();
  if (audio_.musicOwner_ == this) Mix_VolumeMusic(v);
  Mix_Volume(channel_, v);
  for (std::size_t i = 0; i < audio_.oneShotOwner_.size(); ++i) {
    const int ch = SdlAudio::kSourceChannels + static_cast<int>(i);
    if (audio_.oneShotOwner_[i] == this && Mix_Playing(ch)) Mix_Volume(ch, v);
  }
}

void SdlAudioSource::setClip(const platform::Clip* clip) {
  if (clip == clip_) return;
  // A source handed another clip stops what it was playing.
  if (playing()) stop();
  clip_ = clip;
}

void SdlAudioSource::play() {
  if (clip_ == nullptr) return;
  SdlSound& sound = audio_.sound(clip_->name());
  if (audio_.holding_ && audio_.device_ && !sound.chunk_ && !sound.music_) {
    if (playing()) stop();
    held_ = true;
    if (std::find(audio_.held_.begin(), audio_.held_.end(), this) == audio_.held_.end())
      audio_.held_.push_back(this);
    return;
  }
  held_ = false;
  start();
}

void SdlAudioSource::start() {
  SdlSound& sound = audio_.sound(clip_->name());
  if (!audio_.device_) {
    silentUntil_ =
        loop_ ? std::numeric_limits<std::uint64_t>::max()
              : SDL_GetTicks64() + static_cast<std::uint64_t>(std::max(sound.seconds(), 0.05) * 1000);
    return;
  }
  // Play restarts from the beginning, as a fresh press of the source.
  Mix_HaltChannel(channel_);
  if (audio_.musicOwner_ == this) Mix_HaltMusic();
  if (sound.streamed()) {
    Mix_Music* m = sound.music();
    if (m == nullptr) return;
    audio_.musicOwner_ = this;
    Mix_VolumeMusic(mixerVolume());
    Mix_PlayMusic(m, loop_ ? -1 : 1);
    Mix_VolumeMusic(mixerVolume());
    audio_.forgetMusicBut(&sound);
    return;
  }
  Mix_Chunk* chunk = sound.chunk();
  if (chunk == nullptr) return;
  Mix_Volume(channel_, mixerVolume());
  Mix_PlayChannel(channel_, chunk, loop_ ? -1 : 0);
}

void SdlAudioSource::playOneShot(const platform::Clip* clip) {
  if (clip == nullptr || !audio_.device_) return;
  Mix_Chunk* chunk = audio_.sound(clip->name()).chunk();
  if (chunk == nullptr) return;
  const int ch = Mix_PlayChannel(-1, chunk, 0);
  if (ch < SdlAudio::kSourceChannels) return;  // every shared channel busy: dropped
  Mix_Volume(ch, mixerVolume());
  audio_.oneShotOwner_[static_cast<std::size_t>(ch - SdlAudio::kSourceChannels)] = this;
}

void SdlAudioSource::stop() {
  silentUntil_ = 0;
  held_ = false;
  if (!audio_.device_) return;
  if (audio_.musicOwner_ == this) {
    Mix_HaltMusic();
    audio_.musicOwner_ = nullptr;
  }
  Mix_HaltChannel(channel_);
  for (std::size_t i = 0; i < audio_.oneShotOwner_.size(); ++i) {
    if (audio_.oneShotOwner_[i] != this) continue;
    Mix_HaltChannel(SdlAudio::kSourceChannels + static_cast<int>(i));
    audio_.oneShotOwner_[i] = nullptr;
  }
}

bool SdlAudioSource::playing() const {
  if (held_) return true;
  if (!audio_.device_) return silentUntil_ > SDL_GetTicks64();
  if (audio_.musicOwner_ == this && Mix_PlayingMusic() != 0) return true;
  return Mix_Playing(channel_) != 0;
}

void SdlAudioSource::setMute(bool mute) {
  BasicAudioSource::setMute(mute);
  applyVolume();
}

void SdlAudioSource::setVolume(float volume) {
  BasicAudioSource::setVolume(volume);
  applyVolume();
}

// ---------------------------------------------------------------- the mixer

SdlAudio::SdlAudio(const std::string& assetsDir, LogFn log)
    : soundsDir_(assetsDir + "/sounds"),
      log_(log ? std::move(log) : [](std::string_view) {}),
      synth_(assetsDir, log_) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_(std::string("no audio (") + SDL_GetError() + "); the game plays silent");
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kRate, kFormat, kOutChannels, kChunkSamples) != 0) {
    log_(std::string("no audio device (") + Mix_GetError() + "); the game plays silent");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  device_ = true;
  Mix_AllocateChannels(kSourceChannels + kOneShotChannels);
  Mix_ReserveChannels(kSourceChannels);
  oneShotOwner_.assign(kOneShotChannels, nullptr);
}

SdlAudio::~SdlAudio() {
  if (device_) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
  }
  sounds_.clear();
  if (device_) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudio::release() {
  holding_ = false;
  std::vector<SdlAudioSource*> waiting;
  waiting.swap(held_);
  for (SdlAudioSource* s : waiting) {
    // A clip changed or a stop since the play leaves nothing to start.
    if (!s->held_ || s->clip_ == nullptr) continue;
    s->held_ = false;
    s->start();
  }
}

void SdlAudio::trim(const SdlSound* keep) {
  if (decoded_ <= kDecodedBudget) return;
  const int channels = Mix_AllocateChannels(-1);
  auto playing = [channels](const Mix_Chunk* c) {
    for (int ch = 0; ch < channels; ++ch) {
      if (Mix_Playing(ch) != 0 && Mix_GetChunk(ch) == c) return true;
    }
    return false;
  };
  std::vector<SdlSound*> idle;
  for (auto& [name, s] : sounds_) {
    if (s.get() != keep && s->chunk_ && !playing(s->chunk_.get())) idle.push_back(s.get());
  }
  std::sort(idle.begin(), idle.end(),
            [](const SdlSound* a, const SdlSound* b) { return a->lastUsed_ < b->lastUsed_; });
  for (SdlSound* s : idle) {
    if (decoded_ <= kDecodedBudget / 2) break;
    s->forget();
  }
}

void SdlAudio::forgetMusicBut(const SdlSound* playing) {
  // The mixer plays one music at a time and the new one has stopped the
  // last: a tune left behind (the menus' in a level, a level's in the
  // menus) would hold its bytes, half a megabyte or more, until it plays
  // again, and it is cheap to read or make anew then.
  for (auto& [name, s] : sounds_) {
    if (s.get() == playing || !s->music_) continue;
    s->music_.reset();
    s->tune_.reset();
    s->bytes_.clear();
    s->bytes_.shrink_to_fit();
    s->loaded_ = false;
  }
}

SdlSound& SdlAudio::sound(std::string_view name) {
  if (auto it = sounds_.find(name); it != sounds_.end()) return *it->second;
  auto made = std::make_unique<SdlSound>(*this, std::string(name));
  return *sounds_.emplace(std::string(name), std::move(made)).first->second;
}

std::unique_ptr<SdlAudioSource> SdlAudio::makeSource(const std::string& name) {
  const int channel = nextChannel_++ % kSourceChannels;
  return std::make_unique<SdlAudioSource>(*this, name, channel);
}

std::unique_ptr<platform::AudioSource> SdlAudio::createSource(const std::string& name,
                                                              const AudioSettings& settings) {
  auto source = makeSource(name);
  source->setVolume(settings.volume);
  source->setLoop(settings.loop);
  source->setMute(settings.mute);
  return source;
}

}  // namespace wobblix::engine::sdl
