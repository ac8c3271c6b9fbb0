// Number texts: decimals right-aligned in a field, and fixed-point with half-away-from-zero
// rounding.
#pragma once

#include <string>

// Spaces in front up to width characters; never cut; a negative number keeps its "-".
std::string NumberField(long value, int width);
// value with `decimals` decimals, rounded half away from zero, a "-" for every negative value
// (also when the digits round to zero) and at least one digit before the point.
std::string FixedText(double value, int decimals);
