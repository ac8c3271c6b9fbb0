// The history file's checks and the SQLite connection settings shared by loading and saving.
#include "history/HistoryFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace history_file {

namespace {

// The range of a drawn number, shared by CheckDraws for rows of a file and DrawFault for a record
// in memory.
constexpr int FirstNumber = 1;
constexpr int LastNumber = 26;
constexpr std::size_t SqliteHeaderBytes = 100;
// sizeof counts the terminating zero, so the comparison in CheckFileHeader covers all 16 bytes.
constexpr char SqliteMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero

// A prepared statement, finalized when it goes.
class Statement {
 public:
  // A failed prepare is only remembered in rc_, so callers must look at prepared() before Step().
  // stmt_ is then null, which sqlite3_finalize accepts.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  // A copy would finalize the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  int prepared() const { return rc_; }
  int Step() { return sqlite3_step(stmt_); }
  sqlite3_stmt* get() const { return stmt_; }
  // To be called right after the failing call: the text comes from the connection's latest error,
  // which the next SQLite call may replace. No path is passed, so the words cannot name the
  // journal by its path.
  Fault Failure(int rc) const { return Fault{rc, SqliteReason(db_, rc, {})}; }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// A fault in what the file holds, not in an SQLite call: the code stays SQLITE_OK and only the
// text tells what is wrong.
Fault Contents(std::string text) {
  return Fault{SQLITE_OK, std::move(text)};
}

// The single integer of a one-row pragma.
Fault ReadPragmaInt(sqlite3* db, const char* sql, sqlite3_int64* value) {
  Statement st(db, sql);
  if (st.prepared() != SQLITE_OK) return st.Failure(st.prepared());
  const int rc = st.Step();
  // A query that yields no row is a failure here too, so *value is written only when there is a
  // value. CheckDraws also uses this for its count(*).
  if (rc != SQLITE_ROW) return st.Failure(rc);
  *value = sqlite3_column_int64(st.get(), 0);
  return {};
}

// integrity_check answers with a single row "ok" when it finds nothing. Only the first row is
// read, since one finding is enough to refuse the file.
Fault CheckIntegrity(sqlite3* db) {
  Statement st(db, "PRAGMA integrity_check");
  if (st.prepared() != SQLITE_OK) return st.Failure(st.prepared());
  const int rc = st.Step();
  if (rc != SQLITE_ROW) return st.Failure(rc);
  const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
  std::string report = first ? first : "";
  if (report == "ok") return {};
  // The report opens with a "*** in database main ***" line; keep the first finding only.
  if (report.rfind("***", 0) == 0 && report.find('\n') != std::string::npos) {
    report.erase(0, report.find('\n') + 1);
  }
  // With the opening line gone, the text is cut at the next line end: "*** in database main ***",
  // "Page 3 ...", "Page 5 ..." on three lines leaves "Page 3 ...", which keeps the message on one
  // line.
  if (const std::size_t end = report.find('\n'); end != std::string::npos) report.erase(end);
  return Contents("the file fails the SQLite integrity check (" + report + ")");
}

// application_id is a signed 32-bit value, so a negative one arrives sign-extended to 64 bits. The
// mask keeps the low 32 bits: -1 shows as 0xFFFFFFFF, not as sixteen digits.
std::string Hex(sqlite3_int64 value) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%08llX",
                static_cast<unsigned long long>(value) & 0xFFFFFFFFull);
  return text;
}

}  // namespace

// A version above FormatVersion is Newer without consulting the list. A lower one must be listed
// in knownOlder, or it is Unknown.
FormatAge AgeOfFormat(sqlite3_int64 userVersion, std::span<const int> knownOlder) {
  if (userVersion == FormatVersion) return FormatAge::Current;
  if (userVersion > FormatVersion) return FormatAge::Newer;
  for (int older : knownOlder)
    if (userVersion == older) return FormatAge::KnownOlder;
  return FormatAge::Unknown;
}

// application_id is judged before user_version, because the version number of another program's
// database says nothing about this format.
Fault CheckIdentity(sqlite3* db, FormatAge* age, std::span<const int> knownOlder) {
  sqlite3_int64 id = 0;
  if (Fault f = ReadPragmaInt(db, "PRAGMA application_id", &id)) return f;
  if (id != ApplicationId) {
    return Contents("the file is not a Quintara history file (its application_id is " + Hex(id) +
                    ", a history file has " + Hex(ApplicationId) + ")");
  }
  sqlite3_int64 version = 0;
  if (Fault f = ReadPragmaInt(db, "PRAGMA user_version", &version)) return f;
  *age = AgeOfFormat(version, knownOlder);
  // *age is already set at this point, so the caller can tell a newer file from an unknown one
  // even when a fault comes back.
  if (*age == FormatAge::Newer) {
    return Contents("the file was written by a newer version of the program (file format " +
                    std::to_string(version) + "; this version reads format " +
                    std::to_string(FormatVersion) + ")");
  }
  if (*age == FormatAge::Unknown) {
    return Contents("the file has the unknown file format " + std::to_string(version) +
                    " (user_version)");
  }
  return {};  // today's format, or an older one the next save rewrites
}

namespace {

// The schema must hold exactly one object, the draws table, created with the very text of
// DrawsTableSql. The comparison is by characters, so an equivalent table spelled with other
// spacing or case is refused as well. An extra index, view or trigger ends the check at its row.
Fault CheckSchema(sqlite3* db) {
  Statement st(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY name");
  if (st.prepared() != SQLITE_OK) return st.Failure(st.prepared());
  int objects = 0;
  bool drawsTable = false;
  int rc;
  while ((rc = st.Step()) == SQLITE_ROW) {
    ++objects;
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
    const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
    const bool isDraws =
        type && name && std::strcmp(type, "table") == 0 && std::strcmp(name, "draws") == 0;
    // sql can be NULL in sqlite_schema, as it is for automatic indexes, so it is tested before
    // strcmp.
    if (isDraws && sql && std::strcmp(sql, DrawsTableSql) == 0) {
      drawsTable = true;
    } else if (isDraws) {
      return Contents("the table \"draws\" is not laid out as in a history file");
    } else {
      return Contents(std::string("the file holds the ") + (type ? type : "object") + " \"" +
                      (name ? name : "") + "\", which is not part of a history file");
    }
  }
  if (rc != SQLITE_DONE) return st.Failure(rc);
  // A database without any objects never enters the loop and is caught here.
  if (!drawsTable || objects != 1) return Contents("the file has no draws table");
  return {};
}

// Used only for columns that are not SQLITE_INTEGER, so the default is left with NULL.
const char* TypeName(int type) {
  switch (type) {
    case SQLITE_FLOAT: return "a real value";
    case SQLITE_TEXT: return "a text value";
    case SQLITE_BLOB: return "a blob";
    default: return "no value (NULL)";
  }
}

// The faults of one row's numbers, column by column, as the user is told them; empty when the
// row is sound.
Fault CheckNumbers(sqlite3_stmt* st, int firstColumn, sqlite3_int64 number) {
  auto which = [number] { return "draw " + std::to_string(number); };
  DrawRecord draw{};
  for (int k = 1; k <= 5; ++k) {
    sqlite3_value* value = sqlite3_column_value(st, firstColumn + k - 1);
    const int type = sqlite3_value_type(value);
    if (type != SQLITE_INTEGER) {
      return Contents(which() + " holds " + TypeName(type) + " as n" + std::to_string(k) +
                      ", not a number");
    }
    const sqlite3_int64 n = sqlite3_value_int64(value);
    if (n < FirstNumber || n > LastNumber) {
      return Contents(which() + " has the number " + std::to_string(n) + ", outside 1..26");
    }
    for (int j = 0; j < k - 1; ++j) {
      if (draw[static_cast<std::size_t>(j)] == n) {
        return Contents(which() + " has the number " + std::to_string(n) + " twice");
      }
    }
    draw[static_cast<std::size_t>(k - 1)] = static_cast<std::uint8_t>(n);
  }
  return {};
}

// What the scan of the draws found: the draws so far, and the row it stopped at, if any.
struct DrawScan {
  std::vector<DrawRecord> rows;
  bool stopped = false;         // at a row that is not sound
  sqlite3_int64 stoppedAt = 0;  // that row's draw number
  bool outOfSequence = false;   // its number is not the next one; else its numbers are at fault
};

// SQL draw_scan(draw, n1, ..., n5), an aggregate over the rows in the order of the table, which
// is the order of draw: keeps each sound row and stops the statement at the first that is not
// the next draw or not five distinct integers 1..26. One statement step for the whole table
// instead of a step and six column reads a row, which were most of the time a large history took
// to load.
void ScanDrawRow(sqlite3_context* context, int, sqlite3_value** values) {
  auto* scan = static_cast<DrawScan*>(sqlite3_user_data(context));
  const sqlite3_int64 number = sqlite3_value_int64(values[0]);
  DrawRecord draw{};
  std::uint32_t seen = 0;  // bit n for each number n so far
  bool sound = number == static_cast<sqlite3_int64>(scan->rows.size()) + 1;
  scan->outOfSequence = !sound;
  for (std::size_t k = 0; sound && k < draw.size(); ++k) {
    sqlite3_value* value = values[k + 1];
    const sqlite3_int64 n =
        sqlite3_value_type(value) == SQLITE_INTEGER ? sqlite3_value_int64(value) : 0;
    sound = n >= FirstNumber && n <= LastNumber && !(seen >> n & 1);
    seen |= std::uint32_t{1} << (sound ? n : 0);
    draw[k] = static_cast<std::uint8_t>(n);
  }
  if (!sound) {
    scan->stopped = true;
    scan->stoppedAt = number;
    sqlite3_result_error(context, "a draw that is not sound", -1);
    return;
  }
  scan->rows.push_back(draw);
}

void EndDrawScan(sqlite3_context* context) {
  sqlite3_result_null(context);
}

Fault CheckDraws(sqlite3* db, std::vector<DrawRecord>* draws) {
  sqlite3_int64 count = 0;
  if (Fault f = ReadPragmaInt(db, "SELECT count(*) FROM draws", &count)) return f;
  if (count < MinDraws) {
    return Contents("the file holds " + std::to_string(count) + " draws, fewer than the " +
                    std::to_string(MinDraws) + " of a history");
  }
  if (count > MaxTotalDraws) {
    return Contents("the file holds " + std::to_string(count) + " draws, more than the " +
                    std::to_string(MaxTotalDraws) + " a history can hold");
  }
  DrawScan scan;
  scan.rows.reserve(static_cast<std::size_t>(count));
  // Only this connection's own statements can call it: the file's schema may not.
  int rc = sqlite3_create_function(db, "draw_scan", 6, SQLITE_UTF8 | SQLITE_DIRECTONLY, &scan,
                                   nullptr, ScanDrawRow, EndDrawScan);
  if (rc != SQLITE_OK) return Fault{rc, SqliteReason(db, rc, {})};
  {
    Statement st(db, "SELECT draw_scan(draw, n1, n2, n3, n4, n5) FROM draws");
    if (st.prepared() != SQLITE_OK) return st.Failure(st.prepared());
    rc = st.Step();
    if (rc != SQLITE_ROW && !scan.stopped) return st.Failure(rc);
  }
  sqlite3_create_function(db, "draw_scan", 6, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr);
  if (scan.stopped) {
    const sqlite3_int64 number = scan.stoppedAt;
    const auto expected = static_cast<sqlite3_int64>(scan.rows.size()) + 1;
    if (scan.outOfSequence && expected == 1) {
      return Contents("draw 1 is missing (the first draw in the file is " + std::to_string(number) +
                      ")");
    }
    if (scan.outOfSequence) {
      return Contents("draw " + std::to_string(expected) + " is missing (draw " +
                      std::to_string(expected - 1) + " is followed by draw " +
                      std::to_string(number) + ")");
    }
    // Said column by column, from the row's own values.
    Statement row(db, "SELECT n1, n2, n3, n4, n5 FROM draws WHERE draw = ?1");
    if (row.prepared() != SQLITE_OK) return row.Failure(row.prepared());
    sqlite3_bind_int64(row.get(), 1, number);
    if (const int found = row.Step(); found != SQLITE_ROW) return row.Failure(found);
    if (Fault f = CheckNumbers(row.get(), 0, number)) return f;
    return Contents("draw " + std::to_string(number) + " has numbers that cannot be read");
  }
  // count(*) and the scan ran in one transaction, so they agree.
  *draws = std::move(scan.rows);
  return {};
}

}  // namespace

int Connection::Open(const std::string& path, int flags, const char* vfs) {
  Close();
  // Each connection is used only by the thread that opened it, so it needs no mutex of its own;
  // with one, every column read of the draws' scan took and released it.
  const int rc =
      sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX, vfs);
  if (db_) sqlite3_extended_result_codes(db_, 1);
  return rc;
}

// Closing twice does no harm, as sqlite3_close accepts null. Statements must be finalized before,
// or it answers SQLITE_BUSY.
int Connection::Close() {
  const int rc = sqlite3_close(db_);
  db_ = nullptr;
  return rc;
}

int Connection::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

// Reads the first 100 bytes without SQLite, so that an empty, foreign or WAL file is refused in
// plain words. Passing says nothing yet about the tables inside; CheckHistory looks at those.
Fault CheckFileHeader(const std::string& path) {
  // Non-blocking, and its kind checked before the first read: a FIFO must not hang us.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return Contents(std::string("the file cannot be read (") + std::strerror(errno) + ")");
  struct stat st {};
  // fstat asks about the opened descriptor, not the path, so the kind checked is that of the very
  // file read below, even if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Contents("the file is not a regular file");
  }
  std::array<unsigned char, SqliteHeaderBytes> header{};
  std::size_t got = 0;
  // read may return fewer bytes than asked for, so it is repeated until the header is full or the
  // file ends. A call interrupted by a signal is simply tried again.
  while (got < header.size()) {
    const ssize_t n = ::read(fd, header.data() + got, header.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return Contents(std::string("the file cannot be read (") + std::strerror(error) + ")");
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got == 0) return Contents("the file is empty (0 bytes), not a history file");
  // A file shorter than the header is refused even if it starts with the magic text.
  if (got < header.size() || std::memcmp(header.data(), SqliteMagic, sizeof SqliteMagic) != 0) {
    return Contents("the file is not an SQLite database");
  }
  // Bytes 18 and 19: file format write and read versions, 1 = rollback journal, 2 = WAL.
  if (header[18] == 2 || header[19] == 2) {
    return Contents("the file is in WAL journal mode, which history files never use");
  }
  if (header[18] != 1 || header[19] != 1)
    return Contents("the file has an unknown SQLite file format");
  return {};
}

// Expects an open transaction on db, so that every check sees the same state of the file.
// CheckHistory provides one; a caller that already has its own can come here directly.
Fault CheckHistoryInTransaction(sqlite3* db, std::vector<DrawRecord>* draws) {
  // The cheap identity checks come first, so a large foreign file is not scanned.
  FormatAge age = FormatAge::Current;
  if (Fault f = CheckIdentity(db, &age)) return f;
  // The checks below are today's format's; a known older format would bring its reader here.
  if (Fault f = CheckIntegrity(db)) return f;
  // The schema must be settled before CheckDraws, whose queries name the table and its columns.
  if (Fault f = CheckSchema(db)) return f;
  return CheckDraws(db, draws);
}

Fault CheckHistory(sqlite3* db, std::vector<DrawRecord>* draws) {
  // A plain BEGIN takes no lock yet. The first read takes the shared lock, which is then held
  // until the COMMIT, so no other program can change the file between two checks.
  int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fault{rc, SqliteReason(db, rc, {})};
  Fault fault = CheckHistoryInTransaction(db, draws);
  // The transaction is ended after a fault too. A failing COMMIT is reported only when the checks
  // found nothing, so the first cause is kept.
  rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (!fault && rc != SQLITE_OK) fault = Fault{rc, SqliteReason(db, rc, {})};
  // Autocommit is still off if the COMMIT did not end the transaction. The ROLLBACK then makes
  // sure the connection is not handed back inside one.
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return fault;
}

namespace {

// What an SQLite I/O error code says, in words; journal is set when the journal is at fault.
const char* IoErrorWords(int rc, bool* journal) {
  *journal = false;
  // Takes the full extended code, not its low byte, which is the same SQLITE_IOERR for all of
  // these.
  switch (rc) {
    case SQLITE_IOERR_READ: return "reading the file failed";
    case SQLITE_IOERR_SHORT_READ: return "the file ended before the page that was read";
    case SQLITE_IOERR_WRITE: return "writing the file failed";
    case SQLITE_IOERR_FSYNC: return "syncing the file to the disk failed";
    case SQLITE_IOERR_DIR_FSYNC: return "syncing the folder to the disk failed";
    case SQLITE_IOERR_TRUNCATE: return "truncating the file failed";
    case SQLITE_IOERR_FSTAT: return "reading the file's size and kind failed";
    case SQLITE_IOERR_UNLOCK:
    case SQLITE_IOERR_RDLOCK:
    case SQLITE_IOERR_LOCK:
    case SQLITE_IOERR_CHECKRESERVEDLOCK: return "locking the file failed";
    case SQLITE_IOERR_DELETE:
    case SQLITE_IOERR_DELETE_NOENT: *journal = true; return "deleting the journal failed";
    case SQLITE_IOERR_ACCESS: *journal = true; return "looking for the journal failed";
    case SQLITE_IOERR_CLOSE: return "closing the file failed";
    case SQLITE_IOERR_NOMEM: return "there was not enough memory";
    case SQLITE_IOERR_SEEK: return "seeking in the file failed";
    default: return "the disk reported an error";
  }
}

// Whether a failed write met the file size limit (ulimit -f): writes past it fail with EFBIG
// once SIGXFSZ is ignored, but SQLite keeps only "disk I/O error", and errno is gone by the time
// the error comes back. The file or its journal then ends at the limit, give or take a page;
// unless the rollback cut a new file back to nothing, when only a limit that is set and an errno
// that is gone remain to tell.
bool AtFileSizeLimit(int error, const std::string& path) {
  if (error == EFBIG) return true;
  rlimit limit{};
  if (path.empty() || ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return false;
  if (error == 0) return true;
  constexpr off_t LargestPage = 65536;
  for (const std::string& file : {path, path + "-journal"}) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 &&
        st.st_size + 2 * LargestPage >= static_cast<off_t>(limit.rlim_cur))
      return true;
  }
  return false;
}

}  // namespace

// Turns a result code into words for the user. db may be null, when only the code's general text
// is known, and path may be empty, when the journal is described without its name.
std::string SqliteReason(sqlite3* db, int rc, const std::string& path) {
  // The text and errno are fetched before anything else, while they still belong to the failed
  // call.
  const std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int error = db ? sqlite3_system_errno(db) : 0;
  // Asked before the switch, which would call the same codes a disk error or a full disk.
  if ((rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_TRUNCATE || (rc & 0xFF) == SQLITE_FULL) &&
      AtFileSizeLimit(error, path))
    return "the file size limit was reached (" + detail + ")";
  // The low byte of this code is SQLITE_READONLY, so it too must be picked out before the switch.
  if (rc == SQLITE_READONLY_ROLLBACK) {
    return "a cut-off write left a hot journal " +
           (path.empty() ? std::string("beside the file") : path + "-journal") +
           " that only a writer may roll back (" + detail + ")";
  }
  // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, or 0x30A, and
  // 0x0A is SQLITE_IOERR.
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "the file is locked by another program (" + detail + ")";
    case SQLITE_READONLY:
      // Here the file itself may be writable; it is the journal beside it that cannot be made.
      if (rc == SQLITE_READONLY_DIRECTORY) {
        return "the folder is read-only, so the journal file " +
               (path.empty() ? std::string("of the save") : path + "-journal") +
               " cannot be created (" + detail + ")";
      }
      return "the file cannot be written (" + detail + ")";
    case SQLITE_FULL: return "the disk is full (" + detail + ")";
    case SQLITE_IOERR: {
      bool journal = false;
      std::string words = IoErrorWords(rc, &journal);
      // The journal is named only for the codes that concern it and only when the path is known.
      if (journal && !path.empty()) words += " (" + path + "-journal)";
      return "a read or write on the disk failed: " + words + " (" + detail +
             (error ? std::string(": ") + std::strerror(error) : std::string()) + ")";
    }
    case SQLITE_CANTOPEN: {
      std::string what =
          path.empty() ? "the file or its journal" : "the file or its journal " + path + "-journal";
      return "SQLite cannot open or create " + what + " (" + detail +
             (error ? std::string(": ") + std::strerror(error) : std::string()) + ")";
    }
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return "the file is damaged (" + detail + ")";
    default: return detail;
  }
}

void PrepareReader(sqlite3* db, const StoreOptions& options) {
  // A locked file is retried for this many milliseconds before SQLITE_BUSY comes back, which
  // SqliteReason words as locked by another program.
  sqlite3_busy_timeout(db, options.busyTimeoutMs);
  // The file is not trusted yet: nothing in its schema may run code or write the schema.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// A writer gets the reader's settings too. Call this before a transaction begins, since SQLite
// does not change the synchronous setting inside one.
int PrepareWriter(sqlite3* db, const StoreOptions& options) {
  PrepareReader(db, options);
  // A rollback journal and synchronous = EXTRA: the journal is synced before the file is
  // written, the file before the journal goes, and the folder after the journal is deleted, so
  // a commit that returned survives a power loss.
  int rc = sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(db, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr);
  return rc;
}

// Applies CheckDraws' rules for the five numbers to a record in memory and returns the first
// fault, or nothing. For 3, 9, 9, 14, 20 it stops at k = 2 with "the number 9 appears twice".
std::string DrawFault(const DrawRecord& draw) {
  for (std::size_t k = 0; k < draw.size(); ++k) {
    // The range comes before the repeat, so a record of zeros is reported as 0 outside 1..26, not
    // as a number that appears twice.
    if (draw[k] < FirstNumber || draw[k] > LastNumber) {
      return "the number " + std::to_string(draw[k]) + " is outside 1..26";
    }
    for (std::size_t j = 0; j < k; ++j) {
      if (draw[j] == draw[k]) return "the number " + std::to_string(draw[k]) + " appears twice";
    }
  }
  return {};
}

}  // namespace history_file
