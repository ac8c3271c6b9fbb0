// The browser's keyboard events in the windowing layer's terms.
#pragma once

#include <optional>
#include <string_view>

#include "framework/Events.h"

// A key as the browser names it: KeyboardEvent.key and .code, and the modifiers held.
struct BrowserKey {
  std::string_view key;   // "a", "A", "Enter", "ArrowLeft", " ", "+" ...
  std::string_view code;  // "KeyA", "Digit1", "Numpad1", "NumpadEnter" ...
  unsigned mods = 0;      // KeyModifier bits
};

// The windowing layer's key, with the character of a Char key; Key::Other for the rest.
KeyDown KeyDownOf(const BrowserKey& key);
// Whether the page keeps the key from the browser while the frame has the focus: every key the
// program takes, with Ctrl only for Ctrl+C and Ctrl+S, so Ctrl+W, Ctrl+T and the like still
// reach the browser.
bool KeepsFromBrowser(const KeyDown& key);
