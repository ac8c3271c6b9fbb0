// Number fields and fixed-point texts, including the binary halves where printf rounds to even.
#include <gtest/gtest.h>

#include "canvas/TextFormat.h"

namespace {

struct FieldCase {
  long value;
  int width;
  const char* text;
};

TEST(NumberField, RightAlignsWithoutCutting) {
  const FieldCase cases[] = {
      {123, 2, "123"},   {7, 3, "  7"},  {0, 0, "0"},     {-5, 3, " -5"},
      {-123, 2, "-123"}, {45, 3, " 45"}, {312, 3, "312"}, {-1, 0, "-1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberField(c.value, c.width), c.text) << c.value << " in " << c.width;
  }
}

struct FixedCase {
  double value;
  int decimals;
  const char* text;
};

TEST(FixedText, RoundsHalfAwayFromZero) {
  const FixedCase cases[] = {
      // Exact binary halves: printf would round these to even.
      {0.125, 2, "0.13"},
      {-0.125, 2, "-0.13"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.5, 0, "1"},
      {0.375, 2, "0.38"},
      {1.0625, 3, "1.063"},
      // Negative values keep their sign when the digits round to zero.
      {-0.0001, 2, "-0.00"},
      {-0.004, 2, "-0.00"},
      {0.0, 2, "0.00"},
      // A digit before the point, carries through nines, and plain cases.
      {0.5203, 4, "0.5203"},
      {27.0675, 3, "27.067"},  // stored as 27.06749999...
      {27.06751, 3, "27.068"},
      {27.0675, 2, "27.07"},
      {-27.0675, 2, "-27.07"},
      {0.9999, 2, "1.00"},
      {9.995, 2, "9.99"},  // 9.995 is stored just below the half
      {99.5, 0, "100"},
      {-1.5, 2, "-1.50"},
      {0.0836, 3, "0.084"},
      {123456.0, 1, "123456.0"},
      {3.0, 0, "3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
  }
}

}  // namespace
