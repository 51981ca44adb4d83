// sound_table_fuzz.cpp -- the sound table (assets/sounds.json) and the clips it makes
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/synth/sound_table.h"
#include "engine/synth/synth_effects.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wobblix::engine::synth;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SoundTable table;
  std::string error;
  if (!table.load(text, "sounds.json", &error)) {
    wobblix::fuzz::checkRefusal(error, "sounds.json");
    return 0;
  }
  // Whatever is accepted renders: a few clips, each within the length a
  // clip may have, at the level the table asks, never past full scale.
  int made = 0;
  for (const auto& [name, clip] : table.clips()) {
    if (++made > 4) break;
    const std::vector<float> s = renderClip(clip, table.levelDb(), table.peakDb());
    if (static_cast<double>(s.size()) > (kMaxClipSeconds + 0.01) * kRate)
      wobblix::fuzz::fail("a clip too long");
    for (float v : s) {
      if (!std::isfinite(v) || std::fabs(v) > 1.0f)
        wobblix::fuzz::fail("a clip past full scale or not a number");
    }
  }
  return 0;
}
