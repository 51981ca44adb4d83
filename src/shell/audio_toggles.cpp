// audio_toggles.cpp -- music and sound-effect toggles and the stored date form
#include "shell/audio_toggles.h"

#include <chrono>

#include "game/main_script.h"

namespace wobblix {

namespace shell {

// Only reads the field, so it can be run again at no cost to the state; MusicOff flips the field
// before calling it.
void applyMusicOff(MainScript& game) {
  if (game.Audio) game.Audio->setMute(game.musicOff);
  const char* face = game.musicOff ? "0-soundNo" : "0-sound";
  for (platform::Sprite* s : {game.musicOffSprite, game.BtnSound3Sprite}) {
    if (s) s->setSprite(face);
  }
}

void applySoundsOff(MainScript& game) {
  // Muting leaves each source's clip and play state alone, whereas stop() would end the sound.
  for (platform::AudioSource* a : {game.sound1, game.sound2, game.soundA, game.soundB, game.soundLoop}) {
    if (a) a->setMute(game.soundsOff);
  }
  const char* face = game.soundsOff ? "0-musicNo" : "0-music";
  for (platform::Sprite* s : {game.BtnSound2Sprite, game.BtnSound4Sprite}) {
    if (s) s->setSprite(face);
  }
}

std::int64_t storeDateForm(std::int64_t unixTicks) {
  constexpr std::uint64_t kLocalKind = std::uint64_t{1} << 63;
  // One past the largest 62-bit count: a tick value of -1 becomes 2^62 - 1, which leaves the top
  // two bits clear for the kind.
  constexpr std::int64_t kTicksCeiling = std::int64_t{1} << 62;
  std::int64_t ticks = unixTicks + kTicksAtUnixEpoch;
  // A moment before year 1 in UTC (a local time just after midnight of
  // 0001-01-01 east of Greenwich) wraps within the 62 bits.
  if (ticks < 0) ticks += kTicksCeiling;
  // Bit 63 makes every stored value negative: an input of 0 gives 621355968000000000 - 2^63 =
  // -8602016068854775808.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalKind);
}

}  // namespace shell

void MainScript::MusicOff() {
  musicOff = !musicOff;
  shell::applyMusicOff(*this);
  sys.store().setInt(shell::kMusicKey, musicOff ? 1 : 0);
}

void MainScript::SoundsOff() {
  // Flip first: both the mute step and the saved value read the new state.
  soundsOff = !soundsOff;
  shell::applySoundsOff(*this);
  sys.store().setInt(shell::kEffectsKey, soundsOff ? 1 : 0);
}

std::int64_t MainScript::StoreDateNow() const {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  // system_clock counts from the Unix epoch in UTC, so no zone offset is subtracted.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return shell::storeDateForm(std::chrono::duration_cast<Ticks>(now).count());
}

}  // namespace wobblix
