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
// temporary file beside file, synced, checked, then renamed over file. The history file is only
// read (a hot journal of it is rolled back first, as any writer would), so this works while
// quintara runs. file may not be the history file or its journal.
SaveResult BackUpHistory(const std::string& path, const std::string& file,
                         const StoreOptions& options = {});

// Replaces the history at path with the one in file, which must pass every start-up check. The
// caller holds the instance lock. A hot journal of path is rolled back first; the current file is
// copied into the backups folder; then SQLite's backup API writes file's pages into path in one
// transaction of path, so path always holds the old history or the new one and no journal of
// the old file can touch the new. When file is one of the automatic backups, the pruning spares
// it.
SaveResult RestoreHistory(const std::string& path, const std::string& file,
                          const StoreOptions& options = {});

// One automatic backup, newest first in ListBackups.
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
// written yet) and removes all but the KeptBackups newest, sparing keep. Returns why it failed,
// or nothing.
std::string TakeAutomaticBackup(const std::string& path, const StoreOptions& options,
                                const std::string& keep = {});

}  // namespace history_file
