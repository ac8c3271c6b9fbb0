// The main window: title picture, eleven buttons, and the one message table every screen inherits.
#pragma once

#include <string>
#include <string_view>

#include "canvas/Canvas.h"
#include "framework/MessageTable.h"
#include "framework/Window.h"

inline constexpr const char* MainWindowTitle = "Quintara Lottery Analyzer";

class TMainWindow : public TWindow {
 public:
  // The main window itself: buttons, menu "menum", the history prepared for the run.
  TMainWindow();

  const MessageTable& GetMessageTable() const override;
  void GetWindowClass(WindowClass& wc) override;
  void Paint(Canvas& dc, Rect area) override;

  Bitmap* TitlePicture() const { return titlePicture_; }

  // Handlers of the shared table.
  void OpenScreen(int id);         // the registered screens' main buttons
  void ExitProgram();              // 1010
  void ExitScreen();               // 1013
  void NumberDown();               // 1015
  void NumberUp();                 // 1016
  void ChooseWindow(int id);       // 717..721
  void ChooseNumber(int id);       // 601..626
  void ChooseDrawsToTest(int id);  // 101..106
  void ShowAbout();                // 12
  void ShowHelp(int id);           // the registered screens' help items
  void SharedButton(int id);       // ids whose handlers the screens install
  void SharedCommand(int id);
  void ReleaseTitlePicture();  // window destroyed
  // The main window names the table of keys that Shift+F1 shows everywhere.
  void SetupWindow() override;
  // A key the desktop did not use: presses the button it stands for (ScreenKeys.h).
  void EvKey(const KeyDown& key);

 protected:
  // A screen: a window over parent with the given title; the screen's constructor does the rest.
  TMainWindow(TWindow* parent, std::string title);
  // The row of window buttons 717..721 ("312 Draws" .. "20 Draws") and Exit 1013 at y 394.
  void AddWindowButtons();
  // The common attributes of a screen: popup, visible, caption; 640 x 480 at (0,0); its menu,
  // the one registered for the current ScreenState (set by the screen's constructor first).
  void SetScreenAttributes();
  void SetScreenAttributes(std::string_view menuName);

 private:
  Bitmap* titlePicture_ = nullptr;
};

// Asks for the chart area (3,3)-(637,394) of the window to be painted again, without erasing.
void InvalidateChartArea(TWindow* window);
// Sends an internal command to the main window, which routes it to the open screen.
void SendToMainWindow(TWindow* from, int command);
