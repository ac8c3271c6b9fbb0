// The real screen: one borderless SDL window showing the frame at a whole scale, and its input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "canvas/Colour.h"
#include "framework/Platform.h"
#include "platform/FramePlacement.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

// The reverse-DNS name of the desktop entry; also the window's class (WM_CLASS).
inline constexpr const char* DesktopEntryId = "org.quintara.analyzer";

// Whether the environment leads SDL to a display at all: an X display, a Wayland display (named,
// or the default socket wayland-0 in the runtime folder), or a video driver asked for by name.
// Without one SDL is not started, so the only message is the program's own, never a driver's.
bool LeadsToADisplay(const char* display, const char* waylandDisplay, const char* runtimeDir,
                     const char* videoDriver);
// LeadsToADisplay of this process's environment.
bool EnvironmentLeadsToADisplay();

// What a start without a display says.
inline constexpr const char* NoDisplayMessage =
    "SDL: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one); "
    "to run without a desktop, start it under Xvfb: xvfb-run quintara";

struct SdlDesktopOptions {
  // SDL's offscreen video driver: everything works, nothing appears on screen. Without it the
  // driver is SDL's choice, which SDL_VIDEODRIVER in the environment can still set.
  bool headless = false;
  // 0: the largest whole factor at which the frame fits the display's usable area.
  int scale = 0;
};

class SdlDesktop final : public PlatformWindow {
 public:
  // Starts SDL's video subsystem and creates the window, hidden until the first Present.
  // Throws std::runtime_error when SDL cannot, std::logic_error when one already exists.
  explicit SdlDesktop(SdlDesktopOptions options = {});
  ~SdlDesktop() override;
  SdlDesktop(const SdlDesktop&) = delete;
  SdlDesktop& operator=(const SdlDesktop&) = delete;

  std::optional<Event> WaitEvent() override;
  std::optional<Event> PollEvent() override;
  std::optional<Event> WaitEventFor(int milliseconds) override;
  void Present(const Surface& frame) override;  // frame must be 640 x 480
  void SetTitle(const std::string& title) override;
  void Minimise() override;
  bool SetClipboardText(const std::string& text) override;

  void SetIcon(const Surface& icon) override;
  // The request waits in SDL's queue and is done by WaitEvent.
  void RequestRaise() const override;
  // Asked by SDL's hit test (IsDragPoint).
  void SetDragArea(std::function<bool(Point framePoint)> isDragArea) override;
  // Destroys the window and stops SDL; afterwards WaitEvent and PollEvent give nullopt and the
  // other calls do nothing. The destructor does it too.
  void Shutdown();

  // Whether a press at this window pixel drags the window: the drag area asked in frame pixels.
  bool IsDragPoint(Point windowPixel) const;

  bool Running() const { return window_ != nullptr; }
  SDL_Window* Window() const { return window_; }
  const FramePlacement& Placement() const { return placement_; }
  // What the window shows now, one window pixel per surface pixel; nullopt when the renderer
  // cannot read back or nothing has been presented.
  std::optional<Surface> ReadWindowPixels();

 private:
  std::optional<Event> Handle(const SDL_Event& event);
  void CreateTexture();
  void Upload(int top, int bottom);  // frame_ rows top .. bottom - 1 into the texture
  void Draw();
  void Redraw();
  void Place();
  void Raise();
  [[noreturn]] void Fail(const char* what);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  FramePlacement placement_;
  std::function<bool(Point)> isDragArea_;
  // The last frame, as uploaded; shown again whenever the window needs repainting.
  std::vector<Colour> frame_;
  bool shown_ = false;
  std::optional<Point> lastMove_;
  bool started_ = false;
  std::uint32_t raiseEvent_ = std::uint32_t(-1);  // SDL's user event number for RequestRaise
};
