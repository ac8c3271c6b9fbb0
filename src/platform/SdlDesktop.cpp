// The SDL window: start-up, frame output at a whole scale, repainting, dragging and input.
#include "platform/SdlDesktop.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/KeyboardGrab.h"
#include "platform/SdlEvents.h"
#include "platform/WindowDecoration.h"

namespace {

// SDL is one per process, and so is its window.
bool desktopExists = false;

// The texture holds the frame's own pixels, words 0x00RRGGBB (see Colour): the format of a
// window on a 24-bit display, so drawing the texture is a plain copy.
constexpr std::uint32_t FramePixelFormat =
    SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_XRGB8888 : SDL_PIXELFORMAT_BGRX8888;

std::uint32_t Argb(Colour c) {
  return 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
}

SDL_HitTestResult HitTest(SDL_Window*, const SDL_Point* area, void* data) {
  const auto* desktop = static_cast<const SdlDesktop*>(data);
  return desktop->IsDragPoint({area->x, area->y}) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

// How the window meets a window manager: one click on an inactive window both focuses it and
// acts; its class names the desktop entry, so panels find the entry's name and icon.
void SetDesktopManners() {
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, DesktopEntryId);
  // Read by the X11 and Wayland drivers as the WM_CLASS / app id when the window is made.
  setenv("SDL_VIDEO_X11_WMCLASS", DesktopEntryId, 1);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", DesktopEntryId, 1);
}

// While SDL starts, the X input method reads the locale's whole Compose table (half a megabyte,
// a character at a time), a third of the way to the first frame; libxkbcommon under Wayland
// reads it too. The program stops text input and takes keys only, so no composed text ever
// reaches it: SDL starts with an empty table, and the user's setting is put back after.
class NoComposeTable {
 public:
  NoComposeTable() {
    if (const char* given = std::getenv(Variable)) previous_ = given;
    setenv(Variable, "/dev/null", 1);
  }
  NoComposeTable(const NoComposeTable&) = delete;
  NoComposeTable& operator=(const NoComposeTable&) = delete;
  ~NoComposeTable() {
    if (previous_)
      setenv(Variable, previous_->c_str(), 1);
    else
      unsetenv(Variable);
  }

 private:
  static constexpr const char* Variable = "XCOMPOSEFILE";
  std::optional<std::string> previous_;
};

}  // namespace

bool LeadsToADisplay(const char* display, const char* waylandDisplay, const char* runtimeDir,
                     const char* videoDriver) {
  auto given = [](const char* value) { return value != nullptr && *value != '\0'; };
  if (given(display) || given(waylandDisplay) || given(videoDriver)) return true;
  if (!given(runtimeDir)) return false;
  struct stat st {};
  return ::stat((std::string(runtimeDir) + "/wayland-0").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool EnvironmentLeadsToADisplay() {
  return LeadsToADisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                         std::getenv("XDG_RUNTIME_DIR"), std::getenv("SDL_VIDEODRIVER"));
}

namespace {

// SDL's hints for this program, given before SDL starts.
void SetHints(bool headless) {
  if (headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  }
  // A 640 x 480 frame scaled by a whole factor needs no GL: the software renderer keeps the
  // program near 20 MB where an OpenGL stack takes over 100 MB (the environment may still ask).
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // One OS window stands for the main window; its close is a close request and SDL_QUIT comes
  // only from outside (a signal), so a close never arrives twice.
  SDL_SetHintWithPriority(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");  // a desktop program, not a game
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
}

}  // namespace

SdlDesktop::SdlDesktop(SdlDesktopOptions options) {
  if (desktopExists) throw std::logic_error("SdlDesktop: only one at a time");
  if (!options.headless && !EnvironmentLeadsToADisplay())
    throw std::runtime_error(NoDisplayMessage);
  SetHints(options.headless);
  SetDesktopManners();
  // Video only: with no joystick or sensor subsystem SDL_WaitEvent sleeps in the window system.
  const bool initialised = [] {
    NoComposeTable keysOnly;
    return SDL_Init(SDL_INIT_VIDEO) == 0;
  }();
  if (!initialised) {
    const std::string error = SDL_GetError();
    SDL_Quit();
    throw std::runtime_error("SDL: " + error);
  }
  desktopExists = true;
  started_ = true;
  WatchKeyboardGrabs();
  // With no display SDL falls back on its offscreen driver: a window nobody sees, and a program
  // that would hold the one-instance lock for ever. Only a driver asked for by name may be one.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const char* driver = SDL_GetCurrentVideoDriver();
  if ((asked == nullptr || *asked == '\0') && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    Shutdown();
    throw std::runtime_error(NoDisplayMessage);
  }

  SDL_Rect usable{};
  const bool haveBounds = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  int scale = options.scale;
  if (scale <= 0) scale = haveBounds ? DisplayScale(usable.w, usable.h) : 1;
  const int width = FrameWidth * scale, height = FrameHeight * scale;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (haveBounds) {  // centred in what the panels leave free, not on the whole display
    x = usable.x + std::max(0, (usable.w - width) / 2);
    y = usable.y + std::max(0, (usable.h - height) / 2);
  }
  window_ = SDL_CreateWindow("", x, y, width, height, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  if (!window_) Fail("SDL_CreateWindow");
  AskForNoDecoration(window_);
  raiseEvent_ = SDL_RegisterEvents(1);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) Fail("SDL_CreateRenderer");
  CreateTexture();
  SDL_StopTextInput();  // keys only; no input method
  Place();
}

SdlDesktop::~SdlDesktop() {
  Shutdown();
}

void SdlDesktop::Fail(const char* what) {
  const std::string error = std::string(what) + ": " + SDL_GetError();
  Shutdown();
  throw std::runtime_error(error);
}

void SdlDesktop::Shutdown() {
  if (!started_) return;
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();  // also clears every hint set above
  started_ = false;
  desktopExists = false;
}

void SdlDesktop::CreateTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, FramePixelFormat, SDL_TEXTUREACCESS_STREAMING, FrameWidth,
                               FrameHeight);
  if (!texture_) Fail("SDL_CreateTexture");
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  if (!frame_.empty()) Upload(0, FrameHeight);  // a new texture after a device reset
}

void SdlDesktop::Upload(int top, int bottom) {
  const SDL_Rect rows{0, top, FrameWidth, bottom - top};
  SDL_UpdateTexture(texture_, &rows, frame_.data() + std::size_t(top) * FrameWidth,
                    FrameWidth * int(sizeof(Colour)));
}

void SdlDesktop::Place() {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  placement_ = PlaceFrame(width, height);
}

void SdlDesktop::Draw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // The renderer's pixels, not the window's units: they differ where the system scales for us.
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const FramePlacement p = PlaceFrame(width, height);
  const SDL_Rect target{p.left, p.top, FrameWidth * p.scale, FrameHeight * p.scale};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
}

void SdlDesktop::Redraw() {
  if (!renderer_ || frame_.empty()) return;
  Draw();
  SDL_RenderPresent(renderer_);
}

void SdlDesktop::Present(const Surface& frame) {
  if (frame.Width() != FrameWidth || frame.Height() != FrameHeight) {
    throw std::invalid_argument("SdlDesktop::Present: the frame is 640 x 480");
  }
  if (!window_) return;
  // Only the rows that differ from the frame shown go to the texture, copied as they are.
  const Colour* in = frame.Pixels().data();
  const std::size_t row = FrameWidth, all = row * FrameHeight;
  int top = 0, bottom = FrameHeight;
  if (frame_.size() != all) {
    frame_.assign(in, in + all);
  } else {
    const auto same = [&](int y) {  // pixels are plain words: compare the bytes
      return std::memcmp(in + y * row, frame_.data() + y * row, row * sizeof(Colour)) == 0;
    };
    while (top < bottom && same(top)) ++top;
    while (bottom > top && same(bottom - 1)) --bottom;
    std::copy(in + top * row, in + bottom * row, frame_.data() + top * row);
  }
  if (top < bottom) Upload(top, bottom);
  if (!shown_) {  // shown only now, so it never flashes an empty window
    SDL_ShowWindow(window_);
    shown_ = true;
  }
  Redraw();
}

std::optional<Surface> SdlDesktop::ReadWindowPixels() {
  if (!renderer_ || frame_.empty()) return std::nullopt;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  std::vector<std::uint32_t> pixels(std::size_t(width) * height);
  // Read before presenting: after a present the back buffer's content is undefined.
  Draw();
  const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                      width * int(sizeof(std::uint32_t)));
  SDL_RenderPresent(renderer_);
  if (rc != 0) return std::nullopt;
  Surface out(width, height);
  auto in = pixels.cbegin();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, ++in) {
      out.Set(x, y, {std::uint8_t(*in >> 16), std::uint8_t(*in >> 8), std::uint8_t(*in)});
    }
  }
  return out;
}

void SdlDesktop::SetTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlDesktop::Minimise() {
  if (window_) SDL_MinimizeWindow(window_);
}

void SdlDesktop::SetIcon(const Surface& icon) {
  if (!window_ || icon.Width() <= 0 || icon.Height() <= 0) return;
  std::vector<std::uint32_t> pixels;
  pixels.reserve(std::size_t(icon.Width()) * icon.Height());
  for (int y = 0; y < icon.Height(); ++y) {
    for (int x = 0; x < icon.Width(); ++x) pixels.push_back(Argb(icon.At(x, y)));
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), icon.Width(), icon.Height(), 32, icon.Width() * int(sizeof(std::uint32_t)),
      SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
}

void SdlDesktop::SetDragArea(std::function<bool(Point framePoint)> isDragArea) {
  isDragArea_ = std::move(isDragArea);
  // Not every video driver can hit-test (the offscreen one cannot); then nothing drags.
  if (window_) SDL_SetWindowHitTest(window_, isDragArea_ ? HitTest : nullptr, this);
}

bool SdlDesktop::IsDragPoint(Point windowPixel) const {
  return isDragArea_ && isDragArea_(WindowToFrame(windowPixel, placement_));
}

void SdlDesktop::RequestRaise() const {
  if (raiseEvent_ == std::uint32_t(-1)) return;
  SDL_Event event{};
  event.type = raiseEvent_;
  SDL_PushEvent(&event);  // safe from any thread; wakes SDL_WaitEvent
}

void SdlDesktop::Raise() {
  if (!window_) return;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

std::optional<Event> SdlDesktop::Handle(const SDL_Event& event) {
  if (event.type == raiseEvent_ && raiseEvent_ != std::uint32_t(-1)) {
    Raise();
    return std::nullopt;
  }
  if (KeyboardGrabbedAway(event)) return KeyboardTaken{};
  if (event.type == SDL_WINDOWEVENT) {  // the drawn captions follow the OS window's focus
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return FocusChange{true};
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return FocusChange{false};
  }
  switch (event.type) {
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        // The window system lost what was shown: put the last frame back without asking the
        // windowing layer, which has nothing new to draw.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: Redraw(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Place();
          Redraw();
          break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET: Redraw(); break;
    case SDL_RENDER_DEVICE_RESET:  // the texture went with the device
      CreateTexture();
      Redraw();
      break;
    default: break;
  }
  std::optional<Event> translated = TranslateSdlEvent(event, placement_);
  if (!translated) return std::nullopt;
  // A motion within one frame pixel (at scale 2 and more) tells the windowing layer nothing.
  if (const auto* move = std::get_if<MouseMove>(&*translated)) {
    if (lastMove_ == move->at) return std::nullopt;
    lastMove_ = move->at;
  } else if (const auto* down = std::get_if<MouseDown>(&*translated)) {
    lastMove_ = down->at;
  } else if (const auto* up = std::get_if<MouseUp>(&*translated)) {
    lastMove_ = up->at;
  }
  return translated;
}

std::optional<Event> SdlDesktop::WaitEvent() {
  SDL_Event event;
  while (window_) {
    if (!SDL_WaitEvent(&event)) {  // the event system failed: no more events will come
      Shutdown();
      return std::nullopt;
    }
    if (auto translated = Handle(event)) return translated;
  }
  return std::nullopt;
}

bool SdlDesktop::SetClipboardText(const std::string& text) {
  return window_ != nullptr && SDL_SetClipboardText(text.c_str()) == 0;
}

std::optional<Event> SdlDesktop::WaitEventFor(int milliseconds) {
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(0, milliseconds));
  SDL_Event event;
  while (window_) {
    const Uint64 now = SDL_GetTicks64();
    if (now >= deadline) return TimerTick{};
    if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now)) == 0) {
      // Timed out, or the event system failed (then the next WaitEvent finds out).
      if (SDL_GetTicks64() >= deadline) return TimerTick{};
      continue;
    }
    if (auto translated = Handle(event)) return translated;
  }
  return std::nullopt;
}

std::optional<Event> SdlDesktop::PollEvent() {
  if (!window_) return std::nullopt;
  // Not SDL_PollEvent: the end-of-poll marker that SDL_WaitEvent can leave in the queue would
  // make it report an empty queue once while an event is waiting behind the marker.
  SDL_PumpEvents();
  SDL_Event event;
  while (window_ && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    if (auto translated = Handle(event)) return translated;
  }
  return std::nullopt;
}
