// Tables of installed screen constructors and shared handlers.
#include "app/ScreenRegistry.h"

#include <map>
#include <vector>

namespace {

struct RangeHandler {
  int first, last;
  SharedHandler handler;
};

std::map<int, ScreenFactory>& Screens() {
  static std::map<int, ScreenFactory> screens;
  return screens;
}
std::map<int, ScreenFactory>& FollowOnScreens() {
  static std::map<int, ScreenFactory> screens;
  return screens;
}
std::vector<RangeHandler>& ButtonHandlers() {
  static std::vector<RangeHandler> handlers;
  return handlers;
}
std::vector<RangeHandler>& CommandHandlers() {
  static std::vector<RangeHandler> handlers;
  return handlers;
}

const SharedHandler* Find(const std::vector<RangeHandler>& handlers, int id) {
  for (const auto& h : handlers)
    if (id >= h.first && id <= h.last) return &h.handler;
  return nullptr;
}

}  // namespace

void RegisterScreen(int buttonId, ScreenFactory factory) {
  Screens()[buttonId] = std::move(factory);
}

const ScreenFactory* FindScreen(int buttonId) {
  auto it = Screens().find(buttonId);
  return it == Screens().end() ? nullptr : &it->second;
}

void RegisterFollowOnScreen(int selectionState, ScreenFactory factory) {
  FollowOnScreens()[selectionState] = std::move(factory);
}

const ScreenFactory* FindFollowOnScreen(int selectionState) {
  auto it = FollowOnScreens().find(selectionState);
  return it == FollowOnScreens().end() ? nullptr : &it->second;
}

void RegisterButtonHandler(int first, int last, SharedHandler handler) {
  ButtonHandlers().push_back({first, last, std::move(handler)});
}

void RegisterCommandHandler(int first, int last, SharedHandler handler) {
  CommandHandlers().push_back({first, last, std::move(handler)});
}

const SharedHandler* FindButtonHandler(int id) { return Find(ButtonHandlers(), id); }
const SharedHandler* FindCommandHandler(int id) { return Find(CommandHandlers(), id); }

void ClearScreenRegistry() {
  Screens().clear();
  FollowOnScreens().clear();
  ButtonHandlers().clear();
  CommandHandlers().clear();
}
