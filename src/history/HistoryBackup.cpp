// Backups and restores of the history file through SQLite's backup API, and salvage of a damaged
// one.
#include "history/HistoryBackup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>

#include "history/DrawCalendar.h"
#include "history/HistoryCsv.h"
#include "history/HistoryDisk.h"
#include "history/HistoryFile.h"
#include "history/JournalSnapshot.h"

using namespace history_file;

namespace {

constexpr int CopyWaitStepMs = 20;

// Copies every page of from into to in one transaction of to. Waits for a writer of from to
// finish, up to the busy timeout.
int CopyPages(sqlite3* from, sqlite3* to, const StoreOptions& options) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (backup == nullptr) return sqlite3_extended_errcode(to);
  int rc;
  for (int waited = 0; (rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED;
       waited += CopyWaitStepMs) {
    if (waited >= options.busyTimeoutMs) break;
    sqlite3_sleep(CopyWaitStepMs);
  }
  const int finished = sqlite3_backup_finish(backup);
  return rc == SQLITE_DONE ? finished : rc;
}

// Copies the database of source (the file at sourcePath) to dest: into a temporary file beside
// dest, synced, checked as a history file, then renamed onto dest (replacing it only when
// replace is set).
Fault CopyDatabase(sqlite3* source, const std::string& sourcePath, const std::string& dest,
                   bool replace, const StoreOptions& options) {
  const std::string folder = FolderOf(dest);
  TempFileBeside file(dest, ".tmp-");
  if (file.Error() != 0)
    return Fault{SQLITE_CANTOPEN, SystemError("cannot create a file beside " + dest, file.Error())};
  const std::string& temp = file.Path();

  {
    Connection c;
    int rc = c.Open(temp, SQLITE_OPEN_READWRITE, options.vfs);
    if (rc == SQLITE_OK) rc = PrepareWriter(c.get(), options);
    if (rc == SQLITE_OK) rc = CopyPages(source, c.get(), options);
    if (rc != SQLITE_OK) {
      if (rc == SQLITE_READONLY_ROLLBACK) return Fault{rc, SqliteReason(nullptr, rc, sourcePath)};
      return Fault{rc, SqliteReason(c.get(), rc, temp)};
    }
    if (c.Close() != SQLITE_OK) return Fault{SQLITE_IOERR, "the copy could not be closed"};
  }
  {
    // The copy is the source page for page, so a copy that fails the checks means the source does.
    Connection c;
    int rc = c.Open(temp, SQLITE_OPEN_READONLY, options.vfs);
    if (rc != SQLITE_OK) return Fault{rc, SqliteReason(c.get(), rc, dest)};
    PrepareReader(c.get(), options);
    std::vector<DrawRecord> draws;
    if (Fault f = CheckHistory(c.get(), &draws)) {
      if (f.code == SQLITE_OK)
        f.text = "the history file " + sourcePath + " cannot be trusted: " + f.text;
      return f;
    }
  }
  const int error = replace ? (std::rename(temp.c_str(), dest.c_str()) == 0 ? 0 : errno)
                            : RenameNoReplace(temp, dest);
  if (error != 0)
    return Fault{SQLITE_CANTOPEN, SystemError("cannot put the copy in place at " + dest, error)};
  file.Keep();
  if (const int synced = SyncFolder(folder); synced != 0) {
    return Fault{SQLITE_IOERR, SystemError("cannot sync the folder " + folder, synced)};
  }
  return {};
}

// An automatic backup's name: history-YYYYMMDD-HHMMSS.sqlite3, or with -N before the dot for the
// N-th one within the same second.
struct BackupName {
  std::string stamp;  // YYYYMMDD-HHMMSS
  int sequence = 1;
  bool operator<(const BackupName& o) const {
    return stamp != o.stamp ? stamp < o.stamp : sequence < o.sequence;
  }
};

constexpr std::string_view NamePrefix = "history-";
constexpr std::string_view NameSuffix = ".sqlite3";

bool ParseBackupName(const std::string& name, BackupName* out) {
  if (name.size() < NamePrefix.size() + 15 + NameSuffix.size() || !name.starts_with(NamePrefix) ||
      !name.ends_with(NameSuffix))
    return false;
  const std::string middle =
      name.substr(NamePrefix.size(), name.size() - NamePrefix.size() - NameSuffix.size());
  const std::string stamp = middle.substr(0, 15);
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const bool ok = i == 8 ? stamp[i] == '-' : stamp[i] >= '0' && stamp[i] <= '9';
    if (!ok) return false;
  }
  int sequence = 1;
  if (middle.size() > 15) {
    const std::string rest = middle.substr(15);
    if (rest.size() < 2 || rest.size() > 4 || rest[0] != '-') return false;
    sequence = 0;
    for (char c : rest.substr(1)) {
      if (c < '0' || c > '9') return false;
      sequence = sequence * 10 + (c - '0');
    }
    if (sequence < 2) return false;
  }
  *out = BackupName{stamp, sequence};
  return true;
}

std::string FileName(const BackupName& name) {
  return std::string(NamePrefix) + name.stamp +
         (name.sequence > 1 ? "-" + std::to_string(name.sequence) : std::string()) +
         std::string(NameSuffix);
}

// The automatic backups in folder, newest first.
std::vector<std::pair<BackupName, std::string>> BackupFiles(const std::string& folder) {
  std::vector<std::pair<BackupName, std::string>> found;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return found;
  while (const dirent* entry = ::readdir(dir)) {
    BackupName name;
    if (ParseBackupName(entry->d_name, &name))
      found.emplace_back(name, folder + "/" + entry->d_name);
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return b.first < a.first; });
  return found;
}

std::string NowStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::string Shown(const BackupName& name) {
  const std::string& s = name.stamp;
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) + " " + s.substr(9, 2) + ":" +
         s.substr(11, 2) + ":" + s.substr(13, 2);
}

}  // namespace

namespace history_file {

std::string TakeAutomaticBackup(const std::string& path, const StoreOptions& options,
                                const std::string& keep) {
  const std::string folder = BackupFolder(path);
  if (std::string why = MakeFolders(folder); !why.empty()) return why;
  const auto existing = BackupFiles(folder);
  BackupName name{NowStamp(), 1};
  // A clock set back must not make the new one look older than the rest.
  if (!existing.empty() && !(existing.front().first < name)) {
    name = existing.front().first;
    ++name.sequence;
  }
  Connection source;
  int rc = source.Open(path, SQLITE_OPEN_READONLY, options.vfs);
  if (rc != SQLITE_OK) return SqliteReason(source.get(), rc, path);
  PrepareReader(source.get(), options);
  const std::string dest = folder + "/" + FileName(name);
  if (Fault f = CopyDatabase(source.get(), path, dest, false, options)) return f.text;
  int kept = 0;
  for (const auto& [old, file] : BackupFiles(folder)) {
    if (++kept > KeptBackups && file != keep) ::unlink(file.c_str());
  }
  return {};
}

}  // namespace history_file

std::string RefuseWritingHistory(const std::string& path, const std::string& target) {
  return RefuseHistoryTarget(path, target);
}

std::string BackupFolder(const std::string& path) {
  return FolderOf(path) + "/backups";
}

SaveResult BackUpHistory(const std::string& path, const std::string& file,
                         const StoreOptions& options) {
  auto refuse = [](const std::string& why) {
    return SaveResult{false, "The history was not backed up: " + why};
  };
  bool exists = false;
  if (std::string why = CheckPathKinds(path, &exists); !why.empty())
    return refuse("history file " + path + ": " + why);
  if (!exists) {
    return refuse("there is no history file at " + path +
                  " yet (quintara uses its built-in draws until the first save)");
  }
  if (std::string why = RefuseHistoryTarget(path, file); !why.empty()) return refuse(why);
  if (Fault f = CheckFileHeader(path)) return refuse("history file " + path + ": " + f.text);
  Fault copied;
  for (const int flags : {SQLITE_OPEN_READONLY, SQLITE_OPEN_READWRITE}) {
    // Read-only first; a hot journal needs a writer to roll it back, as the next save would.
    Connection source;
    const int rc = source.Open(path, flags, options.vfs);
    if (rc != SQLITE_OK) return refuse(SqliteReason(source.get(), rc, path));
    PrepareReader(source.get(), options);
    copied = CopyDatabase(source.get(), path, file, true, options);
    if (copied.code != SQLITE_READONLY_ROLLBACK) break;
  }
  if (copied) return refuse(copied.text);
  return SaveResult{true, {}};
}

SaveResult RestoreHistory(const std::string& path, const std::string& file,
                          const StoreOptions& options) {
  auto refuse = [](const std::string& why) {
    return SaveResult{false, "The history was not restored: " + why};
  };
  bool exists = false;
  if (std::string why = CheckPathKinds(file, &exists); !why.empty())
    return refuse(file + ": " + why);
  if (!exists) return refuse("there is no file " + file);
  if (std::string why = RefuseHistoryTarget(path, file); !why.empty()) return refuse(why);
  const HistoryFileContents wanted = ReadHistoryFile(file, options);
  if (wanted.state != HistoryFileState::Valid) return refuse(wanted.message);
  Connection source;
  int rc = source.Open(file, SQLITE_OPEN_READONLY, options.vfs);
  if (rc != SQLITE_OK) return refuse(SqliteReason(source.get(), rc, file));
  PrepareReader(source.get(), options);

  if (std::string why = CheckPathKinds(path, &exists); !why.empty())
    return refuse("history file " + path + ": " + why);
  RemoveLeftovers(path);
  if (!exists) {
    if (std::string why = MakeFolders(FolderOf(path)); !why.empty()) return refuse(why);
    if (Fault f = CopyDatabase(source.get(), file, path, false, options)) return refuse(f.text);
  } else {
    if (Fault f = CheckFileHeader(path)) return refuse("history file " + path + ": " + f.text);
    Connection live;
    rc = live.Open(path, SQLITE_OPEN_READWRITE, options.vfs);
    if (rc != SQLITE_OK) return refuse(SqliteReason(live.get(), rc, path));
    if (sqlite3_db_readonly(live.get(), "main") == 1) return refuse(path + " is read-only");
    rc = PrepareWriter(live.get(), options);
    // BEGIN IMMEDIATE rolls back a hot journal of the live file before anything else happens,
    // so the copy below is written over committed pages only.
    if (rc == SQLITE_OK) rc = live.Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return refuse(SqliteReason(live.get(), rc, path));
    std::vector<DrawRecord> current;
    if (Fault f = CheckHistoryInTransaction(live.get(), &current)) {
      live.Exec("ROLLBACK");
      return refuse("history file " + path + ": " + f.text +
                    "; it is left as it is (salvage reads the draws that can still be read)");
    }
    if (std::string why = TakeAutomaticBackup(path, options, file); !why.empty()) {
      live.Exec("ROLLBACK");
      return refuse("a backup of the current history could not be made first: " + why);
    }
    rc = live.Exec("COMMIT");  // nothing was written; the copy takes its own write lock
    if (rc == SQLITE_OK) rc = CopyPages(source.get(), live.get(), options);
    if (rc != SQLITE_OK) return refuse(SqliteReason(live.get(), rc, path));
  }
  const HistoryFileContents restored = ReadHistoryFile(path, options);
  if (restored.state != HistoryFileState::Valid || restored.draws != wanted.draws) {
    return refuse("the history file does not hold the backup's draws afterwards: " +
                  restored.message);
  }
  return SaveResult{true, {}};
}

std::vector<BackupEntry> ListBackups(const std::string& path) {
  std::vector<BackupEntry> entries;
  for (const auto& [name, file] : BackupFiles(BackupFolder(path))) {
    entries.push_back(BackupEntry{file, Shown(name), ReadHistoryFile(file)});
  }
  return entries;
}

namespace {

// Looks up every draw number on db, filling result; a fault when nothing at all could be read.
Fault SalvageFrom(sqlite3* db, const std::string& path, SalvageResult* result) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT n1, n2, n3, n4, n5 FROM draws WHERE draw = ?1", -1, &st,
                              nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    return Fault{rc, SqliteReason(db, rc, path)};
  }
  // One look-up per draw number: a damaged page costs only the draws on it, where a scan would
  // stop there.
  std::vector<std::optional<DrawRecord>> found(MaxTotalDraws);
  int highest = 0;
  int lastError = SQLITE_OK;
  for (int number = 1; number <= MaxTotalDraws; ++number) {
    sqlite3_bind_int(st, 1, number);
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      DrawRecord draw{};
      bool whole = true;
      for (int k = 0; k < 5; ++k) {
        // The type first: reading the value may convert it.
        const bool integer = sqlite3_column_type(st, k) == SQLITE_INTEGER;
        const sqlite3_int64 n = sqlite3_column_int64(st, k);
        whole = whole && integer && n >= 1 && n <= 26;
        draw[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(whole ? n : 0);
      }
      if (whole && DrawFault(draw).empty()) found[static_cast<std::size_t>(number - 1)] = draw;
      highest = number;  // a row stood there, readable or not
    } else if (rc != SQLITE_DONE) {
      lastError = rc;
      // A hot journal refuses every read alike: no use trying each number.
      if (rc == SQLITE_READONLY_ROLLBACK) break;
    }
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  // Rows past the last one read may sit on a damaged page; the table's largest key may still say.
  {
    sqlite3_stmt* max = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT max(draw) FROM draws", -1, &max, nullptr) == SQLITE_OK &&
        sqlite3_step(max) == SQLITE_ROW) {
      const sqlite3_int64 top = sqlite3_column_int64(max, 0);
      if (top > highest && top <= MaxTotalDraws) highest = static_cast<int>(top);
    }
    sqlite3_finalize(max);
  }
  if (highest == 0) {
    if (lastError != SQLITE_OK) return Fault{lastError, SqliteReason(db, lastError, path)};
    return Fault{SQLITE_EMPTY, "the draws table holds no draws"};
  }
  result->read = true;
  result->csv = "draw,date,n1,n2,n3,n4,n5\n";
  auto gapLine = [&](int first, int last) {
    result->gaps.emplace_back(first, last);
    result->lost += last - first + 1;
    result->csv += first == last ? "# draw " + std::to_string(first) + " is missing\n"
                                 : "# draws " + std::to_string(first) + " to " +
                                       std::to_string(last) + " are missing\n";
  };
  int gapStart = 0;
  for (int number = 1; number <= highest; ++number) {
    const auto& draw = found[static_cast<std::size_t>(number - 1)];
    if (!draw) {
      if (gapStart == 0) gapStart = number;
      continue;
    }
    if (gapStart != 0) gapLine(gapStart, number - 1);
    gapStart = 0;
    ++result->saved;
    result->csv += std::to_string(number) + "," +
                   IsoDateText(DateOfDraw(static_cast<std::int16_t>(number - 1)));
    for (auto n : *draw) result->csv += "," + std::to_string(n);
    result->csv += "\n";
  }
  if (gapStart != 0) gapLine(gapStart, highest);
  return {};
}

}  // namespace

SalvageResult SalvageHistory(const std::string& path) {
  SalvageResult result;
  auto fail = [&](const std::string& why) {
    result = SalvageResult{};
    result.message = "history file " + path + ": nothing can be read: " + why;
    return result;
  };
  bool exists = false;
  if (std::string why = CheckPathKinds(path, &exists); !why.empty()) return fail(why);
  if (!exists) return fail("there is no file");
  if (Fault f = CheckFileHeader(path)) return fail(f.text);
  Fault fault;
  {
    Connection c;
    const int rc = c.Open(path, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) return fail(SqliteReason(c.get(), rc, path));
    PrepareReader(c.get(), {});
    fault = SalvageFrom(c.get(), path, &result);
  }
  // A cut-off save's hot journal: salvage the committed state, rebuilt in memory, and leave the
  // damaged file as it is.
  if (fault.code == SQLITE_READONLY_ROLLBACK) {
    result = SalvageResult{};
    fault =
        WithCommittedSnapshot(path, [&](sqlite3* db) { return SalvageFrom(db, path, &result); });
  }
  if (fault) return fail(fault.text);
  return result;
}
