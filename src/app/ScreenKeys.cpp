// Keys of the screens: each stands for a push button, pressed as a click would press it.
#include "app/ScreenKeys.h"

#include <memory>

#include "app/MainWindow.h"
#include "app/ScreenState.h"
#include "framework/Button.h"
#include "framework/Desktop.h"
#include "framework/Dialog.h"

std::vector<int> ButtonsForKey(const KeyDown& key) {
  if ((key.mods & (KeyCtrl | KeyAlt)) != 0) return {};
  switch (key.key) {
    case Key::Escape: return {1013, 1017};
    case Key::Up: return {1016};    // Number UP
    case Key::Down: return {1015};  // Number DOWN
    case Key::Left: return {1021};  // 1 Draw Back
    case Key::Right: return {1022};
    case Key::PageUp: return {1023};  // 8 Draws Back
    case Key::PageDown: return {1024};
    case Key::Home: return {1025};   // First Draw
    case Key::End: return {1026};    // Last Draw
    case Key::Enter: return {1020};  // the date selection screens' proceed button
    case Key::Char:
      if (key.ch == '+') return {1016};
      if (key.ch == '-') return {1015};
      if (key.ch >= '1' && key.ch <= '5') return {717 + (key.ch - '1')};  // the window buttons
      return {};
    default: return {};
  }
}

int NumberStepOfKey(const KeyDown& key) {
  for (int id : ButtonsForKey(key)) {
    if (id == 1016) return 1;
    if (id == 1015) return -1;
  }
  return 0;
}

int SteppedNumber(int number, int step) {
  return ((number - 1 + step) % 26 + 26) % 26 + 1;
}

void TMainWindow::EvKey(const KeyDown& key) {
  if (key.key == Key::Char && key.mods == KeyCtrl && (key.ch == 'c' || key.ch == 's')) {
    SendToMainWindow(this, key.ch == 'c' ? cm_CopyFigures : cm_SavePicture);
    return;
  }
  if (key.key == Key::F1 && key.mods == 0) {
    // The main window's F1 is the table of keys; a screen's is its own help.
    if (Parent() == nullptr)
      ExecDialog(std::make_unique<TDialog>(this, "KEYS"));
    else
      GetDesktop()->ChooseHelp(this);
    return;
  }
  for (int id : ButtonsForKey(key)) {
    if (TButton* button = FindButton(id)) {
      if (button->Enabled()) GetDesktop()->PushButton(button);
      return;
    }
  }
}
