// The single-instance lock file.
#include "startup/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* ProgramName = "quintara";
constexpr const char* ToolName = "quintara-history";

std::string SystemError(const std::string& what, int error) {
  return what + " (" + std::strerror(error) + ")";
}

// What the holder wrote into the lock file; the program's name when nothing is there yet.
std::string ReadHolder(int fd) {
  char text[64] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  std::string holder = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
  while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0')) holder.pop_back();
  return holder.empty() ? ProgramName : holder;
}

}  // namespace

std::vector<std::filesystem::path> InstanceLockPaths(const EnvLookup& env) {
  // Beside the history and nowhere else: a program started without the session's environment
  // (cron, sudo -u, ssh) must meet the same lock as the one started from the desktop.
  std::vector<std::filesystem::path> paths;
  if (auto folder = DataFolder(env)) paths.push_back(*folder / "quintara.lock");
  return paths;
}

std::optional<std::filesystem::path> InstanceLockPath(const EnvLookup& env) {
  const auto paths = InstanceLockPaths(env);
  if (paths.empty()) return std::nullopt;
  return paths.front();
}

InstanceLock::InstanceLock(std::string holder, const EnvLookup& env)
    : InstanceLock(InstanceLockPaths(env), std::move(holder)) {}

InstanceLock::InstanceLock(std::vector<std::filesystem::path> paths, std::string holder)
    : paths_(std::move(paths)), name_(std::move(holder)) {}

InstanceLock::~InstanceLock() {
  Release();
}

LockOutcome InstanceLock::Acquire() {
  if (Held()) return LockOutcome::Acquired;
  if (paths_.empty()) {
    failure_ = NoHomeFolderMessage;
    return LockOutcome::Failed;
  }
  std::string reasons;
  for (const auto& path : paths_) {
    auto note = [&](const std::string& why) { reasons += (reasons.empty() ? "" : "; ") + why; };
    if (path.has_parent_path() && !MakePrivateFolder(path.parent_path())) {
      note("cannot create the folder " + path.parent_path().string());
      continue;
    }
    // Close-on-exec: a process we might start must not keep the lock alive after we are gone.
    // Non-blocking and not through a symbolic link: whatever is put there cannot hang the start.
    int fd;
    do {
      fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      note(SystemError("cannot open the lock file " + path.string(), errno));
      continue;
    }
    int rc;
    do {
      rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
      fd_ = fd;
      path_ = path;
      // Says who holds it, so that a refused process can tell the user.
      const std::string text = name_ + "\n";
      if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) < 0) {
        // The lock holds without its note; refused processes then assume the program.
      }
      return LockOutcome::Acquired;
    }
    const int error = errno;
    if (error == EWOULDBLOCK) {
      path_ = path;  // where the running copy can be asked to show itself
      holder_ = ReadHolder(fd);
      ::close(fd);
      return LockOutcome::HeldElsewhere;
    }
    ::close(fd);
    note(SystemError("cannot lock " + path.string(), error));
  }
  failure_ = "no instance lock can be taken: " + reasons;
  return LockOutcome::Failed;
}

void InstanceLock::Release() {
  // The file stays: removing it would let a third start lock a new file beside a holder.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.reset();
}

std::string LockRefusal(const InstanceLock& lock) {
  if (!lock.Failure().empty()) return lock.Failure();
  if (lock.Holder().rfind(ToolName, 0) == 0) return "another " + lock.Holder() + " is running";
  return std::string(ProgramName) + " is running; close it first";
}
