// scheduler.h -- timed calls of named handlers and end-of-frame routines
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wobblix::engine {

// Time moves only through advance(); nothing here reads a clock, so a test
// that steps frames of known length sees the same calls every run.
class Scheduler {
 public:
  using Runner = std::function<void(const std::string& handlerName)>;

  // Asks for `handlerName` once `seconds` have passed (0 or less: at the next
  // fireDue).
  void invoke(std::string handlerName, double seconds);
  void cancelInvokes() { calls_.clear(); }
  [[nodiscard]] std::size_t pendingInvokes() const { return calls_.size(); }

  void advance(double seconds) { now_ += seconds; }
  [[nodiscard]] double now() const { return now_; }

  // Runs every call that is due, earliest first (ties in the order asked).
  // Calls asked for while these run wait for the next fireDue, and a cancel
  // from inside a call drops the ones not yet run.
  void fireDue(const Runner& run);

  void atEndOfFrame(std::function<void()> routine) { endOfFrame_.push_back(std::move(routine)); }
  // Runs the routines queued so far; ones they queue wait for the next frame.
  void runEndOfFrame();
  [[nodiscard]] std::size_t pendingEndOfFrame() const { return endOfFrame_.size(); }

 private:
  struct Call {
    double due;
    std::uint64_t seq;
    std::string name;
  };

  double now_ = 0;
  std::uint64_t nextSeq_ = 0;
  std::vector<Call> calls_;
  std::vector<std::function<void()>> endOfFrame_;
};

}  // namespace wobblix::engine
