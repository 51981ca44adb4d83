// shell_store_date_test.cpp -- the stored 64-bit date form
#include <gtest/gtest.h>

#include <cstdint>

#include "shell/audio_toggles.h"

namespace wobblix {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;

TEST(StoreDateForm, HoldsUtcTicksSinceYearOneWithTheLocalKindBits) {
  // 2024-03-01 12:00:00 UTC: 738945 days and 12 hours after 0001-01-01,
  // 638448912000000000 ticks; with bit 63 set that reads as the value below.
  const std::int64_t form = shell::storeDateForm(1709294400 * kTicksPerSecond);
  EXPECT_EQ(form, INT64_C(-8584923124854775808));
  const auto bits = static_cast<std::uint64_t>(form);
  EXPECT_EQ(bits >> 62, 2u) << "bit 63 set, bit 62 clear";
  EXPECT_EQ(bits & ((std::uint64_t{1} << 62) - 1), 638448912000000000u);
}

TEST(StoreDateForm, ALocalReadingConvertedToUtcGivesTheSameForm) {
  // 15:00 local in a zone three hours east of Greenwich is 12:00 UTC.
  const std::int64_t localReading = (1709294400 + 3 * 3600) * kTicksPerSecond;
  const std::int64_t offset = 3 * 3600 * kTicksPerSecond;
  EXPECT_EQ(shell::storeDateForm(localReading - offset), shell::storeDateForm(1709294400 * kTicksPerSecond));
}

TEST(StoreDateForm, SubSecondTicksAndTheEpochAreKept) {
  EXPECT_EQ(static_cast<std::uint64_t>(shell::storeDateForm(0)),
            (std::uint64_t{1} << 63) | static_cast<std::uint64_t>(shell::kTicksAtUnixEpoch));
  EXPECT_EQ(shell::storeDateForm(12345) - shell::storeDateForm(0), 12345);
}

}  // namespace
}  // namespace wobblix
