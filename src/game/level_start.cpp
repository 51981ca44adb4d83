// level_start.cpp -- starting a level
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::StartLevel(int lvl) {
  (void)lvl;
}

// Not built yet.
void MainScript::BtnStartLvl1() {
}

// Not built yet.
void MainScript::BtnStartLvl2() {
}

// Not built yet.
void MainScript::BtnStartLvl3() {
}

// Not built yet.
void MainScript::BtnStartLvl4() {
}

}  // namespace wobblix
