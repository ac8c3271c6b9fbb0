// The raise request from a second start to the running instance, over the socket by the lock.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "startup/RaiseChannel.h"

namespace {

using namespace std::chrono_literals;

// Runs the raise request and its listener against a real Unix-domain socket in a fresh temporary
// folder for each test. AskRunningInstanceToRaise plays the second start and RaiseListener the
// running instance, whose callback from Counter bumps raised_. WaitForRaises blocks the test until
// that count arrives, so mutex_ and arrived_ join the two sides. Each listener is local to its
// test body and is gone before TearDown deletes the folder and the fixture that the callback
// points to.
class RaiseChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "qraiseXXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern holds the real folder name only after
    // this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    socket_ = RaiseSocketPath(root_ / "quintara.lock");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::function<void()> Counter() {
    return [this] {
      std::lock_guard lock(mutex_);
      ++raised_;
      arrived_.notify_all();
    };
  }
  // Waits for the listener's thread to have seen n requests; the wait only guards a hang.
  int WaitForRaises(int n) {
    std::unique_lock lock(mutex_);
    // The predicate is tested before sleeping, so raises that came in earlier are not missed. On a
    // timeout the lower count is returned and the caller's EXPECT_EQ fails.
    arrived_.wait_for(lock, 60s, [&] { return raised_ >= n; });
    return raised_;
  }

  std::filesystem::path root_, socket_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  int raised_ = 0;
};

TEST_F(RaiseChannel, SocketLiesBesideTheLock) {
  EXPECT_EQ(socket_, root_ / "quintara.sock");
}

TEST_F(RaiseChannel, EachRequestReachesTheListenerAndStopRemovesTheSocket) {
  RaiseListener listener;
  ASSERT_TRUE(listener.Start(socket_, Counter()));
  struct stat info {};
  ASSERT_EQ(::stat(socket_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  // The mask drops the file-type bits that st_mode also carries, leaving the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the user may ask";
  EXPECT_TRUE(AskRunningInstanceToRaise(socket_));
  EXPECT_TRUE(AskRunningInstanceToRaise(socket_));
  EXPECT_EQ(WaitForRaises(2), 2);
  listener.Stop();
  EXPECT_FALSE(std::filesystem::exists(socket_));
  EXPECT_FALSE(AskRunningInstanceToRaise(socket_)) << "nobody listens any more";
  EXPECT_EQ(raised_, 2);
}

TEST_F(RaiseChannel, NothingListeningIsNoDelivery) {
  EXPECT_FALSE(AskRunningInstanceToRaise(socket_)) << "no socket";
  // A socket file left by an instance that died.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket_.c_str());
  // bind creates the socket file and close does not remove it, which leaves a path that nobody
  // serves.
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
  ASSERT_TRUE(std::filesystem::exists(socket_));
  EXPECT_FALSE(AskRunningInstanceToRaise(socket_)) << "a dead socket";

  // The next holder of the lock takes its place.
  RaiseListener listener;
  ASSERT_TRUE(listener.Start(socket_, Counter()));
  EXPECT_TRUE(AskRunningInstanceToRaise(socket_));
  EXPECT_EQ(WaitForRaises(1), 1);
}

TEST_F(RaiseChannel, PathTooLongForASocketListensNowhere) {
  // The file name alone is 125 characters, more than the 108 bytes of sun_path on Linux.
  const std::filesystem::path longPath = root_ / (std::string(120, 'x') + ".sock");
  RaiseListener listener;
  EXPECT_FALSE(listener.Start(longPath, Counter()));
  EXPECT_FALSE(listener.Listening());
  EXPECT_FALSE(AskRunningInstanceToRaise(longPath));
  EXPECT_TRUE(std::filesystem::is_empty(root_));
}

}  // namespace
