// synth_fallback.h -- the plain tones a clip gets when the sound table or a
// score cannot be read: a blip per clip name and a few bars per tune
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/synth/synth_stream.h"

namespace wobblix::engine::synth {

// The number (0 to 4) of a music clip name "mus0" to "mus4", else nullopt.
[[nodiscard]] std::optional<int> musicNumber(std::string_view clipName);

// A short two-note blip followed by a little silence, its pitches, timbre
// and length derived from the name, so every effect sounds different and a
// looped one ticks rather than drones. A name starting "ui-click" is a
// button's click instead: a dry tick of 30 ms.
[[nodiscard]] std::vector<float> fallbackTone(std::string_view name);

// A loop of four bars for music clip 0 (the menus) to 4 (level 4): its own
// key, mode and tempo each, ending where it starts so it loops without a click.
[[nodiscard]] std::unique_ptr<BlockSource> fallbackTune(int number);

}  // namespace wobblix::engine::synth
