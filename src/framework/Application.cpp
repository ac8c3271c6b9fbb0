// The application object and its message loop.
#include "framework/Application.h"

TApplication::TApplication(std::string name) : name_(std::move(name)) {}

TApplication::~TApplication() = default;

void TApplication::InitMainWindow() {}

void TApplication::SetMainWindow(std::unique_ptr<TWindow> window) {
  pendingMain_ = std::move(window);
}

bool TApplication::Start() {
  if (!started_) {
    started_ = true;
    InitMainWindow();
    if (pendingMain_ != nullptr) desktop_.Open(std::move(pendingMain_));
  }
  return desktop_.MainWindow() != nullptr;
}

// Paints what is pending, then shows the frame and the title where they changed.
void TApplication::Present(EventSource& source) {
  desktop_.RunUntilIdle();
  const std::string title = desktop_.Title();
  if (title_ != title) {
    source.SetTitle(title);
    title_ = title;
  }
  const Surface& frame = desktop_.Frame();
  if (!presented_ || presented_->Pixels() != frame.Pixels()) {
    source.Present(frame);
    presented_ = frame;
  }
}

bool TApplication::Attach(EventSource& source) {
  if (!Start()) return false;
  desktop_.SetEventSource(&source);
  Present(source);
  return true;
}

bool TApplication::Handle(EventSource& source, const Event& event) {
  desktop_.Dispatch(event);
  if (desktop_.MainWindow() == nullptr) {
    desktop_.SetEventSource(nullptr);
    return false;
  }
  Present(source);
  return true;
}

int TApplication::Run(EventSource& source) {
  if (!Attach(source)) return 0;
  while (desktop_.MainWindow() != nullptr) {
    // A timer only while the desktop waits for the mouse to rest: else the wait blocks.
    const std::optional<int> delay = desktop_.TimerDelay();
    std::optional<Event> event = delay ? source.WaitEventFor(*delay) : source.WaitEvent();
    if (!event) break;
    desktop_.Dispatch(*event);
    while (desktop_.MainWindow() != nullptr) {
      event = source.PollEvent();
      if (!event) break;
      desktop_.Dispatch(*event);
    }
    if (desktop_.MainWindow() != nullptr) Present(source);
  }
  desktop_.SetEventSource(nullptr);
  return 0;
}
