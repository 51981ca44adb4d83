// solver_hints.cpp -- hint coverage: in every state where help may be offered,
// grant a hint and see whether the pointer stands on a button that moves the
// player along the route
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "aids/hint_pointer.h"
#include "app/solver_graph.h"

namespace wobblix::app::solve {

using Json = nlohmann::ordered_json;

namespace {

// Where the pivot is put before the grant: a placement that leaves it here
// did not happen.
constexpr Vec3 kUnplaced{-99999, -99999, 0};
// Upper limit on the examples written to the report. The counters go on past it.
constexpr std::size_t kExamples = 5;

// Compares with a tolerance of 0.01 on x, y and angle and leaves z out. Angles are compared as
// plain numbers, so 0 and 360 count as different.
bool samePlace(const hint::Spot& a, Vec3 p, float angle) {
  return std::fabs(a.x - p.x) < 0.01f && std::fabs(a.y - p.y) < 0.01f && std::fabs(a.angle - angle) < 0.01f;
}

// One way the player may follow the pointer: the steps that the button
// under it stands for.
struct Candidate {
  // Taken in order. Lift buttons and a next button still waiting for its timer need two steps, the
  // other buttons one.
  std::vector<Step> steps;
};

// Negative, so it cannot be mistaken for an index into taps(). follow() gives up on it before it
// asks the graph.
constexpr int kNoTap = -2;

// Finds a button by its exact command text, as Session::start builds it. If the wording changes
// there and not here, the lookup gives kNoTap and the candidate leads nowhere.
int tapIndex(const Session& session, const std::string& command) {
  const auto& taps = session.taps();
  for (std::size_t i = 0; i < taps.size(); ++i) {
    if (taps[i].command == command) return static_cast<int>(i);
  }
  return kNoTap;
}

// The buttons the pointer could stand for in the current screen.
std::vector<Candidate> candidatesAt(Session& session, Vec3 at, float angle) {
  MainScript& g = session.game();
  std::vector<Candidate> out;
  auto visible = [](const platform::Element* e) { return e != nullptr && e->shownInTree(); };
  auto tap = [&](const std::string& command) { return Step{tapIndex(session, command), 0}; };

  const bool nextLayout = !g.showedLinks.empty() && g.showedLinks[0].str == "0-next";
  if (nextLayout && samePlace(hint::kNextSpot, at, angle)) {
    if (visible(g.BtnNext)) {
      out.push_back({{tap("tap BtnNext")}});
    } else {
      // The button is still waiting for its timed call, so the way on is to let that time pass and
      // then tap. With no call pending, no candidate is added.
      for (const Step& s : session.available()) {
        if (s.tap == Step::kFrame) out.push_back({{s, tap("tap BtnNext")}});
      }
    }
  }
  // Link k belongs to button k, and either list may be the shorter one. The "0-use" and "0-next"
  // links are passed over here; the next button was handled above.
  for (std::size_t k = 0; k < g.showedLinks.size() && k < g.Btns.size(); ++k) {
    const ShowedLink& l = g.showedLinks[k];
    if (l.str == "0-use" || l.str == "0-next" || !visible(g.Btns[k].obj)) continue;
    // The height of the link picks the formula: y = -0.5 goes to lowButton, while -0.4 itself goes
    // to highButton.
    const hint::Spot spot = l.pos.y < -0.4f ? hint::lowButton(l.pos) : hint::highButton(l.pos);
    if (samePlace(spot, at, angle)) out.push_back({{tap("tap Btns[" + std::to_string(k) + "]")}});
  }
  const std::pair<platform::Element*, const char*> pickUps[] = {{g.BtnPickUp, "tap BtnPickUp"},
                                                                {g.BtnPickUp2, "tap BtnPickUp2"},
                                                                {g.BtnPickUp3, "tap BtnPickUp3"},
                                                                {g.BtnPickUp4, "tap BtnPickUp4"}};
  for (const auto& [e, command] : pickUps) {
    if (!visible(e)) continue;
    const Vec3 p = e->localPosition();
    if (samePlace(hint::sceneObject({p.x, p.y}), at, angle)) out.push_back({{tap(command)}});
  }
  for (std::size_t k = 0; k < g.BtnItems.size(); ++k) {
    platform::Element* e = g.BtnItems[k].obj;
    if (visible(e) && samePlace(hint::inventorySlot(e->localPosition().y), at, angle)) {
      out.push_back({{tap("tap BtnItems[" + std::to_string(k) + "]")}});
    }
  }
  // A lift button just selects, so the candidate adds the OK press that follows. Its place is read
  // from trans, whereas the tap goes to the button's obj.
  for (std::size_t k = 0; k < g.LiftBtns.size(); ++k) {
    platform::Element* e = g.LiftBtns[k].trans;
    if (!visible(e)) continue;
    const Vec3 p = e->localPosition();
    if (samePlace(hint::highButton({p.x, p.y}), at, angle)) {
      out.push_back({{tap("tap LiftBtns[" + std::to_string(k) + "]"), tap("press LiftOK")}});
    }
  }
  return out;
}

// The state the steps lead to, or -1 when one of them does nothing.
std::int64_t follow(const Graph& graph, std::uint32_t from, const std::vector<Step>& steps) {
  // Wider than a node id, so -1 can be told from every 32-bit id.
  std::int64_t at = from;
  for (const Step& s : steps) {
    if (s.tap == kNoTap) return -1;
    at = graph.after(static_cast<std::uint32_t>(at), s);
    if (at < 0) return -1;
  }
  return at;
}

// First position of cell at or after from, or -1. In the route A, B, C a search for B from 2 gives
// -1, although B stands at 1.
int routeIndex(const std::vector<std::string>& route, const std::string& cell, std::size_t from = 0) {
  for (std::size_t i = from; i < route.size(); ++i) {
    if (route[i] == cell) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// Restores each unfinished state whose cell offers help, grants a hint there and files the outcome
// under exactly one counter, so in a finished report the seven counters add up to helpStates. A
// failed restart of the game returns a null Json with the reason in error. The session is left in
// the last state probed, so restore it before further use.
Json hintCoverage(Session& session, Graph& graph, std::string* error) {
  std::size_t offered = 0;
  std::size_t noTarget = 0;
  std::size_t noRoute = 0;
  std::size_t progress = 0;
  std::size_t otherButton = 0;
  std::size_t pointerHidden = 0;
  std::size_t unplaced = 0;
  std::size_t noButton = 0;
  Json examples = Json::array();
  std::set<std::uint32_t> exampleCells;
  // Outcome first, then cell name, then count. States that make progress are not listed here, just
  // counted.
  std::map<std::string, std::map<std::string, std::size_t>> byCell;

  // Indexed by interned cell id. Asking for an id may hand out a new one, so the table grows as it
  // is filled.
  std::vector<bool> helpCell;
  for (const auto& [key, cell] : session.game().CellsDic) {
    const std::uint32_t id = graph.names.id(key);
    if (helpCell.size() <= id) helpCell.resize(id + 1, false);
    helpCell[id] = cell.help;
  }

  for (std::uint32_t id = 0; id < graph.nodes.size(); ++id) {
    const Node& node = graph.nodes[id];
    // A cell id past the end of the table belongs to no cell in CellsDic, so it is skipped along
    // with cells without help and finished states.
    if (node.ending != Ending::None || node.cell >= helpCell.size() || !helpCell[node.cell]) continue;
    ++offered;
    // Has to come before restore and before the game reference is taken: a restart replaces the
    // whole game and would leave both behind.
    if (!session.recycleIfLogGrown(error)) return Json();

    session.restore(graph.state(id));
    MainScript& game = session.game();
    if (platform::Element* pivot = hint::pivot(game)) {
      pivot->setLocalPosition(kUnplaced);
      pivot->setZRotation(0);
    }
    // The help button's press and the share panel's accept, then the frame
    // step that turns the grant into a route.
    game.RunHandler("HelpPls");
    game.RunHandler("Help2_ShareOk");
    session.headless().frame(0);

    // No route was granted. A key point not yet reached means there was a goal but no way to it;
    // otherwise there was nothing left to point to.
    if (!game.isHelping) {
      bool anyLeft = false;
      for (const auto& [key, reached] : game.keyPointsDic) anyLeft = anyLeft || !reached;
      ++(anyLeft ? noRoute : noTarget);
      ++byCell[anyLeft ? "noRoute" : "noTarget"][graph.names.name(node.cell)];
      continue;
    }
    const std::vector<std::string> route = game.helpPath;
    // Becomes -1 when the current cell is not on the route; then no candidate counts as progress.
    const int here = routeIndex(route, game.CurrCell.str());
    platform::Element* pivot = hint::pivot(game);
    const Vec3 at = pivot != nullptr ? pivot->localPosition() : kUnplaced;
    const float angle = pivot != nullptr ? pivot->rotation().z : 0;

    const char* miss = nullptr;
    if (game.HelperTrans == nullptr || !game.HelperTrans->shownInTree()) {
      ++pointerHidden;
      miss = "pointer hidden";
    } else if (at == kUnplaced) {
      ++unplaced;
      miss = "no placement";
    } else {
      const std::vector<Candidate> candidates = candidatesAt(session, at, angle);
      if (candidates.empty()) {
        ++noButton;
        miss = "no button there";
      } else {
        bool advances = false;
        for (const Candidate& c : candidates) {
          const std::int64_t to = follow(graph, id, c.steps);
          if (to < 0 || here < 0) continue;
          const std::string& reached = graph.names.name(graph.nodes[static_cast<std::size_t>(to)].cell);
          // The search starts after the current place. With here = 1, a tap that leads to route[3]
          // counts, while one back to route[0] does not unless that cell comes again later. One
          // such candidate is enough.
          if (routeIndex(route, reached, static_cast<std::size_t>(here) + 1) > here) advances = true;
        }
        ++(advances ? progress : otherButton);
        if (!advances) ++byCell["otherButton"][graph.names.name(node.cell)];
      }
    }
    if (miss != nullptr) ++byCell["pointsAtNothing"][graph.names.name(node.cell)];
    // One example per cell, the first (and so nearest the start) met.
    if (miss != nullptr && examples.size() < kExamples && exampleCells.insert(node.cell).second) {
      Json e;
      e["cell"] = game.CurrCell.str();
      e["why"] = miss;
      e["route"] = route;
      if (at != kUnplaced) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f %.2f %.0f", static_cast<double>(at.x), static_cast<double>(at.y),
                      static_cast<double>(angle));
        e["pointer"] = buf;
      }
      e["path"] = graph.commands(session, id);
      examples.push_back(std::move(e));
    }
  }

  Json c;
  c["helpStates"] = offered;
  c["noTarget"] = noTarget;
  c["noRoute"] = noRoute;
  c["progress"] = progress;
  c["otherButton"] = otherButton;
  c["pointsAtNothing"] = pointerHidden + unplaced + noButton;
  c["nothing"] =
      Json{{"pointerHidden", pointerHidden}, {"noPlacement", unplaced}, {"noButtonThere", noButton}};
  Json cells = Json::object();
  for (const auto& [what, counts] : byCell) cells[what] = Json(counts);
  c["cells"] = std::move(cells);
  c["examples"] = std::move(examples);
  return c;
}

}  // namespace wobblix::app::solve
