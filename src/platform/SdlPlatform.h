// The SDL backend behind the program's platform interface: SdlDesktop windows, SDL message boxes.
#pragma once

#include <string>

#include "framework/Platform.h"

class SdlPlatform final : public Platform {
 public:
  // A window on the display SDL finds (SDL_VIDEODRIVER may name one); refused without a display.
  OpenedWindow OpenWindow() override;
  // An SDL message box; nothing on the offscreen and dummy drivers, which have no display.
  void ShowStartupError(const std::string& title, const std::string& message) override;
};
