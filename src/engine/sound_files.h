// sound_files.h -- where every backend finds a clip's own recording
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wobblix::engine {

struct SoundFile {
  std::string file;  // as found in sounds/, "NAME.ogg" or "NAME.wav"
  std::vector<std::uint8_t> bytes;
};

// The recording an artist dropped into soundsDir for that clip name, an Ogg
// before a WAV. Nothing when there is none (or only an empty or unreadable
// one): the clip is then made up.
std::optional<SoundFile> findSoundFile(const std::string& soundsDir, std::string_view clip);

// The one line that says a recording was refused and its clip made up.
std::string soundFileRefusal(std::string_view file, std::string_view why);

}  // namespace wobblix::engine
