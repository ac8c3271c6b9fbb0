// A second start asks the running instance to bring its window to the front: a unix socket
// beside the one-instance lock, listened on by the instance that holds the lock.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

// The socket beside a lock file: quintara.lock -> quintara.sock in the same folder.
std::filesystem::path RaiseSocketPath(const std::filesystem::path& lockPath);

// Connects to the running instance's socket and asks it to raise its window. True when the
// request was delivered (the instance then raises its window on its own time).
bool AskRunningInstanceToRaise(const std::filesystem::path& socket);

// Listens on the socket for as long as it lives; each request calls onRaise on the listening
// thread. Only the holder of the instance lock may make one: it replaces a socket left behind.
class RaiseListener {
 public:
  RaiseListener() = default;
  ~RaiseListener();  // stops the thread and removes the socket
  RaiseListener(const RaiseListener&) = delete;
  RaiseListener& operator=(const RaiseListener&) = delete;

  // False (and nothing listens) when the socket cannot be made: a second start then only ends.
  bool Start(const std::filesystem::path& socket, std::function<void()> onRaise);
  void Stop();
  bool Listening() const { return listenFd_ >= 0; }

 private:
  void Serve();

  std::optional<std::filesystem::path> path_;
  std::function<void()> onRaise_;
  int listenFd_ = -1;
  int stopPipe_[2] = {-1, -1};  // a byte on it ends the thread's wait
  std::thread thread_;
};
