// link_buttons.cpp -- link buttons: the offered links, their layout and presses
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::UpdateBtns(const std::string& c) {
  (void)c;
}

// Not built yet.
void MainScript::CheckActionButton(std::int32_t a) {
  (void)a;
}

// Not built yet.
void MainScript::bNext() {
}

// Not built yet.
void MainScript::DelayNext() {
}

// Not built yet.
void MainScript::FillSpriteTable() {
}

// Not built yet.
void MainScript::b0() {
}

// Not built yet.
void MainScript::b1() {
}

// Not built yet.
void MainScript::b2() {
}

// Not built yet.
void MainScript::b3() {
}

// Not built yet.
void MainScript::b4() {
}

// Not built yet.
void MainScript::b5() {
}

// Not built yet.
void MainScript::b6() {
}

}  // namespace wobblix
