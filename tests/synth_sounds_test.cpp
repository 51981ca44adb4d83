// synth_sounds_test.cpp -- the made-up sounds: every clip the game names has
// a recipe, each renders at an even level, loops join cleanly, and a broken
// table or score is named once and the game falls back to plain tones
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/synth/sound_table.h"
#include "engine/synth/synth_dsp.h"
#include "engine/synth/synth_effects.h"
#include "engine/synth/synth_fallback.h"
#include "engine/synth/synth_score.h"
#include "engine/synth/synthesizer.h"
#include "host/headless_game.h"
#include "tools/level_dump.h"
#include "tools/sound_sheet.h"

namespace wobblix::engine::synth {
namespace {

// Reads in binary, so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error; the caller finds out when it parses the text.
std::string shipped(const std::string& rel) {
  std::ifstream in(std::string(WOBBLIX_ASSETS_DIR) + "/" + rel, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loaded once, on the first call, and shared by reference. If the load fails, the failure is
// reported in whichever test called first, and later tests see the table as that load left it.
const SoundTable& table() {
  static const SoundTable t = [] {
    SoundTable s;
    std::string error;
    EXPECT_TRUE(s.load(shipped("sounds.json"), "sounds.json", &error)) << error;
    return s;
  }();
  return t;
}

// The step between the last sample and the first, against the steps inside:
// a loop that joins cleanly has a seam no sharper than its own sound.
float seamRatio(const std::vector<float>& s) {
  // Needs at least two samples: with fewer there are no steps, and the lookup below would read
  // from an empty vector.
  std::vector<float> steps;
  for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
  std::sort(steps.begin(), steps.end());
  // Takes a step near the top of the sorted list but not the largest, so a few sharp clicks inside
  // a long sound cannot excuse a bad seam. One second at 22050 samples has 22049 steps and picks
  // index 22026, leaving 22 larger ones out.
  const float usual = steps[steps.size() * 999 / 1000];
  // The floor keeps a flat signal, whose steps are all zero, from dividing by zero.
  return std::fabs(s.front() - s.back()) / std::max(usual, 1e-6f);
}

// Two bars of 4/4 at 120 beats a minute.
constexpr const char* kTwoBars = R"({"tempo": 120,
    "parts": {"lead": {"voice": "flute"}, "keys": {"voice": "pad", "chords": "pad", "center": "C4"},
              "drums": {"voice": "kit"}},
    "sections": {"A": {"lead": "C5:q D5:e E5 G5:h | A5:w",
                       "keys": "C:w | Am:h F/C",
                       "drums": {"kick": "x... .... x... .... | x... .... .... ...."}}},
    "form": ["A"]})";

// Gathers clip names from where the game uses them, namely the dumps of levels 1 to 4, the game's
// two sound lists and the scene's click, and then looks each one up in the table. The set drops
// repeats, so a missing recipe is reported once per name.
TEST(SoundTable, EveryClipTheContentAndTheGameNameHasARecipe) {
  std::string error;
  auto game = host::HeadlessGame::create({}, &error);
  ASSERT_NE(game, nullptr) << error;
  std::set<std::string> named;
  for (int lvl = 1; lvl <= 4; ++lvl) {
    const auto doc = tools::dumpLevel(game->game(), lvl);
    for (const auto& cell : doc["cells"]) {
      // A field that holds no string names no clip and is passed over.
      for (const char* field : {"sound", "soundLoop"}) {
        if (cell[field].is_string()) named.insert(cell[field].get<std::string>());
      }
      for (const auto& link : cell["links"]) {
        if (link["sound"].is_string()) named.insert(link["sound"].get<std::string>());
      }
    }
  }
  // Without this floor, a dump that stopped naming its clips would leave little to look up and the
  // test would still pass.
  ASSERT_GT(named.size(), 100u) << "the dumps name the levels' clips";
  for (const auto* list : {&game->game().sounds, &game->game().soundsAll}) {
    for (const platform::Clip* c : *list) named.insert(c->name());
  }
  ASSERT_NE(game->scene().clickClip(), nullptr);
  named.insert(game->scene().clickClip()->name());
  for (const std::string& name : named) {
    EXPECT_NE(table().find(name), nullptr) << "no recipe for the clip \"" << name << "\"";
  }
}

TEST(SoundTable, EveryRecipeSoundsAtTheTablesLevelUnderFullScale) {
  ASSERT_FALSE(table().clips().empty());
  for (const auto& [name, clip] : table().clips()) {
    SCOPED_TRACE(name);
    // Rendered with the table's own level and peak, the same two settings the checks below measure
    // against.
    const std::vector<float> s = renderClip(clip, table().levelDb(), table().peakDb());
    const Levels l = measure(s);
    // Samples over the rate give seconds; the extra millisecond allows for rounding to whole
    // samples.
    EXPECT_LE(static_cast<double>(s.size()) / kRate, kMaxClipSeconds + 1e-3) << "over the decoded budget";
    // The peak setting is in decibels and the measured peak is linear, hence the conversion. The
    // factor allows a tenth of a percent for float rounding.
    EXPECT_LE(l.peak, amplitudeOf(table().peakDb()) * 1.001f) << "clips";
    EXPECT_GE(dbOf(l.loudRms), tools::kSheetQuietest) << "too quiet beside the others";
    EXPECT_LE(dbOf(l.loudRms), tools::kSheetLoudest) << "too loud beside the others";
  }
}

TEST(SoundTable, LoopsJoinWithoutAStepAtTheSeam) {
  int loops = 0;
  for (const auto& [name, clip] : table().clips()) {
    // A length of zero or less marks a clip that plays once, which has no seam to check.
    if (clip.loop <= 0) continue;
    ++loops;
    const std::vector<float> s = renderClip(clip, table().levelDb(), table().peakDb());
    // The loop length in seconds must come out as the nearest whole number of samples, with no
    // tail rendered beyond the join.
    EXPECT_EQ(s.size(), static_cast<std::size_t>(std::llround(clip.loop * kRate))) << name;
    EXPECT_LE(seamRatio(s), 1.0f) << name;
  }
  // An exact count, so a loop that lost its length in the table cannot slip past the check above
  // unnoticed. Adding or removing a looped clip means changing this number.
  EXPECT_EQ(loops, 5) << "036, 117-b, Gym, SexB, TickingClock";
  // The check can fail: a hum cut after a length that holds no whole number
  // of its cycles jumps at the join.
  std::vector<float> cut(static_cast<std::size_t>(1.013 * kRate));
  // At 50 cycles a second, 1.013 seconds hold 50.65 cycles. The last sample therefore lies about
  // 0.24 below the first, while neighbours inside differ by less than 0.01.
  for (std::size_t i = 0; i < cut.size(); ++i) cut[i] = 0.3f * sine(50.0 * static_cast<double>(i) / kRate);
  EXPECT_GT(seamRatio(cut), 2.0f);
}

TEST(Tunes, EachLoopsSeamlesslyForHalfAMinuteOrMore) {
  std::vector<std::string> log;
  // The sink collects what the synthesizer reports. A score it cannot use is replaced by a plain
  // tune and a log line, so an empty log is what shows that the real score is playing.
  Synthesizer synth(WOBBLIX_ASSETS_DIR, [&log](std::string_view l) { log.emplace_back(l); });
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE("mus" + std::to_string(n));
    auto tune = synth.tune(n);
    ASSERT_TRUE(log.empty()) << log.front();
    EXPECT_GE(static_cast<double>(tune->samples()) / kRate, 30.0);
    // The two seconds either side of the join, as the loop plays them.
    const std::size_t span = 2 * kRate, total = tune->samples();
    std::vector<float> join(2 * span);
    // The end of the tune goes first and its beginning second, which puts the join in the middle
    // of the buffer.
    tune->render(total - span, span, join.data());
    tune->render(0, span, join.data() + span);
    std::vector<float> steps;
    for (std::size_t i = 1; i < join.size(); ++i) steps.push_back(std::fabs(join[i] - join[i - 1]));
    // Entry i - 1 holds the step from sample i - 1 to sample i, so entry span - 1 is the step from
    // the tune's last sample to its first. It has to be read before the sort, which loses the
    // positions.
    const float atSeam = steps[span - 1];
    std::sort(steps.begin(), steps.end());
    EXPECT_LE(atSeam, steps[steps.size() * 999 / 1000]);
    // A sampling of the tune: sounding, under full scale.
    std::vector<float> some;
    // Renders one block in six to keep the test quick. The bound leaves out the tail, so a block
    // asked for here never runs past the end.
    for (std::size_t at = 0; at + WavStream::kBlock < total; at += 6 * WavStream::kBlock) {
      std::vector<float> block(WavStream::kBlock);
      tune->render(at, block.size(), block.data());
      some.insert(some.end(), block.begin(), block.end());
    }
    // Measured over all the sampled blocks together, so a quiet passage is allowed as long as the
    // tune as a whole is loud enough.
    const Levels l = measure(some);
    EXPECT_LT(l.peak, amplitudeOf(-1));
    EXPECT_GT(dbOf(l.rms), -30.0f);
  }
}

TEST(Scores, AScoreReadsAsWritten) {
  // Two bars of 4/4 at 120 beats a minute: a beat is 11025 samples.
  Score s;
  std::string error;
  ASSERT_TRUE(parseScore(kTwoBars, "music/mus9.json", &s, &error)) << error;
  // Two bars of four beats make 8 beats, or 88200 samples. The chord that rings on does not
  // lengthen the loop.
  EXPECT_EQ(s.length, 8 * 11025);
  // Collects the pitches one voice starts at exactly the given sample, sorted from low to high, so
  // index 0 of a chord is its lowest note.
  auto starting = [&s](const char* voice, std::int64_t at) {
    std::vector<float> hz;
    for (const ScoreNote& n : s.notes) {
      if (n.start == at && std::string_view(n.voice->name) == voice) hz.push_back(n.note.hz);
    }
    std::sort(hz.begin(), hz.end());
    return hz;
  };
  // A beat and a half is 16537.5 samples and the start is rounded up to 16538, hence 5513 for the
  // eighth. E5 has no length of its own and takes the eighth from D5, which makes the bar 1 + 0.5
  // + 0.5 + 2 = 4 beats.
  EXPECT_EQ(starting("flute", 11025 + 5513).size(), 1u) << "D5 after a quarter, E5 an eighth later";
  ASSERT_EQ(starting("flute", 0).size(), 1u);
  EXPECT_NEAR(starting("flute", 0)[0], 523.25f, 0.1f);
  // C major voiced round C4: G3, C4, E4.
  const std::vector<float> chord = starting("pad", 0);
  ASSERT_EQ(chord.size(), 3u);
  EXPECT_NEAR(chord[0], 196.0f, 0.1f);
  EXPECT_NEAR(chord[2], 329.63f, 0.1f);
  // Each character of a drum line is a sixteenth, so the third group of four starts two beats in.
  EXPECT_EQ(starting("kick", 2 * 11025).size(), 1u);
  // The last chord rings past the end of the loop: it sounds again at the start.
  EXPECT_TRUE(std::any_of(s.notes.begin(), s.notes.end(), [](const ScoreNote& n) { return n.start < 0; }));
}

TEST(Scores, AFaultIsRefusedInOneLineThatSaysWhere) {
  const std::string parts = R"("parts": {"lead": {"voice": "flute"}, "drums": {"voice": "kit"}})";
  // Here says is a piece the message must contain, not the whole line. In the first case C5:q and
  // D5, which keeps the quarter, add up to the 2 beats reported.
  struct Case {
    std::string score;
    std::string says;
  } cases[] = {
      {"{\"tempo\": 120, " + parts +
           ", \"sections\": {\"A\": {\"lead\": \"C5:q D5 | E5:w\"}}, \"form\": [\"A\"]}",
       "section A, part lead, bar 1 has 2 beats, not 4"},
      {"{" + parts + ", \"sections\": {\"A\": {\"lead\": \"C5:w | H5:w\"}}, \"form\": [\"A\"]}",
       "\"H5\" is no note"},
      {"{" + parts + ", \"sections\": {\"A\": {\"lead\": \"C5:w\"}}, \"form\": [\"B\"]}",
       "\"B\" is no section"},
      {R"({"parts": {"lead": {"voice": "kazoo"}}, "sections": {"A": {"lead": "C5:w"}}, "form": ["A"]})",
       "no voice \"kazoo\""},
      {"{" + parts +
           ", \"sections\": {\"A\": {\"lead\": \"C5:w\", \"drums\": {\"kick\": \"x...x...\"}}}, \"form\": "
           "[\"A\"]}",
       "beats long, part"},
      {"{\"tempo\": 120, " + parts, "not JSON"},
      // A name read from the file with a line break in it is shown escaped.
      {R"({"tempo": 120, "c\nter": 1, "parts": {}, "sections": {}, "form": ["A"]})",
       R"(unknown key "c\nter")"},
  };
  for (const Case& c : cases) {
    Score s;
    std::string error;
    EXPECT_FALSE(parseScore(c.score, "music/mus2.json", &s, &error)) << c.says;
    // The message opens with the path passed to the parser, which is how a reader of the log knows
    // which score was refused.
    EXPECT_TRUE(error.starts_with("music/mus2.json: ")) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(SoundTable, AFaultIsRefusedInOneLineNamingTheClip) {
  // Each table has one fault. In the radio case three quarter notes at tempo 120 last 1.5 seconds,
  // which a loop of 1.0 second cannot hold.
  struct Case {
    const char* table;
    const char* says;
  } cases[] = {
      {R"({"clips": {"Door": {"kind": "door", "creek": 0.5}}})", "clip \"Door\": a door has no \"creek\""},
      {R"({"clips": {"Door": {"kind": "door", "slam": 3}}})",
       "clip \"Door\": \"slam\" must lie between 0 and 1"},
      {R"({"clips": {"Win": {"kind": "fanfare"}}})", "clip \"Win\": no kind \"fanfare\""},
      {R"({"clips": {"Win": {"kind": "jingle", "notes": "C5:q X9"}}})",
       "clip \"Win\": notes: bar 1: \"X9\" is no note"},
      {R"({"clips": {"Gym": {"kind": "clank", "loop": 4}}})", "clip \"Gym\": \"loop\" must lie between"},
      {R"({"clips": {"036": {"kind": "radio", "notes": "C5:q D5 E5", "tempo": 120, "loop": 1.0}}})",
       "does not hold its radio's phrase"},
      {R"({"clips": [1, 2]})", "the table needs \"clips\""},
  };
  for (const Case& c : cases) {
    SoundTable t;
    std::string error;
    EXPECT_FALSE(t.load(c.table, "sounds.json", &error)) << c.says;
    EXPECT_TRUE(error.starts_with("sounds.json: ")) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // A fault is logged as one line, so the message itself may not contain a line break.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// Gives each test its own copy of the sound table and of scores 0 to 2, of which it then spoils
// one. Scores 3 and 4 are not copied, so asking for one of them exercises the missing file.
class BrokenAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / "music");
    for (const char* f : {"sounds.json", "music/mus0.json", "music/mus1.json", "music/mus2.json"}) {
      // The stream is a temporary and closes at the end of the statement, so the whole file is on
      // disk before anything reads it.
      std::ofstream(dir / f) << shipped(f);
    }
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Opening for output empties the file first, so the text replaces the shipped copy.
  void write(const char* rel, const char* text) { std::ofstream(dir / rel) << text; }
  // The sink holds a pointer to the fixture, so the synthesizer must not outlive the test. Tests
  // write their broken file before calling this.
  Synthesizer synth() {
    return Synthesizer(dir.string(), [this](std::string_view l) { log.emplace_back(l); });
  }

  // Set when the fixture is built, before SetUp needs it. The test's name in the path keeps the
  // tests of this fixture apart.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("wobblix-synth-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::vector<std::string> log;
};

TEST_F(BrokenAssets, ABrokenScoreIsNamedOnceAndThePlainTunePlays) {
  // One quarter note fills 1 of the bar's 4 beats, a fault in the music and not in the JSON.
  write("music/mus2.json",
        R"({"parts": {"lead": {"voice": "flute"}}, "sections": {"A": {"lead": "C5:q"}}, "form": ["A"]})");
  Synthesizer s = synth();
  auto tune = s.tune(2);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].starts_with("music/mus2.json: section A, part lead, bar 1 has 1 beats")) << log[0];
  auto plain = fallbackTune(2);
  ASSERT_EQ(tune->samples(), plain->samples());
  // Equal length alone could be chance; equal samples show that the tune is the plain one for this
  // number.
  EXPECT_EQ(renderAll(*tune), renderAll(*plain));
  // The other tunes are untouched.
  EXPECT_GT(s.tune(1)->samples(), plain->samples());
  // Tune 1 still reads its own score, so the broken one adds no second line.
  EXPECT_EQ(log.size(), 1u);
  // A score that is not there is said too (here mus3).
  EXPECT_NE(s.tune(3), nullptr);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[1].starts_with("music/mus3.json: cannot be read")) << log[1];
}

TEST_F(BrokenAssets, ABrokenTableIsNamedOnceAndEveryClipGetsItsPlainTone) {
  write("sounds.json", R"({"clips": {"Door": {"kind": "door", "creak": 7}}})");
  Synthesizer s = synth();
  EXPECT_EQ(s.effect("Door"), fallbackTone("Door"));
  // The file has no fault for this clip, yet it gets a plain tone too: one bad recipe refuses the
  // whole table.
  EXPECT_EQ(s.effect("Use"), fallbackTone("Use"));
  // Two clips were asked for but the table is reported once, not once per clip.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].starts_with("sounds.json: clip \"Door\": \"creak\"")) << log[0];
}

TEST(FallbackTones, EveryNameSoundsItsOwnWayAndTheClickIsAShortTick) {
  // Several names differ by a single added character, so a tone made from only part of the name
  // would repeat.
  const std::vector<std::string> names = {"Use", "Door", "DoorA", "DoorB", "Hmm", "Hmm2", "Win", "000-3"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      EXPECT_NE(fallbackTone(names[i]), fallbackTone(names[j])) << names[i] << " / " << names[j];
    }
  }
  const std::vector<float> click = fallbackTone("ui-click");
  // A twentieth of a second, which is 1102 samples at 22050 a second.
  EXPECT_LE(click.size(), static_cast<std::size_t>(kRate / 20));
  EXPECT_GT(measure(click).peak, 0.1f);
  // Tunes are numbered 0 to 4, so mus5 has the right form but no tune, and music has no number
  // after the prefix.
  EXPECT_EQ(musicNumber("mus4"), 4);
  EXPECT_FALSE(musicNumber("mus5"));
  EXPECT_FALSE(musicNumber("music"));
}

TEST(WavStream, ATuneReadAsItPlaysIsTheWholeTunesFile) {
  // The mixer reads a tune in pieces of its own choosing and seeks back to
  // loop; each piece must be the file's bytes there, across blocks too.
  std::vector<std::unique_ptr<BlockSource>> sources;
  // Both kinds of source go through the same checks: a plain tune and a score being played.
  sources.push_back(fallbackTune(3));
  Score score;
  std::string error;
  ASSERT_TRUE(parseScore(kTwoBars, "music/mus9.json", &score, &error)) << error;
  sources.push_back(scoreSource(std::move(score)));
  for (auto& source : sources) {
    // The expected file has to be rendered before the next statement moves the source into the
    // stream, which leaves this pointer empty.
    const std::vector<std::uint8_t> whole = wavBytes(toPcm(renderAll(*source)));
    WavStream file(std::move(source));
    ASSERT_EQ(file.size(), whole.size());
    // With an odd piece length, reads begin at odd and even offsets in turn; 4096 keeps them all
    // even.
    for (std::size_t piece : {std::size_t{7}, std::size_t{4096}, std::size_t{99991}}) {
      SCOPED_TRACE(::testing::Message() << "pieces of " << piece);
      std::vector<std::uint8_t> got;
      std::vector<std::uint8_t> buf(piece);
      for (std::size_t at = 0; at < whole.size();) {
        // A read may return less than was asked for, as the last one usually does, so the position
        // moves on by what came back.
        const std::size_t k = file.read(at, buf.data(), piece);
        // A read of nothing would leave the position where it is and the loop would never end, so
        // the test stops here.
        ASSERT_GT(k, 0u) << "at " << at;
        got.insert(got.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(k));
        at += k;
      }
      EXPECT_TRUE(got == whole);
      EXPECT_EQ(file.read(whole.size(), buf.data(), piece), 0u) << "past the end";
      std::vector<std::uint8_t> again(64);
      // The stream has just been read to its end, so this goes backwards and must give bytes 30 to
      // 93 of the file.
      ASSERT_EQ(file.read(30, again.data(), again.size()), again.size());
      EXPECT_TRUE(std::equal(again.begin(), again.end(), whole.begin() + 30)) << "after a seek back";
    }
  }
}

}  // namespace
}  // namespace wobblix::engine::synth
