// Asking the window manager for a window without its own title bar and border.
#pragma once

struct SDL_Window;

// Marks the window, before it is first shown, as one the window manager draws nothing around
// (the Motif hints on X11). A window manager that starts later reads the same mark. Does
// nothing on other window systems, where SDL's borderless flag says it alone.
void AskForNoDecoration(SDL_Window* window);
