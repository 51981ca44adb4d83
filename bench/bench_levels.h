// bench_levels.h -- cells of the shipped levels that the benchmarks walk between
#pragma once

#include <string>

#include "game/main_script.h"

namespace wobblix::bench {

// An entry into a plain cell changes nothing (no events, counter, ending,
// lift or key-point change), so walking to and fro costs the same every time.
inline bool plain(const Cell* c) {
  return c != nullptr && c->links && !(c->events && !c->events->empty()) && !c->clocker && c->end.empty() &&
         c->lift.empty() && !c->eventsDic;
}

struct Pair {
  std::string from;
  int there = -1;  // link indices
  int back = -1;
};

// The first two plain cells of the level, in build order, that link to each other.
inline Pair plainPair(const MainScript& g) {
  for (const auto& [key, a] : g.CellsDic) {
    if (!plain(&a)) continue;
    for (std::size_t i = 0; i < a.links->size(); ++i) {
      const Cell* b = g.CellsDic.find((*a.links)[i].target.str());
      if (!plain(b)) continue;
      for (std::size_t j = 0; j < b->links->size(); ++j) {
        if ((*b->links)[j].target == key) return {key, static_cast<int>(i), static_cast<int>(j)};
      }
    }
  }
  return {};
}

}  // namespace wobblix::bench
