// Inside the history store: the file's format, SQLite connections, and the checks a file must pass.
#pragma once

#include <sqlite3.h>

#include <span>
#include <string>
#include <vector>

#include "history/DrawHistory.h"
#include "history/HistoryStore.h"

namespace history_file {

constexpr int ApplicationId = 0x51544131;  // "QTA1" at offset 68 of the file header
constexpr int FormatVersion = 1;           // PRAGMA user_version of the files this program writes
constexpr int MinDraws = RingDrawSlots;    // a history fills the ring at least once
inline constexpr const char* DrawsTableSql =
    "CREATE TABLE draws (draw INTEGER PRIMARY KEY CHECK (draw >= 1), n1 INTEGER NOT NULL, "
    "n2 INTEGER NOT NULL, n3 INTEGER NOT NULL, n4 INTEGER NOT NULL, n5 INTEGER NOT NULL)";

// One SQLite connection, closed when it goes.
class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Close(); }

  // flags as for sqlite3_open_v2; extended result codes are always on.
  int Open(const std::string& path, int flags, const char* vfs);
  int Close();
  int Exec(const char* sql);
  sqlite3* get() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// Why a file cannot be used; empty text when it can. code is the SQLite result code when an
// SQLite call failed (then text describes that failure), SQLITE_OK when the contents are at fault.
struct Fault {
  int code = SQLITE_OK;
  std::string text;
  explicit operator bool() const { return !text.empty(); }
};

// What a file's user_version says about its format.
enum class FormatAge {
  Current,     // FormatVersion, what this program writes
  KnownOlder,  // an older format this program reads; the next save writes it as FormatVersion
  Newer,       // written by a newer program
  Unknown,     // no format this program knows
};

// The user_version values of the older formats this program can read. None yet: the day the
// format changes, the old number goes here together with its reader and the save that rewrites
// such a file (see docs/history-file.md).
inline constexpr std::span<const int> KnownOlderFormats{};

FormatAge AgeOfFormat(sqlite3_int64 userVersion,
                      std::span<const int> knownOlder = KnownOlderFormats);

// Checks application_id and user_version. A file of a known older format passes, with *age
// telling it from a current one; a newer or unknown format is refused.
Fault CheckIdentity(sqlite3* db, FormatAge* age,
                    std::span<const int> knownOlder = KnownOlderFormats);

// Looks at the first bytes of the file before SQLite sees it: refuses an empty file, one that is
// not SQLite, and one in WAL mode (reading it would create -wal and -shm files).
Fault CheckFileHeader(const std::string& path);

// Runs every check on the open database inside one read transaction and, when they pass, gives
// its draws oldest first.
Fault CheckHistory(sqlite3* db, std::vector<DrawRecord>* draws);

// The same checks, for a transaction the caller already holds.
Fault CheckHistoryInTransaction(sqlite3* db, std::vector<DrawRecord>* draws);

// A readable reason for the failure rc of a call on db working on the file at path.
std::string SqliteReason(sqlite3* db, int rc, const std::string& path);

// Sets a connection up for reading a file that is not trusted yet.
void PrepareReader(sqlite3* db, const StoreOptions& options);

// The connection settings every write uses: rollback journal, full sync including the folder.
int PrepareWriter(sqlite3* db, const StoreOptions& options);

// Reason text (empty when the draw is good) for a draw that is not five distinct numbers 1..26.
std::string DrawFault(const DrawRecord& draw);

}  // namespace history_file
