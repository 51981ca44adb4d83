// shell_audio_toggles_test.cpp -- the music and sound-effect toggles and what they store
#include <string>

#include "shell_test_util.h"

namespace wobblix {
namespace {

using shelltest::makeGame;

// The stored key names are crossed with the fields: musicOff is kept under "soundsOff", and
// soundsOff under "musicOff". Existing stores depend on this, so a change to either name has to
// keep the pairing.
TEST(ShellAudioToggles, MusicToggleMutesOnlyTheMusicAndStoresUnderSoundsOff) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  ASSERT_TRUE(h->tap(g.BtnSound3Obj));
  EXPECT_TRUE(g.musicOff);
  EXPECT_TRUE(g.Audio->mute());
  EXPECT_TRUE(g.Audio->playing()) << "muting is not stopping";
  EXPECT_EQ(g.musicOffSprite->spriteName(), "0-soundNo");
  EXPECT_EQ(g.BtnSound3Sprite->spriteName(), "0-soundNo");
  EXPECT_EQ(h->store().getInt("soundsOff"), 1);
  // Guards the crossing from the other side: the music toggle must leave the effects' key
  // unwritten.
  EXPECT_FALSE(h->store().hasKey("musicOff"));
  for (platform::AudioSource* a : {g.sound1, g.sound2, g.soundA, g.soundB, g.soundLoop})
    EXPECT_FALSE(a->mute());
  EXPECT_EQ(g.BtnSound4Sprite->spriteName(), "0-music");

  // The in-level toggle is the same switch.
  g.StartLevel(1);
  ASSERT_TRUE(h->tap(g.BtnSoundObj));
  EXPECT_FALSE(g.musicOff);
  EXPECT_FALSE(g.Audio->mute());
  EXPECT_EQ(g.musicOffSprite->spriteName(), "0-sound");
  EXPECT_EQ(g.BtnSound3Sprite->spriteName(), "0-sound");
  // Switching back on writes 0 and keeps the key. The presence check comes first so that a missing
  // key cannot pass for a stored 0.
  ASSERT_TRUE(h->store().hasKey("soundsOff"));
  EXPECT_EQ(h->store().getInt("soundsOff"), 0);
}

TEST(ShellAudioToggles, EffectsToggleMutesAllFiveEffectSourcesAndStoresUnderMusicOff) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  ASSERT_TRUE(h->tap(g.BtnSound4Obj));
  EXPECT_TRUE(g.soundsOff);
  for (platform::AudioSource* a : {g.sound1, g.sound2, g.soundA, g.soundB, g.soundLoop})
    EXPECT_TRUE(a->mute());
  // The reverse of the first test: the effects toggle leaves the music source audible and its
  // sprite unchanged.
  EXPECT_FALSE(g.Audio->mute());
  EXPECT_EQ(g.BtnSound2Sprite->spriteName(), "0-musicNo");
  EXPECT_EQ(g.BtnSound4Sprite->spriteName(), "0-musicNo");
  EXPECT_EQ(g.musicOffSprite->spriteName(), "0-sound");
  EXPECT_EQ(h->store().getInt("musicOff"), 1);
  EXPECT_FALSE(h->store().hasKey("soundsOff"));

  g.StartLevel(1);
  ASSERT_TRUE(h->tap(g.BtnSound2Obj));
  EXPECT_FALSE(g.soundLoop->mute());
  EXPECT_EQ(g.BtnSound4Sprite->spriteName(), "0-music");
  EXPECT_EQ(h->store().getInt("musicOff"), 0);
}

TEST(ShellAudioToggles, BothTogglesSurviveARestart) {
  // The folder is declared outside the inner block so that both games use the same store, while
  // the first game is destroyed before the second one starts.
  shelltest::TempDir dir;
  {
    auto h = makeGame({.dataDir = dir.str()});
    ASSERT_TRUE(h);
    // One MusicOff call leaves the music off, and two SoundsOff calls bring the effects back on,
    // so the restart is checked with one switch in each state.
    h->game().MusicOff();
    h->game().SoundsOff();
    h->game().SoundsOff();
  }
  auto h = makeGame({.dataDir = dir.str()});
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  EXPECT_TRUE(g.musicOff);
  EXPECT_TRUE(g.Audio->mute());
  EXPECT_EQ(g.BtnSound3Sprite->spriteName(), "0-soundNo");
  EXPECT_FALSE(g.soundsOff);
  EXPECT_FALSE(g.soundA->mute());
  EXPECT_EQ(g.BtnSound4Sprite->spriteName(), "0-music");

  // A level's music is started on the muted source and stays silent.
  g.StartLevel(2);
  h->run(1);
  EXPECT_EQ(g.Audio->clip(), g.mus2);
  EXPECT_TRUE(g.Audio->playing());
  EXPECT_TRUE(g.Audio->mute());
}

}  // namespace
}  // namespace wobblix
