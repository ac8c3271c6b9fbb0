// Number texts for the screens: right-aligned decimal fields and fixed-point with exact rounding.
#include "canvas/TextFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

std::string NumberField(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

namespace {

// The magnitude in plain decimal notation with `places` digits after the point.
std::string Printed(double magnitude, int places) {
  std::vector<char> buf(400 + static_cast<std::size_t>(places));  // 309 digits at most before it
  std::snprintf(buf.data(), buf.size(), "%.*f", places, magnitude);
  return buf.data();
}

// How many digits the exact decimal value of a finite magnitude has after the point: as many as
// it has binary digits after the point, since 2^-f is 5^f / 10^f.
int FractionalDigits(double magnitude) {
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  if (mantissa == 0) return 0;
  return std::max(0, 53 - exponent - std::countr_zero(mantissa));
}

}  // namespace

std::string FixedText(double value, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  if (decimals < 0) decimals = 0;
  const bool negative = value < 0;
  // glibc prints the exact binary value when asked for enough digits (a double has at most 1074
  // fractional digits), so the digit after the last kept one decides the rounding by itself:
  // printf's own rounding is half-to-even, which the screens must not use.
  constexpr int kExactDigits = 1080;
  // Printing all of them is slow, and the screens write dozens of these per paint. With a few
  // guard digits more than the rounding reads, the print is exact when the value has no more
  // fractional digits than that; otherwise printf's rounding at the last guard digit can reach
  // the digits read only by carrying through every guard digit, which leaves them all 0. Only
  // then are all digits printed.
  constexpr int kGuardDigits = 20;
  const double magnitude = std::fabs(value);
  std::string exact;
  if (decimals + 1 + kGuardDigits < kExactDigits) {
    const int places = decimals + 1 + kGuardDigits;
    exact = Printed(magnitude, places);
    const std::size_t guard = exact.find('.') + 2 + static_cast<std::size_t>(decimals);
    if (FractionalDigits(magnitude) > places &&
        exact.find_first_not_of('0', guard) == std::string::npos)
      exact.clear();
  }
  if (exact.empty()) exact = Printed(magnitude, kExactDigits);
  const std::size_t point = exact.find('.');
  std::string kept = exact.substr(0, point) + exact.substr(point + 1, decimals);
  const bool roundUp = exact[point + 1 + decimals] >= '5';
  if (roundUp) {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i < 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[i];
    }
  }
  const std::size_t whole = kept.size() - decimals;
  std::string text = negative ? "-" : "";
  text += kept.substr(0, whole);
  if (decimals > 0) text += '.' + kept.substr(whole);  // not "." + ...: a false -Wrestrict at -O3
  return text;
}
