// hint_route.cpp -- hint route finder: breadth-first search over the cells' Out lists
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "game/main_script.h"

namespace wobblix {

// The marks live in the cells themselves (check, In), so the caller clears
// them before every search; the start cell is enqueued unmarked and may be
// discovered a second time, which only adds log lines.
std::vector<std::string> MainScript::getPath(const std::string& current, const std::string& target) {
  std::deque<std::string> queue;
  queue.push_back(current);
  bool found = false;
  while (!queue.empty()) {
    const std::string s = std::move(queue.front());
    queue.pop_front();
    // Recognised when dequeued, not when discovered: a cell discovered
    // earlier in the same ring is still expanded before the target stops us.
    if (s == target) {
      found = true;
      break;
    }
    const Cell* cs = CellsDic.find(s);
    if (cs == nullptr || !cs->Out) continue;
    for (const std::string& o : *cs->Out) {
      sys.log("s = " + o);
      Cell* co = CellsDic.find(o);
      if (co == nullptr) {
        LogFault(s, "Out names no cell " + o);
        continue;
      }
      if (co->check) continue;
      co->check = true;
      queue.push_back(o);
      co->In = s;
      ++testS4et4ik;
      sys.log(std::to_string(testS4et4ik) + ": s = " + o);
    }
  }
  if (!found) {
    sys.log("res = ");
    return {};
  }

  // Standing on the target gives the one-cell route; the guidance then ends
  // the hint at once instead of leaving the request unanswered.
  std::vector<std::string> route{target};
  if (target != current) {
    const Cell* t = CellsDic.find(target);
    std::string x = t != nullptr ? t->In.str() : std::string();
    // Every predecessor was dequeued before its successor was discovered, so
    // the chain reaches the start within one step per cell; the bound only
    // guards against marks left by a caller that skipped the clearing.
    for (std::size_t steps = 0; x != current; ++steps) {
      const Cell* c = CellsDic.find(x);
      if (c == nullptr || steps > CellsDic.size()) {
        LogFault(target, "hint route breaks off at \"" + x + "\"");
        sys.log("res = ");
        return {};
      }
      route.push_back(x);
      x = c->In.str();
    }
    route.push_back(current);
    std::reverse(route.begin(), route.end());
  }

  std::string line = "res = ";
  for (const std::string& r : route) line += r + ", ";
  sys.log(line);
  return route;
}

void MainScript::HelpGeneratePath() {
  std::string target;
  for (const auto& [key, reached] : keyPointsDic) {
    if (!reached) {
      target = key;
      break;
    }
  }
  for (auto& entry : CellsDic) {
    entry.second.check = false;
    entry.second.In = "";
  }
  if (target.empty()) return;

  testS4et4ik = 0;
  helpPath.clear();
  helpPath = getPath(CurrCell.str(), target);
  if (helpPath.empty()) return;

  isHelping = true;
  if (HelpPanelObj) HelpPanelObj->setShown(false);
  if (HelpPanelObj2_Share) HelpPanelObj2_Share->setShown(false);
  if (BtnHelpUIButton) BtnHelpUIButton->setEnabled(false);
  Helping();
  SaveLevelInProgress();
}

}  // namespace wobblix
