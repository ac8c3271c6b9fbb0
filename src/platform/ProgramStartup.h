// The start-up that quintara and quintara-snap share: resources, screens and the history.
#pragma once

#include <string>

struct StartupResult {
  bool ok = true;
  std::string message;  // why the program cannot start
};

StartupResult PrepareProgram();
