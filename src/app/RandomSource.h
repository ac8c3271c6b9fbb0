// The one random source: a uniform integer generator seeded from a reading of the time of day.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since local midnight; the snapshot tool and tests replace it with a fixed reading.
using TimeOfDayClock = std::function<std::int64_t()>;

std::int64_t RealTimeOfDay();
void SetTimeOfDayClock(TimeOfDayClock clock);  // an empty clock restores the real one

// Seeds the generator from the current reading of the clock.
void SeedRandomFromTimeOfDay();
// A uniform integer 0..n-1 (n >= 1).
int RandomBelow(int n);
