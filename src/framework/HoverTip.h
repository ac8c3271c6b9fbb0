// The tooltip of the mouse at rest: the wait before it shows, then its text and place.
#pragma once

#include <optional>
#include <string>

#include "canvas/Surface.h"

class TWindow;

class HoverTip {
 public:
  // How long the mouse must rest before the tip shows.
  static constexpr int DelayMs = 500;

  // What the loop waits for a TimerTick: set only while the mouse rests where a tip may come.
  std::optional<int> TimerDelay() const;
  // The tip showing; empty text when none.
  const std::string& Text() const { return text_; }
  Rect Place() const { return place_; }

  // Any move, press or key takes the tip away and stops the wait.
  void Hide();
  // The mouse moved to a frame point; over the window's client area the wait starts (window
  // nullptr: nothing to wait for, something else is going on).
  void MovedTo(const TWindow* window, Point at);
  // The wait ran out: the window under the resting mouse says what its tip is (nullptr: none now).
  void TimeUp(const TWindow* window);
  // Composed over everything, never into a window's pixels.
  void Draw(Surface& frame) const;

 private:
  std::optional<Point> rest_;  // where the mouse came to rest, its tip not asked yet
  std::string text_;
  Rect place_{};
};
