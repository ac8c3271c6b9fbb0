// The history file: loading the draw history from SQLite at start-up and saving entered draws.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "history/DrawHistory.h"

// How the store reaches the file. Tests name a fault-injecting SQLite VFS here.
struct StoreOptions {
  const char* vfs = nullptr;  // SQLite VFS by name; nullptr is the default ("unix")
  int busyTimeoutMs = 2000;   // how long a save or load waits for another program's lock
};

// Where the history lives: $XDG_DATA_HOME/quintara/history.sqlite3, or
// $HOME/.local/share/quintara/history.sqlite3 when XDG_DATA_HOME is unset, empty or not an
// absolute path. Empty when neither gives a place. lookup reads one environment variable
// (nullptr when unset), as std::getenv does. When that name is a symbolic link to a file, the
// file it points to: its journal, backups and lock are beside it.
std::string DefaultHistoryPath(const std::function<const char*(const char*)>& lookup);

enum class HistoryFileState {
  Missing,  // no file at the path
  Valid,    // the file passed every check
  Refused,  // the file exists but cannot be used; message says why
};

// The checked draws of a history file, oldest first (draw number i + 1 at index i).
struct HistoryFileContents {
  HistoryFileState state = HistoryFileState::Missing;
  std::vector<DrawRecord> draws;  // only when Valid
  std::string message;            // when Refused: names the file and the fault
};

// Reads and checks the file at path without changing it or the tables in memory: opened
// read-only, nothing written or created. When an interrupted save left a hot journal, the
// committed state is rebuilt in memory from the file and its journal and that is what is checked.
HistoryFileContents ReadHistoryFile(const std::string& path, const StoreOptions& options = {});

struct HistoryOpenResult {
  HistoryFileState state = HistoryFileState::Missing;
  std::string message;  // when Refused
};

// Start-up. Makes path (with options) the history file that later saves write to, then:
//  Missing - loads the built-in draws (LoadBuiltInHistory); nothing is created.
//  Valid   - loads the file's draws into the tables (LoadHistory).
//  Refused - leaves the tables as they were. Saves keep refusing to touch such a file, since
//            each save checks the file again before it writes.
HistoryOpenResult OpenHistory(const std::string& path, const StoreOptions& options = {});

// The file OpenHistory or ReplaceHistory last chose (empty before either ran).
const std::string& HistoryFilePath();

struct SaveResult {
  SaveResult() = default;
  SaveResult(bool saved, std::string message, std::string warning = {})
      : saved(saved), message(std::move(message)), warning(std::move(warning)) {}

  bool saved = false;
  std::string message;  // when not saved: that it was not saved, and why
  // When saved, what the user should still know: the change was committed but its folder could
  // not be synced, or a stray journal was moved aside first. Empty when there is nothing.
  std::string warning;
};

// A save's end: its result once the draw is kept, the tables changed just before when it was.
using SaveFinish = std::function<void(const SaveResult& result)>;

// Saves the draw shown in RecentDraws row 1..312 (draw number ArchiveDrawCount() - 312 + row)
// with new numbers, then changes it in the tables (ChangeRecentDraw).
void SaveChangedDraw(int row, const DrawRecord& draw, SaveFinish finish);
// Saves a new newest draw (draw number ArchiveDrawCount() + 1, at most 32767), then appends it
// to the tables (AppendDraw).
void SaveNewDraw(const DrawRecord& draw, SaveFinish finish);
// The same with the result at once, where no keeper is set (the tool, tests); with one set they
// refuse and change nothing.
SaveResult SaveChangedDraw(int row, const DrawRecord& draw);
SaveResult SaveNewDraw(const DrawRecord& draw);

// Where a committed save is kept beyond the program's own files. With no keeper (the desktop)
// the commit itself keeps it. The page's files live in its memory and are kept in the browser's
// storage, whose write ends later: the keeper starts that write and calls kept once it is over:
// with empty text when it succeeded, or with the reason once the files in memory are back as
// the storage still holds them. Only then do the tables change and the save's finish run; a
// save asked for meanwhile is refused.
using KeptCall = std::function<void(const std::string& failure)>;
using HistoryKeeper = std::function<void(KeptCall kept)>;
void SetHistoryKeeper(HistoryKeeper keeper);
// The saves: the numbers must be five distinct numbers 1..26. One BEGIN IMMEDIATE ... COMMIT
// transaction with a rollback journal and synchronous = EXTRA, so a saved draw survives a crash
// or power loss once the call returns. The file must still pass the start-up checks and hold
// exactly the draws in memory, or nothing is written. When there is no file yet, the first save
// writes every draw in memory plus this one into a new file (folders made with mode 0700) that
// appears at the path only once complete. The tables change only after the commit; a save that
// fails leaves them, and the file's committed contents, as they were. A save that changes a
// stored draw first copies the file into the backups folder (HistoryBackup.h) in the same
// transaction; when that copy fails, nothing is saved. Both remove the leftovers of cut-off first
// saves (the caller holds the instance lock).

// Writes draws (312..32767 valid draws, oldest first) as the whole history at path in one
// transaction, then loads them into the tables and makes path the history file. An existing
// file is replaced only when it passes the start-up checks, and is first copied into the backups
// folder.
SaveResult ReplaceHistory(const std::string& path, const std::vector<DrawRecord>& draws,
                          const StoreOptions& options = {});

// While reason is not empty, every save is refused with it before any file is touched: another
// program holds the history (quintara-snap beside a running quintara). Empty lets saves run.
void HoldSaves(const std::string& reason);
// Whether a save was refused that way since the last HoldSaves.
bool SavesWereHeld();

// Five distinct numbers, each 1..26.
bool IsValidDraw(const DrawRecord& draw);
