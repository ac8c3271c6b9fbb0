// The file-system side of the history store: folders, renames, syncs and what kind of file a path
// holds.
#pragma once

#include <string>
#include <string_view>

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

// The instance lock of the history at path: quintara.lock in the history file's folder. One lock
// for one history, whatever the environment of the program that takes it.
std::string LockFileOf(const std::string& path);

// The path with every symlink followed and "." and ".." gone, also when the file itself does not
// exist yet (then its folder is resolved, and a dangling link followed to where it points); the
// path as given when even that fails.
std::string ResolvedPath(const std::string& path);

// The real place of the history file: when path is a symbolic link to an existing file, that
// file (SQLite writes through the link and keeps the journal beside the real file, so the
// checks, backups and lock must look there too). Otherwise path as it is.
std::string RealHistoryPath(const std::string& path);

// Why target may not be written: it is the history file at path, its journal or its lock file,
// under any name (symbolic links, "..", hard links: same device and inode, also for a journal
// that does not exist yet), or it is named like a journal (NAME-journal), which SQLite would
// take for the journal of NAME. Empty when it may.
std::string RefuseHistoryTarget(const std::string& path, const std::string& target);

// Why a copy may not be put at target: it is not a regular file (a device, FIFO, socket or
// folder would be replaced by a plain file), or a journal target-journal lies beside it (the
// first writer of the copy would roll that stale journal onto it). Empty when it may.
std::string RefuseCopyTarget(const std::string& target);

// Every temporary file this program makes is named NAME.tmp-XXXXXX (six random characters)
// beside the file NAME it becomes or replaces, and holds an flock for as long as it is in use.
// Removes those of cut-off runs, with their journals, in the folder of path for the name of path;
// ours, when given, takes any NAME it accepts instead (the backups folder). Files still locked
// by a running program are left, and so is anything that is not a regular file. Also the older
// NAME.new-XXXXXX of cut-off first saves.
void RemoveLeftovers(const std::string& path);
void RemoveLeftoversIn(const std::string& folder, bool (*ours)(std::string_view name));

// A new empty file beside path, named path.tmp-XXXXXX, mode 0600 (the draws are the user's own),
// locked for its life. When this ends it goes with its journal, unless it was kept (renamed into
// place), when only its journal goes.
class TempFileBeside {
 public:
  explicit TempFileBeside(const std::string& path);
  ~TempFileBeside();
  TempFileBeside(const TempFileBeside&) = delete;
  TempFileBeside& operator=(const TempFileBeside&) = delete;

  int Error() const { return error_; }  // the errno of a failed creation; 0 when it was made
  const std::string& Path() const { return path_; }
  int Fd() const { return fd_; }  // open for writing while this lives
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
  bool kept_ = false;
};

}  // namespace history_file
