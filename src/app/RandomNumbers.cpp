// Picking a set of five distinct random numbers 1..26.
#include "app/RandomNumbers.h"

#include "app/RandomSource.h"

// Rejection sampling fills the shared array in place: each slot is redrawn until it differs from
// the slots before it, so older values further on never matter.
std::array<std::uint8_t, 5> RandomNumbers{};

void PickRandomNumbers() {
  SeedRandomFromTimeOfDay();
  for (int i = 0; i < 5; ++i) {
    bool accepted;
    do {
      RandomNumbers[i] = static_cast<std::uint8_t>(RandomBelow(26) + 1);
      accepted = true;
      for (int j = 0; j < i; ++j) accepted = accepted && RandomNumbers[j] != RandomNumbers[i];
    } while (!accepted);
  }
}
