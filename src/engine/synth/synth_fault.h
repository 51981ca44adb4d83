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

// The message as one line: a name read from the file may hold a line break
// or another control character, shown escaped ("c\\nter").
inline std::string oneLine(const std::string& message) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : message) {
    if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace wobblix::engine::synth
