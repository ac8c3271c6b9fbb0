// The page's message loop: the browser's callbacks drive the application one event at a time.
#pragma once

#include <functional>

#include "framework/Application.h"
#include "web/WebWindow.h"

struct PageHooks {
  // After each event the application has handled; true when it started writing to the browser's
  // storage, which holds the frame and the next events back until ResumePage.
  std::function<bool()> handled;
  std::function<void()> ended;  // once, when the main window has closed
};

// Presents the first frame and hands every later input of the canvas and the page to the
// application, with the tooltip's timer; both must live as long as the page. When the main
// window closes, no more events come.
void RunPage(TApplication& app, WebWindow& window, PageHooks hooks);

// The write that `handled` started is over: the frame as it stands goes onto the canvas and the
// events that came meanwhile are handled, in order.
void ResumePage();
