// SDL event translation.
#include "platform/SdlEvents.h"

#include <utility>

#include "framework/KeyRepeat.h"

namespace {

// Turns one SDL event into at most one windowing-layer event and keeps no state between calls.
// TranslateSdlEvent chooses by event type, sends key events through TranslateKey and button events
// through ButtonOf, and gives nullopt for what is dropped. Mouse positions pass through
// WindowToFrame, so the placement must be the one the window is using when the event is handled.
std::optional<MouseButton> ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
  }
}

// The windowing layer's key for an SDL key, with the character of a Char key.
std::optional<std::pair<Key, char>> KeyOf(SDL_Keycode sym) {
  // SDL's letter keycodes are the lowercase ASCII codes, so the cast gives 'a' even with Shift
  // held; Shift travels separately in the modifiers.
  if (sym >= SDLK_a && sym <= SDLK_z) return std::pair{Key::Char, static_cast<char>(sym)};
  if (sym >= SDLK_0 && sym <= SDLK_9) return std::pair{Key::Char, static_cast<char>(sym)};
  // The keypad codes run from 1 to 9 with 0 after them, so 0 has its own case below. SDLK_KP_3
  // gives '1' + 2, which is '3'.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
    return std::pair{Key::Char, static_cast<char>('1' + (sym - SDLK_KP_1))};
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return std::pair{Key::Enter, '\0'};
    case SDLK_ESCAPE: return std::pair{Key::Escape, '\0'};
    case SDLK_TAB: return std::pair{Key::Tab, '\0'};
    case SDLK_SPACE: return std::pair{Key::Space, '\0'};
    case SDLK_LEFT: return std::pair{Key::Left, '\0'};
    case SDLK_RIGHT: return std::pair{Key::Right, '\0'};
    case SDLK_UP: return std::pair{Key::Up, '\0'};
    case SDLK_DOWN: return std::pair{Key::Down, '\0'};
    case SDLK_PAGEUP: return std::pair{Key::PageUp, '\0'};
    case SDLK_PAGEDOWN: return std::pair{Key::PageDown, '\0'};
    case SDLK_HOME: return std::pair{Key::Home, '\0'};
    case SDLK_END: return std::pair{Key::End, '\0'};
    case SDLK_F1: return std::pair{Key::F1, '\0'};
    case SDLK_F10: return std::pair{Key::F10, '\0'};
    case SDLK_LALT:
    case SDLK_RALT: return std::pair{Key::Alt, '\0'};
    case SDLK_BACKSPACE: return std::pair{Key::Backspace, '\0'};
    case SDLK_KP_0: return std::pair{Key::Char, '0'};
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
    case SDLK_EQUALS: return std::pair{Key::Char, '+'};  // '+' is Shift+'=' on most layouts
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return std::pair{Key::Char, '-'};
    case SDLK_COMMA: return std::pair{Key::Char, ','};
    default: return std::nullopt;
  }
}

// Each KMOD mask covers the left and the right key, so either one sets the bit. Lock keys are left
// out.
unsigned ModifiersOf(Uint16 mod) {
  unsigned mods = 0;
  if (mod & KMOD_SHIFT) mods |= KeyShift;
  if (mod & KMOD_CTRL) mods |= KeyCtrl;
  if (mod & KMOD_ALT) mods |= KeyAlt;
  return mods;
}

// Alt+F4 is settled before the key lookup: the first press gives one CloseRequest, while repeats,
// and a release with Alt still down, give nothing.
std::optional<Event> TranslateKey(const SDL_KeyboardEvent& key) {
  // The window has no border, so the window manager may never see Alt+F4: close it ourselves.
  if (key.keysym.sym == SDLK_F4 && (key.keysym.mod & KMOD_ALT))
    return key.repeat || key.type != SDL_KEYDOWN ? std::nullopt
                                                 : std::optional<Event>(CloseRequest{});
  const auto known = KeyOf(key.keysym.sym);
  // A key without a mapping is still reported, as Key::Other with '\0', rather than dropped.
  const Key code = known ? known->first : Key::Other;
  const char ch = known ? known->second : '\0';
  if (key.type == SDL_KEYUP) return KeyUp{code};
  if (key.repeat && !KeyRepeats(code, ch)) return std::nullopt;
  return KeyDown{code, ModifiersOf(key.keysym.mod), ch};
}

}  // namespace

std::optional<Event> TranslateSdlEvent(const SDL_Event& event, const FramePlacement& placement) {
  switch (event.type) {
    case SDL_QUIT: return CloseRequest{};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return CloseRequest{};
      // The mouse left the window: as a move off the frame, so no tooltip waits for it.
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) return MouseMove{{-1, -1}};
      return std::nullopt;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return TranslateKey(event.key);
    case SDL_MOUSEWHEEL: {
      // A purely sideways scroll has y == 0 and would otherwise become a wheel event of no steps.
      if (event.wheel.y == 0) return std::nullopt;
      // A flipped wheel reports the opposite sign, so y = -2 becomes 2 steps.
      const int steps =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      return MouseWheel{WindowToFrame({event.wheel.mouseX, event.wheel.mouseY}, placement), steps};
    }
    case SDL_MOUSEMOTION:
      return MouseMove{WindowToFrame({event.motion.x, event.motion.y}, placement)};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const auto button = ButtonOf(event.button.button);
      // Unmapped buttons are dropped on press and release alike, so no MouseUp arrives without its
      // MouseDown.
      if (!button) return std::nullopt;
      const Point at = WindowToFrame({event.button.x, event.button.y}, placement);
      if (event.type == SDL_MOUSEBUTTONDOWN) return MouseDown{at, *button};
      return MouseUp{at, *button};
    }
    default: return std::nullopt;
  }
}
