// headless_audio.h -- audio sources that play nothing and remember everything
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio_device.h"
#include "platform/platform.h"

namespace wobblix::engine {

class HeadlessAudioSource final : public BasicAudioSource {
 public:
  struct Event {
    enum class Kind { Play, OneShot, Stop };
    Kind kind;
    std::string clip;  // "" for a stop without a clip
    float volume;      // the source's volume at that moment
    bool mute;
    bool loop;
  };

  HeadlessAudioSource(std::string name, const AudioSettings& settings);

  void setClip(const platform::Clip* clip) override;
  // Without a clip nothing plays and nothing is recorded.
  void play() override;
  void playOneShot(const platform::Clip* clip) override;
  void stop() override;
  // Nothing ends by itself here: a source plays from play() until stop() or a
  // change of clip.
  [[nodiscard]] bool playing() const override { return playing_; }
  [[nodiscard]] const std::vector<Event>& history() const { return history_; }
  // Clip names, in the order they were started.
  [[nodiscard]] std::vector<std::string> plays() const { return clipsOf(Event::Kind::Play); }
  [[nodiscard]] std::vector<std::string> oneShots() const { return clipsOf(Event::Kind::OneShot); }
  [[nodiscard]] std::string clipName() const { return clip_ ? clip_->name() : std::string(); }
  void clearHistory() { history_.clear(); }

 private:
  [[nodiscard]] std::vector<std::string> clipsOf(Event::Kind kind) const;
  void record(Event::Kind kind, const platform::Clip* clip);

  bool playing_ = false;
  std::vector<Event> history_;
};

class HeadlessAudio final : public AudioDevice {
 public:
  std::unique_ptr<platform::AudioSource> createSource(const std::string& name,
                                                      const AudioSettings& settings) override;
};

}  // namespace wobblix::engine
