// Tests of the built-in seed draws: every fact the shipped history holds, read from its tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "history/SeedDraws.h"

namespace {

using Counts = std::array<int, 27>;  // index 0 unused

DrawRecord SeedRow(int index) {
  DrawRecord d{};
  std::copy_n(SeedArchive.begin() + 5 * index, 5, d.begin());
  return d;
}

Counts CountDraws(int firstIndex, int lastIndex) {
  Counts c{};
  for (int i = firstIndex; i <= lastIndex; ++i)
    for (std::uint8_t x : SeedRow(i)) ++c[x];
  return c;
}

std::pair<int, int> Range(const Counts& c) {
  return {*std::min_element(c.begin() + 1, c.end()), *std::max_element(c.begin() + 1, c.end())};
}

std::vector<int> NumbersWithCount(const Counts& c, int count) {
  std::vector<int> numbers;
  for (int x = 1; x <= 26; ++x)
    if (c[x] == count) numbers.push_back(x);
  return numbers;
}

TEST(SeedDraws, HoldEveryKnownFact) {
  ASSERT_EQ(SeedArchive.size() % 5, 0u);
  const int n = static_cast<int>(SeedArchive.size() / 5);
  ASSERT_EQ(n, 1029);

  // Header: RingHead 93 big-endian, RingCycles 3, reserved 0x00 and 0xFA.
  EXPECT_EQ((std::vector<int>(SeedRing.begin(), SeedRing.begin() + 5)),
            (std::vector<int>{0x00, 0x5D, 0x03, 0x00, 0xFA}));
  const int head = 256 * SeedRing[0] + SeedRing[1];
  EXPECT_EQ(head, (n - 1) % 312 + 1);
  EXPECT_EQ(SeedRing[2], (n - head) / 312);

  struct Telling {
    int drawNumber;
    DrawRecord numbers;
  };
  const Telling telling[] = {
      {1, {6, 8, 14, 22, 26}},    {2, {1, 10, 18, 21, 22}},   {717, {1, 4, 5, 15, 18}},
      {718, {4, 5, 7, 22, 26}},   {936, {7, 11, 15, 23, 24}}, {937, {5, 8, 12, 15, 23}},
      {1028, {5, 9, 11, 18, 22}}, {1029, {6, 7, 9, 11, 15}},  {270, {2, 5, 17, 9, 11}},
      {632, {12, 11, 1, 23, 14}},  // stored as entered
  };
  for (const auto& t : telling)
    EXPECT_EQ(SeedRow(t.drawNumber - 1), t.numbers) << "draw " << t.drawNumber;

  // Five distinct numbers 1..26 each; ascending except exactly six draws.
  std::set<int> unsorted;
  for (int i = 0; i < n; ++i) {
    const DrawRecord d = SeedRow(i);
    EXPECT_EQ(std::set<int>(d.begin(), d.end()).size(), 5u) << "draw " << i + 1;
    for (std::uint8_t x : d) EXPECT_TRUE(x >= 1 && x <= 26) << "draw " << i + 1;
    if (std::adjacent_find(d.begin(), d.end(), [](int a, int b) { return a >= b; }) != d.end())
      unsorted.insert(i + 1);
  }
  EXPECT_EQ(unsorted, (std::set<int>{270, 272, 632, 640, 648, 654}));

  // Whole history: 13 alone at the bottom with 172, 9 alone at the top with 224.
  const Counts all = CountDraws(0, n - 1);
  EXPECT_EQ(Range(all), (std::pair{172, 224}));
  EXPECT_EQ(NumbersWithCount(all, 172), std::vector<int>{13});
  EXPECT_EQ(NumbersWithCount(all, 224), std::vector<int>{9});

  // No prefix of the history has all 26 counts equal.
  Counts running{};
  for (int i = 0; i < n; ++i) {
    for (std::uint8_t x : SeedRow(i)) ++running[x];
    const auto [low, high] = Range(running);
    EXPECT_NE(low, high) << "all counts equal after draw " << i + 1;
  }

  EXPECT_EQ(Range(CountDraws(n - 20, n - 1)), (std::pair{1, 8}));
  EXPECT_EQ(Range(CountDraws(n - 312, n - 1)), (std::pair{45, 75}));

  // The ring holds the last 312 draws, draw number d in slot ((d - 1) mod 312) + 1.
  for (int d = n - 311; d <= n; ++d) {
    const int slot = (d - 1) % 312 + 1;
    EXPECT_TRUE(std::equal(SeedRing.begin() + 5 * slot, SeedRing.begin() + 5 * slot + 5,
                           SeedArchive.begin() + 5 * (d - 1)))
        << "draw " << d << " in slot " << slot;
  }
}

// The tables the program reads are these very draws once loaded.
TEST(SeedDraws, AreWhatTheTablesHoldAfterLoading) {
  LoadBuiltInHistory();
  EXPECT_TRUE(std::equal(RecentRing.begin(), RecentRing.end(), SeedRing.begin()));
  EXPECT_TRUE(
      std::equal(ArchiveTable.begin(), ArchiveTable.end(), SeedArchive.begin(), SeedArchive.end()));
  EXPECT_EQ(TotalDraws, SeedDrawCount);
}

}  // namespace
