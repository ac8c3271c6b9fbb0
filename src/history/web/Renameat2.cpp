// renameat2 for the page: the browser's file system runs on the page's one thread, so a look
// before the rename cannot be overtaken by another writer.
#include "history/web/Renameat2.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags) {
  if (olddirfd != AT_FDCWD || newdirfd != AT_FDCWD || (flags & ~RENAME_NOREPLACE) != 0) {
    errno = EINVAL;
    return -1;
  }
  struct stat st {};
  if ((flags & RENAME_NOREPLACE) != 0 && ::lstat(newpath, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(oldpath, newpath);
}
