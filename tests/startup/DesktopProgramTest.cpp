// The desktop program's run on a stand-in backend: what it asks of the window, and how a start
// ends when the backend, the history or the lock says no.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "history/DrawHistory.h"
#include "startup/DesktopProgram.h"
#include "startup/InstanceLock.h"
#include "startup/RaiseChannel.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the program did with its window, kept after the window is gone.
struct WindowLog {
  std::optional<Surface> icon;
  std::function<bool(Point)> dragArea;
  int presents = 0;
  std::string title;
  int raises = 0;
  bool destroyed = false;
  std::mutex mutex;
  std::condition_variable raised;
};

// A window whose only event is a close, after `beforeClose` has run on the first wait.
class StandInWindow final : public PlatformWindow {
 public:
  StandInWindow(WindowLog& log, std::function<void()> beforeClose)
      : log_(log), beforeClose_(std::move(beforeClose)) {}
  ~StandInWindow() override { log_.destroyed = true; }

  std::optional<Event> WaitEvent() override {
    if (closed_) return std::nullopt;
    if (beforeClose_) beforeClose_();
    closed_ = true;
    return CloseRequest{};
  }
  std::optional<Event> PollEvent() override { return std::nullopt; }
  void Present(const Surface& frame) override {
    EXPECT_EQ(frame.Width(), 640);
    EXPECT_EQ(frame.Height(), 480);
    ++log_.presents;
  }
  void SetTitle(const std::string& title) override { log_.title = title; }
  void Minimise() override {}
  void SetIcon(const Surface& icon) override { log_.icon = icon; }
  void SetDragArea(std::function<bool(Point)> isDragArea) override {
    log_.dragArea = std::move(isDragArea);
  }
  void RequestRaise() const override {
    std::lock_guard lock(log_.mutex);
    ++log_.raises;
    log_.raised.notify_all();
  }

 private:
  WindowLog& log_;
  std::function<void()> beforeClose_;
  bool closed_ = false;
};

class StandInPlatform final : public Platform {
 public:
  // refusal empty: a window opens.
  explicit StandInPlatform(std::string refusal = {}, std::function<void()> beforeClose = {})
      : refusal_(std::move(refusal)), beforeClose_(std::move(beforeClose)) {}

  OpenedWindow OpenWindow() override {
    ++opens;
    if (!refusal_.empty()) return {nullptr, refusal_};
    return {std::make_unique<StandInWindow>(log, beforeClose_), {}};
  }
  void ShowStartupError(const std::string& title, const std::string& message) override {
    errors.push_back(title + "|" + message);
  }

  WindowLog log;
  int opens = 0;
  std::vector<std::string> errors;

 private:
  std::string refusal_;
  std::function<void()> beforeClose_;
};

// A data home and a runtime folder of their own, in a temporary folder.
class DesktopProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qdesktop-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "data" / "quintara");
    fs::create_directories(root_ / "run");
    Keep("XDG_DATA_HOME", (root_ / "data").string());
    Keep("XDG_RUNTIME_DIR", (root_ / "run").string());
    LoadBuiltInHistory();
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    LoadBuiltInHistory();
    fs::remove_all(root_);
  }
  void Keep(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  fs::path HistoryFile() const { return root_ / "data" / "quintara" / "history.sqlite3"; }
  fs::path LockFile() const { return root_ / "data" / "quintara" / "quintara.lock"; }

  fs::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Every backend's window gets the icon and the drag area before it shows its first frame.
TEST_F(DesktopProgram, TheWindowGetsItsIconDragAreaTitleAndFrame) {
  StandInPlatform platform;
  EXPECT_EQ(RunDesktopProgram(platform), 0);
  EXPECT_EQ(platform.opens, 1);
  EXPECT_TRUE(platform.errors.empty());
  const WindowLog& log = platform.log;
  ASSERT_TRUE(log.icon.has_value()) << "no icon set";
  EXPECT_EQ(log.icon->Width(), 32);
  EXPECT_EQ(log.icon->Height(), 32);
  EXPECT_GE(log.presents, 1);
  EXPECT_EQ(log.title, MainWindowTitle);
  EXPECT_TRUE(log.destroyed);
  EXPECT_TRUE(log.dragArea) << "no drag area set";
}

// The drag area asks the running desktop: the caption drags, its boxes and the client do not.
TEST_F(DesktopProgram, TheDragAreaIsTheCaptionWithoutItsBoxes) {
  std::vector<std::pair<Point, bool>> answers;
  StandInPlatform* self = nullptr;
  StandInPlatform platform({}, [&] {
    for (const Point p : {Point{320, 10}, Point{8, 10}, Point{631, 10}, Point{320, 200}})
      answers.push_back({p, self->log.dragArea(p)});
  });
  self = &platform;
  EXPECT_EQ(RunDesktopProgram(platform), 0);
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_TRUE(answers[0].second) << "the caption's middle";
  EXPECT_FALSE(answers[1].second) << "the system-menu box";
  EXPECT_FALSE(answers[2].second) << "the minimise box";
  EXPECT_FALSE(answers[3].second) << "the client area";
}

// A backend that refuses (no display) ends the start with its reason and status 1; the lock is
// free again for the next start.
TEST_F(DesktopProgram, ARefusedWindowEndsTheStartWithItsReason) {
  StandInPlatform platform("no display to show the window on");
  ::testing::internal::CaptureStderr();
  const int status = RunDesktopProgram(platform);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "quintara: no display to show the window on\n");
  EXPECT_TRUE(platform.errors.empty()) << "no message box without a display";
  EXPECT_EQ(InstanceLock(std::vector<fs::path>{LockFile()}, "next").Acquire(),
            LockOutcome::Acquired);
}

// A history file that cannot be trusted: the message on stderr and in the backend's message
// box, the window opened meanwhile never shown, and the file left as it is.
TEST_F(DesktopProgram, ARefusedHistoryIsShownAndTheWindowNeverAppears) {
  {
    std::ofstream out(HistoryFile(), std::ios::binary);
    out << "not a history file at all, and long enough to be looked at";
  }
  StandInPlatform platform;
  ::testing::internal::CaptureStderr();
  const int status = RunDesktopProgram(platform);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.rfind("quintara: ", 0), 0u) << err;
  EXPECT_NE(err.find("history.sqlite3"), std::string::npos) << err;
  ASSERT_EQ(platform.errors.size(), 1u);
  EXPECT_EQ(
      platform.errors[0].rfind(std::string(MainWindowTitle) + "|The program cannot start.\n\n", 0),
      0u)
      << platform.errors[0];
  EXPECT_NE(platform.errors[0].find("history.sqlite3"), std::string::npos);
  EXPECT_EQ(platform.log.presents, 0);
  EXPECT_TRUE(platform.log.destroyed);
}

// Another copy holds the lock: this start opens no window and ends with 0.
TEST_F(DesktopProgram, ASecondStartOpensNoWindow) {
  InstanceLock running(std::vector<fs::path>{LockFile()}, "quintara");
  ASSERT_EQ(running.Acquire(), LockOutcome::Acquired);
  StandInPlatform platform;
  ::testing::internal::CaptureStderr();
  const int status = RunDesktopProgram(platform);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(platform.opens, 0);
  EXPECT_EQ(err, "quintara: already running\n") << "nobody listens on the socket here";
}

// While the program runs, a second start's request reaches the window as a raise.
TEST_F(DesktopProgram, ARaiseRequestReachesTheWindow) {
  StandInPlatform* self = nullptr;
  bool delivered = false;
  int raises = 0;
  StandInPlatform platform({}, [&] {
    delivered = AskRunningInstanceToRaise(RaiseSocketPath(LockFile()));
    WindowLog& log = self->log;
    std::unique_lock lock(log.mutex);
    log.raised.wait_for(lock, 30s, [&] { return log.raises > 0; });  // guards a hang only
    raises = log.raises;
  });
  self = &platform;
  EXPECT_EQ(RunDesktopProgram(platform), 0);
  EXPECT_TRUE(delivered);
  EXPECT_EQ(raises, 1);
}

}  // namespace
