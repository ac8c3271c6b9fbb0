// What the windowing layer needs from a real screen: events in, the composed frame out.
#pragma once

#include <optional>
#include <string>

#include "canvas/Surface.h"
#include "framework/Events.h"

class EventSource {
 public:
  virtual ~EventSource() = default;
  // Blocks until the next event; nullopt when no more events will ever come.
  virtual std::optional<Event> WaitEvent() = 0;
  // The next event if one is already waiting, without blocking.
  virtual std::optional<Event> PollEvent() = 0;
  // As WaitEvent, but gives TimerTick once `milliseconds` have passed with nothing else. A source
  // without a clock never times out.
  virtual std::optional<Event> WaitEventFor(int milliseconds) {
    (void)milliseconds;
    return WaitEvent();
  }
  // Shows the composed 640 x 480 frame.
  virtual void Present(const Surface& frame) = 0;
  // The OS window's title follows the top window's title.
  virtual void SetTitle(const std::string& title) = 0;
  // The main window's minimise box.
  virtual void Minimise() = 0;
  // Puts text on the system clipboard; false when it cannot (a source without one).
  virtual bool SetClipboardText(const std::string& text) {
    (void)text;
    return false;
  }
};
