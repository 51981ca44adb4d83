// sdl_audio_test.cpp -- the audio sources over SDL_mixer
#ifdef WOBBLIX_HAVE_SDL

#include "engine/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/synth/synth_dsp.h"
#include "sdl_test_support.h"

namespace wobblix::engine::sdl {
namespace {

// The game's clips are names; the backend finds their sound by the name.
class Clips {
 public:
  // The first request for a name makes its clip and later ones return the same pointer, so tests
  // may compare clips by address. The map owns them, and they stay valid until this object goes.
  const platform::Clip* operator()(const std::string& name) {
    auto& c = clips_[name];
    if (!c) c = std::make_unique<Named>(name);
    return c.get();
  }

 private:
  struct Named final : platform::Clip {
    explicit Named(std::string n) : n_(std::move(n)) {}
    [[nodiscard]] const std::string& name() const override { return n_; }
    std::string n_;
  };
  std::map<std::string, std::unique_ptr<Named>> clips_;
};

class Audio : public ::testing::Test {
 protected:
  // The driver name has to be in the environment before SdlAudio opens the device, and the recipes
  // in the folder before it is given that folder. Only the recipes are copied, no sound files, so
  // a clip is a placeholder unless a test writes its file.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The shipped recipes, so a clip sounds as in the game.
    for (const char* f :
         {"sounds.json", "music/mus0.json", "music/mus1.json", "music/mus2.json", "music/mus3.json"}) {
      std::ifstream in(std::string(WOBBLIX_ASSETS_DIR) + "/" + f, std::ios::binary);
      dir.write(f, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    audio = std::make_unique<SdlAudio>(dir.str(), [this](std::string_view l) { log.emplace_back(l); });
    ASSERT_TRUE(audio->hasDevice());
  }
  wobblix::testing::ScratchDir dir{"audio"};
  // Declared before the audio, so it is destroyed after it and the sink has somewhere to write
  // until the end.
  std::vector<std::string> log;
  std::unique_ptr<SdlAudio> audio;
  Clips clip;
};

TEST_F(Audio, ClipsAreOnePerNameAndMadeUpWhenMissing) {
  SdlSound& door = audio->sound("Door");
  // The addresses are compared: one name gives one object, however often it is asked for.
  EXPECT_EQ(&door, &audio->sound("Door"));
  EXPECT_EQ(door.name(), "Door");
  EXPECT_GT(door.seconds(), 0.2);
  EXPECT_LT(door.seconds(), 1.5);
  EXPECT_TRUE(door.placeholder());
  EXPECT_FALSE(door.streamed());
  EXPECT_TRUE(audio->sound("mus3").streamed());
  EXPECT_GT(audio->sound("mus3").seconds(), 5.0);
  EXPECT_TRUE(log.empty());
}

TEST_F(Audio, AFileInSoundsIsPlayedInsteadOfThePlaceholder) {
  // Half of kRate samples make the half second expected below; the tolerance leaves room for the
  // decoder's rounding.
  std::vector<std::int16_t> half(synth::kRate / 2, 1000);
  dir.write("sounds/Use.wav", synth::wavBytes(half));
  SdlSound& use = audio->sound("Use");
  EXPECT_NEAR(use.seconds(), 0.5, 0.02);
  EXPECT_FALSE(use.placeholder());
  // Its bytes were let go once the length was known: a play reads the
  // file again, and it is still the file that plays.
  auto s = audio->makeSource("sound1");
  s->setClip(clip("Use"));
  s->play();
  EXPECT_TRUE(s->playing());
  EXPECT_FALSE(use.placeholder());
  EXPECT_NEAR(use.seconds(), 0.5, 0.02);
  EXPECT_TRUE(log.empty());
}

TEST_F(Audio, ATuneLeftForAnotherPlaysAgainWhenItsTurnComes) {
  // The menus' and a level's music take turns on the mixer's one stream;
  // the one not playing is forgotten and must come back whole.
  dir.write("sounds/mus2.wav", synth::wavBytes(std::vector<std::int16_t>(synth::kRate * 2, 500)));
  auto menus = audio->makeSource("Audio");
  auto level = audio->makeSource("AudioLevel");
  // The second round is the point: by then each tune has been displaced by the other and must
  // start afresh.
  for (int round = 0; round < 2; ++round) {
    for (auto [source, tune] : {std::pair{menus.get(), "mus0"}, std::pair{level.get(), "mus2"}}) {
      source->setClip(clip(tune));
      source->setLoop(true);
      source->play();
      EXPECT_TRUE(source->playing()) << tune << " round " << round;
      // SDL_mixer has a single music stream, so this says only that something plays on it; the
      // line above says whose it is.
      EXPECT_EQ(Mix_PlayingMusic(), 1) << tune << " round " << round;
    }
  }
  EXPECT_TRUE(audio->sound("mus0").placeholder());
  EXPECT_FALSE(audio->sound("mus2").placeholder());
  EXPECT_NEAR(audio->sound("mus2").seconds(), 2.0, 0.05);
  EXPECT_TRUE(log.empty());
}

TEST_F(Audio, AnUndecodableFileIsReportedOnceAndReplaced) {
  // The bytes begin with the Ogg mark, so the file looks right until it is decoded.
  dir.write("sounds/Hmm.ogg", std::string("OggS but nothing more"));
  auto s = audio->makeSource("soundA");
  s->setClip(clip("Hmm"));
  s->play();
  // A second play and the lookup below meet the same bad file again, yet one log line is expected.
  s->play();
  EXPECT_TRUE(s->playing());
  EXPECT_TRUE(audio->sound("Hmm").placeholder());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("sounds/Hmm.ogg"), std::string::npos) << log[0];
}

TEST_F(Audio, EffectSourcePlaysStopsLoopsAndMutes) {
  auto loop = audio->makeSource("soundLoop");
  loop->setClip(clip("TickingClock"));
  loop->setLoop(true);
  loop->play();
  EXPECT_TRUE(loop->playing());
  // Waits in real time, the clip's length plus 400 ms, so a clip that did not loop would be over.
  // The same wait below shows that one without a loop does end.
  SDL_Delay(static_cast<Uint32>(audio->sound("TickingClock").seconds() * 1000) + 400);
  EXPECT_TRUE(loop->playing()) << "a looping clip ended";
  loop->setVolume(0.5f);
  // The mixer's scale ends at 128, so 0.5 becomes 64. Muting brings it to 0 but keeps the volume,
  // which is why 64 returns without being set again.
  EXPECT_EQ(loop->mixerVolume(), 64);
  loop->setMute(true);
  EXPECT_TRUE(loop->mute());
  EXPECT_EQ(loop->mixerVolume(), 0);
  EXPECT_TRUE(loop->playing()) << "muting stops nothing";
  loop->setMute(false);
  EXPECT_EQ(loop->mixerVolume(), 64);
  loop->setClip(nullptr);
  EXPECT_FALSE(loop->playing()) << "taking the clip away silences the source";

  auto once = audio->makeSource("sound1");
  once->setClip(clip("Use"));
  once->play();
  EXPECT_TRUE(once->playing());
  SDL_Delay(static_cast<Uint32>(audio->sound("Use").seconds() * 1000) + 400);
  EXPECT_FALSE(once->playing());
}

TEST_F(Audio, OneShotsLeaveTheSourcesClipAlone) {
  auto s = audio->makeSource("sound2");
  s->setClip(clip("Door"));
  s->playOneShot(clip("Win"));
  // The one-shot sounds on a channel without becoming the source's clip and without making the
  // source count as playing.
  EXPECT_EQ(s->clip(), clip("Door"));
  EXPECT_FALSE(s->playing());
  // With -1 the mixer counts the busy channels of all sources; this test has one source, so they
  // are its own.
  EXPECT_GE(Mix_Playing(-1), 1);
  s->stop();
  EXPECT_EQ(Mix_Playing(-1), 0) << "stop silences the one-shots too";
}

TEST_F(Audio, MusicStreamsAndFollowsItsSourcesVolumeAndMute) {
  auto music = audio->makeSource("Audio");
  music->setClip(clip("mus0"));
  music->setLoop(true);
  music->setVolume(0.5f);
  music->play();
  EXPECT_TRUE(music->playing());
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // Passing -1 asks for the volume without changing it: 0.5 x 128 = 64, and below 0.25 x 128 = 32.
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  music->setMute(true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  music->setMute(false);
  music->setVolume(0.25f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  music->setClip(clip("mus1"));
  // Giving the source another clip stops the tune; the new one needs its own play().
  EXPECT_FALSE(music->playing());
  music->play();
  EXPECT_TRUE(music->playing());
  music->stop();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST(AudioWithoutDevice, KeepsStateAndPlaysSilent) {
  // SDL finds no driver of this name, so opening the device fails and the silent path is taken.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::vector<std::string> log;
  {
    // The inner block destroys the source, the audio and the clips before the log is counted, so
    // lines written on the way out count too.
    Clips clip;
    SdlAudio audio("/nonexistent", [&](std::string_view l) { log.emplace_back(l); });
    EXPECT_FALSE(audio.hasDevice());
    auto s = audio.makeSource("soundLoop");
    s->setClip(clip("Gym"));
    s->setLoop(true);
    s->setVolume(0.3f);
    s->setMute(true);
    s->play();
    // Without a device the source still answers from its own state: playing after play(), stopped
    // after stop(), with volume and mute as set.
    EXPECT_TRUE(s->playing());
    EXPECT_TRUE(s->mute());
    EXPECT_FLOAT_EQ(s->volume(), 0.3f);
    s->stop();
    EXPECT_FALSE(s->playing());
  }
  // The environment belongs to the whole process, so the dummy driver is put back for tests that
  // run later.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("silent"), std::string::npos) << log[0];
}

}  // namespace
}  // namespace wobblix::engine::sdl

#endif  // WOBBLIX_HAVE_SDL
