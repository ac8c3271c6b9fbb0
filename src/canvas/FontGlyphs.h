// The generated glyph table behind Font.h: one cell per printable ASCII character.
#pragma once

#include "canvas/Font.h"

inline constexpr int FontFirstChar = 32;
inline constexpr int FontLastChar = 126;

// Index c - FontFirstChar; defined in the generated FontGlyphs.cpp.
extern const Glyph FontGlyphTable[FontLastChar - FontFirstChar + 1];
