// The random set: five distinct numbers 1..26, every number reachable, fixed by the clock reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/RandomNumbers.h"
#include "app/RandomSource.h"

namespace {

class RandomNumbersTest : public ::testing::Test {
 protected:
  // An empty clock replaces the fixed one, so the reading a test set does not carry over into the
  // next test.
  void TearDown() override { SetTimeOfDayClock({}); }
  void PickAt(std::int64_t reading) {
    SetTimeOfDayClock([reading] { return reading; });
    PickRandomNumbers();
  }
};

TEST_F(RandomNumbersTest, EverySetIsFiveDistinctNumbersAndEveryNumberOccurs) {
  std::set<int> seen;
  // Steps of 86,400 below 86,400,000 give 1000 readings, the last being 86,313,600.
  for (std::int64_t reading = 0; reading < 86'400'000; reading += 86'400) {
    PickAt(reading);
    std::set<int> set(RandomNumbers.begin(), RandomNumbers.end());
    ASSERT_EQ(set.size(), 5u) << "reading " << reading;
    // The fatal size check comes first, so begin and rbegin are dereferenced only on a set of
    // five; being ordered, its ends bound the rest.
    ASSERT_GE(*set.begin(), 1);
    ASSERT_LE(*set.rbegin(), 26);
    seen.insert(set.begin(), set.end());
  }
  EXPECT_EQ(seen.size(), 26u);
}

TEST_F(RandomNumbersTest, SameReadingGivesSameSetAndOtherReadingsDiffer) {
  PickAt(45'296'789);
  const auto first = RandomNumbers;
  PickAt(12'000);
  const auto other = RandomNumbers;
  PickAt(45'296'789);
  EXPECT_EQ(RandomNumbers, first);
  EXPECT_NE(other, first);
}

TEST_F(RandomNumbersTest, DrawIsRoughlyUniform) {
  // Indexed by the number itself, so 26 needs 27 slots and slot 0 stays unused.
  int counts[27] = {};
  const int sets = 20000;
  for (int k = 0; k < sets; ++k) {
    PickAt(k * 4321);
    for (auto n : RandomNumbers) ++counts[n];
  }
  // Each number is expected 5/26 of the sets; allow five standard deviations.
  const double expected = sets * 5.0 / 26.0;
  // The deviation is sqrt(20000 * 5/26 * 21/26), about 55.7, so counts from 3568 to 4124 pass.
  for (int n = 1; n <= 26; ++n) EXPECT_NEAR(counts[n], expected, 5 * 55.7) << n;
}

}  // namespace
