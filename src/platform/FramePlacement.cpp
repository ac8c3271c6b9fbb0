// Whole-factor scaling of the frame and the way back from window to frame pixels.
#include "platform/FramePlacement.h"

#include <algorithm>

#include "framework/Events.h"

namespace {

// Rounds toward minus infinity, so that the pixel just left of or above the frame is -1, not 0.
int FloorDiv(int a, int b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

}  // namespace

int WholeScale(int width, int height) {
  return std::max(1, std::min(width / FrameWidth, height / FrameHeight));
}

int DisplayScale(int width, int height) {
  return WholeScale(width - std::max(0, width) / 20, height - std::max(0, height) / 20);
}

FramePlacement PlaceFrame(int width, int height) {
  const int scale = WholeScale(width, height);
  return {scale, std::max(0, (width - FrameWidth * scale) / 2),
          std::max(0, (height - FrameHeight * scale) / 2)};
}

Point WindowToFrame(Point p, const FramePlacement& placement) {
  return {FloorDiv(p.x - placement.left, placement.scale),
          FloorDiv(p.y - placement.top, placement.scale)};
}
