// SDL event translation.
#include "platform/SdlEvents.h"

namespace {

std::optional<MouseButton> ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return std::nullopt;
  }
}

std::optional<Event> TranslateKey(const SDL_KeyboardEvent& key) {
  // A held key would otherwise press OK of one dialog after another.
  if (key.repeat) return std::nullopt;
  // The window has no border, so the window manager may never see Alt+F4: close it ourselves.
  if (key.keysym.sym == SDLK_F4 && (key.keysym.mod & KMOD_ALT)) return CloseRequest{};
  switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyDown{Key::Enter};
    case SDLK_ESCAPE: return KeyDown{Key::Escape};
    default: return KeyDown{Key::Other};
  }
}

}  // namespace

std::optional<Event> TranslateSdlEvent(const SDL_Event& event, const FramePlacement& placement) {
  switch (event.type) {
    case SDL_QUIT: return CloseRequest{};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return CloseRequest{};
      return std::nullopt;
    case SDL_KEYDOWN: return TranslateKey(event.key);
    case SDL_MOUSEMOTION:
      return MouseMove{WindowToFrame({event.motion.x, event.motion.y}, placement)};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const auto button = ButtonOf(event.button.button);
      if (!button) return std::nullopt;
      const Point at = WindowToFrame({event.button.x, event.button.y}, placement);
      if (event.type == SDL_MOUSEBUTTONDOWN) return MouseDown{at, *button};
      return MouseUp{at, *button};
    }
    default: return std::nullopt;
  }
}
