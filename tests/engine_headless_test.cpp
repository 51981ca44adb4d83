// engine_headless_test.cpp -- the headless backend's services: audio records, frames, PNG, files, the world
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>

#include "engine_test_util.h"
#include "host/headless_game.h"

namespace wobblix::engine {
namespace {

using HeadlessGame = host::HeadlessGame;

using testing::readText;
using testing::shippedAssets;

using Kind = HeadlessAudioSource::Event::Kind;

// Checks the headless services that take the place of sound, screen, files and the outside world,
// mostly through the records they keep for tests. The two audio tests build their sources alone,
// with clips from an AssetRegistry. The others use the Headless fixture, which makes a fresh game
// for each test and reaches the services through system(). Time, frames and taps happen only when
// a test asks the game for them.
TEST(HeadlessAudioRecord, KeepsWhatPlayedInOrderWithVolumeAndMute) {
  AssetRegistry assets;
  HeadlessAudioSource source("sound2", AudioSettings{0.7f, false, false});
  source.setClip(assets.clip("Door"));
  source.play();
  source.playOneShot(assets.clip("fx-item-found"));
  source.setMute(true);
  source.setVolume(1);
  source.playOneShot(assets.clip("fx-item-use"));
  source.playOneShot(nullptr);           // nothing to play, nothing recorded
  EXPECT_EQ(source.clipName(), "Door");  // one-shots leave the clip alone
  EXPECT_EQ(source.plays(), std::vector<std::string>{"Door"});
  EXPECT_EQ(source.oneShots(), (std::vector<std::string>{"fx-item-found", "fx-item-use"}));
  // One play and two one-shots. Setting the volume or the mute adds no event of its own.
  ASSERT_EQ(source.history().size(), 3u);
  // An event holds the volume and mute of its own moment: the first one-shot keeps 0.7 and unmuted
  // although both were changed before the second.
  EXPECT_FLOAT_EQ(source.history()[1].volume, 0.7f);
  EXPECT_FALSE(source.history()[1].mute);
  EXPECT_FLOAT_EQ(source.history()[2].volume, 1);
  EXPECT_TRUE(source.history()[2].mute);
  EXPECT_TRUE(source.playing());
  source.stop();
  EXPECT_FALSE(source.playing());
  EXPECT_EQ(source.history().back().kind, Kind::Stop);
}

TEST(HeadlessAudioRecord, AChangeOfClipStopsAndNoClipPlaysNothing) {
  AssetRegistry assets;
  HeadlessAudioSource loop("soundLoop", AudioSettings{0.6f, true, false});
  // No clip is set yet, so play() neither starts nor records.
  loop.play();
  EXPECT_FALSE(loop.playing());
  EXPECT_TRUE(loop.history().empty());
  loop.setClip(assets.clip("TickingClock"));
  loop.play();
  loop.setClip(assets.clip("TickingClock"));  // the same clip plays on
  EXPECT_TRUE(loop.playing());
  loop.setClip(assets.clip("Gym"));
  EXPECT_FALSE(loop.playing());
  EXPECT_TRUE(loop.loop());
  // Volume is held to at most 1, so 3 reads back as 1.
  loop.setVolume(3);
  EXPECT_FLOAT_EQ(loop.volume(), 1);
}

class Headless : public ::testing::Test {
 protected:
  // A constructor cannot hold a fatal assertion, so a failed start is only noted here and each
  // test asserts the game before using it.
  Headless() {
    std::string error;
    game = HeadlessGame::create({}, &error);
    if (!game) ADD_FAILURE() << error;
  }
  std::unique_ptr<HeadlessGame> game;
};

TEST_F(Headless, TheGameHoldsTheLayoutsSourcesWithTheirSettings) {
  ASSERT_TRUE(game);
  MainScript& g = game->game();
  // The script's source and the one found by name must be the same object, or the records would
  // miss what the game plays.
  EXPECT_EQ(HeadlessGame::record(g.sound2), game->audio("sound2"));
  EXPECT_FLOAT_EQ(g.sound2->volume(), 0.7f);
  EXPECT_TRUE(g.soundLoop->loop());
  // "Audio" is left unbound: the music source is the controller's own.
  EXPECT_EQ(g.screen.ownAudio(), game->audio("UI Root"));
  EXPECT_FLOAT_EQ(g.screen.ownAudio()->volume(), 0.5f);
  ASSERT_TRUE(g.mus0);
  EXPECT_EQ(g.mus0->name(), "mus0");
  EXPECT_EQ(g.mus0, game->assets().findClip("mus0"));  // one object per name
}

TEST_F(Headless, FramesFollowTheScreenSizeAndEncodeAsPng) {
  ASSERT_TRUE(game);
  game->system().setScreenSize(320, 180);
  platform::Image frame = game->system().readFrame();
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(frame.height, 180);
  // Three bytes a pixel with no padding between rows: 320 * 180 * 3 = 172800.
  ASSERT_EQ(frame.rgb.size(), 320u * 180 * 3);
  frame.rgb[0] = 255;  // one red pixel, top left

  auto png = game->system().encodePng(frame);
  ASSERT_TRUE(png);
  png_image decoded;
  // libpng wants the struct zeroed and its version set before reading begins.
  std::memset(&decoded, 0, sizeof decoded);
  decoded.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&decoded, png->data(), png->size()));
  // Set after the header is read, because that step fills in the format, and before
  // PNG_IMAGE_SIZE, which depends on it.
  decoded.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(decoded));
  // A row stride of 0 means tightly packed rows, the same layout as frame.rgb, so the two can be
  // compared whole.
  ASSERT_TRUE(png_image_finish_read(&decoded, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(decoded.width, 320u);
  EXPECT_EQ(decoded.height, 180u);
  EXPECT_EQ(pixels, frame.rgb);

  platform::Image wrong = frame;
  // One byte short of width * height * 3 is enough to be refused; an image without size is refused
  // as well.
  wrong.rgb.pop_back();
  EXPECT_FALSE(game->system().encodePng(wrong));
  EXPECT_FALSE(game->system().encodePng(platform::Image{}));
}

TEST_F(Headless, FilesAreWrittenOnlyInTheCacheFolder) {
  ASSERT_TRUE(game);
  HeadlessSystem& sys = game->system();
  const std::string path = sys.temporaryCachePath() + "/ShareImage.png";
  EXPECT_FALSE(sys.fileExists(path));
  EXPECT_TRUE(sys.writeFile(path, {1, 2, 3}));
  EXPECT_TRUE(sys.fileExists(path));
  EXPECT_EQ(readText(path), std::string("\x01\x02\x03"));
  EXPECT_EQ(game->filesWritten(), std::vector<std::string>{path});
  EXPECT_TRUE(sys.deleteFile(path));
  EXPECT_FALSE(sys.fileExists(path));

  // The path begins with the cache folder and still leaves it, so comparing beginnings alone would
  // let it through.
  const std::string outside = sys.temporaryCachePath() + "/../escaped.png";
  EXPECT_FALSE(sys.writeFile(outside, {1}));
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_FALSE(sys.deleteFile(shippedAssets() + "/layout.json"));
  // One line for the refused write and one for the refused delete.
  EXPECT_EQ(game->log().size(), 2u);
}

TEST_F(Headless, EachGameHasItsOwnCacheFolderRemovedWithIt) {
  ASSERT_TRUE(game);
  std::string error;
  auto other = HeadlessGame::create({}, &error);
  ASSERT_TRUE(other) << error;
  // Kept as a copy, since the game that owns the folder is gone when it is checked again.
  const std::string dir = other->system().temporaryCachePath();
  EXPECT_NE(dir, game->system().temporaryCachePath());
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  other.reset();
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST_F(Headless, ResourcesLoadByNameAndStayInTheirFolder) {
  ASSERT_TRUE(game);
  // Asked for without folder or extension; the bytes are those of resources/Pic.png, not decoded.
  auto pic = game->system().loadResource("Pic");
  ASSERT_TRUE(pic);
  EXPECT_EQ(std::string(pic->begin(), pic->end()), readText(shippedAssets() + "/resources/Pic.png"));
  EXPECT_FALSE(game->system().loadResource("NoSuchPicture"));
  EXPECT_FALSE(game->system().loadResource("../layout.json"));
}

TEST_F(Headless, TheOutsideWorldIsRecorded) {
  ASSERT_TRUE(game);
  HeadlessSystem& sys = game->system();
  EXPECT_TRUE(sys.openUrl("https://example.org/store"));
  EXPECT_EQ(game->openedUrls(), std::vector<std::string>{"https://example.org/store"});
  EXPECT_FALSE(game->quitRequested());
  sys.quit();
  EXPECT_TRUE(game->quitRequested());
  // There is no share sheet until one is installed, so callers have to expect null.
  EXPECT_EQ(sys.shareSheet(), nullptr);
  RecordingShareSheet sheet;
  // The system hands back this very pointer, so the sheet belongs to the test and must live as
  // long as it is shared through.
  sys.installShareSheet(&sheet);
  ASSERT_EQ(sys.shareSheet(), &sheet);
  const std::string path = sys.temporaryCachePath() + "/ShareImage.png";
  // Written before sharing because the record holds the file's bytes, not just its path.
  sys.writeFile(path, {7});
  sys.shareSheet()->share(path, "subject", "text");
  ASSERT_EQ(sheet.shares.size(), 1u);
  EXPECT_EQ(sheet.shares[0].fileBytes, std::vector<std::uint8_t>{7});
  EXPECT_EQ(sheet.shares[0].subject, "subject");
}

TEST_F(Headless, RunStepsSixtyFramesASecondAndTimeMovesOnlyWithThem) {
  ASSERT_TRUE(game);
  int frames = 0;
  // A callback runs once for each registration, so it registers itself again to count every frame.
  // It captures itself by reference and must outlive the run.
  std::function<void()> count = [&] {
    ++frames;
    game->system().atEndOfFrame(count);
  };
  game->system().atEndOfFrame(count);
  EXPECT_EQ(game->time(), 0);
  // Two seconds at sixty frames each give 120 calls; one added during a frame's end waits for the
  // next frame.
  game->run(2);
  EXPECT_EQ(frames, 120);
  EXPECT_NEAR(game->time(), 2, 1e-6);
  EXPECT_FLOAT_EQ(game->system().frameTime(), 1.0f / 60);
}

TEST_F(Headless, ATapNeedsAShownElementAndAnEnabledButton) {
  ASSERT_TRUE(game);
  SceneElement& next = *game->boundElement("BtnNext");
  int presses = 0;
  next.button()->setOnPress([&] { ++presses; });
  next.setShown(false);
  EXPECT_FALSE(game->tap(&next));
  next.setShown(true);
  EXPECT_TRUE(game->tap("BtnNext"));
  next.button()->setEnabled(false);
  EXPECT_FALSE(game->tap(&next));
  // Of the three taps only the middle one, shown and enabled, reaches the button. It went by name
  // and the others by element, so both ways lead to the same button.
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace wobblix::engine
