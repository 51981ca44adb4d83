// audio_device.h -- what a backend offers to make the layout's audio sources
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace wobblix::engine {

struct AudioSettings {
  float volume = 1;
  bool loop = false;
  bool mute = false;
};

// The properties every backend's audio source keeps alike: its layout name,
// its clip, mute, volume (held within 0..1) and loop. A backend overrides the
// setters it must act on and calls these from them.
class BasicAudioSource : public platform::AudioSource {
 public:
  explicit BasicAudioSource(std::string name) : name_(std::move(name)) {}

  [[nodiscard]] const platform::Clip* clip() const override { return clip_; }
  void setMute(bool mute) override { mute_ = mute; }
  [[nodiscard]] bool mute() const override { return mute_; }
  void setVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
  [[nodiscard]] float volume() const override { return volume_; }
  void setLoop(bool loop) override { loop_ = loop; }
  [[nodiscard]] bool loop() const override { return loop_; }

  [[nodiscard]] const std::string& name() const { return name_; }

 protected:
  std::string name_;
  const platform::Clip* clip_ = nullptr;
  bool mute_ = false;
  float volume_ = 1;
  bool loop_ = false;
};

// A backend's sound output. The scene owns the sources it makes; the device
// must outlive the scene.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // name: the element path or the free-standing source's name in the layout.
  virtual std::unique_ptr<platform::AudioSource> createSource(const std::string& name,
                                                              const AudioSettings& settings) = 0;
  // While held, a play() that would first have to make its sound is
  // remembered instead (the host holds sounds until its first frame is on
  // the screen, since making up the menu music takes longer than drawing the
  // menu); the source reports it as playing meanwhile. release() starts what
  // was asked for, in the order asked. A device that makes nothing up front
  // may ignore both.
  virtual void hold() {}
  virtual void release() {}
};

}  // namespace wobblix::engine
