// audio_device.h -- what a backend offers to make the layout's audio sources
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace wobblix::engine {

struct AudioSettings {
  float volume = 1;
  bool loop = false;
  bool mute = false;
};

// A backend's sound output. The scene owns the sources it makes; the device
// must outlive the scene.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // name: the element path or the free-standing source's name in the layout.
  virtual std::unique_ptr<platform::AudioSource> createSource(const std::string& name,
                                                              const AudioSettings& settings) = 0;
};

}  // namespace wobblix::engine
