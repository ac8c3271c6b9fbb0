// Folders, renames, syncs and file kinds for the history store.
#include "history/HistoryDisk.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace history_file {

namespace {

// Reached only after S_ISREG has failed, so regular files never get here. The last return covers
// kinds that none of the tests name.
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
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file passes as one. Only ENOENT can mean
  // absent; after another error, such as EACCES, nobody knows what is there, so the path is
  // refused.
  if (::stat(path.c_str(), &st) != 0) {
    const int error = errno;
    if (error != ENOENT) return SystemError(what + " " + path + " cannot be reached", error);
    // A missing name and a link whose target is missing both give ENOENT from stat. lstat looks at
    // the name itself and tells them apart.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      return what + " " + path + " is a symbolic link to a file that does not exist";
    }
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

// "h.db" gives ".", "/h.db" gives "/" and "/x/h.db" gives "/x".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // errno is kept before close, which may overwrite it.
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

std::string MakeFolders(const std::string& folder) {
  std::size_t end = 0;
  // Each round takes one more part of the path: "/a/b" is tried as "/a", then as "/a/b" once find
  // returns npos and substr takes the whole. Starting the search at end + 1 skips a leading slash.
  while (end != std::string::npos) {
    end = folder.find('/', end + 1);
    const std::string part = folder.substr(0, end);
    struct stat st {};
    if (::stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode))
        return "cannot create the folder " + part + " (a file is in the way)";
      // A folder that was already there keeps its mode.
      continue;
    }
    if (errno != ENOENT) return SystemError("cannot reach the folder " + part, errno);
    if (::mkdir(part.c_str(), 0700) == 0) {
      ::chmod(part.c_str(), 0700);  // the umask may have taken bits away
      // The new name is an entry of the parent folder, so the parent is what gets synced.
      SyncFolder(FolderOf(part));
    } else if (errno != EEXIST) {  // EEXIST: made by someone else just now
      return SystemError("cannot create the folder " + part, errno);
    }
  }
  return {};
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL and ENOSYS mean the flag or the call is not supported here. Other errors, EEXIST among
  // them, are the answer itself.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without RENAME_NOREPLACE: a hard link fails on an existing name too.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

std::string CheckPathKinds(const std::string& path, bool* exists) {
  // CheckKind's message starts with "the path " and the path; the replace drops the path, so "the
  // path /x/h.db is a folder" becomes "the path is a folder".
  if (std::string fault = CheckKind(path, "the path", exists); !fault.empty()) {
    return fault.replace(0, std::string("the path ").size() + path.size(), "the path");
  }
  bool journal = false;
  return CheckKind(path + "-journal", "its journal", &journal);
}

std::string RefuseHistoryTarget(const std::string& path, const std::string& target) {
  struct stat wanted {};
  if (::stat(target.c_str(), &wanted) != 0) return {};  // nothing there yet: a new name
  for (const std::string& ours : {path, path + "-journal"}) {
    struct stat st {};
    // Device and inode together identify a file whatever name led to it. An absent journal fails
    // its stat and matches nothing.
    if (::stat(ours.c_str(), &st) == 0 && st.st_dev == wanted.st_dev &&
        st.st_ino == wanted.st_ino) {
      return target + " is the history file" +
             (ours == path ? std::string() : std::string("'s journal")) + " " + ours +
             "; choose another file";
    }
  }
  return {};
}

void RemoveLeftovers(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::size_t slash = path.find_last_of('/');
  // For "/x/h.db" the prefix is "h.db.new-", which matches both "h.db.new-Ab12Cd" and
  // "h.db.new-Ab12Cd-journal".
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".new-";
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  bool removed = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string full = folder + "/" + name;
    struct stat st {};
    // Only our own regular files: never a folder or whatever else someone named so.
    if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0)
      removed = true;
  }
  ::closedir(dir);
  if (removed) SyncFolder(folder);
}

TempFileBeside::TempFileBeside(const std::string& path, const char* suffix)
    : path_(path + suffix + "XXXXXX") {
  // mkstemp writes the six random characters over the X's inside path_ itself, so Path() then
  // gives the real name.
  const int fd = ::mkstemp(path_.data());
  if (fd < 0) {
    error_ = errno;
    return;
  }
  ::close(fd);
}

TempFileBeside::~TempFileBeside() {
  // After a failed creation no file here belongs to this object, so nothing is deleted.
  if (error_ != 0) return;
  if (!kept_) ::unlink(path_.c_str());
  ::unlink((path_ + "-journal").c_str());
}

}  // namespace history_file
