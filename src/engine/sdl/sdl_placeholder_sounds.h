// sdl_placeholder_sounds.h -- tones and tunes synthesized for every clip
// that assets/sounds/ does not hold
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace wobblix::engine::sdl {

// Placeholder audio is mono, 16-bit, at this rate; the mixer converts it.
inline constexpr int kPlaceholderRate = 22050;

// The number (0 to 4) of a music clip name "mus0" to "mus4", else nullopt.
[[nodiscard]] std::optional<int> musicNumber(std::string_view clipName);

// A short two-note blip followed by a little silence, its pitches, timbre
// and length derived from the name, so every effect sounds different and a
// looped one ticks rather than drones.
// A clip whose name starts with kClickPrefix ("ui-click") is a button's
// click instead: placeholderClick().
[[nodiscard]] std::vector<std::int16_t> placeholderTone(std::string_view name);

inline constexpr std::string_view kClickPrefix = "ui-click";
// A dry tick of 30 ms, the sound of a button landing.
[[nodiscard]] std::vector<std::int16_t> placeholderClick();

// A loop of a few bars for music clip 0 (the menus) to 4 (level 4): its own
// key, mode and tempo each, ending where it starts so it loops without a click.
[[nodiscard]] std::vector<std::int16_t> placeholderMusic(int number);

// The same loop as the bytes of a mono 16-bit PCM WAV file (see wavBytes),
// made as they are read: the beat a read reaches is mixed then, and only
// that beat is kept, so a playing tune holds a beat, not the whole file.
class TuneFile {
 public:
  explicit TuneFile(int number);
  // The tune's length in samples, without mixing it.
  [[nodiscard]] static std::size_t samples(int number);
  [[nodiscard]] std::size_t size() const;  // bytes of the whole file
  // Copies up to n bytes of the file from offset on into out; returns how
  // many (fewer only at the end of the file).
  std::size_t read(std::size_t offset, std::uint8_t* out, std::size_t n);

 private:
  int number_;
  std::vector<float> whole_;  // the envelopes of a beat's notes
  std::vector<float> half_;
  std::vector<float> mix_;  // one beat
  std::vector<std::uint8_t> header_;
  std::vector<std::uint8_t> beatBytes_;  // the beat last mixed, as the file holds it
  std::size_t mixed_ = static_cast<std::size_t>(-1);
};

// The samples as the bytes of a mono 16-bit PCM WAV file.
[[nodiscard]] std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples,
                                                 int rate = kPlaceholderRate);

}  // namespace wobblix::engine::sdl
