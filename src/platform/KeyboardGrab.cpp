// Keyboard grabs by other programs, from SDL's window-system events (X11 only).
#include "platform/KeyboardGrab.h"

#include <SDL_syswm.h>

void WatchKeyboardGrabs() {
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool KeyboardGrabbedAway(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  return x.type == FocusOut && x.xfocus.mode == NotifyGrab;
#else
  (void)event;
  return false;
#endif
}
