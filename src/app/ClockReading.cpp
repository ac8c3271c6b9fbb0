// Reading the tools' --clock value.
#include "app/ClockReading.h"

namespace {

// Converts text to milliseconds in integer arithmetic, checking each part for digits before
// converting it, so a malformed reading gives nullopt and not a partial value.
constexpr std::int64_t SecondsPerDay = 86400;

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  // Empty text fails, which rejects both "5." and ".5".
  return !text.empty();
}

}  // namespace

std::optional<std::int64_t> ParseClockReading(std::string_view text) {
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  if (!AllDigits(whole)) return std::nullopt;
  std::int64_t seconds = 0;
  for (char c : whole) {
    seconds = seconds * 10 + (c - '0');
    if (seconds >= SecondsPerDay) return std::nullopt;  // also keeps long inputs from overflowing
  }
  std::int64_t ms = seconds * 1000;
  if (dot == std::string_view::npos) return ms;
  const std::string_view decimals = text.substr(dot + 1);
  if (!AllDigits(decimals)) return std::nullopt;
  std::int64_t scale = 100;
  // "1.25" adds 2 * 100 and 5 * 10 to 1000, giving 1250.
  for (std::size_t i = 0; i < decimals.size() && i < 3; ++i, scale /= 10)
    ms += (decimals[i] - '0') * scale;
  return ms;
}
