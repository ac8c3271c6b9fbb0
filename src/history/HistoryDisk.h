// The file-system side of the history store: folders, renames, syncs and what kind of file a path
// holds.
#pragma once

#include <string>

namespace history_file {

std::string SystemError(const std::string& what, int error);

// The folder part of path ("." without a slash).
std::string FolderOf(const std::string& path);

// fsync on a folder makes the names created or removed in it durable. Returns 0 or the errno.
int SyncFolder(const std::string& folder);

// Creates the missing folders of folder, each with mode 0700. Returns why it failed, or nothing.
std::string MakeFolders(const std::string& folder);

// Moves from onto to, failing with EEXIST when to exists. Returns 0 or the errno.
int RenameNoReplace(const std::string& from, const std::string& to);

// The history file and its journal must each be a regular file or absent: a FIFO, device,
// socket or folder there would hang or garble every read. A symbolic link to nothing is refused
// too (a new file would appear wherever it points). Returns why ("the path is ...", or "its
// journal PATH-journal is ..."), or nothing; *exists tells whether the history file is there.
std::string CheckPathKinds(const std::string& path, bool* exists);

// Why target may not be written because it is the history file at path or its journal, under
// any name (symbolic links, "..", hard links: same device and inode). Empty when it may.
std::string RefuseHistoryTarget(const std::string& path, const std::string& target);

// Removes the temporary files (and their journals) of first saves that were cut off, which are
// left beside path as path.new-XXXXXX. Only while holding the instance lock: no other save of
// ours can be writing one then.
void RemoveLeftovers(const std::string& path);

// A new empty file beside path, named path + suffix + six random characters, mode 0600 (the
// draws are the user's own). When this ends it goes with its journal, unless it was kept (renamed
// into place), when only its journal goes.
class TempFileBeside {
 public:
  TempFileBeside(const std::string& path, const char* suffix);
  ~TempFileBeside();
  TempFileBeside(const TempFileBeside&) = delete;
  TempFileBeside& operator=(const TempFileBeside&) = delete;

  int Error() const { return error_; }  // the errno of a failed creation; 0 when it was made
  const std::string& Path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  int error_ = 0;
  bool kept_ = false;
};

}  // namespace history_file
