// The built-in seed draws in the ring and archive layouts; data generated into SeedDraws.cpp.
#pragma once

#include <array>
#include <cstdint>

#include "history/DrawHistory.h"

constexpr int SeedDrawCount = 1029;

// Ring with its header (RingHead 93, RingCycles 3) and the last 312 seed draws in their slots.
extern const std::array<std::uint8_t, RecentRingBytes> SeedRing;
// All seed draws, oldest first, five bytes per row.
extern const std::array<std::uint8_t, SeedDrawCount * DrawBytes> SeedArchive;
