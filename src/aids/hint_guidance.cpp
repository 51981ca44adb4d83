// hint_guidance.cpp -- hint guidance: pointer, stuck timer, help button
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::Helping() {
}

// Not built yet.
void MainScript::CheckHelpButton() {
}

// Not built yet.
bool MainScript::IsDumbPlayer() {
  return false;
}

}  // namespace wobblix
