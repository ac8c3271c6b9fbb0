// The desktop program from its lock to its last window: what quintara's main runs.
#include "startup/DesktopProgram.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/MainWindow.h"
#include "app/QuintaraApp.h"
#include "resources/PictureResources.h"
#include "startup/InstanceLock.h"
#include "startup/ProgramStartup.h"
#include "startup/RaiseChannel.h"

namespace {

// Another copy holds the lock: ask it to show itself, and say so.
int HandOverToRunningCopy(const InstanceLock& lock) {
  const bool raised = lock.Path() && AskRunningInstanceToRaise(RaiseSocketPath(*lock.Path()));
  std::fputs(raised ? "quintara: already running; its window was brought to the front\n"
                    : "quintara: already running\n",
             stderr);
  return 0;
}

int CannotStart(Platform& platform, const std::string& message) {
  std::fprintf(stderr, "quintara: %s\n", message.c_str());
  platform.ShowStartupError(MainWindowTitle, "The program cannot start.\n\n" + message);
  return 1;
}

}  // namespace

int RunDesktopProgram(Platform& platform) {
  IgnoreFileSizeSignal();
  InstanceLock lock;  // held until the run ends
  switch (lock.Acquire()) {
    case LockOutcome::Acquired: break;
    case LockOutcome::HeldElsewhere: return HandOverToRunningCopy(lock);
    case LockOutcome::Failed:
      // Running unlocked would let a second copy or an import write under this one.
      return CannotStart(platform, lock.Failure());
  }
  // The window opens, hidden until its first frame, while the history is read and the first
  // frame painted: SDL's start is the longer of the two.
  OpenedWindow opened;
  std::unique_ptr<TQuintaraApp> app;
  std::string appFailure;
  auto paintFirstFrame = [&] {
    try {
      app = std::make_unique<TQuintaraApp>();
      app->Start();
      app->GetDesktop().RunUntilIdle();
    } catch (const std::exception& e) {
      appFailure = e.what();
    }
  };
  const StartupResult startup =
      PrepareProgramWhile([&] { opened = platform.OpenWindow(); }, paintFirstFrame);
  if (!startup.ok) {
    opened.window.reset();  // never shown; the backend stops before the message starts it again
    // A history file that cannot be trusted is left exactly as it is.
    return CannotStart(platform, startup.message);
  }
  if (!opened.window) {
    std::fprintf(stderr, "quintara: %s\n", opened.refusal.c_str());
    return 1;
  }
  PlatformWindow& window = *opened.window;
  try {
    // Declared after the window so that it stops before the window does.
    RaiseListener raise;
    if (lock.Held())
      raise.Start(RaiseSocketPath(*lock.Path()), [&window] { window.RequestRaise(); });
    window.SetIcon(LoadPictureResource("QT"));
    if (!app) throw std::runtime_error(appFailure);
    TQuintaraApp& started = *app;
    window.SetDragArea([&started](Point p) { return started.GetDesktop().InDragArea(p); });
    return started.Run(window);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quintara: %s\n", e.what());
    return 1;
  }
}
