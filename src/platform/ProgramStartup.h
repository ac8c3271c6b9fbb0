// The start-up that quintara and quintara-snap share: resources, screens and the history.
#pragma once

#include <string>

struct StartupResult {
  bool ok = true;
  std::string message;  // why the program cannot start
};

// Refuses to start without a data folder ("no home folder: ..."); otherwise installs the
// resources and screens and loads the history.
StartupResult PrepareProgram();

// Ignores SIGXFSZ, so that a write past the file size limit (ulimit -f) fails with EFBIG and is
// reported ("the file size limit was reached") instead of killing the process. Every program
// that writes the history calls it first.
void IgnoreFileSizeSignal();
