// solver.cpp -- `wobblix solve N`: breadth-first search over a level's states, its
// endings and dead ends
#include "tools/solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "tools/solver_graph.h"
#include "tools/solver_hints.h"

namespace wobblix::tools {

using Json = nlohmann::ordered_json;

namespace {

using namespace solve;
using Clock = std::chrono::steady_clock;
// More threads than this gain little: merging their states is one thread's work.
constexpr std::size_t kMostThreads = 8;

class Progress {
 public:
  explicit Progress(const SolveOptions& o, int level) : options_(o), level_(level), start_(now()) {}

  void tick(const char* phase, std::size_t done, std::size_t total, std::size_t edges) {
    if (!options_.progress || (++calls_ & 255) != 0) return;
    const double at = now();
    if (at - start_ < 1 || (told_ && at - last_ < 1)) return;
    told_ = true;
    last_ = at;
    char line[160];
    std::snprintf(line, sizeof line, "solve: level %d: %s %zu of %zu states, %zu transitions, %.1f s", level_,
                  phase, done, total, edges, at - start_);
    options_.progress(line);
  }
  // Notes the end of a phase, for the closing line.
  void phase(const char* name) {
    char part[64];
    std::snprintf(part, sizeof part, "%s%s %.2f s", phases_.empty() ? "" : ", ", name,
                  seconds() - phaseStart_);
    phases_ += part;
    phaseStart_ = seconds();
  }
  void done(std::size_t states, std::size_t edges) {
    if (!options_.progress) return;
    const double took = seconds();
    if (took < 1) return;
    char line[160];
    std::snprintf(line, sizeof line, "solve: level %d: %zu states, %zu transitions in %.1f s", level_, states,
                  edges, took);
    options_.progress(std::string(line) + " (" + phases_ + ")");
  }
  [[nodiscard]] double seconds() const { return now() - start_; }

 private:
  [[nodiscard]] double now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
  }

  const SolveOptions& options_;
  int level_;
  double start_;
  double last_ = 0;
  bool told_ = false;
  std::size_t calls_ = 0;
  std::string phases_;
  double phaseStart_ = 0;
};

void keepFaults(Session& session, std::set<std::string>* faults) {
  for (std::string& f : session.takeFaults()) faults->insert(std::move(f));
}

// What one step from a state came to, as a worker found it.
struct Successor {
  Step step;
  Ending ending = Ending::None;
  // Another successor of the same state whose result this step shares
  // (Session::sameAs), or -1.
  std::int32_t sameAs = -1;
  // The state it leads to when the graph held it already, else -1 (and its
  // bytes follow).
  std::int64_t known = -1;
  std::size_t at = 0;      // its identity, then its state, in the worker's bytes
  std::uint32_t hash = 0;  // of its identity, taken by the worker
  std::uint32_t keySize = 0;
  std::uint32_t stateSize = 0;
};

// The steps of one state, in the order the search takes them.
struct Expansion {
  std::size_t worker = 0;
  std::size_t first = 0;  // its successors: the worker's successors[first .. first + count)
  std::size_t count = 0;
  // Its hint case's key in the worker's bytes, when its cell offers help
  // and the case is new to the search.
  bool offered = false;
  std::uint32_t hintCase = HintCases::kNotOffered;
  std::size_t hintAt = 0;
  std::size_t hintSize = 0;
};

struct Worker {
  Session* session = nullptr;
  std::unique_ptr<Session> own;
  std::vector<Successor> successors;
  std::string bytes;
  std::set<std::string> faults;
  std::string error;
  std::uint32_t errorAt = 0;
  // Written over for every state and step, so that they keep their memory.
  State state;
  State next;
  std::string exact;
  std::string encoded;
  std::string key;
};

// The successors of one state, restored into the worker's session.
bool expand(Worker& w, std::size_t worker, const Graph& graph, std::uint32_t id, const HintCases* cases,
            Expansion* out, std::string* error) {
  Session& session = *w.session;
  out->first = w.successors.size();
  graph.encoded(id, &w.exact);
  const std::string& exact = w.exact;
  decode(exact, &w.state);
  const State& s = w.state;
  session.restore(s);
  if (cases != nullptr && HintCases::offered(session, s)) {
    // The screen shows this state now, as a hint probe would restore it.
    const std::string key = cases->key(worker, session, s);
    out->offered = true;
    out->hintCase = cases->find(key);
    if (out->hintCase == HintCases::kNotOffered) {
      out->hintAt = w.bytes.size();
      out->hintSize = key.size();
      w.bytes += key;
    }
  }
  bool dirty = false;
  // What each tap of this state led to: a successor, kNoChange, or kNotTaken.
  constexpr std::int64_t kNotTaken = -2;
  constexpr std::int64_t kNoChange = -1;
  std::vector<std::int64_t> led(session.taps().size(), kNotTaken);
  for (const Step& step : session.available()) {
    // The shortcuts read the screen, so it must show this state again.
    if (dirty) session.restore(s);
    dirty = false;
    if (session.doesNothing(step)) continue;
    if (const int same = session.sameAs(step);
        same >= 0 && led[static_cast<std::size_t>(same)] != kNotTaken) {
      const std::int64_t to = led[static_cast<std::size_t>(same)];
      if (to != kNoChange) {
        Successor shared;
        shared.step = step;
        shared.sameAs = static_cast<std::int32_t>(to);
        w.successors.push_back(shared);
      }
      continue;
    }
    Ending ending = Ending::None;
    if (!session.apply(step, &ending)) {
      *error = "solve: " + session.command(step) + " was refused in cell " + session.names().name(s.cell);
      return false;
    }
    session.capture(&w.next);
    const State& next = w.next;
    encodeWithIdentity(next, &w.encoded, &w.key);
    const std::string& encoded = w.encoded;
    dirty = encoded != exact;
    if (step.tap >= 0) led[static_cast<std::size_t>(step.tap)] = kNoChange;
    if (!dirty && ending == Ending::None) continue;  // the tap changed nothing
    const std::string& key = w.key;
    Successor n;
    n.step = step;
    n.ending = ending;
    n.hash = Graph::hash(key);
    // The graph stands still while the workers expand: most steps lead to
    // states it holds already, and those need not wait for the merge.
    n.known = graph.find(key, n.hash);
    if (n.known < 0) {
      n.at = w.bytes.size();
      n.keySize = static_cast<std::uint32_t>(key.size());
      n.stateSize = static_cast<std::uint32_t>(encoded.size());
      w.bytes += key;
      w.bytes += encoded;
    }
    if (step.tap >= 0) {
      led[static_cast<std::size_t>(step.tap)] = static_cast<std::int64_t>(w.successors.size() - out->first);
    }
    w.successors.push_back(n);
  }
  out->count = w.successors.size() - out->first;
  return true;
}

bool explore(Crew& crew, std::vector<Worker>& workers, Graph& graph, HintCases* cases, Progress& progress,
             std::string* error) {
  Session& session = *workers[0].session;
  session.restartLevel();
  const State start = session.capture();
  graph.add(start, encode(start), -1, Step{}, Ending::None);
  // Breadth-first, a batch of states at a time: the workers expand them side
  // by side, then their successors join the graph in the order of the
  // states, so the numbering and every figure are as one thread makes them.
  // Each batch ends with the workers waiting for the slowest of them, and on
  // a busy machine one of them is often waiting for a core: fewer, larger
  // batches wait less often.
  constexpr std::size_t kBatch = 16384;
  std::vector<Expansion> batch;
  std::vector<std::int64_t> results;
  for (std::uint32_t begin = 0; begin < graph.nodes.size();) {
    const auto end = static_cast<std::uint32_t>(std::min<std::size_t>(graph.nodes.size(), begin + kBatch));
    batch.assign(end - begin, Expansion{});
    for (Worker& w : workers) {
      w.successors.clear();
      w.bytes.clear();
    }
    crew.run(end - begin, [&](std::size_t worker, std::size_t i) {
      Worker& w = workers[worker];
      const auto id = static_cast<std::uint32_t>(begin + i);
      if (graph.nodes[id].ending != Ending::None || !w.error.empty()) return;
      Expansion& e = batch[i];
      e.worker = static_cast<std::size_t>(&w - workers.data());
      std::string why;
      if (!w.session->recycleIfLogGrown(&why) || !expand(w, worker, graph, id, cases, &e, &why)) {
        w.error = why;
        w.errorAt = id;
        return;
      }
      for (std::string& f : w.session->takeFaults()) w.faults.insert(std::move(f));
    });
    const Worker* failed = nullptr;
    for (const Worker& w : workers) {
      if (!w.error.empty() && (failed == nullptr || w.errorAt < failed->errorAt)) failed = &w;
    }
    if (failed != nullptr) {
      *error = failed->error;
      return false;
    }
    for (std::uint32_t id = begin; id < end; ++id) {
      progress.tick("explored", id, graph.nodes.size(), graph.edges.size());
      graph.nodes[id].firstEdge = static_cast<std::uint32_t>(graph.edges.size());
      if (graph.nodes[id].ending != Ending::None) continue;
      const Expansion& e = batch[id - begin];
      const Worker& w = workers[e.worker];
      if (e.offered && e.hintCase != HintCases::kNotOffered) {
        cases->note(id, e.hintCase);
      } else if (e.offered && !cases->note(id, std::string_view(w.bytes.data() + e.hintAt, e.hintSize))) {
        *error = "solve: a state's hint case is more than the search can keep";
        return false;
      }
      results.assign(e.count, -1);
      for (std::size_t k = 0; k < e.count; ++k) {
        const Successor& n = w.successors[e.first + k];
        std::int64_t to = 0;
        if (n.sameAs >= 0) {
          to = results[static_cast<std::size_t>(n.sameAs)];
        } else if (n.known >= 0) {
          to = n.known;
        } else {
          const std::string_view key(w.bytes.data() + n.at, n.keySize);
          const std::string_view state(w.bytes.data() + n.at + n.keySize, n.stateSize);
          to = graph.add(key, n.hash, state, static_cast<std::int32_t>(id), n.step, n.ending);
        }
        results[k] = to;
        if (to != id) graph.edges.push_back(Edge{static_cast<std::uint32_t>(to), n.step.tap});
      }
    }
    if (graph.full()) {
      *error = "solve: the level has more states than the search can keep";
      return false;
    }
    begin = end;
  }
  return true;
}

// Everything a tap can depend on or a player can see of the buttons, for
// comparing a restored game with a replayed one.
std::string fingerprint(Session& session) {
  MainScript& g = session.game();
  std::string f = encode(session.capture());
  auto num = [&f](float v) {
    char b[24];
    std::snprintf(b, sizeof b, "%.4f,", static_cast<double>(v));
    f += b;
  };
  for (const TapTarget& t : session.taps()) {
    f += t.command;
    if (t.element == nullptr) continue;
    // A hidden element keeps whatever it showed last, which no tap can see.
    if (!t.element->shownInTree()) {
      f += "-";
      continue;
    }
    f += "+";
    if (platform::Button* b = t.element->button()) f += b->enabled() ? "e" : "d";
    const Vec3 p = t.element->localPosition();
    num(p.x);
    num(p.y);
    if (platform::Sprite* s = t.element->firstSpriteInTree()) f += s->spriteName();
  }
  for (const auto* list : {&g.showedLinks, &g.canBeUsedItems}) {
    f += "|";
    for (const ShowedLink& l : *list) {
      f += l.str + ":" + std::to_string(l.id) + ":";
      num(l.pos.x);
      num(l.pos.y);
      num(l.delay);
    }
  }
  for (const MainScript::BtnItem& slot : g.BtnItems) f += slot.name + "/";
  f += std::to_string(session.headless().pendingTimedCalls());
  return f;
}

void replay(Session& session, const std::vector<Step>& path) {
  // A replay makes the game log and record as much as a hundred states do.
  session.forgetHistory();
  session.restartLevel();
  for (const Step& s : path) {
    Ending ending = Ending::None;
    session.apply(s, &ending);
  }
}

// Restores state `id` the fast way (over state `other`, so that nothing of
// a replay is left) and checks it against a replay of its taps from a fresh
// level start: same screen, same successors.
bool checkRestore(Session& session, const Graph& graph, std::uint32_t id, std::uint32_t other,
                  std::string* error) {
  const std::vector<Step> path = graph.pathTo(id);
  const std::string where =
      "solve: state " + std::to_string(id) + " in cell " + session.names().name(graph.cell(id));

  replay(session, path);
  if (encode(session.capture()) != graph.encoded(id)) {
    *error = where + ": replaying its taps reaches another state";
    return false;
  }
  const std::string replayed = fingerprint(session);
  session.restore(graph.state(other));
  session.restore(graph.state(id));
  if (const std::string restored = fingerprint(session); restored != replayed) {
    std::size_t at = 0;
    while (at < restored.size() && at < replayed.size() && restored[at] == replayed[at]) ++at;
    const std::size_t from = at < 40 ? 0 : at - 40;
    *error = where + ": the restored screen differs from the replayed one: \"" + restored.substr(from, 80) +
             "\" after a restore, \"" + replayed.substr(from, 80) + "\" after the replay";
    return false;
  }
  const std::vector<Step> steps = session.available();
  for (const Step& step : steps) {
    replay(session, path);
    Ending ending = Ending::None;
    session.apply(step, &ending);
    const std::string key = identity(session.capture());
    const std::int64_t to = graph.after(id, step);
    const std::string_view expected = to >= 0 ? graph.key(static_cast<std::uint32_t>(to)) : graph.key(id);
    if (key != expected) {
      *error = where + ": " + session.command(step) + " leads elsewhere after a replay than after a restore";
      return false;
    }
  }
  return true;
}

// Checks a sample of states spread over the whole search, side by side in
// the workers' games; the first that fails is reported.
bool checkRestores(Crew& crew, std::vector<Worker>& workers, const Graph& graph, int samples, int* checked,
                   std::string* error) {
  std::vector<std::uint32_t> open;
  for (std::uint32_t id = 0; id < graph.nodes.size(); ++id) {
    if (graph.nodes[id].ending == Ending::None) open.push_back(id);
  }
  *checked = 0;
  if (open.empty() || samples <= 0) return true;
  const std::size_t n = std::min<std::size_t>(open.size(), static_cast<std::size_t>(samples));
  std::vector<std::string> failures(n);
  crew.run(
      n,
      [&](std::size_t worker, std::size_t i) {
        const std::uint32_t id = open[i * (open.size() - 1) / std::max<std::size_t>(n - 1, 1)];
        checkRestore(*workers[worker].session, graph, id, open[(i * 7919) % open.size()], &failures[i]);
      },
      1);
  for (const std::string& f : failures) {
    if (!f.empty()) {
      *error = f;
      return false;
    }
    ++*checked;
  }
  return true;
}

// Marks every state from which one of the `goal` states can be reached.
std::vector<bool> reaching(const Graph& graph, const std::vector<std::uint32_t>& reverseFirst,
                           const std::vector<std::uint32_t>& reverseFrom, bool (*goal)(Ending)) {
  std::vector<bool> mark(graph.nodes.size(), false);
  std::deque<std::uint32_t> queue;
  for (std::uint32_t id = 0; id < graph.nodes.size(); ++id) {
    if (goal(graph.nodes[id].ending)) {
      mark[id] = true;
      queue.push_back(id);
    }
  }
  while (!queue.empty()) {
    const std::uint32_t at = queue.front();
    queue.pop_front();
    for (std::uint32_t e = reverseFirst[at]; e < reverseFirst[at + 1]; ++e) {
      const std::uint32_t from = reverseFrom[e];
      if (!mark[from]) {
        mark[from] = true;
        queue.push_back(from);
      }
    }
  }
  return mark;
}

Json report(Session& session, Graph& graph) {
  const std::size_t n = graph.nodes.size();
  // The edges backwards, grouped by the state they lead to.
  std::vector<std::uint32_t> first(n + 1, 0);
  for (std::size_t e = 0; e < graph.edges.size(); ++e) ++first[graph.edges[e].to + 1];
  for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
  std::vector<std::uint32_t> from(graph.edges.size());
  std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
  for (std::uint32_t id = 0; id < n; ++id) {
    for (std::uint32_t e = graph.nodes[id].firstEdge, end = graph.edgeEnd(id); e < end; ++e) {
      from[fill[graph.edges[e].to]++] = id;
    }
  }
  const std::vector<bool> canWin = reaching(graph, first, from, [](Ending e) { return e == Ending::Win; });
  const std::vector<bool> canEnd = reaching(graph, first, from, [](Ending e) { return e != Ending::None; });

  Json doc;
  doc["level"] = session.level();
  doc["states"] = n;
  doc["transitions"] = graph.edges.size();
  doc["winnable"] = n > 0 && canWin[0];

  Json shortest = Json::array();
  std::size_t wins = 0;
  std::size_t deaths = 0;
  for (std::uint32_t id = 0; id < n; ++id) {
    if (graph.nodes[id].ending == Ending::Win && wins++ == 0) shortest = graph.commands(session, id);
    if (graph.nodes[id].ending == Ending::Death) ++deaths;
  }
  doc["shortest"] = std::move(shortest);

  // One entry per kind and cell where players first fall in, with the
  // shortest way there; a level can be entered into the same dead end with
  // every combination of what was picked up before.
  Json deadEnds = Json::array();
  std::map<std::pair<bool, std::uint32_t>, std::size_t> entryAt;
  std::size_t doomed = 0;
  std::size_t stuck = 0;
  for (std::uint32_t id = 0; id < n; ++id) {
    const Node& node = graph.nodes[id];
    if (node.ending != Ending::None || canWin[id]) continue;
    const bool isStuck = !canEnd[id];
    ++(isStuck ? stuck : doomed);
    if (node.parent >= 0 && !canWin[static_cast<std::size_t>(node.parent)]) continue;
    const std::uint32_t cell = graph.cell(id);
    auto [at, added] = entryAt.try_emplace({isStuck, cell}, deadEnds.size());
    if (!added) {
      deadEnds[at->second]["entries"] = deadEnds[at->second]["entries"].get<std::size_t>() + 1;
      continue;
    }
    Json d;
    d["kind"] = isStuck ? "stuck" : "doomed";
    d["cell"] = graph.names.name(cell);
    d["entries"] = 1;
    d["path"] = graph.commands(session, id);
    deadEnds.push_back(std::move(d));
  }
  doc["deadEnds"] = std::move(deadEnds);
  doc["doomedStates"] = doomed;
  doc["stuckStates"] = stuck;
  doc["endings"] = Json{{"wins", wins}, {"deaths", deaths}};
  return doc;
}

}  // namespace

std::optional<Json> solveLevel(int level, const SolveOptions& options, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (level < 1 || level > 4) {
    *error = "solve: no level " + std::to_string(level) + "; the levels are 1 to 4";
    return std::nullopt;
  }
  Progress progress(options, level);
  std::unique_ptr<Session> session = Session::open(
      level, options.assetsDir.empty() ? engine::GameOptions{}.assetsDir : options.assetsDir, error);
  if (!session) return std::nullopt;

  Graph graph(session->names());
  std::set<std::string> faults;
  // Each worker plays in a game of its own; all number names alike.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = options.threads > 0 ? static_cast<std::size_t>(options.threads)
                                                  : std::min<std::size_t>(cores, kMostThreads);
  std::vector<Worker> workers(threads);
  workers[0].session = session.get();
  for (std::size_t k = 1; k < threads; ++k) {
    workers[k].own = Session::open(level, session->assetsDir(), error, &session->names());
    if (!workers[k].own) return std::nullopt;
    workers[k].session = workers[k].own.get();
  }
  progress.phase("games");
  std::optional<HintCases> cases;
  if (options.hints) cases.emplace(threads);
  Crew crew(threads);
  if (!explore(crew, workers, graph, cases ? &*cases : nullptr, progress, error)) return std::nullopt;
  if (cases) cases->forgetKeys();
  progress.phase("search");
  for (Worker& w : workers) {
    faults.insert(w.faults.begin(), w.faults.end());
    w.successors = {};
    w.bytes = {};
  }

  int checked = 0;
  if (!checkRestores(crew, workers, graph, options.restoreChecks, &checked, error)) return std::nullopt;

  progress.phase("restore checks");
  Json doc = report(*session, graph);
  if (options.cellPaths) {
    // Breadth-first order: the first state met in a cell is one of the
    // nearest to the start.
    Json cells = Json::object();
    for (std::uint32_t id = 0; id < graph.nodes.size(); ++id) {
      const std::string& cell = graph.names.name(graph.cell(id));
      if (!cells.contains(cell)) cells[cell] = graph.commands(*session, id);
    }
    doc["cells"] = std::move(cells);
  }
  if (options.hints) {
    std::vector<Session*> sessions;
    for (Worker& w : workers) sessions.push_back(w.session);
    Json coverage = hintCoverage(crew, sessions, graph, *cases, error);
    if (coverage.is_null()) return std::nullopt;
    doc["hintCoverage"] = std::move(coverage);
    progress.phase("hints");
  }
  for (Worker& w : workers) keepFaults(*w.session, &faults);
  doc["restoreChecks"] = checked;
  doc["faults"] = Json(std::vector<std::string>(faults.begin(), faults.end()));
  progress.done(graph.nodes.size(), graph.edges.size());
  return doc;
}

}  // namespace wobblix::tools
