// The application object "QT": its hook makes the main window.
#pragma once

#include "framework/Application.h"

class TQuintaraApp : public TApplication {
 public:
  TQuintaraApp() : TApplication("QT") {}

 protected:
  void InitMainWindow() override;
};
