// Events written out as short text, so tables of expected events read and compare easily.
#pragma once

#include <optional>
#include <string>

#include "framework/Events.h"
#include "framework/KeyNames.h"

// Tries the event types one after another and returns the text of the one held, so a left press at
// 2,3 gives "down 2,3 L".
inline std::string Describe(const std::optional<Event>& event) {
  // Has to come first, since the tests below dereference the optional.
  if (!event) return "none";
  const auto at = [](Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
  const auto button = [](MouseButton b) {
    return b == MouseButton::Left ? "L" : b == MouseButton::Right ? "R" : "M";
  };
  if (const auto* e = std::get_if<MouseDown>(&*event))
    return "down " + at(e->at) + " " + button(e->button);
  if (const auto* e = std::get_if<MouseUp>(&*event))
    return "up " + at(e->at) + " " + button(e->button);
  if (const auto* e = std::get_if<MouseMove>(&*event)) return "move " + at(e->at);
  if (const auto* e = std::get_if<KeyDown>(&*event)) return "key " + KeyName(*e);
  // A release passes just its key, while a press passes the whole KeyDown, modifiers included.
  if (const auto* e = std::get_if<KeyUp>(&*event)) return "keyup " + KeyName(e->key);
  if (const auto* e = std::get_if<MouseWheel>(&*event))
    return "wheel " + at(e->at) + " " + std::to_string(e->steps);
  if (const auto* e = std::get_if<FocusChange>(&*event))
    return e->active ? "focus in" : "focus out";
  if (std::holds_alternative<KeyboardTaken>(*event)) return "keyboard taken";
  // Reached by elimination, with no type test: an event type added without its own line above
  // would also read "close".
  return "close";
}
