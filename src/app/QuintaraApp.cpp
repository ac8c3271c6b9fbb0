// The application object's main-window hook.
#include "app/QuintaraApp.h"

#include <memory>

#include "app/MainWindow.h"

void TQuintaraApp::InitMainWindow() {
  SetMainWindow(std::make_unique<TMainWindow>());
}
