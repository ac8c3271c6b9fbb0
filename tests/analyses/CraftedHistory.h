// Made-up histories for the analysis tests: a background without one number, hits placed on it,
// and a few whole histories that more than one test reads.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "history/DrawHistory.h"

namespace crafted {

// count draws none of which holds `absent`: draw i holds five consecutive numbers of the other
// 25 (cyclically), so each draw's numbers are distinct.
inline std::vector<DrawRecord> Background(int count, int absent) {
  std::vector<int> others;
  for (int v = 1; v <= 26; ++v)
    if (v != absent) others.push_back(v);
  std::vector<DrawRecord> draws(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < 5; ++j)
      draws[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
          static_cast<std::uint8_t>(others[static_cast<std::size_t>((5 * i + j) % 25)]);
  return draws;
}

// The archive index of RecentDraws row r (1..312) in a history of `total` draws.
inline int IndexOfRow(int total, int r) {
  return total - 313 + r;
}

// Puts `number` into the draw at archive index i in place of its first number (the background
// never holds it, so the draw stays valid).
inline void PlaceAt(std::vector<DrawRecord>& draws, int index, int number) {
  draws[static_cast<std::size_t>(index)][0] = static_cast<std::uint8_t>(number);
}

// Same, by RecentDraws row.
inline void PlaceAtRow(std::vector<DrawRecord>& draws, int row, int number) {
  PlaceAt(draws, IndexOfRow(static_cast<int>(draws.size()), row), number);
}

inline void SetRow(std::vector<DrawRecord>& draws, int row, const DrawRecord& d) {
  draws[static_cast<std::size_t>(IndexOfRow(static_cast<int>(draws.size()), row))] = d;
}

// 312 draws of 1 2 3 4 5 but four, by index: 0 holds 1 2 3 4 22, 273 1 2 3 4 23, 292
// 6 7 8 25 26 and 293 6 7 8 9 26.
inline std::vector<DrawRecord> MostlyOneToFive() {
  std::vector<DrawRecord> draws(312, DrawRecord{1, 2, 3, 4, 5});
  draws[0] = {1, 2, 3, 4, 22};
  draws[273] = {1, 2, 3, 4, 23};
  draws[292] = {6, 7, 8, 25, 26};
  draws[293] = {6, 7, 8, 9, 26};
  return draws;
}

// 312 draws in the five stretches of 156, 78, 39, 19 and 20 draws: stretch w holds 1..26 in turn
// each[w] times, the rest of its positions empty (0), so every number has the same count in each
// stretch.
inline std::vector<DrawRecord> EvenStretches() {
  const int rows[6] = {0, 156, 78, 39, 19, 20};
  const int each[6] = {0, 30, 15, 7, 3, 3};
  std::vector<DrawRecord> draws;
  for (int w = 1; w <= 5; ++w) {
    for (int r = 0; r < rows[w]; ++r) {
      DrawRecord d{};
      for (int k = 0; k < 5; ++k) {
        const int e = 5 * r + k;
        d[static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(e < 26 * each[w] ? e % 26 + 1 : 0);
      }
      draws.push_back(d);
    }
  }
  return draws;
}

// Each test loads its own history and leaves the built-in one behind.
class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadBuiltInHistory(); }
  void TearDown() override { LoadBuiltInHistory(); }
  static void Load(const std::vector<DrawRecord>& draws) { ASSERT_TRUE(LoadHistory(draws)); }
};

}  // namespace crafted
