// solver_hints.h -- hint coverage over the explored states of a level
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/solver_graph.h"

namespace wobblix::tools::solve {

// The states alike in everything a granted hint reads share one case. The
// search notes each state's case while the state is restored for its own
// steps anyway, so that the coverage restores and probes each case once (and
// a sample of the rest, to check that they agree), not every state.
class HintCases {
 public:
  static constexpr std::uint32_t kNotOffered = 0xFFFFFFFF;

  // Keys are made by `workers` threads.
  explicit HintCases(std::size_t workers);

  // Whether help is offered in `s`, restored into the session.
  [[nodiscard]] static bool offered(Session& session, const State& s);
  // What a hint reads in `s`, restored into the session of that worker: its
  // case's key.
  std::string key(std::size_t worker, Session& session, const State& s) const;
  // From one thread, for each state whose cell offers help (states in any
  // order; the first state noted in a case is the one probed).
  void note(std::uint32_t state, std::string_view key);

  [[nodiscard]] std::uint32_t caseOf(std::uint32_t state) const {
    return state < caseOf_.size() ? caseOf_[state] : kNotOffered;
  }
  [[nodiscard]] std::size_t cases() const { return count_; }
  // Drops the keys once every state is noted.
  void forgetKeys() { keys_ = {}; }

 private:
  // The links' names as numbers, one interner a worker over one table: apart
  // from the states' names, whose numbers every state is written in.
  Interner linkNames_;
  std::vector<std::unique_ptr<Interner>> workerLinkNames_;
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> keys_;
  std::vector<std::uint32_t> caseOf_;  // by state
  std::size_t count_ = 0;
};

// For every explored state whose cell allows help, grants a hint through the
// game's own handlers and judges where the pointer ends up. The states are
// shared out over the sessions (one for each of the crew's workers, all
// numbering names as the graph does); the figures are the same for any number
// of them.
nlohmann::ordered_json hintCoverage(Crew& crew, const std::vector<Session*>& sessions, Graph& graph,
                                    const HintCases& cases, std::string* error);

}  // namespace wobblix::tools::solve
