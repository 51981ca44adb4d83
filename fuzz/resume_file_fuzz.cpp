// resume_file_fuzz.cpp -- the saved level in progress ("resume.json"), read as the game reads it
//
// A document is refused with one short reason, or read into a state that
// writes back to the same document. A state that also fits the level's
// content is continued in a running game and played for a few taps: no
// accepted save may crash the game or leave it outside the level.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "game/level_state.h"
#include "host/headless_game.h"
#include "shell/resume_file.h"

namespace {

wobblix::host::HeadlessGame& game() {
  static std::unique_ptr<wobblix::host::HeadlessGame> g = [] {
    wobblix::engine::GameOptions options;  // the store and the documents in memory
    std::string error;
    auto made = wobblix::host::HeadlessGame::create(options, &error);
    if (!made) wobblix::fuzz::fail("the shipped game does not start");
    return made;
  }();
  return *g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wobblix;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const std::optional<LevelState> s = decodeResume(text, &why);
  if (!s) {
    if (why.empty() || why.find('\n') != std::string::npos) fuzz::fail("a refusal without a one-line reason");
    return 0;
  }
  const std::string written = encodeResume(*s);
  std::string again;
  const std::optional<LevelState> back = decodeResume(written, &again);
  if (!back) fuzz::fail("a written state does not read back");
  if (!(*back == *s) || encodeResume(*back) != written) fuzz::fail("a state changed on its way through the file");

  host::HeadlessGame& h = game();
  MainScript& g = h.game();
  if (!levelStateFault(g, *s).empty()) return 0;
  g.levelInProgress = *s;
  g.BtnContinue();
  if (g.CurrentLvl != s->level || !(g.CurrCell == s->cell)) fuzz::fail("an accepted save was not continued");
  // A few taps on whatever is offered, then back to the menus.
  for (int round = 0; round < 3; ++round) {
    for (MainScript::Btn& b : g.Btns) {
      if (h.tap(b.obj)) break;
    }
    for (MainScript::BtnItem& slot : g.BtnItems) h.tap(slot.obj);
    h.tap(g.BtnThink);
    h.tap(g.BtnActiveItems);
    h.frame(0.6f);
    h.tap(g.BtnNext);
  }
  g.RunHandler("BtnLevelExit");
  g.RunHandler("BtnOK");
  h.frame(0.1f);
  return 0;
}
