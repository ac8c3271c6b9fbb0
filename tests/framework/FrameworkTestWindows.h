// Small windows, a scripted event source and a desktop fixture for the windowing layer's tests.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/Button.h"
#include "framework/Desktop.h"
#include "framework/Dialog.h"
#include "framework/MessageTable.h"
#include "framework/Resources.h"
#include "framework/Window.h"

// What the windows did, in order ("base button 1000", "paint", ...).
using Journal = std::vector<std::string>;

// Plays the part of the program's main window class: a table that binds a range of everything.
class TBaseWindow : public TWindow {
 public:
  TBaseWindow(TWindow* parent, std::string title, Journal& journal)
      : TWindow(parent, std::move(title)), journal(journal) {}

  Journal& journal;
  int paints = 0;
  Rect lastArea{};
  Colour paintColour = Green;  // Paint fills the whole client with it; the clip shows through
  bool fill = true;

  void BaseButton(int id) { journal.push_back(Title() + " base button " + std::to_string(id)); }
  void BaseCommand(int id) { journal.push_back(Title() + " base command " + std::to_string(id)); }
  void Destroyed() { journal.push_back(Title() + " destroyed"); }
  // Sends a command to the main window, as the program's redraw requests do.
  void SendOn(int id) {
    journal.push_back(Title() + " sends " + std::to_string(id));
    SendMessage(GetDesktop()->MainWindow(), WM_COMMAND, id, 0);
    journal.push_back(Title() + " send returned");
  }

  const MessageTable& GetMessageTable() const override {
    static const MessageTable table(
        TWindow::GetMessageTable(),
        {OnButtons(1000, 1009, &TBaseWindow::BaseButton), OnCommand(500, &TBaseWindow::CloseMe),
         OnCommands(600, 626, &TBaseWindow::BaseCommand), OnCommand(700, &TBaseWindow::SendOnSeven),
         OnButton(1010, &TBaseWindow::OpenChild), OnDestroy(&TBaseWindow::Destroyed)});
    return table;
  }

  void Paint(Canvas& dc, Rect area) override {
    ++paints;
    lastArea = area;
    journal.push_back(Title() + " paint");
    if (fill) dc.FillRect({0, 0, ClientWidth, ClientHeight}, paintColour);
  }

 private:
  void CloseMe() { CloseWindow(); }
  void SendOnSeven() { SendOn(600); }
  void OpenChild() { OpenWindow(std::make_unique<TBaseWindow>(this, Title() + "/child", journal)); }
};

// A screen with a small table of its own searched before the inherited one.
class TOwnTableWindow : public TBaseWindow {
 public:
  using TBaseWindow::TBaseWindow;
  std::vector<Point> clicks;

  void OwnButton() { journal.push_back(Title() + " own button 1000"); }
  void Down(Point at) { clicks.push_back(at); }

  const MessageTable& GetMessageTable() const override {
    static const MessageTable table(
        TBaseWindow::GetMessageTable(),
        {OnButton(1000, &TOwnTableWindow::OwnButton), OnLButtonDown(&TOwnTableWindow::Down)});
    return table;
  }
};

// Answers WaitEvent from a script; counts what the loop asks of it.
class ScriptedEvents : public EventSource {
 public:
  // Each batch is handed out as one WaitEvent followed by PollEvents until it is used up.
  std::deque<std::vector<Event>> batches;
  std::vector<Surface> presented;
  std::vector<std::string> titles;
  int waits = 0;
  int polls = 0;
  int minimised = 0;
  int timedWaits = 0;  // of the waits, those with a timer
  int lastDelay = 0;

  std::optional<Event> WaitEvent() override {
    ++waits;
    if (batches.empty()) return std::nullopt;
    current_ = std::move(batches.front());
    batches.pop_front();
    return Next();
  }
  // The script decides what comes; the wait's length is only noted.
  std::optional<Event> WaitEventFor(int milliseconds) override {
    ++timedWaits;
    lastDelay = milliseconds;
    return WaitEvent();
  }
  std::optional<Event> PollEvent() override {
    ++polls;
    return Next();
  }
  void Present(const Surface& frame) override { presented.push_back(frame); }
  void SetTitle(const std::string& title) override { titles.push_back(title); }
  void Minimise() override { ++minimised; }

 private:
  std::optional<Event> Next() {
    if (current_.empty()) return std::nullopt;
    Event e = current_.front();
    current_.erase(current_.begin());
    return e;
  }
  std::vector<Event> current_;
};

// A desktop with a main window (base table, system box and minimise box) and the test menus.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetResourceProvider(
        {[](std::string_view name) -> std::optional<TMenu> {
           if (name == "MENUM") return MainMenu();
           if (name == "MENU2") return ScreenMenu();
           return std::nullopt;
         },
         [](std::string_view name) -> std::optional<DialogTemplate> {
           if (name == "DIALOG_1")
             return DialogTemplate{"Help", 150, 60, {DialogText("Some help text.")}};
           return std::nullopt;
         }});
    auto window = std::make_unique<TBaseWindow>(nullptr, "Main", journal);
    window->Attr.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    window->Attr.Menu = LoadMenu("menum");
    main = static_cast<TBaseWindow*>(&desktop.Open(std::move(window)));
    desktop.RunUntilIdle();
    journal.clear();
  }
  void TearDown() override { SetResourceProvider({}); }

  static TMenu MainMenu() {
    return {{MenuPopup("About", {MenuItem(12, "About This")}),
             MenuPopup("Help", {MenuItem(109, "First Help"), MenuItem(110, "Second Help")}, true)}};
  }
  static TMenu ScreenMenu() {
    return {{MenuPopup(
                 "Number to Test",
                 {MenuPopup("1 2 3", {MenuItem(601, "1"), MenuItem(602, "2"), MenuItem(603, "3")}),
                  MenuPopup("4 5", {MenuItem(604, "4"), MenuItem(605, "5")})}),
             MenuPopup("Help", {MenuItem(620, "Screen Help")}, true)}};
  }

  // Opens a screen over parent, as the program's opening handlers do.
  template <class W = TBaseWindow>
  W* OpenScreen(TWindow* parent, std::string title) {
    auto screen = std::make_unique<W>(parent, std::move(title), journal);
    screen->Attr.Menu = LoadMenu("menu2");
    return static_cast<W*>(OpenWindow(std::move(screen)));
  }

  Colour FrameAt(int x, int y) { return desktop.Frame().At(x, y); }

  Journal journal;
  Desktop desktop;
  TBaseWindow* main = nullptr;
};
