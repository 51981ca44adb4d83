// solver_graph_test.cpp -- the solver's store of states: found again by their
// identity, kept whole across blocks and pages, and refusing what does not fit
#include "tools/solver_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wobblix::tools::solve {
namespace {

State numbered(std::uint32_t n) {
  State s;
  s.cell = n % 7;
  s.flags = FlagSet{1, {static_cast<std::uint8_t>(n & 1), 1}};
  s.layoutFlags = s.flags;
  s.items = {n, n + 1};
  s.picked = {n / 3};
  s.ticks = {static_cast<std::int32_t>(n)};
  return s;
}

TEST(SolverGraph, StatesAreFoundByTheirIdentityAndComeBackWhole) {
  Interner names;
  Graph graph(names);
  // Enough states for several pages of nodes and blocks of bytes.
  constexpr std::uint32_t kStates = 70000;
  for (std::uint32_t n = 0; n < kStates; ++n) {
    const State s = numbered(n);
    ASSERT_EQ(graph.add(s, encode(s), static_cast<std::int32_t>(n) - 1, Step{}, Ending::None), n);
  }
  for (std::uint32_t n = 0; n < kStates; n += 997) {
    const State s = numbered(n);
    EXPECT_TRUE(graph.state(n) == s) << n;
    EXPECT_EQ(graph.cell(n), s.cell) << n;
    const std::string key = identity(s);
    EXPECT_EQ(graph.find(key, Graph::hash(key)), n);
    // The same identity with the items the other way round is the same state.
    State swapped = s;
    std::swap(swapped.items[0], swapped.items[1]);
    EXPECT_EQ(graph.add(swapped, encode(swapped), 0, Step{}, Ending::Win), n);
    EXPECT_TRUE(graph.state(n) == s) << "the state first reached stays";
  }
  EXPECT_EQ(graph.nodes.size(), kStates);
  const State unknown = numbered(kStates);
  const std::string key = identity(unknown);
  EXPECT_EQ(graph.find(key, Graph::hash(key)), -1);
  EXPECT_FALSE(graph.full());
}

TEST(SolverGraph, AStateTooLargeFillsTheGraph) {
  Interner names;
  Graph graph(names);
  State huge = numbered(1);
  huge.items.assign(70000, 5);  // more than 64 KiB of identity
  graph.add(huge, encode(huge), -1, Step{}, Ending::None);
  EXPECT_TRUE(graph.full());
  EXPECT_EQ(graph.nodes.size(), 0u);
  const State s = numbered(2);
  graph.add(s, encode(s), -1, Step{}, Ending::None);
  EXPECT_EQ(graph.nodes.size(), 0u) << "nothing more is kept";
}

TEST(SolverGraph, RunsOfBytesStayInOneBlock) {
  ByteBlocks bytes;
  EXPECT_EQ(bytes.reserve(ByteBlocks::kBlock + 1), ByteBlocks::kFull);
  const std::uint32_t first = bytes.reserve(10);
  EXPECT_EQ(first, 0u);
  // What does not fit in the rest of the block starts the next one.
  const std::uint32_t whole = bytes.reserve(ByteBlocks::kBlock - 5);
  EXPECT_EQ(whole, ByteBlocks::kBlock);
  const std::uint32_t after = bytes.reserve(5);
  EXPECT_EQ(after, 2 * ByteBlocks::kBlock - 5);
  std::string("0123456789").copy(bytes.at(first), 10);
  EXPECT_EQ(std::string(bytes.at(first), 10), "0123456789");
}

}  // namespace
}  // namespace wobblix::tools::solve
