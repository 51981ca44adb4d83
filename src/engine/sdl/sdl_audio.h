// sdl_audio.h -- the game's audio sources and clips over SDL_mixer
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio_device.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/synth/synthesizer.h"
#include "platform/platform.h"

namespace wobblix::engine::sdl {

class SdlAudio;

// The decoded sound of one clip name. Its bytes come from
// assets/sounds/NAME.ogg or NAME.wav, else from the synthesizer (the sound
// table's recipe, or the tune's score);
// they are read and decoded on first use, not at start-up. The five music
// clips ("mus0" to "mus4") are streamed from their bytes, every other clip is
// decoded whole.
class SdlSound {
 public:
  SdlSound(SdlAudio& audio, std::string name) : audio_(audio), name_(std::move(name)) {}
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] bool streamed() const;
  // True once loaded when the sound was made up because assets/ lacks it or
  // holds an unreadable file.
  [[nodiscard]] bool placeholder() const { return placeholder_; }
  // Length in seconds; loads the sound. 0 when nothing could be decoded.
  [[nodiscard]] double seconds();

 private:
  friend class SdlAudio;
  friend class SdlAudioSource;
  void load();
  void usePlaceholder();
  void refuseFile();
  void forget();  // drops the decoded sound; the next use loads it again
  ChunkPtr decode();
  Mix_Chunk* chunk();  // nullptr without a device
  Mix_Music* music();  // nullptr without a device

  SdlAudio& audio_;
  std::string name_;
  std::uint64_t lastUsed_ = 0;  // SDL ticks of the last play
  std::string file_;            // the file under assets/sounds, when there is one
  bool loaded_ = false;
  bool placeholder_ = false;
  std::vector<std::uint8_t> bytes_;
  double seconds_ = 0;
  // The decoded samples the chunk plays from (declared first: the chunk
  // goes before them).
  std::vector<std::uint8_t> pcm_;
  ChunkPtr chunk_;
  MusicPtr music_;
  std::unique_ptr<synth::BlockSource> tune_;  // made to learn its length, not yet streamed
};

// One audio source of the layout, playing any clip by its name. Effects play
// on the source's own mixer channel and one-shots on shared channels, both
// following this source's mute and volume; a music clip takes the mixer's one
// music stream. Without an audio device every call keeps its state and plays
// nothing.
class SdlAudioSource final : public BasicAudioSource {
 public:
  SdlAudioSource(SdlAudio& audio, std::string name, int channel);
  ~SdlAudioSource() override;

  void setClip(const platform::Clip* clip) override;
  void play() override;
  void playOneShot(const platform::Clip* clip) override;
  void stop() override;
  [[nodiscard]] bool playing() const override;
  void setMute(bool mute) override;
  void setVolume(float volume) override;
  // The mixer level 0..128 this source plays at now (0 when muted).
  [[nodiscard]] int mixerVolume() const;

 private:
  friend class SdlAudio;
  void applyVolume();
  void start();  // play() once sounds may be decoded

  SdlAudio& audio_;
  int channel_;
  bool held_ = false;  // play() was asked while SdlAudio holds sounds back
  // Without a device: when the clip that play() started ends, in SDL ticks
  // (0 while nothing plays, UINT64_MAX for a loop).
  std::uint64_t silentUntil_ = 0;
};

// The desktop's sound output: SDL's audio subsystem and the mixer, the
// decoded sounds by clip name, and the sources the layout asks for.
class SdlAudio final : public AudioDevice {
 public:
  using LogFn = std::function<void(std::string_view)>;

  // assetsDir holds sounds/, sounds.json and music/. Opens the default audio device (SDL's audio
  // subsystem is started here and stopped by the destructor); when there is
  // none, one log line says so and the game runs silent.
  SdlAudio(const std::string& assetsDir, LogFn log);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  [[nodiscard]] bool hasDevice() const { return device_; }

  // Holding (AudioDevice::hold) applies to sounds not decoded yet.
  void hold() override { holding_ = true; }
  void release() override;

  // The sound of that clip name, made on first request; it lives as long as
  // this object.
  SdlSound& sound(std::string_view name);
  // A new source on a mixer channel of its own (channels are reused after
  // sixteen sources). It must be destroyed before this object.
  std::unique_ptr<SdlAudioSource> makeSource(const std::string& name);
  std::unique_ptr<platform::AudioSource> createSource(const std::string& name,
                                                      const AudioSettings& settings) override;

 private:
  friend class SdlSound;
  friend class SdlAudioSource;
  static constexpr int kSourceChannels = 16;
  static constexpr int kOneShotChannels = 24;
  // Decoded effects kept beyond this are dropped, least recently played
  // first, so a level's many cell sounds do not pile up.
  static constexpr std::size_t kDecodedBudget = std::size_t{256} << 10;

  // Called after decoding; keeps `keep` whatever happens.
  void trim(const SdlSound* keep);
  // Frees every loaded music but the one playing.
  void forgetMusicBut(const SdlSound* playing);

  std::string soundsDir_;
  LogFn log_;
  synth::Synthesizer synth_;
  bool device_ = false;
  bool holding_ = false;
  std::vector<SdlAudioSource*> held_;  // sources whose play() waits for release()
  std::size_t decoded_ = 0;            // bytes of every decoded chunk
  std::map<std::string, std::unique_ptr<SdlSound>, std::less<>> sounds_;
  // Which source started what is playing on each one-shot channel.
  std::vector<const SdlAudioSource*> oneShotOwner_;
  const SdlAudioSource* musicOwner_ = nullptr;
  int nextChannel_ = 0;
};

}  // namespace wobblix::engine::sdl
