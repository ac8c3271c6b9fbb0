// A double as the shortest text that reads back to it, in the reports' CSV and JSON.
#pragma once

#include <string>

// What std::to_chars(double) writes (shortest round trip, fixed or scientific, whichever is
// shorter, fixed on a tie), worked out with printf and strtod, which every C library has.
std::string RealText(double v);
