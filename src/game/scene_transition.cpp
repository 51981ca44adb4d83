// scene_transition.cpp -- scene transition: Action and the effect sounds
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::Action(std::int32_t b) {
  (void)b;
}

// Not built yet.
void MainScript::PlayEffect(const NString& clipName) {
  (void)clipName;
}

// Not built yet.
const platform::Clip* MainScript::FindClip(std::string_view name) const {
  (void)name;
  return nullptr;
}

// Not built yet.
void MainScript::StartMusicFadeOut() {
}

}  // namespace wobblix
