// inventory.cpp -- inventory bar, think button and active object
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::CheckItemButton(std::int32_t a) {
  (void)a;
}

// Not built yet.
void MainScript::BtnThinkOk() {
}

// Not built yet.
void MainScript::ActiveItemUse() {
}

// Not built yet.
void MainScript::c0() {
}

// Not built yet.
void MainScript::c1() {
}

// Not built yet.
void MainScript::c2() {
}

// Not built yet.
void MainScript::c3() {
}

// Not built yet.
void MainScript::c4() {
}

// Not built yet.
void MainScript::c5() {
}

// Not built yet.
void MainScript::c6() {
}

// Not built yet.
void MainScript::c7() {
}

// Not built yet.
void MainScript::c8() {
}

// Not built yet.
void MainScript::c9() {
}

}  // namespace wobblix
