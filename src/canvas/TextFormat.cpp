// Number texts for the screens: right-aligned decimal fields and fixed-point with exact rounding.
#include "canvas/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <vector>

std::string NumberField(long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

std::string FixedText(double value, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  if (decimals < 0) decimals = 0;
  const bool negative = value < 0;
  // glibc prints the exact binary value when asked for enough digits (a double has at most 1074
  // fractional digits), so the digit after the last kept one decides the rounding by itself:
  // printf's own rounding is half-to-even, which the screens must not use.
  constexpr int kExactDigits = 1080;
  std::vector<char> buf(400 + kExactDigits);
  std::snprintf(buf.data(), buf.size(), "%.*f", kExactDigits, std::fabs(value));
  std::string exact(buf.data());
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
  if (decimals > 0) text += "." + kept.substr(whole);
  return text;
}
