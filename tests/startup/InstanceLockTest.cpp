// The single-instance lock between real processes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "startup/InstanceLock.h"

namespace {

constexpr int kAcquired = 10, kRefused = 20;

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qlockXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    lockFile_ = root_ / "quintara.lock";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // A second start of the program, in its own process: what its Acquire says.
  int OtherProcessTries() const {
    const pid_t pid = fork();
    if (pid == 0) {
      InstanceLock lock({lockFile_}, "quintara");
      _exit(lock.Acquire() == LockOutcome::Acquired ? kAcquired : kRefused);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status);
  }

  std::filesystem::path root_, lockFile_;
};

TEST_F(InstanceLockTest, ASecondProcessIsRefusedWhileTheFirstHoldsIt) {
  EXPECT_EQ(OtherProcessTries(), kAcquired);  // nobody holds it yet
  {
    InstanceLock first({lockFile_}, "quintara");
    ASSERT_EQ(first.Acquire(), LockOutcome::Acquired);
    ASSERT_TRUE(first.Held());
    EXPECT_EQ(first.Acquire(),
              LockOutcome::Acquired);  // asking again while holding it is no second instance
    EXPECT_EQ(OtherProcessTries(), kRefused);
    first.Release();
    EXPECT_FALSE(first.Held());
    EXPECT_EQ(OtherProcessTries(), kAcquired);
    ASSERT_EQ(first.Acquire(), LockOutcome::Acquired);
    EXPECT_EQ(OtherProcessTries(), kRefused);
  }  // the destructor lets go
  EXPECT_EQ(OtherProcessTries(), kAcquired);
  EXPECT_TRUE(std::filesystem::exists(lockFile_));
}

TEST_F(InstanceLockTest, TheLockDiesWithItsProcess) {
  int ready[2], finish[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(finish), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    close(finish[1]);
    InstanceLock lock({lockFile_}, "quintara-history import");
    const char got = lock.Acquire() == LockOutcome::Acquired && lock.Held() ? 'y' : 'n';
    if (write(ready[1], &got, 1) != 1) _exit(1);
    char c;
    while (read(finish[0], &c, 1) > 0) {
    }
    _exit(0);  // no destructor runs: the lock goes only because the process does
  }
  close(ready[1]);
  close(finish[0]);
  char got = 0;
  ASSERT_EQ(read(ready[0], &got, 1), 1);
  ASSERT_EQ(got, 'y');

  InstanceLock second({lockFile_}, "quintara");
  EXPECT_EQ(second.Acquire(), LockOutcome::HeldElsewhere);
  EXPECT_FALSE(second.Held());
  // The holder's name is what a refused process tells the user.
  EXPECT_EQ(second.Holder(), "quintara-history import");
  EXPECT_EQ(LockRefusal(second), "another quintara-history import is running");

  close(finish[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(ready[0]);
  EXPECT_EQ(second.Acquire(), LockOutcome::Acquired);
  EXPECT_TRUE(second.Held());
}

TEST_F(InstanceLockTest, FallsBackToAPrivateDataFolder) {
  const std::map<std::string, std::string> vars = {{"XDG_DATA_HOME", (root_ / "data").string()}};
  const EnvLookup env = [&vars](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
  InstanceLock lock(InstanceLockPaths(env), "quintara");
  ASSERT_EQ(lock.Acquire(), LockOutcome::Acquired);
  EXPECT_TRUE(lock.Held());
  const auto folder = root_ / "data" / "quintara";
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "quintara.lock"));
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A lock file that cannot be made falls back to the next place; when none can be made the
// program is refused with the reason, never run unlocked.
TEST_F(InstanceLockTest, AnUnusableLockFileFallsBackAndNoneAtAllRefuses) {
  std::ofstream(root_ / "file") << "x";
  std::filesystem::create_directory(root_ / "dir");
  std::filesystem::create_directory(root_ / "dir" / "quintara.lock");  // a folder in its place
  const std::filesystem::path blocked[] = {root_ / "file" / "quintara.lock",
                                           root_ / "dir" / "quintara.lock"};
  for (const auto& bad : blocked) {
    SCOPED_TRACE(bad.string());
    InstanceLock lock({bad, lockFile_}, "quintara");
    EXPECT_EQ(lock.Acquire(), LockOutcome::Acquired);
    EXPECT_EQ(lock.Path(), lockFile_);
    EXPECT_EQ(OtherProcessTries(), kRefused);  // the fallback is a real lock

    InstanceLock alone({bad}, "quintara");
    EXPECT_EQ(alone.Acquire(), LockOutcome::Failed);
    EXPECT_FALSE(alone.Held());
    EXPECT_NE(alone.Failure().find(bad.parent_path().string()), std::string::npos)
        << alone.Failure();
  }
  InstanceLock nowhere(std::vector<std::filesystem::path>{}, "quintara");
  EXPECT_EQ(nowhere.Acquire(), LockOutcome::Failed);
  EXPECT_EQ(LockRefusal(nowhere), "no home folder: set HOME or XDG_DATA_HOME");
}

}  // namespace
