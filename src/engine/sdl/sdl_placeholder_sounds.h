// sdl_placeholder_sounds.h -- tones and tunes synthesized for every clip
// that assets/sounds/ does not hold
#pragma once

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
// made without a copy of its samples beside them.
[[nodiscard]] std::vector<std::uint8_t> placeholderMusicWav(int number);

// The samples as the bytes of a mono 16-bit PCM WAV file.
[[nodiscard]] std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples,
                                                 int rate = kPlaceholderRate);

}  // namespace wobblix::engine::sdl
