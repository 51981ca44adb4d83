// hint_request.cpp -- hint request panels
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::HelpPls() {
}

// Not built yet.
void MainScript::Help2_ShareOk() {
}

// Not built yet.
void MainScript::HelpNo() {
}

// Not built yet.
void MainScript::HelpOk() {
}

}  // namespace wobblix
