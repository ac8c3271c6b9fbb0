// Where the screens plug into the main window's one message table.
//
// The main window's table binds every button, menu command and internal command of the program.
// The screens live in layers above this one, so they install their constructors and the
// handlers that carry their own code here (program/ does it once at start-up); an id with
// nothing installed is ignored, like any id without a binding.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

class TWindow;
class TMainWindow;

using ScreenFactory = std::function<std::unique_ptr<TWindow>(TWindow* parent, std::string title)>;
using SharedHandler = std::function<void(TMainWindow& window, int id)>;

// The factory of a screen class constructed as Screen(parent, title).
template <class Screen>
ScreenFactory FactoryOf() {
  return [](TWindow* parent, std::string title) -> std::unique_ptr<TWindow> {
    return std::make_unique<Screen>(parent, std::move(title));
  };
}

// The screen that main button buttonId (1000..1009) opens.
void RegisterScreen(int buttonId, ScreenFactory factory);
const ScreenFactory* FindScreen(int buttonId);

// The screen that the proceed button (1020) of the date selection screen in selectionState
// (5, 7 or 8) opens over it; the archive and entry layers install theirs.
void RegisterFollowOnScreen(int selectionState, ScreenFactory factory);
const ScreenFactory* FindFollowOnScreen(int selectionState);

// Handlers of shared button ids (1017, 1020, 1021..1026) and command ids (301..304, 401..404,
// the internal commands 11115..11118).
void RegisterButtonHandler(int first, int last, SharedHandler handler);
void RegisterCommandHandler(int first, int last, SharedHandler handler);
const SharedHandler* FindButtonHandler(int id);
const SharedHandler* FindCommandHandler(int id);

// Forgets everything installed (tests).
void ClearScreenRegistry();
