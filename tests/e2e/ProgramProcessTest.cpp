// The real quintara on SDL's offscreen driver: it runs, a second start asks it to raise its
// window and ends at once, and a termination request closes it normally.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Process.h"

namespace {

using namespace std::chrono_literals;
using e2e::Child;
using e2e::Scratch;

// SDL turns SIGTERM into a quit once its video subsystem is up: from then on the process catches
// the signal, which /proc shows. Before that a SIGTERM would simply kill it.
bool CatchesTermination(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
  }
  return false;
}

// Waits until the program has its screen up and runs (the timeout only guards against a hang).
::testing::AssertionResult ComesUp(Child& child) {
  if (!child.Started()) return ::testing::AssertionFailure() << "not started";
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while (child.Running() && !CatchesTermination(child.Pid()) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  if (!child.Running())
    return ::testing::AssertionFailure() << "quintara ended on its own: " << child.Err();
  if (!CatchesTermination(child.Pid()))
    return ::testing::AssertionFailure() << "SDL did not come up";
  return ::testing::AssertionSuccess();
}

class RunningQuintara : public ::testing::Test {
 protected:
  void SetUp() override {
    first_ = Start("first");
    ASSERT_TRUE(ComesUp(*first_));
  }

  // The offscreen driver with SDL's software renderer, as the platform's headless mode uses:
  // no GL stack is loaded (it allocates for good inside the driver, which LeakSanitizer reports).
  std::unique_ptr<Child> Start(const std::string& name) {
    auto env = scratch_.Environment();
    env["SDL_VIDEODRIVER"] = "offscreen";
    env["SDL_RENDER_DRIVER"] = "software";
    env["SDL_FRAMEBUFFER_ACCELERATION"] = "0";
    return std::make_unique<Child>(e2e::QuintaraPath(), std::vector<std::string>{}, env,
                                   scratch_.Path(name + ".out"), scratch_.Path(name + ".err"));
  }

  Scratch scratch_;
  std::unique_ptr<Child> first_;
};

TEST_F(RunningQuintara, SecondStartEndsAtOnceAndTheFirstKeepsRunning) {
  // The socket appears only once the first one answers on it (the wait only guards a hang).
  const auto socket = scratch_.Path("data/quintara/quintara.sock");
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!std::filesystem::exists(socket) && first_->Running() &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(std::filesystem::exists(socket)) << first_->Err();
  const auto second = Start("second");
  ASSERT_TRUE(second->Started());
  const std::optional<int> status = second->Wait(10s);
  ASSERT_TRUE(status.has_value()) << "the second quintara is still running";
  EXPECT_EQ(e2e::DescribeStatus(*status), "exit 0");
  EXPECT_EQ(second->Out(), "");
  // The first listens beside its lock, so the request reaches it.
  EXPECT_EQ(second->Err(), "quintara: already running; its window was brought to the front\n");
  EXPECT_TRUE(first_->Running()) << first_->Err();
}

TEST_F(RunningQuintara, TerminationClosesTheMainWindowAndEndsNormally) {
  first_->Signal(SIGTERM);
  const std::optional<int> status = first_->Wait(60s);
  ASSERT_TRUE(status.has_value()) << "quintara did not end";
  EXPECT_EQ(e2e::DescribeStatus(*status), "exit 0") << first_->Err();
  EXPECT_EQ(first_->Err(), "");
  // The lock went with it: the next start is a first start again.
  const auto next = Start("next");
  EXPECT_TRUE(ComesUp(*next));
}

// The command line answers without opening a window: with an X display that cannot be reached,
// an attempt to open one would end in exit 1.
TEST(QuintaraCommandLine, AnswersWithoutAWindow) {
  struct Case {
    std::vector<std::string> args;
    std::string status, outStart, err;
  } const cases[] = {
      {{"--help"}, "exit 0", "usage: quintara [--help | --version]\n", ""},
      {{"-h"}, "exit 0", "usage: quintara [--help | --version]\n", ""},
      {{"--version"}, "exit 0", "quintara " QUINTARA_VERSION_TEXT "\n", ""},
      {{"--bogus"}, "exit 2", "", "quintara: unknown argument --bogus (see --help)\n"},
      {{"--help", "more"}, "exit 2", "", "quintara: unknown argument more (see --help)\n"},
  };
  for (const Case& c : cases) {
    Scratch scratch;
    auto env = scratch.Environment();
    env["SDL_VIDEODRIVER"] = "x11";
    env["DISPLAY"] = ":none";
    Child child(e2e::QuintaraPath(), c.args, env, scratch.Path("out"), scratch.Path("err"));
    ASSERT_TRUE(child.Started());
    const std::optional<int> status = child.Wait(60s);
    ASSERT_TRUE(status.has_value()) << c.args[0] << ": still running";
    EXPECT_EQ(e2e::DescribeStatus(*status), c.status) << c.args[0] << ": " << child.Err();
    EXPECT_TRUE(child.Out().starts_with(c.outStart)) << c.args[0] << ": " << child.Out();
    if (c.outStart.empty()) {
      EXPECT_EQ(child.Out(), "") << c.args[0];
    }
    EXPECT_EQ(child.Err(), c.err) << c.args[0];
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("data/quintara/quintara.lock")))
        << c.args[0] << ": it went on to take the lock";
  }
}

// Without a display the program says so in its own words and nothing else reaches the terminal
// (no driver's complaint about a runtime folder), also when the history is refused and there is
// no message box to show it in.
TEST(QuintaraWithoutADisplay, OnlyItsOwnMessage) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "a damaged history" : "no history");
    Scratch scratch;
    auto env = scratch.Environment();
    env["DISPLAY"] = "";
    env["WAYLAND_DISPLAY"] = "";
    env["SDL_VIDEODRIVER"] = "";
    env["XDG_RUNTIME_DIR"] = "";
    std::string expected =
        "quintara: SDL: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY "
        "leads to one); to run without a desktop, start it under Xvfb: xvfb-run quintara\n";
    if (damaged) {
      std::filesystem::create_directories(scratch.Path("data/quintara"));
      std::ofstream(scratch.Path("data/quintara/history.sqlite3"), std::ios::binary)
          << "not a history file at all, and long enough to be looked at";
      expected = "";  // the history's refusal instead, checked below
    }
    Child child(e2e::QuintaraPath(), {}, env, scratch.Path("out"), scratch.Path("err"));
    ASSERT_TRUE(child.Started());
    const std::optional<int> status = child.Wait(60s);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(e2e::DescribeStatus(*status), "exit 1") << child.Err();
    if (damaged) {
      EXPECT_EQ(child.Err().rfind("quintara: history file ", 0), 0u) << child.Err();
      EXPECT_NE(child.Err().find("\n    quintara-history salvage FILE.csv\n"), std::string::npos)
          << child.Err();
      EXPECT_EQ(child.Err().find("XDG_RUNTIME_DIR"), std::string::npos) << child.Err();
    } else {
      EXPECT_EQ(child.Err(), expected);
    }
  }
}

}  // namespace
