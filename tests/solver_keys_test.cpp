// solver_keys_test.cpp -- the solver's states as bytes: every state comes back
// whole, and two states share an identity exactly when they differ in the
// order of their items alone
#include "tools/solver_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wobblix::tools::solve {
namespace {

// Values are picked to strain the byte form: items out of order, a coin picked twice, numbers too
// large for one or two bytes, and negative ticks, found entries and waits. The marks, the bomb and
// the last lift button keep their defaults here, and one case below sets them.
State base() {
  State s;
  s.cell = 3;
  s.flags = FlagSet{2, {1, 0, 1, 1}};
  s.layoutFlags = s.flags;
  s.items = {40, 7, 300};
  s.picked = {5, 9, 9, 200, 70000};
  s.keyPoints = FlagSet{4, {0, 1}};
  s.ticks = {0, -3};
  s.found = {1, 1, -1, 5};
  s.slotsShown = 0b101;
  s.pendingMs = {-20, 0, 1500};
  return s;
}

TEST(SolverKeys, StatesComeBackWhole) {
  struct Case {
    const char* what;
    void (*change)(State&);
  };
  const Case cases[] = {
      {"as laid out", [](State&) {}},
      {"laid out under other values", [](State& s) { s.layoutFlags.values[1] = 1; }},
      {"laid out under other names", [](State& s) { s.layoutFlags.names = 9; }},
      {"laid out under fewer flags", [](State& s) { s.layoutFlags.values.resize(2); }},
      {"laid out under none", [](State& s) { s.layoutFlags = FlagSet{}; }},
      {"picked out of order",
       [](State& s) {
         // The list falls from 70000 to 3, repeats 3, drops to 0 and climbs to 128, so an encoding
         // that counted on rising values would lose it.
         s.picked = {70000, 3, 3, 0, 128};
       }},
      {"nothing picked", [](State& s) { s.picked.clear(); }},
      {"many flags", [](State& s) { s.flags.values.assign(130, 1); }},
      {"every mark",
       [](State& s) {
         // Sets one bit for each entry of kMarks: with three entries, 1 shifted by 3 is 8, less 1
         // is 0b111. The cast keeps 16 bits, so more marks than that would not all be covered.
         s.marks = static_cast<std::uint16_t>((1u << kMarks.size()) - 1);
         s.bomb = 12;
         s.lastLiftBtn = -4;
       }},
  };
  for (const Case& c : cases) {
    State s = base();
    c.change(s);
    const std::string bytes = encode(s);
    EXPECT_TRUE(decode(bytes) == s) << c.what;
    EXPECT_EQ(cellOf(bytes), s.cell) << c.what;
    // The same reader is used on the encoding and on the identity, so both forms must let it find
    // the cell.
    EXPECT_EQ(cellOf(identity(s)), s.cell) << c.what;
  }
}

TEST(SolverKeys, IdentityIgnoresTheItemsOrderAlone) {
  const State s = base();
  // The first and last items swap slots, with what their slots show and the
  // pop-ins that wait for them.
  State swapped = s;
  // Items 40 and 300 trade slots 0 and 2. The mask 0b101 shows both of those slots, and the found
  // entries name slot 1, which did not move, or no slot of the three, so both fields read the same
  // after the swap.
  swapped.items = {300, 7, 40};
  swapped.slotsShown = 0b101;
  swapped.found = {1, 1, -1, 5};
  EXPECT_EQ(identity(swapped), identity(s));
  // Now the slots matter: slot 0 of the swapped state and slot 2 of the waiting one both hold item
  // 300, so 0 here and 2 there mean the same pop-in.
  swapped.found = {1, 1, -1, 5, 0};
  State waiting = s;
  waiting.found.push_back(2);
  EXPECT_EQ(identity(swapped), identity(waiting));

  struct Case {
    const char* what;
    void (*change)(State&);
  };
  const Case apart[] = {
      {"another slot shown", [](State& s) { s.slotsShown = 0b011; }},
      {"a pop-in for another item",
       [](State& s) {
         // The first entry moves from slot 1 to slot 0, from item 7 to item 40, with no swap of
         // items to account for it.
         s.found = {0, 1, -1, 5};
       }},
      {"laid out under other flags", [](State& s) { s.layoutFlags.values[1] = 1; }},
      {"laid out under the flags of another sequence", [](State& s) { s.layoutFlags.names = 7; }},
      {"a coin more", [](State& s) { s.picked.insert(s.picked.begin() + 2, 9); }},
      {"another item", [](State& s) { s.items[1] = 8; }},
  };
  for (const Case& c : apart) {
    State other = s;
    c.change(other);
    EXPECT_NE(identity(other), identity(s)) << c.what;
  }
}

}  // namespace
}  // namespace wobblix::tools::solve
