// synth_fault.h -- how the readers of the sound table and the scores report
// a fault: thrown inside, caught once and turned into the one log line
#pragma once

#include <sstream>
#include <string>

namespace wobblix::engine::synth {

// A fault found while reading: where it is, and what.
struct Fault {
  std::string what;
};

// A number as a reader wrote it ("4.5", not "4.500000").
inline std::string numberText(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace wobblix::engine::synth
