// lift.cpp -- the lift panel of level 3
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::LiftBtn(int n) {
  (void)n;
}

// Not built yet.
void MainScript::LiftOK() {
}

// Not built yet.
void MainScript::LiftCellEntry(const Cell& cell) {
  (void)cell;
}

// Not built yet.
void MainScript::l1() {
}

// Not built yet.
void MainScript::l2() {
}

// Not built yet.
void MainScript::l3() {
}

// Not built yet.
void MainScript::l4() {
}

// Not built yet.
void MainScript::l5() {
}

// Not built yet.
void MainScript::l6() {
}

// Not built yet.
void MainScript::l7() {
}

// Not built yet.
void MainScript::l8() {
}

// Not built yet.
void MainScript::l9() {
}

}  // namespace wobblix
