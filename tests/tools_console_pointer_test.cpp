// tools_console_pointer_test.cpp -- the console's `state.pointer` follows the
// hint pointer as a player sees it, step by step along a hint route
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "console_host.h"
#include "tools/console.h"

namespace wobblix {
namespace {

nlohmann::json state(tools::ConsoleHost& host) {
  return nlohmann::json::parse(tools::consoleState(host));
}

TEST(ConsolePointer, FollowsTheHintRouteWhereThePivotStands) {
  testing::ConsoleTestHost host;
  ASSERT_FALSE(HasFailure());
  // Level 1: take the key, come back to the ring of rooms, be stuck there for
  // three minutes and accept the hint in "001": the route to "013" runs
  // through "005" and "009" and ends with the trousers in "009".
  host.run({"press BtnStartLvl1", "frame 0.6",
            "tap BtnNext",        "frame 0.6",
            "tap Btns[0]",        "frame 0.6",
            "tap Btns[0]",        "frame 0.6",
            "tap Btns[0]",        "frame 0.6",
            "tap Btns[0]",        "frame 0.6",
            "tap Btns[1]",        "frame 0.6",
            "tap BtnPickUp",      "frame 0.6",
            "tap BtnNext",        "frame 181",
            "tap Btns[0]",        "frame 0.6",
            "tap BtnHelpObj",     "tap Help2_Share_OkObj",
            "frame 0.1"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(state(host)["helpPath"], nlohmann::json::array({"001", "005", "009", "013"}));

  struct Step {
    const char* cell;
    const char* tap;  // what the player taps next, the button the pointer is over
    double x, y, angle;
  };
  // The placements: the right arrow at (1, -0.6) is a low button; the
  // trousers at (72.1, -132.26) a scene object.
  const Step route[] = {
      {"001", "tap Btns[1]", 670, 230, 90},
      {"005", "tap Btns[1]", 670, 230, 90},
      {"009", "tap BtnPickUp", 592.1139, -432.26, 0},
  };
  for (const Step& s : route) {
    SCOPED_TRACE(s.cell);
    const nlohmann::json st = state(host);
    ASSERT_EQ(st["CurrCell"], s.cell);
    const nlohmann::json& p = st["pointer"];
    EXPECT_EQ(p["shown"], true);
    EXPECT_NEAR(p["x"].get<double>(), s.x, 1e-3);
    EXPECT_NEAR(p["y"].get<double>(), s.y, 1e-3);
    EXPECT_NEAR(p["angle"].get<double>(), s.angle, 1e-3);
    host.run({s.tap, "frame 0.6"});
    ASSERT_FALSE(HasFatalFailure());
  }
  const nlohmann::json end = state(host);
  EXPECT_EQ(end["CurrCell"], "013");
  EXPECT_EQ(end["isHelping"], false);
  EXPECT_EQ(end["pointer"]["shown"], false) << "arrived: the pointer hides";
}

}  // namespace
}  // namespace wobblix
