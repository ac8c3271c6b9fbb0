// Whether another program has just taken the keyboard from the window (the window manager's own
// shortcuts grab it), told from the window system's own events.
#pragma once

#include <SDL.h>

// Asks SDL for the window system's events, which it otherwise drops.
void WatchKeyboardGrabs();
// True for the event that says the keyboard was grabbed away from the window (on X11 a FocusOut
// in grab mode, which SDL does not pass on as a focus loss).
bool KeyboardGrabbedAway(const SDL_Event& event);
