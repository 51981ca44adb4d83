// runtime_faults_test.cpp -- broken content and stray presses: no crash, one log line, the rest goes on
#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace wobblix::testing {
namespace {

// Each case: the content of "003", entered from "001" by button 0, then an
// optional press there. Flags: the costume flags only.
struct FaultCase {
  // Becomes the suffix of the generated test name, so it has to be unique in the table and keep to
  // letters, digits and underscores.
  const char* name;
  // Runs while the level is built, before any cell is entered, and writes to "003" only; a case
  // that needs another cell broken does it in press.
  std::function<void(CellWriter&)> cell;
  std::function<void(RuntimeTest&, MainScript&)> press;  // may be empty
  // Matched as a substring. Where it is a content name the quotes belong to it, so that a longer
  // name containing it does not pass.
  const char* names;                                     // a piece of the one log line
  // Called without a test for emptiness, unlike press, so a case must supply it.
  std::function<void(MainScript&)> check;                // what the game did instead
  const char* where = "cell 003";                        // the cell the line names
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of FaultCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

// RuntimeTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base. The leading :: is needed because plain
// testing:: means wobblix::testing here.
class ContentFaults : public RuntimeTest, public ::testing::WithParamInterface<FaultCase> {};

// The log is read once, after the press, and newFaults() reaches back to the level start. The
// single line allowed therefore covers building the level, entering "003" and the press together:
// a fixture that raises a fault of its own fails the case as surely as a fault logged twice.
TEST_P(ContentFaults, AreSkippedWithOneLogLineNamingTheCell) {
  const FaultCase c = GetParam();
  start(
      1, flagsWith(),
      [&c](LevelWriter& w) {
        w.cell("001").go("налево", "003", {-1, -0.6f});
        CellWriter cell = w.cell("003");
        c.cell(cell);
        // Gives the moves to "005" a real target with a link of its own, so that arriving there
        // adds no second fault.
        w.cell("005").go("налево", "001", {-1, -0.6f});
      },
      "001");
  tapButton(0);
  // Stops here if the move failed, since press and check both take "003" as the starting point.
  ASSERT_EQ(g().CurrCell, "003");
  if (c.press) c.press(*this, g());
  const Strings faults = newFaults();
  ASSERT_EQ(faults.size(), 1U) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find(c.where), std::string::npos) << faults[0];
  EXPECT_NE(faults[0].find(c.names), std::string::npos) << faults[0];
  c.check(g());
}

// The targets of the links on offer, in the order shown. A ShowedLink's id is its index among the
// cell's links, not its place on screen: with links to "001" and "005" and the first one dropped,
// the only entry has id 1 and gives "005". The ids are looked up in "003", so this holds only
// while the player is there.
Strings offered(MainScript& g) {
  Strings s;
  for (const ShowedLink& l : g.showedLinks) s.push_back(g.CellsDic.find("003")->links->at(l.id).target.str());
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContentFaults,
    ::testing::Values(
        FaultCase{"link_to_a_missing_cell",
                  [](CellWriter& c) {
                    c.go("налево", "999", {-1, -0.6f}).linkSound("Door").go("направо", "005", {1, -0.6f});
                  },
                  [](RuntimeTest& t, MainScript&) { t.tapButton(0); }, "\"999\"",
                  [](MainScript& g) {
                    EXPECT_EQ(g.CurrCell, "003") << "the player stays";
                    // Both links are still laid out: a missing target does not withdraw its link,
                    // and is met only when the player takes it.
                    EXPECT_EQ(g.showedLinks.size(), 2U);
                  }},
        FaultCase{"a_condition_names_a_missing_flag",
                  [](CellWriter& c) {
                    c.go("налево", "001", {-1, -0.6f}).flags({"нет такого"}).go("направо", "005", {1, -0.6f});
                  },
                  nullptr, "\"нет такого\"",
                  [](MainScript& g) { EXPECT_EQ(offered(g), Strings{"005"}) << "read as false"; }},
        FaultCase{"a_missing_flag_in_noflags_reads_false_too",
                  [](CellWriter& c) {
                    // The mirror of the case before: false fails a flags condition but satisfies a
                    // noflags one, so the same missing name hides the link there and offers it
                    // here.
                    c.go("налево", "001", {-1, -0.6f}).noflags({"нет такого"});
                  },
                  nullptr, "\"нет такого\"", [](MainScript& g) { EXPECT_EQ(offered(g), Strings{"001"}); }},
        FaultCase{"a_word_without_a_sprite",
                  [](CellWriter& c) {
                    c.go("прыгнуть", "001", {-1, -0.6f}).go("направо", "005", {1, -0.6f});
                  },
                  nullptr, "\"прыгнуть\"", [](MainScript& g) { EXPECT_EQ(offered(g), Strings{"005"}); }},
        FaultCase{"a_use_link_whose_object_is_missing",
                  [](CellWriter& c) {
                    c.use("1-мяч", "001").use("1-ключ", "005").obj("1-ключ", {4, 5, 0}, 0, {1, 1, 1});
                  },
                  nullptr, "\"1-мяч\"",
                  [](MainScript& g) {
                    // The skipped link uses up no pick-up button: the key is second in the content
                    // but gets the first button, and the second stays hidden.
                    EXPECT_EQ(offered(g), Strings{"005"});
                    EXPECT_TRUE(g.BtnPickUp->shown());
                    EXPECT_FALSE(g.BtnPickUp2->shown());
                  }},
        FaultCase{"a_missing_object_picture",
                  [](CellWriter& c) {
                    c.go("налево", "001", {-1, -0.6f})
                        .obj("1-нет-картинки", {}, 0, {1, 1, 1})
                        .obj("1-ключ", {}, 0, {1, 1, 1});
                  },
                  nullptr, "\"1-нет-картинки\"",
                  [](MainScript& g) {
                    // Object slots do not close up, unlike the pick-up buttons: the broken object
                    // keeps slot 0, hidden, and the key stays in slot 1.
                    EXPECT_FALSE(g.Titems[0].trans->shown());
                    EXPECT_TRUE(g.Titems[1].trans->shown());
                  }},
        FaultCase{"a_missing_cell_picture",
                  [](CellWriter& c) {
                    c.go("налево", "005", {-1, -0.6f}).linkSound("Door");
                  },
                  [](RuntimeTest&, MainScript& g) {
                    // Spoilt only now, once "003" has been entered, so that the fault comes with
                    // the move to "005" and the line names that cell.
                    g.CellsDic.find("005")->texture = "нет-картинки";
                    g.b0();
                  },
                  "\"нет-картинки\"",
                  [](MainScript& g) {
                    EXPECT_EQ(g.CurrCell, "005") << "the move goes on";
                    EXPECT_TRUE(g.T1on) << "the pictures still take turns";
                  },
                  "cell 005"},
        FaultCase{"a_missing_clip",
                  [](CellWriter& c) {
                    c.go("налево", "005", {-1, -0.6f}).linkSound("НетЗвука");
                  },
                  [](RuntimeTest& t, MainScript& g) {
                    // Drops the sounds recorded up to here, so that the empty histories in check
                    // speak of this move alone.
                    t.clearSounds();
                    g.b0();
                  },
                  "\"НетЗвука\"",
                  [](MainScript& g) {
                    EXPECT_EQ(g.CurrCell, "005");
                    EXPECT_TRUE(RuntimeTest::rec(g.soundA).history().empty());
                    EXPECT_TRUE(RuntimeTest::rec(g.soundB).history().empty());
                  }},
        FaultCase{"a_missing_loop_clip",
                  [](CellWriter& c) {
                    c.go("налево", "001", {-1, -0.6f}).loop("НетПетли");
                  },
                  nullptr, "\"НетПетли\"", [](MainScript& g) { EXPECT_FALSE(g.soundLoop->playing()); }},
        FaultCase{"an_eleventh_item",
                  [](CellWriter& c) {
                    // Eleven gifts for a bar of ten: the first ten fill slots 0 to 9,
                    // "1-лампа_горит" being the last to fit, and "2-бита" is the one refused.
                    c.go("налево", "005", {-1, -0.6f});
                    for (const char* item :
                         {"1-ключ", "1-мяч", "1-сыр", "1-веревка", "1-ключ-комод", "1-молот", "1-мышь",
                          "1-помада", "1-цветы", "1-лампа_горит", "2-бита"}) {
                      c.give(item);
                    }
                  },
                  [](RuntimeTest&, MainScript& g) { g.b0(); }, "\"2-бита\"",
                  [](MainScript& g) {
                    EXPECT_EQ(g.items.size(), 10U);
                    EXPECT_EQ(g.items.back(), "1-лампа_горит");
                    EXPECT_EQ(g.BtnItems[9].name, "1-лампа_горит");
                    // The refused item is not left waiting in the stack of finds either.
                    EXPECT_EQ(g.findedItemsStack.size(), 0U);
                    for (const MainScript::BtnItem& slot : g.BtnItems) EXPECT_TRUE(slot.obj->shown());
                  }},
        FaultCase{"a_press_on_a_button_without_a_link",
                  [](CellWriter& c) {
                    // Two links take buttons 0 and 1, so button 3 has nothing behind it.
                    c.go("налево", "001", {-1, -0.6f}).go("направо", "005", {1, -0.6f});
                  },
                  [](RuntimeTest&, MainScript& g) { g.b3(); }, "button 3",
                  [](MainScript& g) { EXPECT_EQ(g.CurrCell, "003"); }},
        FaultCase{"a_next_press_in_a_cell_without_links", [](CellWriter& c) { c.noLinks(); },
                  [](RuntimeTest&, MainScript& g) { g.bNext(); }, "no link 0",
                  [](MainScript& g) {
                    EXPECT_EQ(g.CurrCell, "003");
                    EXPECT_TRUE(g.showedLinks.empty());
                  }},
        FaultCase{"a_missing_flag_of_a_clocker",
                  [](CellWriter& c) {
                    c.go("налево", "001", {-1, -0.6f}).clocker("нет счетчика", 0);
                  },
                  nullptr, "\"нет счетчика\"",
                  [](MainScript& g) {
                    EXPECT_EQ(g.CellsDic.find("003")->clocker->tick, 1);
                    // find() gives a pointer, so the flag, absent from the fixture's flags, must
                    // have been added to the dictionary by now.
                    EXPECT_TRUE(*g.flagsDic.find("нет счетчика")) << "counted as false, then raised";
                  }},
        FaultCase{"a_missing_flag_of_a_thought",
                  [](CellWriter& c) {
                    c.go("налево", "001", {-1, -0.6f}).think("1-ключ", "нет мысли");
                  },
                  nullptr, "\"нет мысли\"", [](MainScript& g) { EXPECT_TRUE(g.ThinkObj1->shown()); }},
        FaultCase{"a_thought_without_a_sprite",
                  [](CellWriter& c) {
                    c.go("налево", "001", {-1, -0.6f}).think("1-нет-спрайта");
                  },
                  nullptr, "\"1-нет-спрайта\"",
                  [](MainScript& g) {
                    // The thought and its button go together: no button is left showing for a
                    // thought that cannot be seen.
                    EXPECT_FALSE(g.ThinkObj1->shown());
                    EXPECT_FALSE(g.BtnThink->shown());
                  }},
        FaultCase{
            "a_missing_picture_of_the_active_object",
            [](CellWriter& c) {
              c.go("налево", "001", {-1, -0.6f}).active("1-нет-картинки", {}, 0, {1, 1, 1}, "одел штаны", {});
            },
            [](RuntimeTest&, MainScript& g) { g.ActiveItemUse(); }, "\"1-нет-картинки\"",
            [](MainScript& g) {
              // The costume flags start false, so true here can only come from the switch.
              EXPECT_TRUE(*g.flagsDic.find("одел штаны")) << "the switch still switches";
              EXPECT_FALSE(g.TActiveItem->element().shown());
            }}),
    [](const auto& info) { return std::string(info.param.name); });

using Faults = RuntimeTest;

TEST_F(Faults, ALevelWithoutContentStartsEmptyAndSaysSo) {
  // A copy of the level's own section with just the two content builders emptied; its other fields
  // stay as they are.
  LevelSection unbuilt = *levelSection(4);
  unbuilt.flags = nullptr;
  unbuilt.cells = nullptr;
  ScopedLevelSection none(4, std::move(unbuilt));
  startLevel(4);
  EXPECT_TRUE(g().CellsDic.empty());
  EXPECT_TRUE(g().flagsDic.empty());
  EXPECT_TRUE(g().showedLinks.empty());
  const Strings faults = newFaults();
  EXPECT_GE(faults.size(), 2U);
  // With no cells, flags or links, these calls only have to return; the lines they may log are not
  // counted.
  g().b0();
  g().bNext();
  g().c0();
  g().BtnThinkOk();
  g().ActiveItemUse();
  g().LevelShowedItemsUpdate();
  EXPECT_EQ(g().CurrentLvl, 4);
}

TEST_F(Faults, AMissingCostumePictureLeavesTheBoyAsHeWas) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        w.cell("001").go("налево", "007", {-1, -0.6f});
        w.cell("007").boy().go("налево", "001", {-1, -0.6f});
      },
      "001");
  // Read before the pictures are replaced and the boy moves, as the value to compare with
  // afterwards.
  const platform::Texture* before = g().TBoy->texture();
  g().LvlTexturesDic = {};
  // Only the key matters: "007" needs some picture so that entering it raises no fault, which
  // leaves the costume as the only one missing. The boy's own texture serves.
  g().LvlTexturesDic.set("007", before);
  // Shirt on and trousers still off calls for the costume "Boy-A", which the reduced dictionary
  // lacks.
  g().flagsDic.set("одел рубашку", true);
  tapButton(0);
  // The skin name moves on although the texture does not, so the two may differ after this fault.
  EXPECT_EQ(g().skin, "Boy-A");
  EXPECT_EQ(g().TBoy->texture(), before);
  const Strings faults = newFaults();
  ASSERT_EQ(faults.size(), 1U) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("\"Boy-A\""), std::string::npos);
}

}  // namespace
}  // namespace wobblix::testing
