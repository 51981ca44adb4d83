// aids_request_test.cpp -- asking for a hint: the help button, the share-for-a-hint panel, the grant
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "aids_game.h"
#include "engine/widgets.h"

namespace wobblix {
namespace {

using testing_aids::pivotAt;

class HintRequest : public testing_aids::HintGame {
 protected:
  // Level 1 with the player stuck long enough, standing in "005" where help
  // has just been offered.
  void SetUp() override {
    HintGame::SetUp();
    if (HasFatalFailure()) return;
    startLevel(1);
    for (int i = 0; i < 5; ++i) next();
    headless->run(181);
    press(1);
    ASSERT_EQ(g().CurrCell, "005");
    ASSERT_TRUE(g().BtnHelpUIButton->enabled());
  }

  std::string pictureOf(platform::Picture* p) {
    return p->texture() != nullptr ? p->texture()->name() : std::string();
  }
  UvRect uvOf(platform::Picture* p) { return dynamic_cast<engine::PictureWidget&>(*p).uvRect(); }
};

TEST_F(HintRequest, HelpButtonOpensTheSharePanelAndAcceptingGrantsTheHint) {
  // The help button cannot be tapped under an open panel; its handler still
  // closes the others.
  g().ExitPanelObj->setShown(true);
  EXPECT_FALSE(headless->tap(g().BtnHelpObj));
  g().SharePanelObj->setShown(true);
  g().HelpPls();
  EXPECT_TRUE(g().HelpPanelObj2_Share->shown());
  EXPECT_FALSE(g().ExitPanelObj->shown());
  EXPECT_FALSE(g().SharePanelObj->shown());
  EXPECT_FALSE(g().BtnHelpObj->tween(platform::TweenKind::Position)->enabled());
  EXPECT_EQ(g().BtnHelpObj->localPosition(), (Vec3{486.5901f, -3, 0}));

  const std::size_t logMark = headless->log().size();
  ASSERT_TRUE(headless->tap(g().Help2_Share_OkObj));
  EXPECT_TRUE(logged("Help2_Share!", logMark));
  EXPECT_FALSE(g().HelpPanelObj2_Share->shown());
  EXPECT_TRUE(g().rewardedVideoFinished);
  EXPECT_EQ(g().dumbTimer, 0);
  EXPECT_EQ(g().shareWaitCount, 1) << "the screenshot share is under way";
  EXPECT_FALSE(g().isHelping) << "the route waits for the next frame";

  // "today": the 64-bit local date form, as signed decimal text.
  ASSERT_TRUE(headless->store().hasKey("today"));
  const std::int64_t today = std::stoll(headless->store().getString("today"));
  EXPECT_LT(today, 0);
  EXPECT_EQ(static_cast<std::uint64_t>(today) >> 62, 2u);

  headless->frame(1.0f / 60);
  EXPECT_FALSE(g().rewardedVideoFinished);
  ASSERT_TRUE(g().isHelping);
  EXPECT_EQ(g().helpPath, (std::vector<std::string>{"005", "003"}));
  EXPECT_FALSE(g().BtnHelpUIButton->enabled());
  EXPECT_TRUE(pointerShown());
  EXPECT_TRUE(pivotAt(pivot(), 285.638885f, -446.200012f, 0)) << "over the key on the floor";
}

TEST_F(HintRequest, SharePanelPictureFollowsTheLanguage) {
  struct Case {
    const char* language;
    const char* picture;  // "" keeps the last one
    float offsetY;
  };
  const Case cases[] = {
      {"Russian", "help-Russian", -0.28f}, {"Korean", "help-Korean", -0.48f},
      {"Klingon", "help-Korean", -0.48f},  {"English", "help-English", -0.44f},
      {"Spain", "help-Spain", -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    headless->system().setLanguage(c.language);
    g().HelpNo();
    g().HelpPls();
    EXPECT_TRUE(g().HelpPanelObj2_Share->shown());
    EXPECT_EQ(pictureOf(g().HelpPls2_ShareTexture), c.picture);
    EXPECT_EQ(pictureOf(g().HelpPlsTexture), c.picture);
    EXPECT_EQ(uvOf(g().HelpPls2_ShareTexture), (UvRect{0, c.offsetY, 1, 1}));
  }
}

TEST_F(HintRequest, OpeningAgainReplaysTheTweens) {
  g().HelpPls();
  headless->run(3);
  ASSERT_FALSE(g().HelpPanel2_Share_TweenAlpha->running());
  ASSERT_FALSE(g().HelpPanel2_Share_TweenScale->running());
  g().HelpNo();
  EXPECT_FALSE(g().HelpPanelObj2_Share->shown());
  g().HelpPls();
  EXPECT_TRUE(g().HelpPanel2_Share_TweenAlpha->running());
  EXPECT_TRUE(g().HelpPanel2_Share_TweenScale->running());
}

// The route starts from wherever the player stands when the frame comes.
TEST_F(HintRequest, RouteIsComputedFromTheCellOfTheNextFrame) {
  g().Help2_ShareOk();
  press(1);  // to "009" before the frame step
  headless->frame(1.0f / 60);
  ASSERT_TRUE(g().isHelping);
  EXPECT_EQ(g().helpPath.front(), "009");
}

TEST_F(HintRequest, NothingLeftToReachGrantsOnlyTheShare) {
  for (auto& [key, reached] : g().keyPointsDic) reached = true;
  g().Help2_ShareOk();
  headless->frame(1.0f / 60);
  EXPECT_FALSE(g().isHelping);
  EXPECT_TRUE(g().helpPath.empty());
  EXPECT_FALSE(pointerShown());
}

// While a hint runs every handler but the decline is ignored; the first panel's
// accept swaps its texts for the no-connection notice.
TEST_F(HintRequest, RequestsWhileAHintRunsAreIgnored) {
  g().HelpOk();
  EXPECT_FALSE(g().HelpOkObj->shown());
  EXPECT_FALSE(g().HelpNoObj->shown());
  EXPECT_FALSE(g().HelpText->shown());
  EXPECT_TRUE(g().HelpOk2Obj->shown());
  EXPECT_TRUE(g().HelpNoWifi->shown());

  grantHint();
  ASSERT_TRUE(g().isHelping);
  g().HelpOkObj->setShown(true);
  g().HelpPanelObj->setShown(true);
  const std::size_t logMark = headless->log().size();
  g().HelpPls();
  EXPECT_FALSE(g().HelpPanelObj2_Share->shown());
  g().HelpOk();
  EXPECT_TRUE(logged("Help!", logMark));
  EXPECT_TRUE(g().HelpOkObj->shown());
  headless->store().deleteAll();
  g().Help2_ShareOk();
  EXPECT_TRUE(logged("Help2_Share!", logMark));
  EXPECT_FALSE(g().rewardedVideoFinished);
  EXPECT_FALSE(headless->store().hasKey("today"));
  g().HelpNo();
  EXPECT_FALSE(g().HelpPanelObj->shown());
}

}  // namespace
}  // namespace wobblix
