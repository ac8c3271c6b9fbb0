// Folders, renames, syncs and file kinds for the history store.
#include "history/HistoryDisk.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace history_file {

namespace {

// Both callers test S_ISREG first, so a regular file never gets here; it would come out as "a
// special file". A symbolic link doesn't show either, since both modes come from stat, which
// follows links.
const char* KindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "a special file";
}

// The kind check of one path; what names it in the message ("the file", "its journal").
std::string CheckKind(const std::string& path, const std::string& what, bool* exists) {
  *exists = false;
  // stat follows links, so what counts is the kind of file the path leads to.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // Kept in a variable because building the message and the lstat below may change errno.
    const int error = errno;
    if (error != ENOENT) return SystemError(what + " " + path + " cannot be reached", error);
    // ENOENT from stat means either that nothing is there or that a link leads nowhere; lstat
    // looks at the link itself and tells the two apart.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      return what + " " + path + " is a symbolic link to a file that does not exist";
    }
    // An absent file is no fault: the result is empty and *exists stays false.
    return {};
  }
  if (!S_ISREG(st.st_mode)) {
    return what + " " + path + " is " + KindName(st.st_mode) + ", not a regular file";
  }
  *exists = true;
  return {};
}

}  // namespace

std::string SystemError(const std::string& what, int error) {
  return what + " (" + std::strerror(error) + ")";
}

// "/a/b" gives "/a", "/b" gives "/" and "b" gives ".". The root case needs its own line because
// the cut at slash 0 would leave an empty string.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // errno is read before close, which may overwrite it.
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

std::string MakeFolders(const std::string& folder) {
  std::size_t end = 0;
  while (end != std::string::npos) {
    // Searching from end + 1 steps over a leading slash, so "/a/b" is handled as "/a" and then
    // "/a/b". When no slash is left, end is npos, substr takes the whole path and the loop ends
    // after this pass.
    end = folder.find('/', end + 1);
    const std::string part = folder.substr(0, end);
    struct stat st {};
    if (::stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode))
        return "cannot create the folder " + part + " (a file is in the way)";
      continue;
    }
    if (errno != ENOENT) return SystemError("cannot reach the folder " + part, errno);
    if (::mkdir(part.c_str(), 0700) == 0) {
      ::chmod(part.c_str(), 0700);  // the umask may have taken bits away
      // The new name lives in the parent folder, so that is what gets synced. The result is
      // ignored: a failed sync doesn't stop the creation.
      SyncFolder(FolderOf(part));
    } else if (errno != EEXIST) {  // EEXIST: made by someone else just now
      return SystemError("cannot create the folder " + part, errno);
    }
  }
  return {};
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two errors mean that the flag or the call isn't supported, so the link below is worth
  // trying. Any other, EEXIST included, is the final answer.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without RENAME_NOREPLACE: a hard link fails on an existing name too.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

std::string CheckPathKinds(const std::string& path, bool* exists) {
  if (std::string fault = CheckKind(path, "the path", exists); !fault.empty()) {
    // CheckKind opens each message with "the path " and the path itself. Both are cut and "the
    // path" put back, so "the path /a/b is a folder" becomes "the path is a folder".
    return fault.replace(0, std::string("the path ").size() + path.size(), "the path");
  }
  // CheckKind needs somewhere to write this, but whether the journal exists isn't passed on.
  bool journal = false;
  return CheckKind(path + "-journal", "its journal", &journal);
}

std::string LockFileOf(const std::string& path) {
  return FolderOf(path) + "/quintara.lock";
}

std::string ResolvedPath(const std::string& path) {
  // realpath succeeds only when the whole path exists. With nullptr it allocates the result, which
  // must be freed here.
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    std::string resolved(real);
    std::free(real);
    return resolved;
  }
  std::string target = path;
  char link[4096];
  // The bound ends a circle of links, which would otherwise be followed forever.
  for (int hops = 0; hops < 40; ++hops) {  // a dangling symlink: follow it to where it points
    const ssize_t n = ::readlink(target.c_str(), link, sizeof link - 1);
    // Fails when target is no link or doesn't exist, which is the end of the chain.
    if (n < 0) break;
    // readlink writes no terminating zero, so the length has to come from n.
    const std::string to(link, static_cast<std::size_t>(n));
    // A relative link counts from the folder that holds it: "/a/link" pointing to "b/c" becomes
    // "/a/b/c". An absolute one replaces target altogether.
    const std::size_t slash = target.rfind('/');
    target =
        to.starts_with('/') || slash == std::string::npos ? to : target.substr(0, slash + 1) + to;
  }
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // Without a real last name there is nothing to append to the resolved folder.
  if (name.empty() || name == "." || name == "..") return target;
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return target;
  std::string resolved(real);
  std::free(real);
  // For the root the folder part is dropped, giving "/name" and not "//name".
  return (resolved == "/" ? "" : resolved) + "/" + name;
}

std::string RealHistoryPath(const std::string& path) {
  struct stat link {};
  struct stat file {};
  // A dangling link or a link to a folder comes back unresolved, so a later check of path still
  // meets the link itself.
  if (path.empty() || ::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
      ::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
    return path;
  return ResolvedPath(path);
}

std::string RefuseHistoryTarget(const std::string& path, const std::string& target) {
  const std::string journal = path + "-journal";
  const std::string lock = LockFileOf(path);
  auto what = [&](const std::string& ours) {
    return ours == path      ? std::string("the history file ")
           : ours == journal ? std::string("the history file's journal ")
                             : std::string("the history's lock file ");
  };
  struct stat wanted {};
  const bool exists = ::stat(target.c_str(), &wanted) == 0;
  const std::string resolved = ResolvedPath(target);
  for (const std::string& ours : {path, journal, lock}) {
    struct stat st {};
    const bool sameInode = exists && ::stat(ours.c_str(), &st) == 0 && st.st_dev == wanted.st_dev &&
                           st.st_ino == wanted.st_ino;
    // Both tests are needed: the inode finds hard links, whose names differ, while the resolved
    // name finds a journal or lock file that doesn't exist yet and so has no inode.
    if (sameInode || resolved == ResolvedPath(ours))
      return target + " is " + what(ours) + ours + "; choose another file";
  }
  if (target.ends_with("-journal")) {
    return target + " is named like the journal of " +
           target.substr(0, target.size() - std::string_view("-journal").size()) +
           ", which SQLite would take it for; choose another name";
  }
  return {};
}

std::string RefuseCopyTarget(const std::string& target) {
  struct stat st {};
  // When stat fails, as for a new name, this check has no objection.
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    return target + " is " + KindName(st.st_mode) +
           ": a copy is written only onto a regular file or a new name";
  }
  const std::string journal = target + "-journal";
  // lstat, so that even a dangling link under the journal's name counts.
  if (::lstat(journal.c_str(), &st) == 0) {
    return "a journal " + journal + " lies beside " + target +
           ", left by a cut-off write to that file; SQLite would roll it back onto the copy. "
           "Remove it, or choose another name";
  }
  return {};
}

namespace {

constexpr std::string_view TempInfix = ".tmp-";
constexpr std::string_view OldTempInfix = ".new-";  // cut-off first saves of earlier versions
constexpr std::size_t TempRandom = 6;               // mkstemp's XXXXXX
constexpr std::string_view JournalSuffix = "-journal";

// The NAME of a temporary file's name NAME.tmp-XXXXXX (or of its journal), or nothing.
std::optional<std::string_view> TempBase(std::string_view name, bool* journal) {
  *journal = name.ends_with(JournalSuffix);
  if (*journal) name.remove_suffix(JournalSuffix.size());
  for (std::string_view infix : {TempInfix, OldTempInfix}) {
    const std::size_t tail = infix.size() + TempRandom;
    // The comparison is strict so that NAME can't be empty: ".tmp-abc123" has 11 characters, just
    // the tail, and is passed over, while "h.db.tmp-abc123" gives "h.db".
    if (name.size() > tail && name.substr(name.size() - tail, infix.size()) == infix)
      return name.substr(0, name.size() - tail);
  }
  return std::nullopt;
}

// A regular file that no running program holds locked.
bool Unused(const std::string& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // O_NOFOLLOW and O_NONBLOCK cover a file swapped after the lstat: a link isn't followed and a
  // FIFO doesn't block the open.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  // TempFileBeside holds this same lock while it lives, so getting it means no such owner is left.
  // Closing fd releases it again.
  const bool unused = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return unused;
}

// The view points into path, which must outlive it.
std::string_view PathName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
}

void RemoveLeftoversMatching(const std::string& folder,
                             const std::function<bool(std::string_view)>& ours) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  // Names are collected first and deleted after the folder is closed, temporary files before
  // journals, since a journal's fate depends on whether its file is still there.
  std::vector<std::string> temps, journals;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    bool journal = false;
    const auto base = TempBase(name, &journal);
    if (!base || !ours(*base)) continue;
    (journal ? journals : temps).push_back(folder + "/" + name);
  }
  ::closedir(dir);
  bool removed = false;
  for (const std::string& temp : temps) {
    if (Unused(temp) && ::unlink(temp.c_str()) == 0) removed = true;
  }
  // A temporary file's journal goes once the file itself is gone (or was never made whole).
  for (const std::string& journal : journals) {
    struct stat st {};
    const std::string temp = journal.substr(0, journal.size() - JournalSuffix.size());
    // The file was left, perhaps because it is in use, so its journal must stay too.
    if (::lstat(temp.c_str(), &st) == 0) continue;
    if (::lstat(journal.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(journal.c_str()) == 0)
      removed = true;
  }
  // One sync covers all removals.
  if (removed) SyncFolder(folder);
}

}  // namespace

void RemoveLeftovers(const std::string& path) {
  const std::string name(PathName(path));
  RemoveLeftoversMatching(FolderOf(path), [&](std::string_view base) { return base == name; });
}

void RemoveLeftoversIn(const std::string& folder, bool (*ours)(std::string_view name)) {
  RemoveLeftoversMatching(folder, ours);
}

TempFileBeside::TempFileBeside(const std::string& path)
    : path_(path + std::string(TempInfix) + std::string(TempRandom, 'X')) {
  // mkostemp replaces the X's inside path_ itself, so path_ holds the real name from here on.
  fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  // The lock tells a later clean-up that this one is still in use.
  ::flock(fd_, LOCK_EX | LOCK_NB);
}

TempFileBeside::~TempFileBeside() {
  // Creation failed, so there is nothing to delete or close.
  if (error_ != 0) return;
  // After Keep the file lives under another name and must not be deleted. The descriptor is closed
  // last, so the lock holds until the clean-up is done.
  if (!kept_) ::unlink(path_.c_str());
  ::unlink((path_ + "-journal").c_str());
  ::close(fd_);
}

}  // namespace history_file
