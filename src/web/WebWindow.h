// The page's canvas as the program's one window: frames out, title, icon and clipboard.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/Platform.h"

// Events do not wait here: the browser hands each one to the page's loop (WebLoop.h) as it
// happens, so WaitEvent and PollEvent have nothing to give. A frame goes onto the canvas at the
// next Flush: the loop holds it back while a save is being written to the browser's storage.
// Only the rows that differ from the frame presented before are converted and put there.
class WebWindow : public PlatformWindow {
 public:
  std::optional<Event> WaitEvent() override { return std::nullopt; }
  std::optional<Event> PollEvent() override { return std::nullopt; }
  void Present(const Surface& frame) override;
  void SetTitle(const std::string& title) override;
  void Minimise() override {}  // a page has nothing to minimise to
  bool SetClipboardText(const std::string& text) override;
  void SetIcon(const Surface& icon) override;
  // Puts the rows of the last presented frame that are not on the canvas yet onto it.
  void Flush();
  void SetDragArea(std::function<bool(Point)>) override {}  // the page does not move
  void RequestRaise() const override {}                     // a second tab does not start

 private:
  std::vector<std::uint8_t> rgba_;  // the frame last presented, as the canvas takes it
  int putTop_ = 0, putBottom_ = 0;  // the rows of rgba_ that the canvas does not show yet
  bool shown_ = false;
};

class WebPlatform : public Platform {
 public:
  OpenedWindow OpenWindow() override;
  // The page says why (data-quintara "failed", the reason under the frame).
  void ShowStartupError(const std::string& title, const std::string& message) override;
};

// The page's state for scripts and tests: document.body.dataset.quintara.
void SetPageState(const char* state);
// The line under the frame (#quintara-message).
void SetPageMessage(const std::string& text);
// The program has ended: the page says so and offers to start it again (data-quintara "ended").
void ShowPageEnded();
// Writes the history's folder back to the browser's storage (IndexedDB), after the draws changed.
void KeepHistoryFolder();
// Offers the frame as a PNG download named name, encoded by the browser.
void OfferPicture(const Surface& frame, const std::string& name);
