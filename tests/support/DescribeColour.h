// The one way the pixel tests print a colour in their failure messages: "(r,g,b)".
#pragma once

#include <string>

#include "canvas/Colour.h"

namespace pixels {

inline std::string Describe(Colour c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

}  // namespace pixels
