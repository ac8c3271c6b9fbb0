// The Motif hints that keep the window undecorated under any X11 window manager.
#include "platform/WindowDecoration.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUINTARA_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

void AskForNoDecoration(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(QUINTARA_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL writes the hints only when the atom already exists, which it does once a window manager
  // runs: with none yet, the window would go unmarked and be framed by one started later.
  Display* display = info.info.x11.display;
  const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  // flags: the decorations field is set; decorations: none.
  const long value[5] = {2, 0, 0, 0, 0};
  XChangeProperty(display, info.info.x11.window, hints, hints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value), 5);
  XFlush(display);
#else
  (void)window;
#endif
}
