// hint_route.cpp -- hint route finder
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
std::vector<std::string> MainScript::getPath(const std::string& current, const std::string& target) {
  (void)current;
  (void)target;
  return {};
}

// Not built yet.
void MainScript::HelpGeneratePath() {
}

}  // namespace wobblix
