// One running copy per user: an exclusive flock on a lock file held for the life of the process.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/DataPaths.h"

// $XDG_RUNTIME_DIR/quintara.lock (ignored when unset, empty or not absolute), otherwise
// quintara.lock in the data folder. nullopt when neither can be named.
std::optional<std::filesystem::path> InstanceLockPath(const EnvLookup& env = ProcessEnv);

class InstanceLock {
 public:
  // The lock of this user's session, at InstanceLockPath().
  InstanceLock();
  explicit InstanceLock(std::optional<std::filesystem::path> path);
  ~InstanceLock();  // releases the lock
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False only when another process holds the lock: that is the running instance. When the lock
  // file cannot be made at all there is no way to tell, and the program had better start than
  // refuse to, so this gives true with Held() false. Creates the data folder (0700) when the
  // lock file goes there. Calling it again while the lock is held gives true.
  bool TryAcquire();
  bool Held() const { return fd_ >= 0; }
  void Release();

  const std::optional<std::filesystem::path>& Path() const { return path_; }

 private:
  std::optional<std::filesystem::path> path_;
  int fd_ = -1;
};
