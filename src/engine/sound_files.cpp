// sound_files.cpp -- an artist's recordings, read as the player's other files are
#include "engine/sound_files.h"

#include "engine/durable_file.h"

namespace wobblix::engine {

// Fetches a clip's recording as raw, still encoded bytes, and words the message for one that a
// decoder later refuses.
std::optional<SoundFile> findSoundFile(const std::string& soundsDir, std::string_view clip) {
  for (const char* ext : {".ogg", ".wav"}) {
    const std::string file = std::string(clip) + ext;
    std::string bytes;
    std::string why;
    // An empty or unreadable Ogg does not end the search: the WAV of the same name still gets its
    // turn.
    if (readPlayerFile(soundsDir + "/" + file, &bytes, &why) != FileRead::Found || bytes.empty()) continue;
    return SoundFile{file, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
  }
  return std::nullopt;
}

std::string soundFileRefusal(std::string_view file, std::string_view why) {
  return "sounds/" + std::string(file) + ": cannot decode (" + std::string(why) + "); playing a placeholder";
}

}  // namespace wobblix::engine
