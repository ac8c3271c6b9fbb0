// One running copy per user: an exclusive flock on a lock file held for the life of the process.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "startup/DataPaths.h"

// Where the lock is: quintara.lock in the data folder, beside the history file (the folder of the
// file a symbolic link history.sqlite3 points to), whatever the rest of the environment says.
// Empty when there is no data folder.
std::vector<std::filesystem::path> InstanceLockPaths(const EnvLookup& env = ProcessEnv);
// The first of them; nullopt when there is none.
std::optional<std::filesystem::path> InstanceLockPath(const EnvLookup& env = ProcessEnv);

enum class LockOutcome {
  Acquired,       // this process holds it now
  HeldElsewhere,  // another process holds it: Holder() says which
  Failed,         // no lock file could be made or opened anywhere: Failure() says why
};

class InstanceLock {
 public:
  // The lock of this user's session at InstanceLockPaths(), taken by holder ("quintara",
  // "quintara-history import", ...), which the lock file names while it is held.
  explicit InstanceLock(std::string holder = "quintara", const EnvLookup& env = ProcessEnv);
  InstanceLock(std::vector<std::filesystem::path> paths, std::string holder);
  ~InstanceLock();  // releases the lock
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Tries each path in turn; the next only when a lock file cannot be created or opened at one
  // (a folder in its place, a runtime folder that cannot be written), never when one is held.
  // Creates the data folder (0700) when the lock file goes there. Never waits. Calling it again
  // while the lock is held gives Acquired.
  LockOutcome Acquire();
  bool Held() const { return fd_ >= 0; }
  void Release();

  // The lock file in use once acquired, or the one another process holds.
  const std::optional<std::filesystem::path>& Path() const { return path_; }
  const std::string& Failure() const { return failure_; }
  // Who holds it (as that process wrote it; "quintara" when it wrote nothing yet).
  const std::string& Holder() const { return holder_; }

 private:
  std::vector<std::filesystem::path> paths_;
  std::string name_;
  std::optional<std::filesystem::path> path_;
  std::string failure_, holder_;
  int fd_ = -1;
};

// The message for a lock this process could not take: "quintara is running; close it first",
// "another quintara-history import is running", or why no lock could be taken.
std::string LockRefusal(const InstanceLock& lock);
