// Opening the SDL window for the program, and the message box of a start that cannot go on.
#include "platform/SdlPlatform.h"

#include <SDL.h>

#include <cstring>
#include <exception>

#include "platform/SdlDesktop.h"

OpenedWindow SdlPlatform::OpenWindow() {
  try {
    return {std::make_unique<SdlDesktop>(), {}};
  } catch (const std::exception& e) {  // SDL could not start: no display, no driver
    return {nullptr, e.what()};
  }
}

void SdlPlatform::ShowStartupError(const std::string& title, const std::string& message) {
  if (!EnvironmentLeadsToADisplay()) return;  // the message on stderr is all there is
  // SDL's own SIGTERM and SIGINT handlers only post a quit event, which the message box never
  // reads: without them the signals end the process, as they end the program's window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_Quit();
    return;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool display = driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
                       std::strcmp(driver, "dummy") != 0;
  if (display)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
  SDL_Quit();
}
