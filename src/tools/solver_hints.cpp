// solver_hints.cpp -- hint coverage: in every state where help may be offered,
// grant a hint and see whether the pointer stands on a button that moves the
// player along the route
#include "tools/solver_hints.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

#include "aids/aid_flags.h"
#include "aids/hint_pointer.h"

namespace wobblix::tools::solve {

using Json = nlohmann::ordered_json;

namespace {

// Where the pivot is put before the grant: a placement that leaves it here
// did not happen.
constexpr Vec3 kUnplaced{-99999, -99999, 0};
constexpr std::size_t kExamples = 5;

bool samePlace(const hint::Spot& a, Vec3 p, float angle) {
  return std::fabs(a.x - p.x) < 0.01f && std::fabs(a.y - p.y) < 0.01f && std::fabs(a.angle - angle) < 0.01f;
}

// One way the player may follow the pointer: the steps that the button
// under it stands for.
struct Candidate {
  std::vector<Step> steps;
};

constexpr int kNoTap = -2;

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
      for (const Step& s : session.available()) {
        if (s.tap == Step::kFrame) out.push_back({{s, tap("tap BtnNext")}});
      }
    }
  }
  for (std::size_t k = 0; k < g.showedLinks.size() && k < g.Btns.size(); ++k) {
    const ShowedLink& l = g.showedLinks[k];
    if (l.str == "0-use" || l.str == "0-next" || !visible(g.Btns[k].obj)) continue;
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
  std::int64_t at = from;
  for (const Step& s : steps) {
    if (s.tap == kNoTap) return -1;
    at = graph.after(static_cast<std::uint32_t>(at), s);
    if (at < 0) return -1;
  }
  return at;
}

int routeIndex(const std::vector<std::string>& route, const std::string& cell, std::size_t from = 0) {
  for (std::size_t i = from; i < route.size(); ++i) {
    if (route[i] == cell) return static_cast<int>(i);
  }
  return -1;
}

// What one granted hint comes to.
enum class Outcome { NoTarget, NoRoute, Progress, OtherButton, PointerHidden, NoPlacement, NoButton };

struct Verdict {
  Outcome outcome = Outcome::NoTarget;
  std::vector<std::string> route;
  Vec3 at = kUnplaced;
  float angle = 0;
};

const char* why(Outcome o) {
  switch (o) {
    case Outcome::PointerHidden:
      return "pointer hidden";
    case Outcome::NoPlacement:
      return "no placement";
    case Outcome::NoButton:
      return "no button there";
    default:
      return nullptr;
  }
}

// Grants a hint in state `id`, restored, through the game's own handlers and judges it.
Verdict probe(Session& session, Graph& graph, std::uint32_t id) {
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

  Verdict v;
  if (!game.isHelping) {
    bool anyLeft = false;
    for (const auto& [key, reached] : game.keyPointsDic) anyLeft = anyLeft || !reached;
    v.outcome = anyLeft ? Outcome::NoRoute : Outcome::NoTarget;
    return v;
  }
  v.route = game.helpPath;
  const int here = routeIndex(v.route, game.CurrCell.str());
  platform::Element* pivot = hint::pivot(game);
  if (pivot != nullptr) {
    v.at = pivot->localPosition();
    v.angle = pivot->rotation().z;
  }
  if (game.HelperTrans == nullptr || !game.HelperTrans->shownInTree()) {
    v.outcome = Outcome::PointerHidden;
    return v;
  }
  if (v.at == kUnplaced) {
    v.outcome = Outcome::NoPlacement;
    return v;
  }
  const std::vector<Candidate> candidates = candidatesAt(session, v.at, v.angle);
  if (candidates.empty()) {
    v.outcome = Outcome::NoButton;
    return v;
  }
  v.outcome = Outcome::OtherButton;
  for (const Candidate& c : candidates) {
    const std::int64_t to = follow(graph, id, c.steps);
    if (to < 0 || here < 0) continue;
    const std::string& reached = session.names().name(graph.cell(static_cast<std::uint32_t>(to)));
    if (routeIndex(v.route, reached, static_cast<std::size_t>(here) + 1) > here)
      v.outcome = Outcome::Progress;
  }
  return v;
}

// The key point a hint in this state leads to, or kNone.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

std::uint32_t hintTarget(Interner& names, const State& s) {
  const std::vector<std::string>& keys = names.sequenceNames(s.keyPoints.names);
  for (std::size_t i = 0; i < keys.size() && i < s.keyPoints.values.size(); ++i) {
    if (s.keyPoints.values[i] == 0) return names.id(keys[i]);
  }
  return kNone;
}

// Everything a granted hint reads in the restored game, and everything that
// decides where the buttons under the pointer lead: the state's hint
// identity with the buttons as laid out instead of the flags they were laid
// out under, and the two flags the guidance and the lift read themselves.
std::string probeKey(Session& session, Interner& linkNames, const State& s, std::uint32_t target) {
  MainScript& g = session.game();
  std::string key = hintIdentity(s, target);
  // Numbers, not names: the search keeps a key for each of tens of
  // thousands of cases.
  auto num = [&key](std::uint64_t v) {
    for (; v >= 0x80; v >>= 7) key += static_cast<char>((v & 0x7f) | 0x80);
    key += static_cast<char>(v);
  };
  for (const auto* list : {&g.showedLinks, &g.canBeUsedItems}) {
    num(list->size());
    for (const ShowedLink& l : *list) {
      num(static_cast<std::uint32_t>(l.id));
      num(linkNames.id(l.str));
    }
  }
  for (const char* flag : aid_flags::kAll) {
    const bool* v = g.flagsDic.find(flag);
    key += v == nullptr ? '-' : (*v ? '1' : '0');
  }
  return key;
}

// One in this many states that share a case with an earlier one is probed
// again and must agree.
constexpr std::size_t kMemoCheck = 32;

// A verdict as kept: its route by number, since tens of thousands of
// verdicts share a few hundred routes.
struct Kept {
  Outcome outcome = Outcome::NoTarget;
  std::uint32_t route = 0;
  Vec3 at = kUnplaced;
  float angle = 0;
  friend bool operator==(const Kept&, const Kept&) = default;
};

// The routes of the verdicts, numbered, from any thread. Each worker looks
// its routes up among those it met before, by a hash, with no lock: a level
// has a few hundred routes and tens of thousands of verdicts, and one table
// under one lock has the workers wait on each other.
class Routes {
 public:
  explicit Routes(std::size_t workers) : met_(workers) {}
  Kept kept(std::size_t worker, Verdict v) {
    std::uint64_t hash = v.route.size();
    for (const std::string& cell : v.route) hash = hash * 31 + std::hash<std::string>{}(cell);
    auto& met = met_[worker];
    auto [from, to] = met.equal_range(hash);
    for (; from != to; ++from) {
      // A route once numbered never changes, so its copy may be read unlocked.
      if (*from->second.first == v.route) return Kept{v.outcome, from->second.second, v.at, v.angle};
    }
    const std::lock_guard<std::mutex> hold(lock_);
    auto [at, added] = ids_.try_emplace(std::move(v.route), static_cast<std::uint32_t>(routes_.size()));
    if (added) routes_.push_back(&at->first);
    met.emplace(hash, std::make_pair(&at->first, at->second));
    return Kept{v.outcome, at->second, v.at, v.angle};
  }
  // Once the workers are done.
  [[nodiscard]] const std::vector<std::string>& route(std::uint32_t id) const { return *routes_[id]; }

 private:
  std::mutex lock_;
  std::map<std::vector<std::string>, std::uint32_t> ids_;
  std::vector<const std::vector<std::string>*> routes_;
  // By worker: the routes it met, by their hash.
  std::vector<
      std::unordered_multimap<std::uint64_t, std::pair<const std::vector<std::string>*, std::uint32_t>>>
      met_;
};

// One state to grant a hint in: the first of its case, or a later one whose
// verdict must agree with the first's.
struct Job {
  std::uint32_t state = 0;
  std::uint32_t kase = 0;
  bool check = false;
};

}  // namespace

HintCases::HintCases(std::size_t workers) {
  for (std::size_t k = 0; k < workers; ++k) workerLinkNames_.push_back(linkNames_.sharing());
}

bool HintCases::offered(Session& session, const State& s) {
  // Looked up by name: interning the level's cells ahead of the search would
  // give the names met first longer numbers, and every state its bytes more.
  const Cell* cell = session.game().CellsDic.find(session.names().name(s.cell));
  return cell != nullptr && cell->help;
}

std::string HintCases::key(std::size_t worker, Session& session, const State& s) const {
  return probeKey(session, *workerLinkNames_[worker], s, hintTarget(session.names(), s));
}

std::uint32_t HintCases::find(std::string_view key) const {
  if (slots_.empty()) return kNotOffered;
  const std::uint32_t hash = Graph::hash(key);
  for (std::size_t at = hash & (slots_.size() - 1); slots_[at] != kNotOffered;
       at = (at + 1) & (slots_.size() - 1)) {
    const Key& k = keys_[slots_[at]];
    if (k.hash == hash && std::string_view(keyBytes_.at(k.at), k.size) == key) return slots_[at];
  }
  return kNotOffered;
}

bool HintCases::note(std::uint32_t state, std::string_view key) {
  if (caseOf_.size() <= state) caseOf_.resize(state + 1, kNotOffered);
  if (2 * (keys_.size() + 1) > slots_.size()) {
    slots_.assign(std::max<std::size_t>(1024, 2 * slots_.size()), kNotOffered);
    for (std::uint32_t c = 0; c < keys_.size(); ++c) {
      std::size_t at = keys_[c].hash & (slots_.size() - 1);
      while (slots_[at] != kNotOffered) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = c;
    }
  }
  const std::uint32_t hash = Graph::hash(key);
  std::size_t at = hash & (slots_.size() - 1);
  for (; slots_[at] != kNotOffered; at = (at + 1) & (slots_.size() - 1)) {
    const Key& k = keys_[slots_[at]];
    if (k.hash == hash && std::string_view(keyBytes_.at(k.at), k.size) == key) {
      caseOf_[state] = slots_[at];
      return true;
    }
  }
  const std::uint32_t offset = keyBytes_.reserve(key.size());
  if (offset == ByteBlocks::kFull) return false;
  std::copy(key.begin(), key.end(), keyBytes_.at(offset));
  const auto c = static_cast<std::uint32_t>(keys_.size());
  keys_.push_back(Key{offset, static_cast<std::uint32_t>(key.size()), hash});
  slots_[at] = c;
  caseOf_[state] = c;
  count_ = keys_.size();
  return true;
}

Json hintCoverage(Crew& crew, const std::vector<Session*>& sessions, Graph& graph, const HintCases& cases,
                  std::string* error) {
  std::map<Outcome, std::size_t> counts;
  std::size_t offered = 0;
  Json examples = Json::array();
  std::set<std::uint32_t> exampleCells;
  std::map<std::string, std::map<std::string, std::size_t>> byCell;
  Session& session = *sessions[0];

  // The first state of each case is probed, and every kMemoCheck-th of the
  // states that share a case with an earlier one, in state order.
  constexpr std::uint32_t kNone = 0xFFFFFFFF;
  std::vector<std::uint32_t> firstJob(cases.cases(), kNone);
  std::vector<Job> jobs;
  std::size_t reuses = 0;
  for (std::uint32_t id = 0; id < graph.nodes.size(); ++id) {
    const std::uint32_t c = cases.caseOf(id);
    if (c == HintCases::kNotOffered) continue;
    if (firstJob[c] == kNone) {
      firstJob[c] = static_cast<std::uint32_t>(jobs.size());
      jobs.push_back(Job{id, c, false});
    } else if (++reuses % kMemoCheck == 0) {
      jobs.push_back(Job{id, c, true});
    }
  }
  Routes routes(sessions.size());
  std::vector<Kept> verdicts(jobs.size());
  crew.run(jobs.size(), [&](std::size_t worker, std::size_t i) {
    Session& s = *sessions[worker];
    std::string why;
    s.recycleIfLogGrown(&why);
    s.restore(graph.state(jobs[i].state));
    verdicts[i] = routes.kept(worker, probe(s, graph, jobs[i].state));
  });
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].check && verdicts[i] != verdicts[firstJob[jobs[i].kase]]) {
      const std::uint32_t id = jobs[i].state;
      *error = "solve: state " + std::to_string(id) + " in cell " + graph.names.name(graph.cell(id)) +
               ": a hint there differs from one in a state it should match";
      return Json();
    }
  }

  for (std::uint32_t id = 0; id < graph.nodes.size(); ++id) {
    const std::uint32_t c = cases.caseOf(id);
    if (c == HintCases::kNotOffered) continue;
    const std::uint32_t nodeCell = graph.cell(id);
    ++offered;
    const Kept& v = verdicts[firstJob[c]];
    ++counts[v.outcome];
    const std::string& cell = graph.names.name(nodeCell);
    if (v.outcome == Outcome::NoRoute) ++byCell["noRoute"][cell];
    if (v.outcome == Outcome::NoTarget) ++byCell["noTarget"][cell];
    if (v.outcome == Outcome::OtherButton) ++byCell["otherButton"][cell];
    const char* miss = why(v.outcome);
    if (miss == nullptr) continue;
    ++byCell["pointsAtNothing"][cell];
    // One example per cell, the first (and so nearest the start) met.
    if (examples.size() < kExamples && exampleCells.insert(nodeCell).second) {
      Json e;
      e["cell"] = cell;
      e["why"] = miss;
      e["route"] = routes.route(v.route);
      if (v.at != kUnplaced) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f %.2f %.0f", static_cast<double>(v.at.x),
                      static_cast<double>(v.at.y), static_cast<double>(v.angle));
        e["pointer"] = buf;
      }
      e["path"] = graph.commands(session, id);
      examples.push_back(std::move(e));
    }
  }

  const auto count = [&counts](Outcome o) { return counts[o]; };
  Json c;
  c["helpStates"] = offered;
  c["noTarget"] = count(Outcome::NoTarget);
  c["noRoute"] = count(Outcome::NoRoute);
  c["progress"] = count(Outcome::Progress);
  c["otherButton"] = count(Outcome::OtherButton);
  c["pointsAtNothing"] =
      count(Outcome::PointerHidden) + count(Outcome::NoPlacement) + count(Outcome::NoButton);
  c["nothing"] = Json{{"pointerHidden", count(Outcome::PointerHidden)},
                      {"noPlacement", count(Outcome::NoPlacement)},
                      {"noButtonThere", count(Outcome::NoButton)}};
  Json cells = Json::object();
  for (const auto& [what, n] : byCell) cells[what] = Json(n);
  c["cells"] = std::move(cells);
  c["examples"] = std::move(examples);
  return c;
}

}  // namespace wobblix::tools::solve
