// synth_stream.h -- a made-up tune as the bytes of a WAV file, mixed as the
// mixer reads them, so a playing tune holds one block, not the whole file
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace wobblix::engine::synth {

// Samples that can be made from any position on, in any order: the mixer
// reads a tune from its start, then seeks back to loop.
class BlockSource {
 public:
  virtual ~BlockSource() = default;
  [[nodiscard]] virtual std::size_t samples() const = 0;
  // Writes samples [from, from + n) into out; from + n <= samples().
  virtual void render(std::size_t from, std::size_t n, float* out) = 0;
};

// The source as a mono 16-bit PCM WAV file at kRate. Each read mixes only
// the blocks it reaches (a block is about 0.19 s), so a read costs a small,
// even slice of time wherever it lands: on the desktop it runs in the mixer's
// thread, in a browser in the audio callback between frames.
class WavStream {
 public:
  static constexpr std::size_t kBlock = 4096;
  explicit WavStream(std::unique_ptr<BlockSource> source);
  [[nodiscard]] std::size_t size() const;  // bytes of the whole file
  [[nodiscard]] std::size_t samples() const { return source_->samples(); }
  // Copies up to n bytes of the file from offset on into out; returns how
  // many (fewer only at the end of the file).
  std::size_t read(std::size_t offset, std::uint8_t* out, std::size_t n);

 private:
  void mixBlock(std::size_t k);

  std::unique_ptr<BlockSource> source_;
  std::vector<std::uint8_t> header_;
  std::vector<float> mix_;
  std::vector<std::uint8_t> blockBytes_;  // the block last mixed, as the file holds it
  std::size_t mixed_ = static_cast<std::size_t>(-1);
};

// The whole of a source at once, for the listening sheet and the tests.
[[nodiscard]] std::vector<float> renderAll(BlockSource& source);

}  // namespace wobblix::engine::synth
