// Tables of registered screens and shared handlers.
#include "app/ScreenRegistry.h"

namespace {

// A static inside the function is built on first use, so registering does not depend on the
// initialization order of other files.
std::vector<ScreenRegistration>& Screens() {
  static std::vector<ScreenRegistration> screens;
  return screens;
}
std::vector<SharedHandlerRange>& Buttons() {
  static std::vector<SharedHandlerRange> handlers;
  return handlers;
}
std::vector<SharedHandlerRange>& Commands() {
  static std::vector<SharedHandlerRange> handlers;
  return handlers;
}

// Returns the first match in registration order. The pointer leads into the vector, so a later
// RegisterScreen that grows it, or ClearScreenRegistry, can leave it dangling.
template <class Matches>
const ScreenRegistration* FindScreen(Matches matches) {
  for (const auto& s : Screens())
    if (matches(s)) return &s;
  return nullptr;
}

// Both ends of a range are inclusive; where ranges overlap, the one registered first wins.
const SharedHandler* Find(const std::vector<SharedHandlerRange>& handlers, int id) {
  for (const auto& h : handlers)
    if (id >= h.first && id <= h.last) return &h.handler;
  return nullptr;
}

}  // namespace

// A replacement keeps the earlier one's position, and with it the order in which the main window
// makes its buttons.
void RegisterScreen(ScreenRegistration screen) {
  for (auto& s : Screens())
    if (s.state == screen.state) {
      s = std::move(screen);  // a later registration of a state replaces the earlier
      return;
    }
  Screens().push_back(std::move(screen));
}

const std::vector<ScreenRegistration>& RegisteredScreens() {
  return Screens();
}

// Follow-on screens carry button 0, so without this check 0 would find the first of them.
const ScreenRegistration* ScreenOpenedBy(int button) {
  if (button == 0) return nullptr;
  return FindScreen([button](const ScreenRegistration& s) { return s.button == button; });
}

const ScreenRegistration* ScreenInState(ScreenId state) {
  return FindScreen([state](const ScreenRegistration& s) { return s.state == state; });
}

// Screens of the main window have ss_MainWindow in over, so that state must be refused or it would
// match one of them.
const ScreenRegistration* FollowOnScreenOf(ScreenId selectionState) {
  if (selectionState == ss_MainWindow) return nullptr;
  return FindScreen(
      [selectionState](const ScreenRegistration& s) { return s.over == selectionState; });
}

// An unregistered state counts as not follow-on.
bool IsFollowOnState(ScreenId state) {
  const ScreenRegistration* screen = ScreenInState(state);
  return screen != nullptr && screen->over != ss_MainWindow;
}

void RegisterButtonHandler(int first, int last, SharedHandler handler) {
  Buttons().push_back({first, last, std::move(handler)});
}

void RegisterCommandHandler(int first, int last, SharedHandler handler) {
  Commands().push_back({first, last, std::move(handler)});
}

const std::vector<SharedHandlerRange>& ButtonHandlers() {
  return Buttons();
}
const std::vector<SharedHandlerRange>& CommandHandlers() {
  return Commands();
}
const SharedHandler* FindButtonHandler(int id) {
  return Find(Buttons(), id);
}
const SharedHandler* FindCommandHandler(int id) {
  return Find(Commands(), id);
}

void ClearScreenRegistry() {
  Screens().clear();
  Buttons().clear();
  Commands().clear();
}
