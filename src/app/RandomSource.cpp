// Time-of-day seeding and a small deterministic generator (splitmix64 with rejection sampling).
#include "app/RandomSource.h"

#include <chrono>
#include <ctime>

namespace {

TimeOfDayClock& Clock() {
  static TimeOfDayClock clock;
  return clock;
}

std::uint64_t state = 0;

std::uint64_t NextWord() {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

std::int64_t RealTimeOfDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000LL + ms;
}

void SetTimeOfDayClock(TimeOfDayClock clock) {
  Clock() = std::move(clock);
}

void SeedRandomFromTimeOfDay() {
  const std::int64_t reading = Clock() ? Clock()() : RealTimeOfDay();
  state = static_cast<std::uint64_t>(reading);
}

int RandomBelow(int n) {
  // Reject the top sliver of the 64-bit range so every value is equally likely.
  const std::uint64_t range = static_cast<std::uint64_t>(n);
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  std::uint64_t word;
  do {
    word = NextWord();
  } while (word >= limit);
  return static_cast<int>(word % range);
}
