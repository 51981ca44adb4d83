// setup.cpp -- building the flags and cells of a level
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::SetupFlagsDic(int lvl) {
  (void)lvl;
}

// Not built yet.
void MainScript::SetupCells(int lvl) {
  (void)lvl;
}

}  // namespace wobblix
