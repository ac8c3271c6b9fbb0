// The desktop program: one instance per user, the SDL screen, the application.
#include <cstdio>
#include <exception>

#include "app/QuintaraApp.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramStartup.h"
#include "platform/SdlDesktop.h"
#include "resources/PictureResources.h"

int main() {
  InstanceLock lock;  // held until main returns
  if (!lock.TryAcquire()) return 0;  // another instance runs: no window, no message
  const StartupResult startup = PrepareProgram();
  if (!startup.ok) {
    std::fprintf(stderr, "quintara: %s\n", startup.message.c_str());
    return 1;
  }
  try {
    SdlDesktop screen;
    screen.SetIcon(LoadPictureResource("QT"));
    TQuintaraApp app;
    screen.SetDragArea([&app](Point p) { return app.GetDesktop().InDragArea(p); });
    return app.Run(screen);
  } catch (const std::exception& e) {  // SDL could not start: no display, no driver
    std::fprintf(stderr, "quintara: %s\n", e.what());
    return 1;
  }
}
