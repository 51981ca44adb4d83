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

  // Which cells offer help, from the session's level.
  HintCases(Session& session, Interner& names);

  [[nodiscard]] bool offered(std::uint32_t cell) const { return cell < helpCell_.size() && helpCell_[cell]; }
  // What a hint reads in `s`, restored into the session: its case's key.
  static std::string key(Session& session, const State& s);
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
  std::vector<bool> helpCell_;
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
