// Headless driving of a desktop, as tests and the snapshot tool do it: each step is the mouse
// (or key) events a user would make, delivered through Desktop::Dispatch.
#pragma once

#include "canvas/Surface.h"

class Desktop;

class HeadlessDriver {
 public:
  explicit HeadlessDriver(Desktop& desktop) : desktop_(desktop) {}

  // Each returns whether it could be carried out; a step that cannot does nothing.
  bool PressButton(int id);     // press and release a push button of the top window
  bool ChooseMenuItem(int id);  // from the top window's menu bar, cascades included
  bool Click(Point client);     // left button down and up at a client point of the top window
  bool PressOk();               // OK of the open dialog

 private:
  Desktop& desktop_;
};

// Drive(desktop).PressButton(1000)
inline HeadlessDriver Drive(Desktop& desktop) {
  return HeadlessDriver(desktop);
}
