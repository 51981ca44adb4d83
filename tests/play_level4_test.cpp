// play_level4_test.cpp -- level 4 played through the player's taps, to the ending credits
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "play_route.h"
#include "playthrough.h"

namespace wobblix::testing {
namespace {

using Names = std::vector<std::string>;

// ---------------------------------------------------------------- the critical path, leg by leg

const Route kRemote = goThrough({"166", "351", "170", "219", "170"});
// The shell route: "4-пульт" is used in "179" to enter "199", the three "199-" cells follow, and
// "365" is the winning cup. Picking "349-2" or "349-Y" from "199-d" loses instead, as the cups
// test below plays out.
const Route kCups = goThrough({"351", "166", "179"}) + Route{use("4-пульт", "199")} +
                    goThrough({"199-b", "199-c", "199-d", "365", "179"});
const Route kFinger = goThrough({"273", "172", "193", "241", "193"});
const Route kGlove = goThrough({"172-2", "273", "273-a", "170", "351", "312", "194", "213", "339", "213"});
const Route kPaintingAndMoney = goThrough({"225", "240", "240-b", "281", "240-b", "286", "240-b"});
// The glove is spent on "353", a key point, so it is gone from the bar after this leg, while
// "4-скотч", the camera and "4-код1" have joined "4-баксы".
const Route kBehindThePainting =
    goThrough({"225", "213", "194", "312", "351", "206", "319", "371", "319", "345"}) +
    Route{use("4-перчатка", "353"), go("345")};
// Down in the lift to the washroom.
const Route kPaintingToWashroom =
    goThrough({"319", "206", "351", "312", "194", "213", "225", "265", "341", "198"});
const Route kSoap = goThrough({"359", "387", "359", "198"});
const Route kToiletPaper = goThrough({"283", "333", "283", "198"});
// Starts and ends in the washroom "198". With the soap already fetched, the way on from "361" is
// "195-2"; without it the game-over table goes through "195" to a lost level.
const Route kCubicle =
    Route{go("223"), use("4-фотоаппарат", "233")} + goThrough({"361", "195-2", "203", "259", "198"});
// The same walk as kCubicle, except that using the camera leads to "233-2" once the photograph in
// "347" has been taken. The two routes are therefore not interchangeable between the orders.
const Route kCubicleAfterThePhotograph =
    Route{go("223"), use("4-фотоаппарат", "233-2")} + goThrough({"361", "195-2", "203", "259", "198"});
const Route kBeads = Route{go("272-b"), use("4-туалетная-бумага", "269")} + goThrough({"293", "283", "198"});
// Leaves the washroom and returns to it, using the beads on "271" in between. The way out passes
// "265-2" while the way back passes "265", so the list can't simply be mirrored.
const Route kPassage = goThrough({"341", "265-2", "225", "240", "240-b"}) + Route{use("4-бусы", "271")} +
                       goThrough({"240-b", "225", "265", "341", "198"});
// Ends in "341" rather than in "198", because the leg that follows sets out for "224" from there
// in both orders.
const Route kGym = goThrough({"343", "368", "402", "248", "253", "210", "343", "198", "341"});
// For the "223" order: the camera now leads to "336-2", the renamed key point. The leg stops in
// "224", where kAppleKnifeChain begins.
const Route kAlreadyPhotographed = Route{go("224"), go("347"), use("4-фотоаппарат", "336-2"), go("224")};
// For the "347" order: played from the washroom before the cubicle, so it walks out through "341"
// and comes back to "198", where the cubicle leg expects the player.
const Route kPhotographFirst =
    Route{go("341"), go("224"), go("347"), use("4-фотоаппарат", "336"), go("224"), go("341"), go("198")};
// Expects the player in "224" and leaves them in "341". The "347" order has no photograph leg just
// before it, which is why that table puts go("224") in front.
const Route kAppleKnifeChain = goThrough({"295", "318", "295", "305", "295", "224", "341"});
// Spends "4-нож" on "279" and "4-фотка" on "191", with a thought in "291" between them. "4-скотч"
// also leaves the bar during this leg although no move taps it, and "4-карта" is added.
const Route kCard = goThrough({"358", "362", "280"}) +
                    Route{use("4-нож", "279"), think("291"), use("4-фотка", "191"), go("362")};
const Route kMeat = Route{go("274"), use("4-мяско", "256")} + goThrough({"256-b", "338", "274", "362"});
const Route kGuard = Route{go("290"), use("4-баксы", "228"), go("290")};
// Walks all the way back to the early rooms for the key in "229" and stops in "222"; kTheDoor
// takes up from there.
const Route kSafeKey =
    goThrough({"362", "358", "341", "265-2", "225", "213", "194", "312", "351", "166", "222", "229", "222"});
// Returns by way of "265" where kSafeKey came through "265-2". The last move taps "4-код1" to
// enter "159", after which the bar is empty.
const Route kTheDoor =
    goThrough({"166", "351", "312", "194", "213", "225", "265", "341", "358", "362", "290", "268"}) +
    Route{think("268-b"), go("396"), use("4-код1", "159")};
// playFinale picks these seven moves by index, 0 to 2 up to "131", then 3, 4, and 5 with 6, to
// make checks in between. Adding or removing a move here means changing those indices too.
const Route kFinale =
    Route{go("159-b"), go("159-c"), go("131"), go("168-b"), go("133"), pickUp("389"), go("329")};

// The order of the game's key-point dictionary, which need not be the order of play: in the "347"
// order "336" is reached before "361" and "203", which stand ahead of it here.
const Names kKeyPoints = {"219", "365", "241", "339", "281", "286", "371", "353", "387", "333", "361", "203",
                          "269", "271", "248", "336", "318", "305", "191", "256", "228", "229", "159"};

// One leg of a playthrough and what the player has after it.
struct Leg {
  // Shown in the failure trace and looked up by pathThrough, so renaming a leg of the "223" order
  // also means changing the tests and game-over rows that ask for it.
  const char* name;
  // Must start in the cell where the previous leg of the same table stopped, since the legs are
  // played back to back on one game.
  Route route;
  Names keyPoints;  // reached on the leg
  Names items;      // the inventory bar after it
};

// Shared by the inventory lists; the routes spell the same name out, so both have to change
// together.
const char* const kCamera = "4-фотоаппарат";

// Takes the left list by value and appends to that copy, so the shared opening and closing tables
// stay as they are for both orders.
std::vector<Leg> operator+(std::vector<Leg> a, const std::vector<Leg>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Both orders of the photographs start alike ...
const std::vector<Leg> kToThePhotographs = {
    {"remote", kRemote, {"219"}, {"4-пульт"}},
    {"cups", kCups, {"365"}, {}},
    {"finger", kFinger, {"241"}, {}},
    {"glove", kGlove, {"339"}, {"4-перчатка"}},
    {"painting and money", kPaintingAndMoney, {"281", "286"}, {"4-перчатка", "4-баксы"}},
    {"behind the painting", kBehindThePainting, {"371", "353"}, {"4-баксы", "4-скотч", kCamera, "4-код1"}},
    {"to the washroom", kPaintingToWashroom, {}, {"4-баксы", "4-скотч", kCamera, "4-код1"}},
    {"soap", kSoap, {"387"}, {"4-баксы", "4-скотч", kCamera, "4-код1"}},
    {"toilet paper", kToiletPaper, {"333"}, {"4-баксы", "4-скотч", kCamera, "4-код1", "4-туалетная-бумага"}},
};

// ... and end alike once the photograph and the knife have made the card.
const std::vector<Leg> kFromTheCard = {
    {"card", kCard, {"191"}, {"4-баксы", "4-код1", "4-код2", "4-яблоко", "4-мяско", "4-карта"}},
    {"meat", kMeat, {"256"}, {"4-баксы", "4-код1", "4-код2", "4-яблоко", "4-карта", "4-код3"}},
    {"guard", kGuard, {"228"}, {"4-код1", "4-код2", "4-яблоко", "4-карта", "4-код3"}},
    {"safe key", kSafeKey, {"229"}, {"4-код1", "4-код2", "4-яблоко", "4-карта", "4-код3", "4-ключ-от-сейфа"}},
    {"the door", kTheDoor, {"159"}, {}},
};

// "223" first: the cubicle's photograph renames the key point, and "347"
// then takes the camera.
const std::vector<Leg> kCubicleFirst =
    kToThePhotographs +
    std::vector<Leg>{
        {"cubicle",
         kCubicle,
         {"361", "203"},
         {"4-баксы", "4-скотч", kCamera, "4-код1", "4-туалетная-бумага", "4-код2"}},
        {"beads", kBeads, {"269"}, {"4-баксы", "4-скотч", kCamera, "4-код1", "4-код2", "4-бусы"}},
        {"passage", kPassage, {"271"}, {"4-баксы", "4-скотч", kCamera, "4-код1", "4-код2"}},
        {"gym", kGym, {"248"}, {"4-баксы", "4-скотч", kCamera, "4-код1", "4-код2"}},
        {"photograph",
         kAlreadyPhotographed,
         {"336-2"},
         {"4-баксы", "4-скотч", "4-код1", "4-код2", "4-фотка"}},
        {"apple, knife and chain",
         kAppleKnifeChain,
         {"318", "305"},
         {"4-баксы", "4-скотч", "4-код1", "4-код2", "4-фотка", "4-яблоко", "4-нож", "4-мяско"}},
    } +
    kFromTheCard;

// "347" first: its photograph counts as "336", which the cubicle then renames
// with its mark; the cubicle takes the camera.
const std::vector<Leg> kPhotographFirstOrder =
    kToThePhotographs +
    std::vector<Leg>{
        {"photograph",
         kPhotographFirst,
         {"336"},
         {"4-баксы", "4-скотч", kCamera, "4-код1", "4-туалетная-бумага", "4-фотка"}},
        {"cubicle",
         kCubicleAfterThePhotograph,
         {"361", "203"},
         {"4-баксы", "4-скотч", "4-код1", "4-туалетная-бумага", "4-фотка", "4-код2"}},
        {"beads", kBeads, {"269"}, {"4-баксы", "4-скотч", "4-код1", "4-фотка", "4-код2", "4-бусы"}},
        {"passage", kPassage, {"271"}, {"4-баксы", "4-скотч", "4-код1", "4-фотка", "4-код2"}},
        {"gym", kGym, {"248"}, {"4-баксы", "4-скотч", "4-код1", "4-фотка", "4-код2"}},
        {"apple, knife and chain",
         Route{go("224")} + kAppleKnifeChain,
         {"318", "305"},
         {"4-баксы", "4-скотч", "4-код1", "4-фотка", "4-код2", "4-яблоко", "4-нож", "4-мяско"}},
    } +
    kFromTheCard;

// Every key of the dictionary in iteration order, reached or not, so comparing it with kKeyPoints
// also shows a missing, extra or moved entry.
Names keyPointOrder(MainScript& g) {
  Names out;
  for (const auto& [key, r] : g.keyPointsDic) out.push_back(key);
  return out;
}

// Each test gets its own fixture object and with it a fresh game of level 4, so nothing a
// playthrough collects or unlocks carries over to the next test.
class PlayLevel4 : public ::testing::Test {
 protected:
  // The routes in this file are written from cell "160". The log is marked last, so messages
  // written while the game started up are not counted against the test.
  void SetUp() override {
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.cell(), "160");
    logMark = p.game().log().size();
  }
  // Runs after a failed test body too, so faults logged before the failure are still reported.
  void TearDown() override { EXPECT_EQ(faultsSince(p, logMark), Names{}); }

  // Plays the legs in order; after each, the key points reached so far (in
  // key-point order, "336-2" standing where "336" stood once renamed) and
  // the inventory bar.
  void playLegs(const std::vector<Leg>& legs) {
    // Grows across the legs and stores the renamed key point under "336". In the "347" order the
    // photograph leg adds "336", the cubicle then renames it, and the entry still matches.
    std::set<std::string> reachedSoFar;
    for (const Leg& leg : legs) {
      SCOPED_TRACE(leg.name);
      ASSERT_NO_FATAL_FAILURE(play(p, leg.route));
      for (const std::string& k : leg.keyPoints) reachedSoFar.insert(k == "336-2" ? "336" : k);
      // The rename can come before the key point is reached: after the cubicle leg of the "223"
      // order the dictionary holds "336-2", yet the reached list must not contain it until the
      // photograph leg.
      const bool renamed = p.g().keyPointsDic.contains("336-2");
      Names order = kKeyPoints;
      if (renamed) *std::find(order.begin(), order.end(), "336") = "336-2";
      EXPECT_EQ(keyPointOrder(p.g()), order);
      Names expected;
      // Walking the dictionary order instead of the order of play puts a key point reached early
      // in its proper slot: once the "347" order has passed "361" and "203", they are expected
      // before "336-2".
      for (const std::string& k : order) {
        if (reachedSoFar.count(k == "336-2" ? "336" : k) != 0) expected.push_back(k);
      }
      EXPECT_EQ(p.reached(), expected);
      EXPECT_EQ(shownItems(p.g()), leg.items);
      EXPECT_FALSE(p.g().LvlEnded);
    }
  }

  // From "159" to the ending credits and on to their end.
  void playFinale() {
    // Noted before the moves so that the clip playing in "131" can be compared with it by name.
    const platform::Clip* menuMusic = p.g().mus0;
    ASSERT_NE(menuMusic, nullptr);
    EXPECT_TRUE(p.g().fadeMusic) << "the level's music fades out at the door";
    ASSERT_NO_FATAL_FAILURE(play(p, {kFinale[0], kFinale[1], kFinale[2]}));
    EXPECT_EQ(engine::HeadlessGame::record(p.g().Audio)->clipName(), menuMusic->name());
    EXPECT_EQ(p.cell(), "131");
    // Finishing the level is stored by the time "131" is entered; the game-over test checks that
    // this key is absent after a loss.
    EXPECT_EQ(p.game().store().getInt("Lvl4"), 1);
    EXPECT_TRUE(Playthrough::visible(p.g().LevelCompleteSpriteObj));

    ASSERT_NO_FATAL_FAILURE(play(p, {kFinale[3]}));
    EXPECT_FALSE(Playthrough::visible(p.g().LevelCompleteSpriteObj));
    platform::Label* tfp = p.g().LocalizedLevelItem;
    EXPECT_TRUE(Playthrough::visible(&tfp->element()));
    EXPECT_EQ(tfp->key(), "TFP");
    EXPECT_EQ(tfp->element().localScale(), (Vec3{1, 1, 1})) << "a single label stands at scale 1";

    // The way on from "133" is the spot, not the arrow beside the screen.
    ASSERT_NO_FATAL_FAILURE(play(p, {kFinale[4]}));
    ASSERT_FALSE(p.g().showedLinks.empty());
    EXPECT_EQ(p.g().showedLinks[0].str, "0-Left");
    // The link is still in the list of shown links, but its button stands outside the screen, so
    // being listed is not enough to make it tappable.
    EXPECT_FALSE(onScreen(p.g().Btns[0].obj));
    EXPECT_TRUE(onScreen(p.g().BtnPickUp));
    ASSERT_NO_FATAL_FAILURE(play(p, {kFinale[5], kFinale[6]}));

    platform::Label* labels[] = {p.g().LocalizedLevelItem, p.g().LocalizedLevelItem2,
                                 p.g().LocalizedLevelItem3};
    // Parallel to labels: entry i is the key expected on label i.
    const char* keys[] = {"FT1", "FT2", "FT3"};
    p.game().frame(1.0f / 60);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(Playthrough::visible(&labels[i]->element())) << keys[i];
      EXPECT_EQ(labels[i]->key(), keys[i]);
      EXPECT_EQ(labels[i]->element().localScale(), (Vec3{1.3f, 1.3f, 1})) << keys[i];
    }
    EXPECT_TRUE(p.g().ShowEndCredits);

    // Ten seconds on, the credits open instead of a next button.
    p.game().run(9.5f);
    // Brackets the delay: still hidden after 9.5 seconds, shown after 0.6 more, so the credits
    // must open at about ten seconds.
    EXPECT_FALSE(Playthrough::visible(p.g().EndingCreditsObj));
    p.game().run(0.6f);
    ASSERT_TRUE(Playthrough::visible(p.g().EndingCreditsObj));
    EXPECT_FALSE(Playthrough::visible(p.g().BtnNext));
    EXPECT_FALSE(Playthrough::visible(p.g().Btns[0].obj));
    EXPECT_FALSE(Playthrough::visible(p.g().ButtonCreditsEndObj));

    // They scroll up steadily with the frame time ...
    const float start = p.g().scrollViewPanel2->clipOffsetY();
    p.game().run(1);
    const float afterOne = p.g().scrollViewPanel2->clipOffsetY();
    EXPECT_LT(afterOne, start);
    p.game().run(2);
    // Two more seconds must move the text twice as far as the first one did, within one unit,
    // which catches a scroll that speeds up or stalls.
    EXPECT_NEAR(p.g().scrollViewPanel2->clipOffsetY() - afterOne, 2 * (afterOne - start), 1);
    // ... until the end of the text, where their end button shows.
    p.game().run(60);
    // About 63 seconds into the scrolling the end button must still be hidden; 60 seconds later it
    // must be there.
    EXPECT_FALSE(Playthrough::visible(p.g().ButtonCreditsEndObj));
    p.game().run(60);
    EXPECT_TRUE(Playthrough::visible(p.g().ButtonCreditsEndObj));
    const float end = p.g().scrollViewPanel2->clipOffsetY();
    // The offset falls as the text moves up, so a value below -4340 means that at least that
    // distance was scrolled before the stop.
    EXPECT_LT(end, -4340);
    p.game().run(1);
    EXPECT_EQ(p.g().scrollViewPanel2->clipOffsetY(), end) << "the credits stop at their end";
    // Reaching the credits does not set the flag that the game-over endings set; the player still
    // stands in "329".
    EXPECT_FALSE(p.g().LvlEnded);
    EXPECT_EQ(p.cell(), "329");

    // The end button asks for a rating before it leaves.
    ASSERT_TRUE(p.game().tap(p.g().ButtonCreditsEndObj));
    EXPECT_TRUE(Playthrough::visible(p.g().RatePanelObj));
  }

  Playthrough p{4};
  std::size_t logMark = 0;
};

TEST_F(PlayLevel4, PhotographIn223FirstToTheEndingCredits) {
  // A fatal failure inside a helper returns from that helper alone. The wrapper ends the test as
  // well, so the finale is not played from the wrong cell.
  ASSERT_NO_FATAL_FAILURE(playLegs(kCubicleFirst));
  ASSERT_NO_FATAL_FAILURE(playFinale());
}

TEST_F(PlayLevel4, PhotographIn347FirstToTheEndingCredits) {
  ASSERT_NO_FATAL_FAILURE(playLegs(kPhotographFirstOrder));
  ASSERT_NO_FATAL_FAILURE(playFinale());
}

// The critical path of the "223" order up to and including the named leg.
Route pathThrough(const char* last) {
  // The leg is appended before its name is compared, so the named leg is part of the result. An
  // unknown name records a failure and yields the whole path.
  Route r;
  for (const Leg& leg : kCubicleFirst) {
    r = r + leg.route;
    if (std::string(leg.name) == last) return r;
  }
  ADD_FAILURE() << "no leg " << last;
  return r;
}

// ---------------------------------------------------------------- the cups

// The scene object showing `picture`, or nullptr.
platform::Element* objectShowing(MainScript& g, const std::string& picture) {
  // Returns the first match in slot order. Visibility is tested first, so hidden slots are skipped
  // before their texture is looked at, and a shown slot without a picture is passed over.
  for (const MainScript::TItem& t : g.Titems) {
    if (Playthrough::visible(t.trans) && t.texture->texture() != nullptr &&
        t.texture->texture()->name() == picture)
      return t.trans;
  }
  return nullptr;
}

TEST_F(PlayLevel4, TheCupsOfferOnlyTheirThreeSpots) {
  // Starts in "179" with the remote in the bar and ends in "199-d" before a cup is chosen, so it
  // can be replayed after each loss.
  const Route toTheCups = Route{use("4-пульт", "199")} + goThrough({"199-b", "199-c", "199-d"});
  ASSERT_NO_FATAL_FAILURE(play(p, kRemote + goThrough({"351", "166", "179"}) + toTheCups));

  struct Spot {
    platform::Element* button;
    Vec3 at;
  };
  const Spot spots[] = {{p.g().BtnPickUp, {-162.1f, 85.12f, 0}},
                        {p.g().BtnPickUp2, {-29.3f, 85.12f, 0}},
                        {p.g().BtnPickUp3, {91.64f, 85.12f, 0}}};
  for (const Spot& s : spots) {
    EXPECT_TRUE(Playthrough::visible(s.button)) << s.button->name();
    EXPECT_EQ(s.button->localPosition(), s.at) << s.button->name();
  }
  for (const MainScript::Btn& b : p.g().Btns) EXPECT_FALSE(Playthrough::visible(b.obj)) << "no arrow";
  EXPECT_FALSE(Playthrough::visible(p.g().BtnPickUp4));
  // Gives a next button two seconds in which it could appear; the cell has to wait for a choice of
  // cup.
  p.game().run(2);
  EXPECT_FALSE(Playthrough::visible(p.g().BtnNext));

  // The two losing cups show the cups, mirrored one way or the other, and
  // let the boy try again with the remote he keeps.
  struct Loss {
    const char* cell;
    float scaleX;
  };
  for (const Loss& loss : {Loss{"349-2", 5.56f}, Loss{"349-Y", -5.56f}}) {
    SCOPED_TRACE(loss.cell);
    ASSERT_NO_FATAL_FAILURE(play(p, {go(loss.cell)}));
    platform::Element* cups = objectShowing(p.g(), "4-стаканы");
    ASSERT_NE(cups, nullptr);
    EXPECT_FLOAT_EQ(cups->localScale().x, loss.scaleX);
    // Back in "179" the remote is still held and the winning flag is unset. The replay then puts
    // the player in "199-d" again, ready for the next losing cup or, after the second, for "365".
    ASSERT_NO_FATAL_FAILURE(play(p, {go("179")}));
    EXPECT_EQ(shownItems(p.g()), Names{"4-пульт"});
    EXPECT_FALSE(flag(p, "выиграл"));
    ASSERT_NO_FATAL_FAILURE(play(p, toTheCups));
  }
  ASSERT_NO_FATAL_FAILURE(play(p, goThrough({"365", "179"})));
  EXPECT_TRUE(flag(p, "выиграл"));
  // Winning takes the remote away, the opposite of what a loss does.
  EXPECT_EQ(shownItems(p.g()), Names{});
  EXPECT_EQ(p.reached(), (Names{"219", "365"}));
}

// ---------------------------------------------------------------- the washroom's water

TEST_F(PlayLevel4, TheWaterInTheSinkFollowsTheSoapAndTheFlush) {
  ASSERT_NO_FATAL_FAILURE(play(p, pathThrough("to the washroom")));
  EXPECT_TRUE(Playthrough::visible(p.g().BtnActiveItems));
  EXPECT_EQ(p.g().BtnActiveItems->localPosition(), (Vec3{-650, 0, 0}));
  // The toggle button is already on screen at this point, so an empty picture means the water is
  // off, not that the control is missing.
  EXPECT_EQ(activePicture(p), "") << "no water before the soap";

  ASSERT_NO_FATAL_FAILURE(play(p, kSoap));
  EXPECT_EQ(activePicture(p), "4-вода-в-раковине");
  EXPECT_EQ(p.g().TActiveItem->element().localPosition(), (Vec3{248.7f, 87.9f, 0}));
  EXPECT_EQ(p.g().TActiveItem->element().localScale(), (Vec3{1.2f, 0.7f, 1}));

  // The player can turn it off by hand, and it stays off on coming back.
  p.toggle();
  EXPECT_EQ(activePicture(p), "");
  // The tap clears the flag itself as well as the picture, and the trip to the toilet paper and
  // back then finds the water still off.
  EXPECT_FALSE(flag(p, "покажи воду"));
  ASSERT_NO_FATAL_FAILURE(play(p, kToiletPaper));
  EXPECT_EQ(activePicture(p), "");
  // Turned on again so that the flush has water to drain; otherwise the empty picture checked
  // after the cubicle would prove nothing.
  p.toggle();
  EXPECT_EQ(activePicture(p), "4-вода-в-раковине");

  // The flush in "259" drains it.
  ASSERT_NO_FATAL_FAILURE(play(p, kCubicle));
  EXPECT_EQ(activePicture(p), "");
  EXPECT_TRUE(Playthrough::visible(p.g().BtnActiveItems));
  ASSERT_NO_FATAL_FAILURE(play(p, {go("341")}));
  EXPECT_FALSE(Playthrough::visible(p.g().BtnActiveItems)) << "the toggle belongs to the washroom";
}

// ---------------------------------------------------------------- the "272-b" cubicle

TEST_F(PlayLevel4, TheSecondCubicleWaitsWithItsNextButtonWhileTheBarOffersThePaper) {
  ASSERT_NO_FATAL_FAILURE(play(p, pathThrough("cubicle") + Route{go("272-b")}));
  p.game().run(1);
  EXPECT_TRUE(Playthrough::visible(p.g().BtnNext));
  // Counts from 1 and so leaves the first action button out of the check.
  for (std::size_t k = 1; k < p.g().Btns.size(); ++k) EXPECT_FALSE(Playthrough::visible(p.g().Btns[k].obj));
  ASSERT_EQ(p.g().canBeUsedItems.size(), 1u);
  EXPECT_EQ(p.g().canBeUsedItems[0].str, "4-туалетная-бумага");
  ASSERT_NO_FATAL_FAILURE(play(p, {use("4-туалетная-бумага", "269")}));
  EXPECT_FALSE(Playthrough::visible(p.g().BtnNext)) << "the paper's link took the cell on";
}

// ---------------------------------------------------------------- the game-over chains

struct GameOver {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  Route route;  // from the level's start
  const char* end;
};

// Lets the test framework print a failing case by its name instead of dumping the bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const GameOver& c) {
  return os << c.name;
}

const Route kToTheCorridor = goThrough({"166", "179", "273", "172", "193"});
const Route kTo287b = goThrough({"287-b", "355", "363", "212", "211"});
const Route kTo211From379 = goThrough({"379", "391", "211"});

// Most rows follow the winning path up to a leg and then leave it, for example using "4-яблоко" in
// "274" where the winning route uses "4-мяско". The rows call pathThrough while the program's
// globals are set up, so this table has to stay below kCubicleFirst.
const GameOver kGameOvers[] = {
    {"ForwardFrom331BeforeThePainting", kToTheCorridor + goThrough({"331", "287"}) + kTo287b, "211"},
    {"ForwardFrom182BeforeThePainting", kToTheCorridor + goThrough({"182", "287-2"}) + kTo287b, "211"},
    {"RightFrom361",
     pathThrough("soap") + Route{go("223"), use("4-фотоаппарат", "233"), go("361")} + kTo211From379, "211"},
    {"LeftFrom361WithoutTheSoap",
     pathThrough("to the washroom") + Route{go("223"), use("4-фотоаппарат", "233"), go("361"), go("195")} +
         kTo211From379,
     "211"},
    {"NextFrom272bBeforeThePaper",
     pathThrough("cubicle") + goThrough({"272-b", "238", "243", "249", "257", "211"}), "211"},
    {"TheAppleFor274",
     pathThrough("apple, knife and chain") + goThrough({"358", "362", "274"}) +
         Route{use("4-яблоко", "374")} +
         goThrough({"393", "383", "270", "270-b", "364", "364-b", "394", "397", "398", "398-b", "398-c",
                    "399", "399-b"}),
     "399-b"},
};

// PlayLevel4 is already a test class, so only the parameter interface is mixed in; SetUp and
// TearDown apply to every row.
class LevelFourGameOver : public PlayLevel4, public ::testing::WithParamInterface<GameOver> {};

TEST_P(LevelFourGameOver, EndsTheLevelAndTheNextPressLeavesIt) {
  const GameOver& c = GetParam();
  // Everything but the last move, which is played separately to show that the level ends on
  // entering the final cell and not sooner. A row's route must therefore have at least one move.
  const Route before(c.route.begin(), c.route.end() - 1);
  ASSERT_NO_FATAL_FAILURE(play(p, before));
  EXPECT_FALSE(p.g().LvlEnded);
  ASSERT_NO_FATAL_FAILURE(play(p, {c.route.back()}));
  EXPECT_EQ(p.cell(), c.end);
  EXPECT_TRUE(p.g().LvlEnded);
  EXPECT_TRUE(p.g().fadeMusic);
  EXPECT_EQ(engine::HeadlessGame::record(p.g().sound2)->oneShots().back(), "fx-die-sting");
  EXPECT_FALSE(p.game().store().hasKey("Lvl4"));
  EXPECT_FALSE(p.g().showRate);
  // After a game over the next button leads out to the level selection, with the current level
  // back at 0.
  p.next();
  EXPECT_EQ(p.g().CurrentLvl, 0);
  EXPECT_TRUE(Playthrough::visible(p.g().GUI_Sprite_LevelSelect));
}

INSTANTIATE_TEST_SUITE_P(Level4, LevelFourGameOver, ::testing::ValuesIn(kGameOvers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wobblix::testing
