// audio_toggles.h -- the audio toggles' shared steps and the store's date form
#pragma once

#include <cstdint>

namespace wobblix {

class MainScript;

namespace shell {

// The stored keys are crossed with the fields they hold, and so are the
// sprite names; stores written by earlier runs depend on this pairing.
inline constexpr char kMusicKey[] = "soundsOff";   // holds musicOff
inline constexpr char kEffectsKey[] = "musicOff";  // holds soundsOff

// Bring the sources and both toggles' sprites in line with the field.
void applyMusicOff(MainScript& game);
void applySoundsOff(MainScript& game);

// 100 ns ticks from 0001-01-01 to 1970-01-01.
inline constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000;

// The stored date form of a moment given in 100 ns ticks since 1970-01-01
// 00:00:00 UTC: ticks since 0001-01-01 UTC in the low 62 bits, the local-time
// kind in the top two (bit 63 set, bit 62 clear). A local clock reading
// converted to UTC is that UTC moment, so the zone cancels out here; callers
// holding a local reading subtract their zone's offset first.
std::int64_t storeDateForm(std::int64_t unixTicks);

}  // namespace shell
}  // namespace wobblix
