// synth_stream.cpp -- the WAV view of a block source
#include "engine/synth/synth_stream.h"

#include <algorithm>
#include <cstring>

#include "engine/synth/synth_dsp.h"

namespace wobblix::engine::synth {

// The body asks source_, since source has already been moved from by then. The pointer is
// dereferenced here, so it must not be null.
WavStream::WavStream(std::unique_ptr<BlockSource> source) : source_(std::move(source)) {
  appendWavHeader(header_, source_->samples());
}

std::size_t WavStream::size() const {
  return header_.size() + source_->samples() * 2;
}

// Needs k * kBlock < samples(), or the unsigned subtraction below would wrap; the size() check in
// read() sees to that. The last block may be shorter than kBlock.
void WavStream::mixBlock(std::size_t k) {
  const std::size_t from = k * kBlock;
  const std::size_t n = std::min(kBlock, source_->samples() - from);
  mix_.assign(n, 0.0f);
  source_->render(from, n, mix_.data());
  const std::vector<std::int16_t> pcm = toPcm(mix_);
  blockBytes_.resize(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    const auto v = static_cast<std::uint16_t>(pcm[i]);
    // WAV samples are little-endian, so the low byte goes first whatever the host's own order.
    blockBytes_[2 * i] = static_cast<std::uint8_t>(v);
    blockBytes_[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  mixed_ = k;
}

std::size_t WavStream::read(std::size_t offset, std::uint8_t* out, std::size_t n) {
  std::size_t done = 0;
  if (offset < header_.size()) {
    done = std::min(n, header_.size() - offset);
    std::memcpy(out, header_.data() + offset, done);
  }
  const std::size_t blockBytes = kBlock * 2;
  while (done < n && offset + done < size()) {
    const std::size_t at = offset + done - header_.size();
    const std::size_t k = at / blockBytes;
    // Reads inside the block last mixed cost only a copy. With 8192-byte blocks, at = 10000 gives
    // k = 1 and from = 1808. mixed_ starts at the largest size_t, which matches no block, so the
    // first read mixes.
    if (k != mixed_) mixBlock(k);
    const std::size_t from = at - k * blockBytes;
    const std::size_t take = std::min(n - done, blockBytes_.size() - from);
    std::memcpy(out + done, blockBytes_.data() + from, take);
    done += take;
  }
  return done;
}

std::vector<float> renderAll(BlockSource& source) {
  std::vector<float> all(source.samples(), 0.0f);
  for (std::size_t at = 0; at < all.size(); at += WavStream::kBlock) {
    source.render(at, std::min(WavStream::kBlock, all.size() - at), all.data() + at);
  }
  return all;
}

}  // namespace wobblix::engine::synth
