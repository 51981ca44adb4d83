// shell_share_test.cpp -- the share prompt, its countdown and the screenshot sharer
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/headless/headless_system.h"
#include "engine_test_util.h"
#include "shell/share_app.h"
#include "shell/social_share.h"
#include "shell_test_util.h"

namespace wobblix {
namespace {

namespace fs = std::filesystem;
using shelltest::GameOptions;
using shelltest::hasLine;
using shelltest::HeadlessGame;
using shelltest::makeGame;
using shelltest::screenOf;
using shelltest::shown;

// The countdown takes two frame steps after ShareOk, so the runs of 3 * kFrame below leave it time
// to spare.
constexpr float kFrame = 1.0f / 60;
constexpr char kSharedText[] =
    "I'm playing WOBBLIX!\n#WOBBLIX \nhttps://play.google.com/store/apps/details?id=com.Quorvane.Wobblix";

// A file that cannot be opened gives an empty vector, the same as an empty file. Binary mode keeps
// the bytes exact for comparing pictures.
std::vector<std::uint8_t> readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header chunk.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::vector<std::uint8_t>& png) {
  // The signature takes 8 bytes and the chunk's length and type another 8, so the width starts at
  // byte 16 and the height at 20. Anything shorter than 24 bytes has no full size and answers {0,
  // 0}, which the callers can tell from a real picture.
  if (png.size() < 24) return {0, 0};
  // PNG numbers are big-endian: 00 00 05 00 reads as 1280. Each shifted byte is widened to 32
  // unsigned bits first, since a plain int would overflow its sign bit for a high first byte.
  auto be32 = [&png](std::size_t at) {
    return (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
           (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
  };
  return {be32(16), be32(20)};
}

// The name is fixed, so a later share lands on the same path as the one before it.
std::string sharedPath(HeadlessGame& h) {
  return shell::joinPath(h.system().temporaryCachePath(), "ShareImage.png");
}

// The share panel's state: which of its parts are shown.
std::string panelOf(MainScript& g) {
  // A closed panel answers at once and says nothing of its parts. For an open one the parts are
  // added in a fixed order, so the tests can compare one string such as "open: ok no text".
  if (!shown(g.SharePanelObj)) return "closed";
  std::string s = "open:";
  if (shown(g.SharePanel_BtnOk)) s += " ok";
  if (shown(g.SharePanel_BtnNo)) s += " no";
  if (shown(g.SharePanel_Label)) s += " text";
  if (shown(g.SharePanel_Wait)) s += " wait";
  return s;
}

// Holds one headless game with a recording share sheet. Frames are driven either whole, through
// h->frame and h->run, or in halves, through host().update and host().endFrame, when a test must
// look at the state between the countdown and the capture.
class ShellShare : public ::testing::Test {
 protected:
  // Runs after the constructors, so a derived fixture can still change the options in its own
  // constructor before the game is made from them.
  void SetUp() override {
    h = makeGame(options);
    // A fatal failure here keeps the test body from running on a null game.
    ASSERT_TRUE(h);
    h->system().installShareSheet(&sheet);
  }
  MainScript& g() { return h->game(); }

  GameOptions options;
  // Declared before h and so destroyed after it: the system holds a pointer to this sheet for as
  // long as the game lives.
  engine::RecordingShareSheet sheet;
  std::unique_ptr<HeadlessGame> h;
};

// Follows one capture from the tap to the sheet. The order matters: the panel must be gone and the
// banner up before the screen is read, and both the banner and the busy flag must be cleared
// afterwards.
TEST_F(ShellShare, InALevelTheCountdownClosesThePanelAndCapturesWithTheBanner) {
  g().StartLevel(1);
  ASSERT_TRUE(h->tap(g().BtnShareObj));
  EXPECT_EQ(panelOf(g()), "open: ok no text");
  EXPECT_TRUE(g().SharePanelTweenScale->running());
  // Starts the countdown and swaps the buttons and text for the wait sign, so the panel cannot be
  // answered twice.
  g().ShareOk();
  EXPECT_EQ(panelOf(g()), "open: wait");

  h->frame(kFrame);
  EXPECT_EQ(panelOf(g()), "open: wait") << "the first frame step only counts";
  EXPECT_EQ(h->system().framesRead(), 0);

  // The second frame step hands over the share: the panel closes and the
  // banner is up in the frame that is captured after drawing.
  h->host().update(kFrame, false);
  EXPECT_EQ(panelOf(g()), "closed");
  EXPECT_TRUE(shown(g().ShareBannerPanel));
  EXPECT_TRUE(g().shareAppScript->isProcessing);
  EXPECT_EQ(h->system().framesRead(), 0);
  // The screen is read here, after drawing; framesRead goes from 0 to 1 and the share is finished
  // within the same call.
  h->host().endFrame();

  EXPECT_EQ(h->system().framesRead(), 1);
  EXPECT_FALSE(shown(g().ShareBannerPanel));
  EXPECT_FALSE(g().shareAppScript->isProcessing);
  EXPECT_EQ(g().shareWaitCount, 0);
  ASSERT_EQ(sheet.shares.size(), 1u);
  EXPECT_EQ(sheet.shares[0].filePath, sharedPath(*h));
  EXPECT_EQ(sheet.shares[0].text, kSharedText);
  EXPECT_EQ(sheet.shares[0].subject, "Help the boy find his way out in a wobbly point-and-click escape!");
  // The banner's frame is 720 rows high and loses 91 at the bottom, which leaves 629.
  EXPECT_EQ(pngSize(sheet.shares[0].fileBytes), (std::pair<std::uint32_t, std::uint32_t>{1280, 720 - 91}));
  EXPECT_TRUE(hasLine(*h, sharedPath(*h)));
  // A further second of frames shows that the countdown was reset and does not fire again.
  h->run(1);
  EXPECT_EQ(sheet.shares.size(), 1u);
}

// With no level running there is nothing to capture, so the countdown ends in a copy of the
// prepared picture and the screen is never read.
TEST_F(ShellShare, FromTheMenusThePreparedPictureIsSharedUnchangedWithoutABanner) {
  g().BtnShare();
  g().ShareOk();
  h->frame(kFrame);
  h->host().update(kFrame, false);
  EXPECT_FALSE(shown(g().ShareBannerPanel));
  h->host().endFrame();

  EXPECT_EQ(h->system().framesRead(), 0);
  ASSERT_EQ(sheet.shares.size(), 1u);
  // Compared byte for byte: decoding and encoding the picture again could change the bytes even
  // with the same pixels.
  EXPECT_EQ(sheet.shares[0].fileBytes, readBytes(WOBBLIX_SOURCE_DIR "/assets/resources/Pic.png"));
  EXPECT_EQ(readBytes(sharedPath(*h)), sheet.shares[0].fileBytes);
  EXPECT_EQ(sheet.shares[0].text, kSharedText);
}

// Language names other than "Russian" take the English text, among them "Spain" and "Korean",
// which have no text of their own.
TEST_F(ShellShare, TheTextsFollowTheLanguageWithEnglishForAllButRussian) {
  const struct {
    const char* lang;
    const char* text;
    bool russianSubject;
  } cases[] = {
      {"English", "I'm playing WOBBLIX!\n", false},
      {"Spain", "I'm playing WOBBLIX!\n", false},
      {"Korean", "I'm playing WOBBLIX!\n", false},
      {"Russian", "Играю в WOBBLIX!\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    // One game serves all four cases, so the record is emptied to let the size check below count
    // this case's share alone.
    sheet.shares.clear();
    h->system().setLanguage(c.lang);
    g().ShareOk();
    h->run(3 * kFrame);
    ASSERT_EQ(sheet.shares.size(), 1u);
    const std::string link = "#WOBBLIX \nhttps://play.google.com/store/apps/details?id=com.Quorvane.Wobblix";
    EXPECT_EQ(sheet.shares[0].text, c.text + link);
    // Checks both directions: the Russian subject must appear for Russian and must not appear for
    // the other names.
    EXPECT_EQ(sheet.shares[0].subject == "Помоги мальчику выбраться в шаткой игре-побеге!", c.russianSubject);
  }
}

// shareImage is called directly here, which skips the panel and its countdown. The first call sets
// the busy flag; the second changes the texts but starts nothing, so one frame later there is one
// capture and one share.
TEST_F(ShellShare, ASecondRequestWhileBusyStartsNoSecondCapture) {
  g().StartLevel(2);
  g().shareAppScript->shareImage("English", true);
  g().shareAppScript->shareImage("Russian", true);
  EXPECT_EQ(g().shareAppScript->shareText, "Играю в WOBBLIX!\n") << "the texts are updated all the same";
  g().BtnShare();
  EXPECT_EQ(panelOf(g()), "closed") << "no panel opens while a share is under way";
  h->frame(kFrame);
  EXPECT_EQ(h->system().framesRead(), 1);
  EXPECT_EQ(sheet.shares.size(), 1u);
  // The flag was cleared with the capture, so the same button opens the panel again.
  g().BtnShare();
  EXPECT_EQ(panelOf(g()), "open: ok no text");
}

// Sharing from the credits leaves them for the main menu: their scrolling stops and the menu's
// entrance plays beneath the panel.
TEST_F(ShellShare, FromTheMenuCreditsThePanelStandsOverTheMainMenu) {
  g().BtnCredits();
  g().BtnShare();
  EXPECT_EQ(screenOf(g()), "main menu [share panel]");
  EXPECT_FALSE(g().scroll);
  EXPECT_TRUE(g().GUI_Sprite_Menu_Pos->running());
}

TEST_F(ShellShare, DuringTheEndingCreditsTheyPauseAndTheCaptureHidesTheirBackdrop) {
  g().StartLevel(4);
  // Must be set before DelayNext, which then leads to the ending credits.
  g().ShowEndCredits = true;
  g().DelayNext();
  h->run(2);
  // Opening the panel pauses the scrolling, and both ways out of the panel have to resume it: the
  // countdown's end and the refusal tested at the bottom.
  g().BtnShare();
  EXPECT_FALSE(g().scroll2);
  g().ShareOk();
  h->frame(kFrame);
  h->host().update(kFrame, false);
  EXPECT_TRUE(g().scroll2) << "ShareNo resumed them";
  EXPECT_FALSE(shown(g().EndingCreditsFonObj)) << "the backdrop stays out of the picture";
  EXPECT_TRUE(shown(g().ShareBannerPanel));
  h->host().endFrame();
  // The backdrop is hidden just for the captured frame and returns once the frame has been read.
  EXPECT_TRUE(shown(g().EndingCreditsFonObj));
  EXPECT_FALSE(shown(g().ShareBannerPanel));
  EXPECT_EQ(sheet.shares.size(), 1u);

  // The refusal path: no share starts, the credits scroll on and their screen is still the one
  // showing.
  g().BtnShare();
  g().ShareNo();
  EXPECT_TRUE(g().scroll2);
  EXPECT_EQ(screenOf(g()), "ending credits");
}

// The error path has to undo as much as the successful one. If the busy flag stayed set, the next
// request would start no capture, and a banner left up would cover the game.
TEST_F(ShellShare, AFailedWriteSharesNothingAndLetsTheNextShareStart) {
  g().StartLevel(1);
  const fs::path cache = h->system().temporaryCachePath();
  fs::remove_all(cache);
  // With a plain file at the folder's path no file can be created beneath it, so the write fails
  // whatever rights the test runs with.
  engine::testing::writeText(cache.string(), "a file where the folder was");
  g().ShareOk();
  h->run(3 * kFrame);
  EXPECT_TRUE(sheet.shares.empty());
  EXPECT_TRUE(hasLine(*h, "could not write " + sharedPath(*h)));
  EXPECT_FALSE(g().shareAppScript->isProcessing);
  EXPECT_FALSE(shown(g().ShareBannerPanel));

  // Puts a real folder back, so the second share differs from the first in nothing but a working
  // write.
  fs::remove(cache);
  fs::create_directories(cache);
  g().ShareOk();
  h->run(3 * kFrame);
  EXPECT_EQ(sheet.shares.size(), 1u);
}

// Whatever sits at the shared file's name (a link left by someone else, a hard
// link to a file of theirs) is replaced; nothing outside the cache is touched.
struct PlantedName {
  // Also the last part of the test's name, so it may hold letters, digits and underscores alone.
  const char* what;
  bool shot;  // a level running (a capture) or the menus (the prepared picture)
  // Prepares the shared name before the first share. The second path lies in another temporary
  // folder and must come through unchanged.
  void (*plant)(const fs::path& shared, const fs::path& outside);
};

// Adds the parameter to the plain fixture, so SetUp and the members are the same as in the
// unparameterised tests.
class ShellSharePlanted : public ShellShare, public ::testing::WithParamInterface<PlantedName> {};

TEST_P(ShellSharePlanted, IsReplacedNotFollowedAndEveryShareWorks) {
  engine::testing::TempDir other;
  const fs::path outside = fs::path(other.path()) / "theirs.png";
  const fs::path shared = sharedPath(*h);
  GetParam().plant(shared, outside);
  // exists follows links, so it is asked about the target itself. For a dangling link it answers
  // false, and the test then demands that the target still does not exist at the end.
  const bool outsideExisted = fs::exists(outside);
  const std::vector<std::uint8_t> outsideBefore =
      outsideExisted ? readBytes(outside) : std::vector<std::uint8_t>{};
  if (GetParam().shot) g().StartLevel(1);
  // The first round meets the planted name, the second the file the first round left there; both
  // must end in a complete share.
  for (int share = 1; share <= 2; ++share) {
    g().ShareOk();
    h->run(3 * kFrame);
    ASSERT_EQ(sheet.shares.size(), static_cast<std::size_t>(share)) << "share " << share;
    // is_regular_file follows links and would accept a link to a file, so the link has to be ruled
    // out separately.
    EXPECT_FALSE(fs::is_symlink(shared));
    EXPECT_TRUE(fs::is_regular_file(shared));
    EXPECT_EQ(readBytes(shared), sheet.shares.back().fileBytes);
    // A width above zero means the file has at least a full PNG header.
    EXPECT_GT(pngSize(readBytes(shared)).first, 0u);
  }
  EXPECT_EQ(fs::exists(outside), outsideExisted) << "a file was made outside the cache";
  if (outsideExisted) {
    EXPECT_EQ(readBytes(outside), outsideBefore) << "a file outside the cache was overwritten";
  }
  // Writing into the hard-linked file in place would keep the count at 2 and change the other
  // name's content. A count of 1 shows that the name now stands for a new file.
  EXPECT_EQ(fs::hard_link_count(shared), 1u);
}

void danglingLink(const fs::path& shared, const fs::path& outside) {
  // The target is never created, and making a symbolic link does not require it. A write that
  // followed the link would create the file outside the cache.
  fs::create_symlink(outside, shared);
}
void linkToAFile(const fs::path& shared, const fs::path& outside) {
  engine::testing::writeText(outside.string(), "their own file");
  // Here the target exists with known content, so a write that followed the link would show as
  // changed bytes.
  fs::create_symlink(outside, shared);
}
void hardLink(const fs::path& shared, const fs::path& outside) {
  engine::testing::writeText(outside.string(), "their own file");
  // The error_code form reports a failure instead of throwing, which lets the function try another
  // way.
  std::error_code ec;
  fs::create_hard_link(outside, shared, ec);
  // Another file system than the temporary folder's: a hard link within the
  // cache shows the same.
  if (ec) {
    fs::rename(outside, shared.parent_path() / "theirs.png");
    fs::create_hard_link(shared.parent_path() / "theirs.png", shared);
    fs::rename(shared.parent_path() / "theirs.png", outside);
  }
}

// Three kinds of planted name, each with a capture and with the prepared picture, as the two kinds
// of picture are produced differently. The last argument puts the name in place of an index in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Names, ShellSharePlanted,
                         ::testing::Values(PlantedName{"dangling_link_capture", true, danglingLink},
                                           PlantedName{"dangling_link_picture", false, danglingLink},
                                           PlantedName{"link_to_a_file_capture", true, linkToAFile},
                                           PlantedName{"link_to_a_file_picture", false, linkToAFile},
                                           PlantedName{"hard_link_capture", true, hardLink},
                                           PlantedName{"hard_link_picture", false, hardLink}),
                         [](const auto& info) { return std::string(info.param.what); });

// The four refused paths are a folder elsewhere, a linked folder inside the cache, a step up with
// "..", and the cache folder itself. Checking the path's beginning alone would let the second and
// third through.
TEST_F(ShellShare, WritesOnlyInsideTheCacheFolder) {
  engine::testing::TempDir other;
  engine::HeadlessSystem& sys = h->system();
  const fs::path cache = sys.temporaryCachePath();
  fs::create_directory_symlink(other.path(), cache / "away");
  for (const std::string& path : {other.path() + "/x.png", (cache / "away" / "x.png").string(),
                                  (cache / ".." / "x.png").string(), cache.string()}) {
    EXPECT_FALSE(sys.writeFile(path, {1, 2, 3})) << path;
  }
  EXPECT_TRUE(fs::is_empty(other.path()));
  // A plain name in the cache is accepted, which shows that the refusals come from the paths and
  // not from writing in general.
  EXPECT_TRUE(sys.writeFile((cache / "x.png").string(), {1, 2, 3}));
}

TEST_F(ShellShare, WithoutAShareSheetThePictureIsOnlySaved) {
  // Takes away the sheet SetUp installed. The share must still run to its end, with the file kept
  // and the busy flag cleared.
  h->system().installShareSheet(nullptr);
  g().ShareOk();
  h->run(3 * kFrame);
  EXPECT_TRUE(fs::exists(sharedPath(*h)));
  EXPECT_TRUE(hasLine(*h, "no share sheet here, the picture is saved at " + sharedPath(*h)));
  EXPECT_FALSE(g().shareAppScript->isProcessing);
}

// The handlers are called by name, as a button would name them. The expected links come from the
// same functions, so this tests that they reach the engine once each and in order; their wording
// is tested with the link functions.
TEST_F(ShellShare, SocialButtonsOpenTheirLinksThroughTheEngine) {
  g().RunHandler("ShareToFacebook");
  g().RunHandler("VKShare");
  const GameSettings* s = g().shareAppScript->settings();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(h->openedUrls(),
            (std::vector<std::string>{shell::facebookShareLink(*s), shell::vkShareLink(*s)}));
}

class ShellShareTallScreen : public ShellShare {
 protected:
  // Set in the constructor because SetUp makes the game from these options right after it.
  ShellShareTallScreen() {
    options.screenWidth = 1920;
    options.screenHeight = 1080;
  }
};

TEST_F(ShellShareTallScreen, KeepsTheTop944RowsOfA1080RowScreen) {
  g().StartLevel(1);
  g().ShareOk();
  h->run(3 * kFrame);
  ASSERT_EQ(sheet.shares.size(), 1u);
  // 1080 rows less a cut of 136 leave 944; the width is untouched.
  EXPECT_EQ(pngSize(sheet.shares[0].fileBytes), (std::pair<std::uint32_t, std::uint32_t>{1920, 944}));
  EXPECT_EQ(pngSize(readBytes(sharedPath(*h))), (std::pair<std::uint32_t, std::uint32_t>{1920, 944}));
}

// The shipped assets with the settings file replaced.
class ShellBrokenSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // Works on a copy in a temporary folder, so the shipped assets stay as they are.
    fs::copy(WOBBLIX_SOURCE_DIR "/assets", dir.path() / "assets", fs::copy_options::recursive);
    // Valid JSON with a number where a string is needed, so the refusal comes from the value's
    // check and not from the parser. The unnamed stream closes at the end of the statement, which
    // puts the text on disk before the game loads it.
    std::ofstream(dir.path() / "assets/resources/game_settings.json") << "{ \"storePageLink\": 5 }";
    GameOptions options;
    options.assetsDir = (dir.path() / "assets").string();
    h = makeGame(options);
    ASSERT_TRUE(h);
    h->system().installShareSheet(&sheet);
  }

  // Declared first and so removed last, after the game that reads from it is gone.
  shelltest::TempDir dir;
  engine::RecordingShareSheet sheet;
  std::unique_ptr<HeadlessGame> h;
};

// Without settings the links and the share do nothing, but the interface must still answer: panels
// close, the banner comes down and the busy flag clears.
TEST_F(ShellBrokenSettings, AreRefusedOnceAtStartUpAndTurnRatingAndSharingOff) {
  int refusals = 0;
  // The comparison adds 1 for a matching line and 0 for any other.
  for (const std::string& line : h->log()) refusals += line.find("game_settings.json: ") != std::string::npos;
  EXPECT_EQ(refusals, 1);
  EXPECT_TRUE(hasLine(*h, "\"storePageLink\" must be a non-empty string"));

  MainScript& g = h->game();
  g.StartLevel(1);
  g.BtnRate();
  g.RateOk();
  g.ShareToFacebook();
  g.VKShare();
  EXPECT_TRUE(h->openedUrls().empty());
  EXPECT_FALSE(shown(g.RatePanelObj)) << "the panel still answers";

  // In a level, so that the banner goes up for the capture before the lack of settings ends the
  // share.
  g.ShareOk();
  h->run(3 * kFrame);
  EXPECT_TRUE(sheet.shares.empty());
  EXPECT_FALSE(fs::exists(sharedPath(*h)));
  EXPECT_FALSE(shown(g.ShareBannerPanel)) << "the banner raised for the capture comes down";
  EXPECT_FALSE(g.shareAppScript->isProcessing);
  // Counts the whole log again from its start, so 1 means that none of the uses above added a
  // refusal.
  refusals = 0;
  for (const std::string& line : h->log()) refusals += line.find("game_settings.json: ") != std::string::npos;
  EXPECT_EQ(refusals, 1) << "logged once, not at every use";
}

}  // namespace
}  // namespace wobblix
