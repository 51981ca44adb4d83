// score_fuzz.cpp -- a tune's score (assets/music/musN.json) and the loop it mixes
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/synth/synth_score.h"
#include "engine/synth/synth_stream.h"
#include "fuzz_support.h"

// Parses the input as a score and, when it is accepted, renders only two blocks of its loop. A
// refusal ends the run early, once checkRefusal has looked at the error for the file name given to
// the parser.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wobblix::engine::synth;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Score score;
  std::string error;
  if (!parseScore(text, "music/mus1.json", &score, &error)) {
    wobblix::fuzz::checkRefusal(error, "music/mus1.json");
    return 0;
  }
  if (score.length <= 0) wobblix::fuzz::fail("an accepted score plays nothing");
  // Its first and last blocks, as the mixer reads them round the loop.
  auto source = scoreSource(std::move(score));
  const std::size_t total = source->samples();
  std::vector<float> block(WavStream::kBlock);
  // A loop shorter than one block makes the second start 0 as well, so the subtraction cannot wrap
  // below zero.
  for (std::size_t at : {std::size_t{0}, total - std::min(total, WavStream::kBlock)}) {
    const std::size_t n = std::min(block.size(), total - at);
    source->render(at, n, block.data());
    for (std::size_t i = 0; i < n; ++i) {
      // NaN compares false with everything, so the magnitude test alone would let it through.
      if (!std::isfinite(block[i]) || std::fabs(block[i]) >= 1.0f) wobblix::fuzz::fail("a sample past full scale");
    }
  }
  return 0;
}
