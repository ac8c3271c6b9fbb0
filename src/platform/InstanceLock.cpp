// The single-instance lock file.
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

std::optional<std::filesystem::path> InstanceLockPath(const EnvLookup& env) {
  if (const char* runtime = env("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
    return std::filesystem::path(runtime) / "quintara.lock";
  }
  if (auto folder = DataFolder(env)) return *folder / "quintara.lock";
  return std::nullopt;
}

InstanceLock::InstanceLock() : InstanceLock(InstanceLockPath()) {}

InstanceLock::InstanceLock(std::optional<std::filesystem::path> path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::TryAcquire() {
  if (Held()) return true;
  if (!path_) return true;
  if (path_->has_parent_path() && !MakePrivateFolder(path_->parent_path())) return true;
  // Close-on-exec: a process we might start must not keep the lock alive after we are gone.
  int fd;
  do {
    fd = ::open(path_->c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return true;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    fd_ = fd;
    return true;
  }
  const bool heldElsewhere = errno == EWOULDBLOCK;
  ::close(fd);
  return !heldElsewhere;
}

void InstanceLock::Release() {
  // The file stays: removing it would let a third start lock a new file beside a holder.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}
