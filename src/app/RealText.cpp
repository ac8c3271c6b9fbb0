// Shortest round-trip text of a double through printf's %e, laid out as std::to_chars does.
#include "app/RealText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string RealText(double v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  const std::string sign = std::signbit(v) ? "-" : "";
  if (v == 0) return sign + "0";
  // The fewest significant digits that read back to v; 17 always do.
  char sci[40];
  for (int precision = 0; precision <= 16; ++precision) {
    std::snprintf(sci, sizeof sci, "%.*e", precision, std::fabs(v));
    if (std::strtod(sci, nullptr) == std::fabs(v)) break;
  }
  const std::string text = sci;
  const std::size_t e = text.find('e');
  std::string digits = text.substr(0, e);
  if (digits.size() > 1) digits.erase(1, 1);  // the point
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(text.c_str() + e + 1);
  const int count = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  scientific += std::string(exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") +
                std::to_string(magnitude);

  std::string fixed;
  if (exponent < 0)
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  else if (count <= exponent + 1) {
    // A whole number is written with its exact digits, not the shortest ones and zeros.
    char whole[320];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(v));
    fixed = whole;
  } else
    fixed = digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<std::size_t>(exponent) + 1);
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}
