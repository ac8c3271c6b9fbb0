// The set of five random numbers that the Random Numbers Generator shows.
#pragma once

#include <array>
#include <cstdint>

// Slots 0..4, each 1..26, the five distinct.
extern std::array<std::uint8_t, 5> RandomNumbers;

// Seeds from the time of day, then fills the slots in turn, drawing again on a repeat.
void PickRandomNumbers();
