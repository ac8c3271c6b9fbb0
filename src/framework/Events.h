// Input events as small value types, in frame pixels (the 640 x 480 frame, (0,0) top-left).
#pragma once

#include <variant>

#include "canvas/Surface.h"

enum class MouseButton { Left, Right, Middle };

struct MouseDown {
  Point at;
  MouseButton button = MouseButton::Left;
};
struct MouseUp {
  Point at;
  MouseButton button = MouseButton::Left;
};
struct MouseMove {
  Point at;
};

// The mouse wheel: steps > 0 turned away from the user (up), < 0 towards (down).
struct MouseWheel {
  Point at;
  int steps = 0;
};

// The keys the windowing layer and the screens use; letters, digits and the punctuation that
// means something come as Char with their character (letters in lower case).
enum class Key {
  Enter,
  Escape,
  Tab,
  Space,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Home,
  End,
  F1,
  F10,
  Alt,
  Backspace,
  Char,
  Other
};
enum KeyModifier : unsigned { KeyShift = 1u << 0, KeyCtrl = 1u << 1, KeyAlt = 1u << 2 };
struct KeyDown {
  Key key = Key::Other;
  unsigned mods = 0;  // KeyModifier bits held with the key
  char ch = 0;        // Key::Char only: '0'..'9', 'a'..'z', '+', '-', ','
};
struct KeyUp {
  Key key = Key::Other;
};

// The wait the desktop asked for (Desktop::TimerDelay) is over with nothing else happening.
struct TimerTick {};

// The window manager's close (or Alt+F4): closes the main window and every screen with it.
struct CloseRequest {};

// The OS window gained (active) or lost the keyboard focus: the drawn captions follow it.
struct FocusChange {
  bool active = true;
};

// Another program took the keyboard for a while without taking the focus (the window
// manager's own shortcuts, Alt+Space and Alt+Tab under openbox): what was pressed meanwhile,
// Alt's release included, was not meant for the windows here.
struct KeyboardTaken {};

using Event = std::variant<MouseDown, MouseUp, MouseMove, MouseWheel, KeyDown, KeyUp, TimerTick,
                           CloseRequest, FocusChange, KeyboardTaken>;

// Frame geometry shared by the windowing layer and the platform.
inline constexpr int FrameWidth = 640;
inline constexpr int FrameHeight = 480;
inline constexpr int ClientWidth = 638;
inline constexpr int ClientHeight = 440;
inline constexpr Rect CaptionRect{1, 1, 639, 21};   // rows 1..20
inline constexpr Rect MenuBarRect{1, 21, 639, 39};  // rows 21..38
inline constexpr Rect ClientRect{1, 39, 639, 479};  // rows 39..478
inline constexpr Point ClientOrigin{1, 39};
