// A run through every screen on a program of its own, so that the page's code is compiled before
// the user's first visit of a screen (the page runs it in a second instance of itself).
#pragma once

#include <string>
#include <vector>

#include "startup/ProgramStartup.h"

class ScreenRehearsal {
 public:
  // A headless program on the built-in draws; it changes nothing of the user's.
  ScreenRehearsal();

  // Visits the next screen of the main window: open, each item of its Help menu, the screen
  // behind it when it is a date selection, then out again. False once every screen was visited
  // (or the program did not start), and from then on.
  bool Step();

  // The titles of the screens and dialogs shown so far, in order.
  const std::vector<std::string>& Shown() const { return shown_; }

 private:
  void Visit(int button);
  void ShowHelp();

  HeadlessProgram program_;
  std::vector<int> buttons_;  // the main window's screen buttons not visited yet, last first
  std::vector<std::string> shown_;
};
