// The desktop program: one instance per user, the history file, the SDL screen, the application.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "app/MainWindow.h"
#include "app/QuintaraApp.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramStartup.h"
#include "platform/RaiseChannel.h"
#include "platform/SdlDesktop.h"
#include "resources/PictureResources.h"

namespace {

constexpr const char* Usage =
    "usage: quintara [--help | --version]\n"
    "The Quintara Lottery Analyzer: the draw history of the five-number game and its analyses,\n"
    "in one window. It takes no other arguments; see quintara(1).\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "One copy runs per user: a second start brings its window to the front and ends (exit 0).\n"
    "Exit status: 0 closed normally or another copy runs, 1 it could not start, 2 bad usage.\n";

// --help and --version answer and end; nullopt: start the program.
std::optional<int> CommandLine(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  const std::string_view arg = argv[1];
  if (argc == 2 && (arg == "--help" || arg == "-h")) {
    std::fputs(Usage, stdout);
    return 0;
  }
  if (argc == 2 && arg == "--version") {
    std::printf("quintara %s\n", QUINTARA_VERSION);
    return 0;
  }
  std::fprintf(stderr, "quintara: unknown argument %s (see --help)\n", argv[argc == 2 ? 1 : 2]);
  return 2;
}

// Another copy holds the lock: ask it to show itself, and say so.
int HandOverToRunningCopy(const InstanceLock& lock) {
  const bool raised = lock.Path() && AskRunningInstanceToRaise(RaiseSocketPath(*lock.Path()));
  std::fputs(raised ? "quintara: already running; its window was brought to the front\n"
                    : "quintara: already running\n",
             stderr);
  return 0;
}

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

int main(int argc, char** argv) {
  if (const std::optional<int> done = CommandLine(argc, argv)) return *done;
  IgnoreFileSizeSignal();
  InstanceLock lock;  // held until main returns
  switch (lock.Acquire()) {
    case LockOutcome::Acquired:
      break;
    case LockOutcome::HeldElsewhere:
      return HandOverToRunningCopy(lock);
    case LockOutcome::Failed:
      // Running unlocked would let a second copy or an import write under this one.
      std::fprintf(stderr, "quintara: %s\n", lock.Failure().c_str());
      ShowStartupError(lock.Failure());
      return 1;
  }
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
    // Declared after the screen so that it stops before SDL does.
    RaiseListener raise;
    if (lock.Held())
      raise.Start(RaiseSocketPath(*lock.Path()), [&screen] { screen->RequestRaise(); });
    screen->SetIcon(LoadPictureResource("QT"));
    TQuintaraApp app;
    screen->SetDragArea([&app](Point p) { return app.GetDesktop().InDragArea(p); });
    return app.Run(*screen);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quintara: %s\n", e.what());
    return 1;
  }
}
