// Translation of SDL's events into the windowing layer's, without starting SDL.
#include <gtest/gtest.h>

#include "EventDescription.h"
#include "platform/SdlEvents.h"

namespace {

// Passes hand-built SDL events to TranslateSdlEvent and compares the result, written out by
// Describe, with an expected string. The small builders start from an event of a given type and
// fill in the fields that the cases vary. The placement is an argument too, so the tests need
// neither a window nor a display. A large table covers the kinds of event at scale 2 without an
// offset, and a second test adds an offset at scale 3.
SDL_Event Typed(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}
SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e = Typed(SDL_WINDOWEVENT);
  e.window.event = what;
  return e;
}
SDL_Event Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0,
              Uint32 type = SDL_KEYDOWN) {
  SDL_Event e = Typed(type);
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  // The state follows from the type, so a case for a released key only has to pass SDL_KEYUP.
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e = Typed(type);
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// Takes the vertical step before the horizontal one, the reverse of SDL's field order. Swapped
// arguments would make a sideways scroll, which translates to no event. The mouse position is in
// window pixels.
SDL_Event Wheel(int y, int x, int mouseX, int mouseY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e = Typed(SDL_MOUSEWHEEL);
  e.wheel.y = y;
  e.wheel.x = x;
  e.wheel.mouseX = mouseX;
  e.wheel.mouseY = mouseY;
  e.wheel.direction = direction;
  return e;
}
SDL_Event Motion(int x, int y) {
  SDL_Event e = Typed(SDL_MOUSEMOTION);
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

TEST(TranslateSdlEvent, Table) {
  // Window coordinates are halved and rounded down: 5,7 becomes 2,3, and -1,10 becomes -1,5, so a
  // point left of the frame never counts as column 0.
  const FramePlacement twice{2, 0, 0};
  // The key rows fix which repeats count: a held Enter or Space gives nothing more, while arrows
  // and minus step on. Alt with F4 becomes a close request on its first press, with either Alt key
  // and with Num Lock on; its repeat and its release give nothing, and F4 without Alt is an
  // ordinary key. Leaving the window is reported as a move to -1,-1, a point outside the frame.
  struct Case {
    const char* what;
    SDL_Event event;
    const char* expected;
  } const cases[] = {
      {"quit", Typed(SDL_QUIT), "close"},
      {"window close", WindowEvent(SDL_WINDOWEVENT_CLOSE), "close"},
      {"exposed", WindowEvent(SDL_WINDOWEVENT_EXPOSED), "none"},
      {"focus", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), "none"},
      {"mouse left the window", WindowEvent(SDL_WINDOWEVENT_LEAVE), "move -1,-1"},
      {"return", Key(SDLK_RETURN), "key Enter"},
      {"keypad enter", Key(SDLK_KP_ENTER), "key Enter"},
      {"escape", Key(SDLK_ESCAPE), "key Escape"},
      {"letter", Key(SDLK_a), "key a"},
      {"shifted letter stays lower case", Key(SDLK_h, KMOD_LSHIFT), "key shift+h"},
      {"alt letter", Key(SDLK_h, KMOD_RALT), "key alt+h"},
      {"ctrl c", Key(SDLK_c, KMOD_LCTRL), "key ctrl+c"},
      {"digit", Key(SDLK_3), "key 3"},
      {"keypad digit", Key(SDLK_KP_5), "key 5"},
      {"keypad plus", Key(SDLK_KP_PLUS), "key +"},
      {"plus on the equals key", Key(SDLK_EQUALS, KMOD_LSHIFT), "key shift++"},
      {"minus", Key(SDLK_MINUS), "key -"},
      {"comma", Key(SDLK_COMMA), "key ,"},
      {"shift tab", Key(SDLK_TAB, KMOD_RSHIFT), "key shift+Tab"},
      {"space", Key(SDLK_SPACE), "key Space"},
      {"alt space", Key(SDLK_SPACE, KMOD_LALT), "key alt+Space"},
      {"arrows", Key(SDLK_UP), "key Up"},
      {"page down", Key(SDLK_PAGEDOWN), "key PageDown"},
      {"home", Key(SDLK_HOME), "key Home"},
      {"F1", Key(SDLK_F1), "key F1"},
      {"F10", Key(SDLK_F10), "key F10"},
      {"alt alone", Key(SDLK_LALT, KMOD_LALT), "key alt+Alt"},
      {"alt released", Key(SDLK_RALT, KMOD_NONE, 0, SDL_KEYUP), "keyup Alt"},
      {"space released", Key(SDLK_SPACE, KMOD_NONE, 0, SDL_KEYUP), "keyup Space"},
      {"unknown key", Key(SDLK_F7), "key Other"},
      {"repeated return", Key(SDLK_RETURN, KMOD_NONE, 1), "none"},
      {"repeated space", Key(SDLK_SPACE, KMOD_NONE, 1), "none"},
      {"repeated arrow steps on", Key(SDLK_LEFT, KMOD_NONE, 1), "key Left"},
      {"repeated minus steps on", Key(SDLK_KP_MINUS, KMOD_NONE, 1), "key -"},
      {"return released", Key(SDLK_RETURN, KMOD_NONE, 0, SDL_KEYUP), "keyup Enter"},
      {"alt F4 released", Key(SDLK_F4, KMOD_LALT, 0, SDL_KEYUP), "none"},
      {"left alt F4", Key(SDLK_F4, KMOD_LALT), "close"},
      {"right alt F4", Key(SDLK_F4, KMOD_RALT), "close"},
      {"alt F4 with num lock on", Key(SDLK_F4, KMOD_LALT | KMOD_NUM), "close"},
      {"repeated alt F4", Key(SDLK_F4, KMOD_LALT, 1), "none"},
      {"F4 alone", Key(SDLK_F4), "key Other"},
      {"ctrl F4", Key(SDLK_F4, KMOD_LCTRL), "key ctrl+Other"},
      {"left down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 7), "down 2,3 L"},
      {"left up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1279, 959), "up 639,479 L"},
      {"right down", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 40, 41), "down 20,20 R"},
      {"middle up", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 0, 1), "up 0,0 M"},
      {"side button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 10), "none"},
      {"motion", Motion(101, 202), "move 50,101"},
      {"motion off the left edge", Motion(-1, 10), "move -1,5"},
      {"text input", Typed(SDL_TEXTINPUT), "none"},
      {"wheel sideways only", Wheel(0, 1, 10, 10), "none"},
      {"wheel up", Wheel(1, 0, 40, 100), "wheel 20,50 1"},
      {"wheel down two notches", Wheel(-2, 0, 40, 100), "wheel 20,50 -2"},
      {"flipped wheel", Wheel(1, 0, 40, 100, SDL_MOUSEWHEEL_FLIPPED), "wheel 20,50 -1"},
  };
  // The wheel rows expect positive steps for up and negative for down; a flipped wheel has its
  // sign turned round, so 1 becomes -1.
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(TranslateSdlEvent(c.event, twice)), c.expected) << c.what;
  }
}

TEST(TranslateSdlEvent, MouseHonoursTheFrameOffset) {
  const FramePlacement centred{3, 10, 20};
  EXPECT_EQ(
      Describe(TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), centred)),
      "down 0,0 L");
  // One pixel before the offset in both directions: -1 divided by 3 rounds down to -1, so the
  // border is not taken for frame pixel 0,0.
  EXPECT_EQ(Describe(TranslateSdlEvent(Motion(9, 19), centred)), "move -1,-1");
  // The last window pixel of the frame: x is 1929, and 1929 - 10 = 1919, which is 3 * 639 with 2
  // over. One pixel further would give 640.
  EXPECT_EQ(Describe(TranslateSdlEvent(Motion(10 + 3 * 639 + 2, 20 + 3 * 479 + 2), centred)),
            "move 639,479");
}

}  // namespace
