// The desktop program: one instance per user, the history file, the SDL screen, the application.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "app/MainWindow.h"
#include "app/QuintaraApp.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramStartup.h"
#include "platform/SdlDesktop.h"
#include "resources/PictureResources.h"

namespace {

// Shows why the program cannot start, when there is a display to show it on. The offscreen and
// dummy drivers have none; the message on stderr is then all there is.
void ShowStartupError(const std::string& message) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Quit();
    return;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool display = driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
                       std::strcmp(driver, "dummy") != 0;
  if (display) {
    const std::string text = "The program cannot start.\n\n" + message;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, MainWindowTitle, text.c_str(), nullptr);
  }
  SDL_Quit();
}

}  // namespace

int main() {
  InstanceLock lock;                 // held until main returns
  if (!lock.TryAcquire()) return 0;  // another instance runs: no window, no message
  // The window opens, hidden until its first frame, while the history is read.
  std::optional<SdlDesktop> screen;
  std::string noScreen;
  const StartupResult startup = PrepareProgramWhile([&] {
    try {
      screen.emplace();
    } catch (const std::exception& e) {  // SDL could not start: no display, no driver
      noScreen = e.what();
    }
  });
  if (!startup.ok) {
    screen.reset();  // never shown; SDL stops before the message starts it again
    // A history file that cannot be trusted is left exactly as it is.
    std::fprintf(stderr, "quintara: %s\n", startup.message.c_str());
    ShowStartupError(startup.message);
    return 1;
  }
  if (!screen) {
    std::fprintf(stderr, "quintara: %s\n", noScreen.c_str());
    return 1;
  }
  try {
    screen->SetIcon(LoadPictureResource("QT"));
    TQuintaraApp app;
    screen->SetDragArea([&app](Point p) { return app.GetDesktop().InDragArea(p); });
    return app.Run(*screen);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quintara: %s\n", e.what());
    return 1;
  }
}
