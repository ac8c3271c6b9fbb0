// Keys written as text ("F10", "shift+Tab", "alt+h", "ctrl+c", "5"), for steps and messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/Events.h"

// "Enter", "Escape", "Tab", "Space", "Left", "Right", "Up", "Down", "PageUp", "PageDown",
// "Home", "End", "F1", "F10", "Alt", "Backspace", or one character a..z, 0..9, +, -, ",";
// each may follow "shift+", "ctrl+", "alt+" (in any order, any case). nullopt otherwise.
std::optional<KeyDown> KeyFromName(std::string_view name);
// The same text for a key, modifiers first in the order shift, ctrl, alt ("Other" for Key::Other).
std::string KeyName(const KeyDown& key);
std::string KeyName(Key key);
