// Which held keys repeat, for every backend that turns the OS's key repeats into KeyDown events.
#pragma once

#include "framework/Events.h"

// Held keys repeat only where stepping on makes sense; a held Enter would otherwise press OK of
// one dialog after another.
constexpr bool KeyRepeats(Key key, char ch) {
  switch (key) {
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
    case Key::PageUp:
    case Key::PageDown: return true;
    case Key::Char: return ch == '+' || ch == '-';
    default: return false;
  }
}
