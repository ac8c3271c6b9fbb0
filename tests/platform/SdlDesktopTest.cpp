// The real SDL backend on the offscreen video driver: window, frame out, events in, and the
// platform interface over it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EventDescription.h"
#include "platform/SdlDesktop.h"
#include "platform/SdlPlatform.h"

// Last: the X11 headers it brings define short macro names.
#include <SDL_syswm.h>

namespace {

// A frame whose neighbouring pixels all differ, in every channel, so that any blur, shift or
// swapped channel shows.
Colour PatternAt(int x, int y) {
  return {std::uint8_t(x * 7 + y), std::uint8_t(y * 5 + (x & 1) * 128), std::uint8_t(x ^ y)};
}

Surface PatternFrame() {
  Surface frame(FrameWidth, FrameHeight);
  for (int y = 0; y < FrameHeight; ++y) {
    for (int x = 0; x < FrameWidth; ++x) frame.Set(x, y, PatternAt(x, y));
  }
  return frame;
}

void Push(SDL_Event event) {
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushButton(SdlDesktop& desktop, Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = SDL_GetWindowID(desktop.Window());
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  Push(e);
}

void PushMotion(SdlDesktop& desktop, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(desktop.Window());
  e.motion.x = x;
  e.motion.y = y;
  Push(e);
}

void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
}

TEST(SdlDesktop, HeadlessWindowIsBorderlessAndFitsTheDisplay) {
  SdlDesktop desktop({.headless = true});
  ASSERT_TRUE(desktop.Running());
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  const Uint32 flags = SDL_GetWindowFlags(desktop.Window());
  EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
  EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN) << "shown before there is a frame to show";

  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  const int s = desktop.Placement().scale;
  EXPECT_EQ(s, DisplayScale(usable.w, usable.h)) << usable.w << " x " << usable.h;
  int w = 0, h = 0;
  SDL_GetWindowSize(desktop.Window(), &w, &h);
  EXPECT_EQ(w, FrameWidth * s);
  EXPECT_EQ(h, FrameHeight * s);

  desktop.SetTitle("Regression Analyzer");
  EXPECT_STREQ(SDL_GetWindowTitle(desktop.Window()), "Regression Analyzer");
  desktop.Present(PatternFrame());
  EXPECT_FALSE(SDL_GetWindowFlags(desktop.Window()) & SDL_WINDOW_HIDDEN);
}

class ScaledDesktop : public ::testing::Test {
 protected:
  SdlDesktop desktop_{{.headless = true, .scale = 2}};
};

TEST_F(ScaledDesktop, PresentsEveryFramePixelAsACrispBlock) {
  EXPECT_EQ(desktop_.ReadWindowPixels(), std::nullopt) << "nothing presented yet";
  // A non-square icon catches a width and height mixed up in its conversion.
  Surface icon(32, 16, LightGrey);
  icon.Set(31, 15, Navy);
  desktop_.SetIcon(icon);

  desktop_.Present(PatternFrame());
  const auto shown = desktop_.ReadWindowPixels();
  ASSERT_TRUE(shown.has_value()) << SDL_GetError();
  ASSERT_EQ(shown->Width(), 2 * FrameWidth);
  ASSERT_EQ(shown->Height(), 2 * FrameHeight);
  int wrong = 0;
  for (int y = 0; y < shown->Height() && wrong < 5; ++y) {
    for (int x = 0; x < shown->Width() && wrong < 5; ++x) {
      const Colour want = PatternAt(x / 2, y / 2), got = shown->At(x, y);
      if (got != want) {
        ++wrong;
        ADD_FAILURE() << "window pixel " << x << "," << y << " is " << int(got.r) << ","
                      << int(got.g) << "," << int(got.b) << ", frame pixel wants " << int(want.r)
                      << "," << int(want.g) << "," << int(want.b);
      }
    }
  }

  // A later frame replaces the earlier one entirely.
  desktop_.Present(Surface(FrameWidth, FrameHeight, Maroon));
  const auto again = desktop_.ReadWindowPixels();
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->At(0, 0), Maroon);
  EXPECT_EQ(again->At(1279, 959), Maroon);
  EXPECT_EQ(again->At(641, 333), Maroon);
}

// Only changed rows are sent on: a frame that differs from the last in a few rows, first and
// last included, must still show whole, and a frame that returns to the first as well.
TEST_F(ScaledDesktop, AFrameThatChangesSomeRowsShowsWhole) {
  const Surface first = PatternFrame();
  Surface second = first;
  second.FillRect({0, 0, 5, 1}, Navy);
  second.FillRect({300, 200, 301, 211}, Yellow);
  second.FillRect({0, FrameHeight - 1, FrameWidth, FrameHeight}, Red);
  const Surface* const frames[] = {&first, &second, &first};
  for (const Surface* frame : frames) {
    desktop_.Present(*frame);
    const auto shown = desktop_.ReadWindowPixels();
    ASSERT_TRUE(shown.has_value()) << SDL_GetError();
    int wrong = 0;
    for (int y = 0; y < FrameHeight; ++y)
      for (int x = 0; x < FrameWidth; ++x)
        wrong += shown->At(2 * x + 1, 2 * y + 1) != frame->At(x, y);
    EXPECT_EQ(wrong, 0) << (frame == &first ? "first frame" : "second frame");
  }
}

TEST_F(ScaledDesktop, RefusesAFrameOfTheWrongSize) {
  EXPECT_THROW(desktop_.Present(Surface(638, 440)), std::invalid_argument);
}

TEST_F(ScaledDesktop, MouseEventsArriveInFramePixels) {
  PushButton(desktop_, SDL_MOUSEBUTTONDOWN, 5, 7);
  PushMotion(desktop_, 10, 10);
  PushMotion(desktop_, 11, 11);  // the same frame pixel: nothing new to say
  PushMotion(desktop_, 12, 11);
  PushButton(desktop_, SDL_MOUSEBUTTONUP, 1279, 959);
  std::vector<std::string> got;
  for (int i = 0; i < 4; ++i) got.push_back(Describe(desktop_.WaitEvent()));
  EXPECT_EQ(got, (std::vector<std::string>{"down 2,3 L", "move 5,5", "move 6,5", "up 639,479 L"}));
  EXPECT_EQ(Describe(desktop_.PollEvent()), "none");
}

TEST_F(ScaledDesktop, QuitAndWindowCloseAreCloseRequests) {
  PushQuit();
  EXPECT_EQ(Describe(desktop_.WaitEvent()), "close");
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID(desktop_.Window());
  Push(close);
  EXPECT_EQ(Describe(desktop_.PollEvent()), "close");
}

TEST_F(ScaledDesktop, FocusOfTheWindowArrivesAsFocusChanges) {
  for (const Uint8 change : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = change;
    e.window.windowID = SDL_GetWindowID(desktop_.Window());
    Push(e);
  }
  EXPECT_EQ(Describe(desktop_.WaitEvent()), "focus out");
  EXPECT_EQ(Describe(desktop_.WaitEvent()), "focus in");
}

// The window manager's shortcuts grab the keyboard without taking the focus; X11 says so with a
// FocusOut in grab mode, which SDL passes on only as a window-system event.
TEST_F(ScaledDesktop, AKeyboardGrabArrivesAsKeyboardTaken) {
  struct Case {
    int mode;
    const char* expected;
  } const cases[] = {
      {NotifyGrab, "keyboard taken"}, {NotifyNormal, "none"}, {NotifyUngrab, "none"}};
  for (const Case& c : cases) {
    SDL_SysWMmsg msg{};
    msg.subsystem = SDL_SYSWM_X11;
    msg.msg.x11.event.type = FocusOut;
    msg.msg.x11.event.xfocus.mode = c.mode;
    SDL_Event e{};
    e.type = SDL_SYSWMEVENT;
    e.syswm.msg = &msg;
    Push(e);
    EXPECT_EQ(Describe(desktop_.PollEvent()), c.expected) << c.mode;
  }
}

// A raise asked from another thread is carried out inside the wait and gives no event (that it
// brings the window to the front is seen under a window manager, in tests/e2e).
TEST_F(ScaledDesktop, RaiseRequestGivesNoEvent) {
  desktop_.Present(PatternFrame());
  std::thread([this] { desktop_.RequestRaise(); }).join();
  PushQuit();
  EXPECT_EQ(Describe(desktop_.WaitEvent()), "close");
  EXPECT_EQ(Describe(desktop_.PollEvent()), "none");
}

// How the window presents itself to a window manager: a click on it while inactive also acts,
// and its name is the desktop entry's.
TEST(SdlDesktop, AsksForClickThroughAndNamesItselfAfterTheDesktopEntry) {
  SdlDesktop desktop({.headless = true});
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH), "1");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_APP_NAME), DesktopEntryId);
  EXPECT_STREQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), DesktopEntryId);
}

TEST_F(ScaledDesktop, WaitSkipsWhatDoesNotTranslate) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  Push(text);
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(desktop_.Window());
  Push(exposed);  // with no frame yet there is nothing to show again; it must not go wrong
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  EXPECT_EQ(Describe(desktop_.WaitEvent()), "key Escape");
  EXPECT_EQ(Describe(desktop_.PollEvent()), "none");
}

TEST_F(ScaledDesktop, DragAreaIsAskedInFramePixels) {
  EXPECT_FALSE(desktop_.IsDragPoint({20, 10})) << "no drag area given: nothing drags";
  std::vector<Point> asked;
  desktop_.SetDragArea([&asked](Point p) {
    asked.push_back(p);
    return CaptionRect.Contains(p) && p.x < 600;
  });
  EXPECT_TRUE(desktop_.IsDragPoint({20, 10}));
  EXPECT_FALSE(desktop_.IsDragPoint({1220, 10}));  // frame x 610: the box at the right
  EXPECT_FALSE(desktop_.IsDragPoint({20, 42}));    // frame y 21: the menu bar
  EXPECT_EQ(asked, (std::vector<Point>{{10, 5}, {610, 5}, {10, 21}}));
  desktop_.SetDragArea({});
  EXPECT_FALSE(desktop_.IsDragPoint({20, 10}));
}

TEST_F(ScaledDesktop, AfterShutdownNoMoreEventsCome) {
  PushQuit();  // even one that was waiting
  desktop_.Shutdown();
  EXPECT_FALSE(desktop_.Running());
  EXPECT_EQ(desktop_.WaitEvent(), std::nullopt);
  EXPECT_EQ(desktop_.PollEvent(), std::nullopt);
  desktop_.Present(PatternFrame());
  desktop_.SetTitle("x");
  desktop_.Minimise();
  EXPECT_EQ(desktop_.ReadWindowPixels(), std::nullopt);
  // SDL is free again for a new desktop.
  SdlDesktop next({.headless = true});
  EXPECT_TRUE(next.Running());
}

TEST(SdlDesktop, OnlyOneAtATime) {
  SdlDesktop first({.headless = true});
  EXPECT_THROW(SdlDesktop({.headless = true}), std::logic_error);
  EXPECT_TRUE(first.Running());
}

// The driver is SDL's choice unless headless: SDL_VIDEODRIVER in the environment still rules.
class SdlEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
    }
    // Keeps a desktop that is not headless off the GL stack, whose libraries leak.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  }
  void TearDown() override {
    for (const char* name : kNames) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  static constexpr const char* kNames[] = {
      "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION",
      "DISPLAY",         "WAYLAND_DISPLAY",   "XDG_RUNTIME_DIR"};
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(SdlEnvironment, HeadlessOverridesTheEnvironmentAndOtherwiseFollowsIt) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  {
    SdlDesktop desktop;
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  }
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  EXPECT_THROW(SdlDesktop(), std::runtime_error);
  {
    SdlDesktop desktop({.headless = true});
    EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
  }
}

// What leads to a display: a name of one, a driver asked for, or a Wayland socket where the
// default one would be; an empty variable is none.
TEST(SdlDisplayLookup, ANamedDisplayOrDriverOrTheDefaultWaylandSocket) {
  char folder[] = "/tmp/quintara-runtime-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string socketPath = std::string(folder) + "/wayland-0";
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  char plain[] = "/tmp/quintara-runtime-XXXXXX";
  ASSERT_NE(::mkdtemp(plain), nullptr);
  std::fclose(std::fopen((std::string(plain) + "/wayland-0").c_str(), "w"));  // no socket
  struct Case {
    const char *display, *wayland, *runtime, *driver;
    bool leads;
  } const cases[] = {
      {":0", nullptr, nullptr, nullptr, true},
      {nullptr, "wayland-1", nullptr, nullptr, true},
      {nullptr, nullptr, nullptr, "x11", true},
      {nullptr, nullptr, folder, nullptr, true},
      {nullptr, nullptr, nullptr, nullptr, false},
      {"", "", "", "", false},
      {nullptr, nullptr, "/nonexistent-quintara-runtime", nullptr, false},
      {nullptr, nullptr, plain, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeadsToADisplay(c.display, c.wayland, c.runtime, c.driver), c.leads)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
        << (c.runtime ? c.runtime : "-") << " " << (c.driver ? c.driver : "-");
  }
  ::close(fd);
  std::remove(socketPath.c_str());
  std::remove((std::string(plain) + "/wayland-0").c_str());
  ::rmdir(folder);
  ::rmdir(plain);
}

// With no display SDL picks its offscreen driver by itself; the program would then run unseen,
// holding the one-instance lock, so every later start would quietly end.
TEST_F(SdlEnvironment, NoDisplayIsAnErrorUnlessTheOffscreenDriverIsNamed) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("XDG_RUNTIME_DIR", "/nonexistent-quintara-runtime", 1);  // no Wayland socket either
  unsetenv("SDL_VIDEODRIVER");
  try {
    SdlDesktop desktop;
    ADD_FAILURE() << "no driver named, and yet a desktop";
  } catch (const std::runtime_error& e) {
    // The way to run it without a desktop is Xvfb, not a driver that shows nothing.
    const std::string message = e.what();
    EXPECT_NE(message.find("Xvfb"), std::string::npos) << message;
    EXPECT_EQ(message.find("dummy"), std::string::npos) << message;
    EXPECT_EQ(message.find("SDL_VIDEODRIVER"), std::string::npos) << message;
  }
  setenv("SDL_VIDEODRIVER", "", 1);
  EXPECT_THROW(SdlDesktop(), std::runtime_error) << "an empty name";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlDesktop named;
  EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
}

// The backend behind the program's platform interface: the same refusal without a display, as
// a reason rather than an exception, SDL stopped again after it and after a message box that
// has no display to go to; a window on a named driver; and still one window at a time.
TEST_F(SdlEnvironment, ThePlatformRefusesWithoutADisplayAndOpensOnANamedDriver) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("XDG_RUNTIME_DIR", "/nonexistent-quintara-runtime", 1);
  unsetenv("SDL_VIDEODRIVER");
  SdlPlatform platform;
  const OpenedWindow none = platform.OpenWindow();
  EXPECT_EQ(none.window, nullptr);
  EXPECT_NE(none.refusal.find("no display"), std::string::npos) << none.refusal;
  EXPECT_NE(none.refusal.find("xvfb-run quintara"), std::string::npos) << none.refusal;
  EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL left running after the refusal";
  platform.ShowStartupError("Quintara Lottery Analyzer", "The program cannot start.");
  EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL left running after the message";

  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  OpenedWindow opened = platform.OpenWindow();
  ASSERT_NE(opened.window, nullptr) << opened.refusal;
  EXPECT_TRUE(opened.refusal.empty());
  EXPECT_NE(dynamic_cast<SdlDesktop*>(opened.window.get()), nullptr);
  const OpenedWindow second = platform.OpenWindow();
  EXPECT_EQ(second.window, nullptr);
  EXPECT_NE(second.refusal.find("only one at a time"), std::string::npos) << second.refusal;
  opened.window.reset();
  EXPECT_EQ(SDL_WasInit(0), 0u);
}

}  // namespace
