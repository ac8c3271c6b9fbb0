// What a backend gives the program: its one OS window, and a way to say why it cannot start.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "canvas/Surface.h"
#include "framework/EventSource.h"

// The OS window that shows the frame: events in, frames out (EventSource), and what a desktop
// program's window needs besides.
class PlatformWindow : public EventSource {
 public:
  // The window's icon, as the window manager and the panels show it.
  virtual void SetIcon(const Surface& icon) = 0;
  // Which frame points drag the window (the caption without its boxes). A press there moves
  // the window and never reaches the windowing layer. Empty: nothing drags.
  virtual void SetDragArea(std::function<bool(Point framePoint)> isDragArea) = 0;
  // Asks for the window to come to the front (restored when minimised). Safe to call from any
  // thread while the window runs: the request is carried out by the thread that waits for events.
  virtual void RequestRaise() const = 0;
};

struct OpenedWindow {
  std::unique_ptr<PlatformWindow> window;  // hidden until its first Present; null when refused
  std::string refusal;                     // why there is none, e.g. no display to show it on
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Opens the window. A backend refuses rather than run where nobody can see the window (no
  // display), since the program would then hold its one-instance lock for nothing.
  virtual OpenedWindow OpenWindow() = 0;
  // Tells the user why the program cannot start, in a message box titled `title`, when there is
  // a display to show it on; otherwise nothing (the caller has written it to stderr already).
  virtual void ShowStartupError(const std::string& title, const std::string& message) = 0;
};
