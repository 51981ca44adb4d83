// audio_toggles.cpp -- music and sound-effect toggles and the stored date form
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::MusicOff() {
}

// Not built yet.
void MainScript::SoundsOff() {
}

// Not built yet.
std::int64_t MainScript::StoreDateNow() const {
  return 0;
}

}  // namespace wobblix
