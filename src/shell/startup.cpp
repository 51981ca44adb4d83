// startup.cpp -- wake, start and frame steps
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::Awake() {
}

// Not built yet.
void MainScript::Start() {
}

// Not built yet.
void MainScript::Update() {
}

// Not built yet.
void MainScript::AnimateGUI(platform::Element* panel) {
  (void)panel;
}

}  // namespace wobblix
