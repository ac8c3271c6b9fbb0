// The reports' number text against the C++ library's shortest round trip, which the page's
// library lacks for doubles.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "app/RealText.h"

namespace {

std::string ToChars(double v) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  EXPECT_EQ(ec, std::errc());
  return std::string(buffer, end);
}

TEST(RealTextTest, EdgeCasesMatchToChars) {
  const double cases[] = {0.0,
                          -0.0,
                          1.0,
                          -1.0,
                          0.5203,
                          120.0,
                          100000.0,
                          123456.0,
                          1e16,
                          1e21,
                          1.5e-7,
                          0.0001,
                          1e-5,
                          12345678901234567890.0,
                          0.1 + 0.2,
                          1.0 / 3.0,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (const double v : cases) EXPECT_EQ(RealText(v), ToChars(v)) << v;
}

// Every bit pattern is a double; the reports' own figures (ratios, scores, counts) are decimals
// of a few places.
TEST(RealTextTest, RandomDoublesMatchToChars) {
  std::mt19937_64 random(20270102);
  for (int k = 0; k < 100000; ++k) {
    const std::uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isnan(v)) continue;  // the sign and payload of a NaN are not a figure
    ASSERT_EQ(RealText(v), ToChars(v)) << bits;
    const double decimal = static_cast<double>(random() % 2000000) / 10000.0;
    ASSERT_EQ(RealText(decimal), ToChars(decimal)) << decimal;
  }
}

}  // namespace
