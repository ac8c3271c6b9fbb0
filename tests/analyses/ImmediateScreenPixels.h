// The screen_pixels names of the shared pixel checks, for the screen tests that still use them.
#pragma once

#include "support/Pixels.h"

namespace screen_pixels {

using pixels::CountColour;
using pixels::Describe;
using pixels::SamePixels;
using pixels::ShowsImage;
using pixels::ShowsText;
using pixels::TextImage;

}  // namespace screen_pixels
