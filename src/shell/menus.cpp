// menus.cpp -- menus, level select, credits and leaving a level
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::BtnPlay() {
}

// Not built yet.
void MainScript::UpdateLevelSelectButtons() {
}

// Not built yet.
void MainScript::GoToLevelSelectMenu() {
}

// Not built yet.
void MainScript::BtnCredits() {
}

// Not built yet.
void MainScript::BtnBack() {
}

// Not built yet.
void MainScript::BtnExit() {
}

// Not built yet.
void MainScript::BtnNO2() {
}

// Not built yet.
void MainScript::BtnOK2() {
}

// Not built yet.
void MainScript::Exit() {
}

// Not built yet.
void MainScript::BtnLevelExit() {
}

// Not built yet.
void MainScript::BtnOK() {
}

// Not built yet.
void MainScript::BtnNO() {
}

// Not built yet.
void MainScript::BtnBackToMainMenuFromEndingCredits() {
}

// Not built yet.
void MainScript::ClearForMainMenu() {
}

// Not built yet.
void MainScript::ClearSettingsStore() {
}

// Not built yet.
void MainScript::PauseEndingCredits() {
}

// Not built yet.
void MainScript::ResumeEndingCredits() {
}

// Not built yet.
void MainScript::BtnFlag() {
}

}  // namespace wobblix
