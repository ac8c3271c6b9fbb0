// The desktop program's run, on whichever backend main gives it: lock, start-up, window, loop.
#pragma once

#include "framework/Platform.h"

// One instance per user (a second start asks the first to raise its window and ends with 0),
// the history read while the window opens, then the application until its main window closes.
// Returns the exit status: 0 closed normally or another copy runs, 1 it could not start.
int RunDesktopProgram(Platform& platform);
