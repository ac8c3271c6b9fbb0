// The start-up that quintara and quintara-snap share: resources, screens and the history.
#pragma once

#include <functional>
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

// PrepareProgram with the history file read and checked on a thread of its own while
// `meanwhile` runs on this one (the platform opening its window); returns when both are done.
// An exception from `meanwhile` comes out after the history has been read.
StartupResult PrepareProgramWhile(const std::function<void()>& meanwhile);
