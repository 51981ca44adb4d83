// fuzz_layout_rewriter_test.cpp -- the layout fuzzer's rewriting of its inputs, each
// output handed back to it as libFuzzer does within a run of changes
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../fuzz/layout_mutator.h"

namespace {

using nlohmann::json;
using wobblix::fuzz::LayoutRewriter;

// Stands in for libFuzzer's byte-level change.
std::size_t flipByte(std::uint8_t* data, std::size_t size, std::size_t) {
  if (size > 0) data[size / 2] ^= 0x20;
  return size;
}

// A layout this small has its root picked often, so the mutator soon turns
// the whole document into a list or a number, and the call handed those
// bytes back starts again from the model. What the mutator had found in the
// replaced document must not be used then: the long run found it changing
// values of a freed document (AddressSanitizer's heap-use-after-free; the
// plain build may not notice).
TEST(FuzzLayoutRewriter, OwnOutputHandedBackAfterTheDocumentStoppedBeingALayout) {
  const json model =
      json::parse(R"({"elements": [{"name": "a", "pos": [1, 2], "shown": true}], "screen": [64, 36]})");
  LayoutRewriter rewriter(model, flipByte);
  std::vector<std::uint8_t> data(1 << 16);
  const std::string first = model.dump();
  std::memcpy(data.data(), first.data(), first.size());
  std::size_t size = first.size();
  int restarts = 0;  // outputs that were no layout, followed by a layout again
  bool wasLayout = true;
  for (unsigned int seed = 1; seed <= 20000; ++seed) {
    size = rewriter.rewrite(data.data(), size, data.size(), seed);
    ASSERT_GT(size, 0u);
    ASSERT_LE(size, data.size());
    const json out = json::parse(data.data(), data.data() + size, nullptr, false, true);
    const bool isLayout = !out.is_discarded() && out.is_object();
    if (isLayout && !wasLayout) ++restarts;
    wasLayout = isLayout;
  }
  // The path of the fault was taken, not only the common ones.
  EXPECT_GT(restarts, 20);
}

}  // namespace
