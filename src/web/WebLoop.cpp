// Browser input to the windowing layer's events, in frame pixels, and the tooltip's timer.
#include "web/WebLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <cmath>
#include <deque>
#include <optional>
#include <utility>

#include "framework/KeyRepeat.h"
#include "web/WebKeys.h"

namespace {

constexpr const char* CanvasTarget = "#quintara";

// clang-format off
// The canvas's place on the page and its shown width, in CSS pixels: left, top, width.
EM_JS(void, quintara_canvas_box, (double* box), {
  const r = document.getElementById("quintara").getBoundingClientRect();
  HEAPF64[box >> 3] = r.left;
  HEAPF64[(box >> 3) + 1] = r.top;
  HEAPF64[(box >> 3) + 2] = r.width;
});
// clang-format on

struct Page {
  TApplication* app = nullptr;
  WebWindow* window = nullptr;
  PageHooks hooks;
  bool running = false;
  bool holding = false;       // a save is being written: frames and events wait
  std::deque<Event> waiting;  // the events that came meanwhile
  long timer = 0;             // the pending tooltip timeout, 0 when none
};
Page page;

void Deliver(const Event& event);

void OnTimer(void*) {
  page.timer = 0;
  Deliver(TimerTick{});
}

// Any event drops a pending timer; the desktop asks for a new one when it waits for the mouse.
void Deliver(const Event& event) {
  if (!page.running) return;
  if (page.holding) {
    page.waiting.push_back(event);
    return;
  }
  if (page.timer != 0) {
    emscripten_clear_timeout(page.timer);
    page.timer = 0;
  }
  const bool open = page.app->Handle(*page.window, event);
  if (page.hooks.handled && page.hooks.handled()) page.holding = true;
  if (!open) {
    page.running = false;
    page.window->Flush();
    if (page.hooks.ended) page.hooks.ended();
    return;
  }
  if (page.holding) return;
  page.window->Flush();
  if (const std::optional<int> delay = page.app->GetDesktop().TimerDelay())
    page.timer = emscripten_set_timeout(OnTimer, *delay, nullptr);
}

// A page point (clientX, clientY) in frame pixels, through the canvas's whole-number scale.
Point FramePoint(long clientX, long clientY) {
  double box[3];
  quintara_canvas_box(box);
  const double scale = box[2] > 0 ? box[2] / FrameWidth : 1.0;
  return {static_cast<int>(std::floor((static_cast<double>(clientX) - box[0]) / scale)),
          static_cast<int>(std::floor((static_cast<double>(clientY) - box[1]) / scale))};
}

std::optional<MouseButton> ButtonOf(unsigned short button) {
  switch (button) {
    case 0: return MouseButton::Left;
    case 1: return MouseButton::Middle;
    case 2: return MouseButton::Right;
    default: return std::nullopt;
  }
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  const Point at = FramePoint(e->clientX, e->clientY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (const auto button = ButtonOf(e->button)) Deliver(MouseDown{at, *button});
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (const auto button = ButtonOf(e->button)) Deliver(MouseUp{at, *button});
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE: Deliver(MouseMove{at}); return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
      // Off the frame, so no tooltip waits for it.
      Deliver(MouseMove{{-1, -1}});
      return EM_FALSE;
    default: return EM_FALSE;
  }
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
  if (e->deltaY == 0) return EM_TRUE;
  const Point at = FramePoint(e->mouse.clientX, e->mouse.clientY);
  Deliver(MouseWheel{at, e->deltaY < 0 ? 1 : -1});  // away from the user is up
  return EM_TRUE;
}

unsigned ModifiersOf(const EmscriptenKeyboardEvent& e) {
  unsigned mods = 0;
  if (e.shiftKey) mods |= KeyShift;
  if (e.ctrlKey) mods |= KeyCtrl;
  if (e.altKey) mods |= KeyAlt;
  return mods;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
  const KeyDown key = KeyDownOf({e->key, e->code, ModifiersOf(*e)});
  const bool keep = KeepsFromBrowser(key);
  if (type == EMSCRIPTEN_EVENT_KEYUP) {
    Deliver(KeyUp{key.key});
    return keep ? EM_TRUE : EM_FALSE;
  }
  if (!e->repeat || KeyRepeats(key.key, key.ch)) Deliver(key);
  return keep ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
  Deliver(FocusChange{type == EMSCRIPTEN_EVENT_FOCUS});
  return EM_FALSE;
}

}  // namespace

void RunPage(TApplication& app, WebWindow& window, PageHooks hooks) {
  page.app = &app;
  page.window = &window;
  page.hooks = std::move(hooks);
  if (!app.Attach(window)) {
    if (page.hooks.ended) page.hooks.ended();
    return;
  }
  window.Flush();
  page.running = true;
  emscripten_set_mousedown_callback(CanvasTarget, nullptr, EM_FALSE, OnMouse);
  // Up and moves on the whole page: a press on a button is let go wherever the mouse went.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(CanvasTarget, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseleave_callback(CanvasTarget, nullptr, EM_FALSE, OnMouse);
  emscripten_set_wheel_callback(CanvasTarget, nullptr, EM_FALSE, OnWheel);
  emscripten_set_keydown_callback(CanvasTarget, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(CanvasTarget, nullptr, EM_FALSE, OnKey);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);
}

void ResumePage() {
  if (!page.running || !page.holding) return;
  page.holding = false;
  page.app->Attach(*page.window);  // presents what changed meanwhile (a message box)
  page.window->Flush();
  while (!page.waiting.empty() && !page.holding && page.running) {
    const Event event = page.waiting.front();
    page.waiting.pop_front();
    Deliver(event);
  }
  if (!page.holding && page.running && page.timer == 0) {
    if (const std::optional<int> delay = page.app->GetDesktop().TimerDelay())
      page.timer = emscripten_set_timeout(OnTimer, *delay, nullptr);
  }
}
