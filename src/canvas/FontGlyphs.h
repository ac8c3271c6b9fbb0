// The generated glyph table behind Font.h, which declares it: the header FontGlyphs.cpp includes.
#pragma once

#include "canvas/Font.h"
