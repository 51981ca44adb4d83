// sdl_audio.h -- the game's audio sources and clips over SDL_mixer
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/sdl_handles.h"
#include "platform/platform.h"

namespace wobblix::engine::sdl {

class SdlAudio;

// A sound by name. Its bytes come from assets/sounds/NAME.ogg or NAME.wav,
// else from the placeholder synthesizer; they are read and decoded on first
// use, not at start-up.
class SdlClip final : public platform::Clip {
 public:
  SdlClip(SdlAudio& audio, std::string name) : audio_(audio), name_(std::move(name)) {}
  [[nodiscard]] const std::string& name() const override { return name_; }
  // True once loaded when the clip was made up because assets/ lacks it or
  // holds an unreadable file.
  [[nodiscard]] bool placeholder() const { return placeholder_; }
  // Length in seconds; loads the clip. 0 when nothing could be decoded.
  [[nodiscard]] double seconds() const;

 private:
  friend class SdlAudio;
  friend class SdlAudioSource;
  void load() const;
  void usePlaceholder() const;
  void refuseFile() const;
  Mix_Chunk* chunk() const;  // decoded whole, for effects
  Mix_Music* music() const;  // streamed from bytes_, for the music source

  SdlAudio& audio_;
  std::string name_;
  mutable std::string file_;  // the file under assets/sounds, when there is one
  mutable bool loaded_ = false;
  mutable bool placeholder_ = false;
  mutable std::vector<std::uint8_t> bytes_;
  mutable double seconds_ = 0;
  mutable ChunkPtr chunk_;
  mutable MusicPtr music_;
};

// One source of the layout. Effects play on the source's own mixer channel;
// one-shots on shared channels, still following this source's mute and
// volume. The music source streams its clips instead (only one can).
// Without an audio device every call keeps its state and plays nothing.
class SdlAudioSource final : public platform::AudioSource {
 public:
  SdlAudioSource(SdlAudio& audio, std::string name, int channel, bool music);
  ~SdlAudioSource() override;

  void setClip(const platform::Clip* clip) override;
  [[nodiscard]] const platform::Clip* clip() const override { return clip_; }
  void play() override;
  void playOneShot(const platform::Clip* clip) override;
  void stop() override;
  [[nodiscard]] bool playing() const override;
  void setMute(bool mute) override;
  [[nodiscard]] bool mute() const override { return mute_; }
  void setVolume(float volume) override;
  [[nodiscard]] float volume() const override { return volume_; }
  void setLoop(bool loop) override { loop_ = loop; }
  [[nodiscard]] bool loop() const override { return loop_; }

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] bool isMusic() const { return music_; }
  // The mixer level 0..128 this source plays at now (0 when muted).
  [[nodiscard]] int mixerVolume() const;

 private:
  void applyVolume();

  SdlAudio& audio_;
  std::string name_;
  int channel_;
  bool music_;
  const platform::Clip* clip_ = nullptr;
  bool mute_ = false;
  float volume_ = 1;
  bool loop_ = false;
  // Without a device: when the clip that play() started ends, in SDL ticks
  // (0 while nothing plays, UINT64_MAX for a loop).
  std::uint64_t silentUntil_ = 0;
};

class SdlAudio {
 public:
  using LogFn = std::function<void(std::string_view)>;

  // soundsDir is assets/sounds. Opens the default audio device (SDL's audio
  // subsystem is started here and stopped by the destructor); when there is
  // none, one log line says so and the game runs silent.
  SdlAudio(std::string soundsDir, LogFn log);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  [[nodiscard]] bool hasDevice() const { return device_; }

  // The clip of that name, made on first request; never nullptr. The clip
  // lives as long as this object.
  const SdlClip* clip(std::string_view name);
  // The source of that name, made on first request (the first one asked for
  // with music = true streams; later music requests get plain sources).
  SdlAudioSource* source(std::string_view name, bool music = false);

 private:
  friend class SdlClip;
  friend class SdlAudioSource;
  static constexpr int kSourceChannels = 16;
  static constexpr int kOneShotChannels = 24;

  std::string soundsDir_;
  LogFn log_;
  bool device_ = false;
  bool musicTaken_ = false;
  std::map<std::string, std::unique_ptr<SdlClip>, std::less<>> clips_;
  std::map<std::string, std::unique_ptr<SdlAudioSource>, std::less<>> sources_;
  // Which source started what is playing on each one-shot channel.
  std::vector<const SdlAudioSource*> oneShotOwner_;
  const SdlAudioSource* musicOwner_ = nullptr;
  int nextChannel_ = 0;
};

}  // namespace wobblix::engine::sdl
