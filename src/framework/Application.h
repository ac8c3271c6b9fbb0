// The application object: its name, the hook that makes the main window, and the message loop.
//
//   class TQuintaraApp : public TApplication {
//    public:
//     TQuintaraApp() : TApplication("QT") {}
//     void InitMainWindow() override { SetMainWindow(std::make_unique<TMainWindow>()); }
//   };
//   TQuintaraApp app;  return app.Run(screen);   // screen: an EventSource
//
// Run blocks on EventSource::WaitEvent while nothing happens (no polling, no timers), handles
// every event already waiting, then paints what is pending and presents the frame if it changed,
// until the main window is destroyed. An InitMainWindow that makes no window (another instance
// is running) makes Run return at once.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "canvas/Surface.h"
#include "framework/Desktop.h"
#include "framework/EventSource.h"
#include "framework/Window.h"

class TApplication {
 public:
  explicit TApplication(std::string name);
  virtual ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  const std::string& GetName() const { return name_; }

  // Asks InitMainWindow for the main window and opens it on the desktop (once); false when no
  // main window was made. Run does this itself; the snapshot tool calls it to run headless.
  bool Start();
  // The message loop; returns the exit code 0 when the main window is gone (or the event
  // source has no more events).
  int Run(EventSource& source);
  // The loop's two halves, for a backend whose events come by callback (a browser page): Attach
  // starts on the source and presents the first frame (called again, the frame as it stands),
  // Handle dispatches one event and presents. Both return whether the main window is open.
  bool Attach(EventSource& source);
  bool Handle(EventSource& source, const Event& event);

  Desktop& GetDesktop() { return desktop_; }
  TWindow* GetMainWindow() const { return desktop_.MainWindow(); }

 protected:
  // Makes the main window with SetMainWindow; the default makes none.
  virtual void InitMainWindow();
  void SetMainWindow(std::unique_ptr<TWindow> window);

 private:
  void Present(EventSource& source);

  std::string name_;
  Desktop desktop_;
  std::unique_ptr<TWindow> pendingMain_;
  bool started_ = false;
  std::optional<Surface> presented_;
  std::optional<std::string> title_;
};
