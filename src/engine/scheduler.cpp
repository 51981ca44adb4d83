// scheduler.cpp -- timed calls of named handlers and end-of-frame routines
#include "engine/scheduler.h"

#include <algorithm>

namespace wobblix::engine {

void Scheduler::invoke(std::string handlerName, double seconds) {
  calls_.push_back(Call{now_ + std::max(0.0, seconds), nextSeq_++, std::move(handlerName)});
}

namespace {

// Frame lengths such as 1/60 s do not add up exactly; a call due after 0.5 s
// must fire in the thirtieth of those frames, not the thirty-first.
constexpr double kTimeSlack = 1e-9;

}  // namespace

void Scheduler::fireDue(const Runner& run) {
  const std::uint64_t askedBefore = nextSeq_;
  for (;;) {
    auto next = calls_.end();
    for (auto it = calls_.begin(); it != calls_.end(); ++it) {
      if (it->due > now_ + kTimeSlack || it->seq >= askedBefore) continue;
      if (next == calls_.end() || it->due < next->due || (it->due == next->due && it->seq < next->seq)) {
        next = it;
      }
    }
    if (next == calls_.end()) return;
    std::string name = std::move(next->name);
    calls_.erase(next);
    run(name);
  }
}

void Scheduler::runEndOfFrame() {
  std::vector<std::function<void()>> routines;
  routines.swap(endOfFrame_);
  for (auto& routine : routines) routine();
}

}  // namespace wobblix::engine
