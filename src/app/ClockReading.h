// The time-of-day reading the command-line tools take as --clock: seconds since midnight as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// What a --clock value must be, for the tools' refusals.
inline constexpr const char* ClockReadingForm =
    "expected seconds since midnight, 0 to below 86400, to the millisecond";

// Milliseconds since midnight from "S" or "S.DDD": S whole seconds below 86400, then any number
// of decimals, read as text so that 0.001 is exactly one millisecond; decimals past the third are
// dropped (truncation toward zero, as everywhere in the program). Nothing else is accepted: no
// sign, no spaces, no exponent, no empty part on either side of the point.
std::optional<std::int64_t> ParseClockReading(std::string_view text);
