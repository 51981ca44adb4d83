// prompts.cpp -- rate and share prompts
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::BtnRate() {
}

// Not built yet.
void MainScript::RateOk() {
}

// Not built yet.
void MainScript::RateNo() {
}

// Not built yet.
void MainScript::BtnShare() {
}

// Not built yet.
void MainScript::ShareOk() {
}

// Not built yet.
void MainScript::ShareNo() {
}

}  // namespace wobblix
