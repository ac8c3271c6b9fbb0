// Copies of the history file: backups, restores, the automatic backups before a change, salvage.
#pragma once

#include <string>
#include <vector>

#include "history/HistoryStore.h"

// How many automatic backups are kept; the oldest go first.
constexpr int KeptBackups = 10;

// The folder of the automatic backups: backups/ beside the history file at path.
std::string BackupFolder(const std::string& path);

// Copies the history file at path into file through SQLite's online backup API: into a
// temporary file beside file, synced, checked, then renamed over file (through a symbolic link,
// over the file it points to). The history file is only read (past a hot journal, its committed
// state), so this works while quintara runs and in a read-only folder. file may not be the
// history file, its journal or lock, nor named like a journal; it must be a regular file or a
// new name, without a journal beside it.
SaveResult BackUpHistory(const std::string& path, const std::string& file,
                         const StoreOptions& options = {});

// Replaces the history at path with the one in file, which must pass every start-up check and
// have no journal beside it (whose state it would be cannot be told). The caller holds the
// instance lock. A hot journal of path is rolled back first; the current file is
// copied into the backups folder; then SQLite's backup API writes file's pages into path in one
// transaction of path, so path always holds the old history or the new one and no journal of
// the old file can touch the new. When file is one of the automatic backups, the pruning spares
// it.
SaveResult RestoreHistory(const std::string& path, const std::string& file,
                          const StoreOptions& options = {});

// Why the backups folder cannot be used: a symbolic link (the backups stay in a folder of their
// own, never pruned through a link), or a file or anything else that is not a folder. Empty when
// it is a folder or does not exist yet.
std::string BackupFolderFault(const std::string& path);

// One automatic backup, newest first in ListBackups: a regular file in the backups folder, named
// history-YYYYMMDD-HHMMSS[-N].sqlite3, that is a history file of this program. Other files there
// are not listed, counted or pruned. None when the folder cannot be used (BackupFolderFault).
struct BackupEntry {
  std::string path;
  std::string time;  // "YYYY-MM-DD HH:MM:SS", local time
  HistoryFileContents contents;
};
std::vector<BackupEntry> ListBackups(const std::string& path);

// What could still be read from a history file that fails its checks.
struct SalvageResult {
  bool read = false;  // false: nothing could be read at all (message says why)
  std::string message;
  std::string csv;  // draw,date,n1..n5 lines, with a "# ..." line in place of each gap
  int saved = 0;    // draws read whole and valid
  int lost = 0;     // draws 1..the highest number found that could not be read
  std::vector<std::pair<int, int>> gaps;  // first and last draw number of each run lost
};
// Reads the file at path row by row, draw number by draw number, so a damaged page loses only
// the draws on it. Opened read-only; nothing is written.
SalvageResult SalvageHistory(const std::string& path);

// Why target may not be written: it is the history file at path or its journal under some other
// name (symbolic links, "..", hard links). Empty when it may.
std::string RefuseWritingHistory(const std::string& path, const std::string& target);

namespace history_file {

// Copies the history file at path into a new automatic backup through a connection of its own
// (the caller may hold the write lock, having rolled back any hot journal, but must not have
// written yet) and removes all but the KeptBackups newest, sparing keep. The new one's name
// follows the newest there, and a name that is taken moves it on. Returns why it failed, or
// nothing.
std::string TakeAutomaticBackup(const std::string& path, const StoreOptions& options,
                                const std::string& keep = {});

// Removes the temporary files of cut-off runs beside the history file and in its backups folder
// (RemoveLeftovers). Called by every program that holds the instance lock before it writes.
void RemoveAllLeftovers(const std::string& path);

// Before a history file is created at path: a journal path-journal without its file belongs to
// no file, and SQLite would roll it onto the new one. It is moved into the backups folder as
// stray-journal-YYYYMMDD-HHMMSS[-N], and *note says so. Returns why that failed, or nothing.
std::string SetAsideStrayJournal(const std::string& path, std::string* note);

}  // namespace history_file
