// Turning SDL's input events into the windowing layer's events, in frame pixels.
#pragma once

#include <SDL.h>

#include <optional>

#include "framework/Events.h"
#include "platform/FramePlacement.h"

// nullopt for everything the windowing layer has no use for (most key repeats, text input, focus,
// window housekeeping, the side buttons of the mouse ...).
std::optional<Event> TranslateSdlEvent(const SDL_Event& event, const FramePlacement& placement);
