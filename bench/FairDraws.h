// The crafted histories of the benchmarks: deterministic fair draws, up to the largest history.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "history/DrawHistory.h"

// Five distinct numbers 1..26 per draw, every set equally likely, the same on every run and
// every machine: mt19937's sequence is fixed by the standard, and rejection keeps each pick
// unbiased (std::uniform_int_distribution is neither portable nor needed).
inline std::vector<DrawRecord> FairDraws(int count) {
  std::mt19937 gen(19930428u);
  auto below = [&gen](std::uint32_t n) {
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % n;  // gen() < limit is uniform mod n
    std::uint32_t r = gen();
    while (r >= limit) r = gen();
    return r % n;
  };
  std::vector<DrawRecord> draws(static_cast<std::size_t>(count));
  for (DrawRecord& draw : draws) {
    std::uint8_t pool[26];
    for (int i = 0; i < 26; ++i) pool[i] = static_cast<std::uint8_t>(i + 1);
    for (std::uint32_t k = 0; k < 5; ++k) {  // the first five places of a shuffle
      std::swap(pool[k], pool[k + below(26 - k)]);
      draw[k] = pool[k];
    }
  }
  return draws;
}

// The largest history a signed 16-bit TotalDraws allows.
inline const std::vector<DrawRecord>& LargestHistory() {
  static const std::vector<DrawRecord> draws = FairDraws(MaxTotalDraws);
  return draws;
}
