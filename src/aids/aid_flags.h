// aid_flags.h -- the levels' flags that the aids read themselves, beside the
// links that name them
#pragma once

#include <array>

namespace wobblix::aid_flags {

// Level 2: until the bat is taken, the hint leaves the counter's cell and
// comes back instead of naming a route.
inline constexpr const char* kBatTaken = "брал биту";
// Level 3: the lift's key in its lock takes floor 9 to the roof.
inline constexpr const char* kKeyInserted = "ключ воткнут";

// Every one of them, for a caller that must tell apart what the aids will do.
inline constexpr std::array<const char*, 2> kAll = {kBatTaken, kKeyInserted};

}  // namespace wobblix::aid_flags
