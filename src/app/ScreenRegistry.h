// Where the screens plug into the main window: one registration per screen, and shared handlers.
//
// The screens live in layers above this one, so each registers itself here (program/ installs
// them once at start-up, before the first main window): which main button opens it or which
// date selection screen it follows, its state, title, menu, help items and redraw command, and
// its constructor. The main window's message table, its graying of the main menu, the screens'
// titles and the follow-on screens' way back are derived from these registrations.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ScreenState.h"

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

// Where a screen's button stands on the main window, in client pixels.
struct MainButtonPlace {
  std::string caption{};
  int x = 0, y = 0, w = 0, h = 0;
};

struct ScreenRegistration {
  ScreenId state = ss_MainWindow;  // ScreenState while it is the open screen
  int button = 0;                  // the main button that opens it; 0 for a follow-on screen
  MainButtonPlace place{};  // that button on the main window (made in the order of registration)
  ScreenId over = ss_MainWindow;  // a follow-on screen: the date selection screen whose 1020
                                  // opens it; ss_MainWindow for a screen of the main window
  std::string title{};            // its caption
  std::string menu{};             // its menu resource
  int help = 0;                   // the item of its own Help menu
  int mainHelp = 0;               // its item on the main window's Help menu; 0: none
  int redraw = 0;  // the internal command that redraws it after the tested number or the
                   // draws to test change; 0: its chart area is painted again
  ScreenFactory factory{};
};

// A second registration of the same state replaces the first.
void RegisterScreen(ScreenRegistration screen);
// Every registered screen, in the order of registration.
const std::vector<ScreenRegistration>& RegisteredScreens();
// nullptr when none is registered.
const ScreenRegistration* ScreenOpenedBy(int button);
const ScreenRegistration* ScreenInState(ScreenId state);
const ScreenRegistration* FollowOnScreenOf(ScreenId selectionState);
// True for a screen opened over a date selection screen; its Exit (1013) belongs to that screen.
bool IsFollowOnState(ScreenId state);

// Handlers of ids shared by several screens (1017, 1020, 1021..1026, 301..304, 401..404) and of
// internal commands (the redraw commands, cm_PickNumber, cm_CopyFigures ...). Each range
// registered gets its binding in the main window's table.
struct SharedHandlerRange {
  int first, last;
  SharedHandler handler;
};
void RegisterButtonHandler(int first, int last, SharedHandler handler);
void RegisterCommandHandler(int first, int last, SharedHandler handler);
const std::vector<SharedHandlerRange>& ButtonHandlers();
const std::vector<SharedHandlerRange>& CommandHandlers();
const SharedHandler* FindButtonHandler(int id);
const SharedHandler* FindCommandHandler(int id);

// Forgets everything registered (InstallScreens starts with it).
void ClearScreenRegistry();
