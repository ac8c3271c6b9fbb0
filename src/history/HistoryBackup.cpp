// Backups and restores of the history file through SQLite's backup API, and salvage of a damaged
// one.
#include "history/HistoryBackup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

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
  TempFileBeside file(dest);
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
// N-th one within the same second (or after a newer one made under a clock set back), N >= 2
// without a ceiling.
struct BackupName {
  std::string stamp;  // YYYYMMDD-HHMMSS
  long long sequence = 1;
  bool operator<(const BackupName& o) const {
    return stamp != o.stamp ? stamp < o.stamp : sequence < o.sequence;
  }
};

constexpr std::string_view NamePrefix = "history-";
constexpr std::string_view NameSuffix = ".sqlite3";
constexpr std::size_t StampSize = 15;
constexpr std::size_t MostSequenceDigits = 18;  // fits a long long

std::optional<BackupName> ParseBackupName(std::string_view name) {
  if (name.size() < NamePrefix.size() + StampSize + NameSuffix.size() ||
      !name.starts_with(NamePrefix) || !name.ends_with(NameSuffix))
    return std::nullopt;
  const std::string_view middle =
      name.substr(NamePrefix.size(), name.size() - NamePrefix.size() - NameSuffix.size());
  const std::string_view stamp = middle.substr(0, StampSize);
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const bool ok = i == 8 ? stamp[i] == '-' : stamp[i] >= '0' && stamp[i] <= '9';
    if (!ok) return std::nullopt;
  }
  BackupName parsed{std::string(stamp), 1};
  if (middle.size() > StampSize) {
    const std::string_view digits = middle.substr(StampSize + 1);
    if (middle[StampSize] != '-' || digits.empty() || digits.size() > MostSequenceDigits ||
        digits[0] == '0')
      return std::nullopt;
    parsed.sequence = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      parsed.sequence = parsed.sequence * 10 + (c - '0');
    }
    if (parsed.sequence < 2) return std::nullopt;
  }
  return parsed;
}

bool IsBackupName(std::string_view name) {
  return ParseBackupName(name).has_value();
}

std::string FileName(const BackupName& name) {
  return std::string(NamePrefix) + name.stamp +
         (name.sequence > 1 ? "-" + std::to_string(name.sequence) : std::string()) +
         std::string(NameSuffix);
}

// A regular file (not a link) that starts as a history file of this program: the SQLite header
// with this program's application id. Anything else in the folder is not one of ours.
bool IsOurHistoryFile(const std::string& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  unsigned char header[72] = {};
  const ssize_t n = ::pread(fd, header, sizeof header, 0);
  ::close(fd);
  if (n != static_cast<ssize_t>(sizeof header)) return false;
  const std::uint32_t id = static_cast<std::uint32_t>(header[68]) << 24 |
                           static_cast<std::uint32_t>(header[69]) << 16 |
                           static_cast<std::uint32_t>(header[70]) << 8 | header[71];
  return std::memcmp(header, "SQLite format 3", 16) == 0 &&
         id == static_cast<std::uint32_t>(ApplicationId);
}

// The automatic backups in folder, newest first: files named so that are ours.
std::vector<std::pair<BackupName, std::string>> BackupFiles(const std::string& folder) {
  std::vector<std::pair<BackupName, std::string>> found;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return found;
  while (const dirent* entry = ::readdir(dir)) {
    const auto name = ParseBackupName(entry->d_name);
    const std::string file = folder + "/" + entry->d_name;
    if (name && IsOurHistoryFile(file)) found.emplace_back(*name, file);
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
  if (std::string why = BackupFolderFault(path); !why.empty()) return why;
  if (std::string why = MakeFolders(folder); !why.empty()) return why;
  const auto existing = BackupFiles(folder);
  BackupName name{NowStamp(), 1};
  // A clock set back must not make the new one look older than the rest.
  if (!existing.empty() && !(existing.front().first < name)) {
    name = existing.front().first;
    ++name.sequence;
  }
  // A name that is taken, by whatever, only moves the new one on.
  struct stat taken {};
  while (::lstat((folder + "/" + FileName(name)).c_str(), &taken) == 0) ++name.sequence;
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

void RemoveAllLeftovers(const std::string& path) {
  RemoveLeftovers(path);
  if (BackupFolderFault(path).empty()) RemoveLeftoversIn(BackupFolder(path), IsBackupName);
}

std::string SetAsideStrayJournal(const std::string& path, std::string* note) {
  const std::string journal = path + "-journal";
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 || ::lstat(journal.c_str(), &st) != 0) return {};
  if (!S_ISREG(st.st_mode)) return "its journal " + journal + " is not a regular file";
  const std::string folder = BackupFolder(path);
  if (std::string why = BackupFolderFault(path); !why.empty()) return why;
  if (std::string why = MakeFolders(folder); !why.empty()) return why;
  // Not named NAME-journal: it must never be taken for the journal of a file there.
  const std::string base = folder + "/stray-journal-" + NowStamp();
  std::string aside = base;
  int error = 0;
  for (int n = 2; (error = RenameNoReplace(journal, aside)) == EEXIST; ++n)
    aside = base + "-" + std::to_string(n);
  if (error != 0) {
    return SystemError("its journal " + journal +
                           ", left without its history file, cannot be moved aside to " + folder,
                       error);
  }
  SyncFolder(folder);
  SyncFolder(FolderOf(path));
  *note = "a journal " + journal + " lay there without its history file; it was moved to " + aside;
  return {};
}

}  // namespace history_file

std::string BackupFolderFault(const std::string& path) {
  const std::string folder = BackupFolder(path);
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};
    return SystemError("cannot reach the backups folder " + folder, errno);
  }
  if (S_ISLNK(st.st_mode)) {
    return "the backups folder " + folder +
           " is a symbolic link; the automatic backups are kept only in a folder of their own "
           "there: replace the link with a folder";
  }
  if (!S_ISDIR(st.st_mode)) {
    return "the backups folder " + folder + " is " +
           (S_ISREG(st.st_mode) ? std::string("a file") : std::string("no folder")) +
           ", not a folder: move it away";
  }
  return {};
}

std::string RefuseWritingHistory(const std::string& path, const std::string& target) {
  return RefuseHistoryTarget(path, target);
}

std::string BackupFolder(const std::string& path) {
  return FolderOf(path) + "/backups";
}

SaveResult BackUpHistory(const std::string& given, const std::string& target,
                         const StoreOptions& options) {
  auto refuse = [](const std::string& why) {
    return SaveResult{false, "The history was not backed up: " + why};
  };
  const std::string path = RealHistoryPath(given);
  bool exists = false;
  if (std::string why = CheckPathKinds(path, &exists); !why.empty())
    return refuse("history file " + path + ": " + why);
  if (!exists) {
    return refuse("there is no history file at " + path +
                  " yet (quintara uses its built-in draws until the first save)");
  }
  if (std::string why = RefuseHistoryTarget(path, target); !why.empty()) return refuse(why);
  // Through a symbolic link the file it points to is replaced, not the link.
  struct stat link {};
  const std::string file =
      ::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode) ? ResolvedPath(target) : target;
  if (std::string why = RefuseCopyTarget(file); !why.empty()) return refuse(why);
  if (Fault f = CheckFileHeader(path)) return refuse("history file " + path + ": " + f.text);
  RemoveLeftovers(file);
  Fault copied;
  {
    Connection source;
    const int rc = source.Open(path, SQLITE_OPEN_READONLY, options.vfs);
    if (rc != SQLITE_OK) return refuse(SqliteReason(source.get(), rc, path));
    PrepareReader(source.get(), options);
    copied = CopyDatabase(source.get(), path, file, true, options);
  }
  // A cut-off save's hot journal: copy the committed state, rebuilt in memory, and leave the
  // history file as it is (its folder may well be read-only).
  if (copied.code == SQLITE_READONLY_ROLLBACK) {
    copied = WithCommittedSnapshot(
        path, [&](sqlite3* db) { return CopyDatabase(db, path, file, true, options); });
  }
  if (copied) return refuse(copied.text);
  return SaveResult{true, {}, {}};
}

namespace {

// Why the restored file is not what was asked for ("" when it is).
std::string Difference(const HistoryFileContents& restored, const std::vector<DrawRecord>& wanted) {
  if (restored.state != HistoryFileState::Valid) return restored.message;
  if (restored.draws.size() != wanted.size()) {
    return "it holds " + std::to_string(restored.draws.size()) + " draws, the backup " +
           std::to_string(wanted.size());
  }
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (restored.draws[i] != wanted[i]) return "draw " + std::to_string(i + 1) + " differs";
  }
  return {};
}

}  // namespace

SaveResult RestoreHistory(const std::string& given, const std::string& source,
                          const StoreOptions& options) {
  auto refuse = [](const std::string& why) {
    return SaveResult{false, "The history was not restored: " + why};
  };
  const std::string path = RealHistoryPath(given);
  const std::string file = RealHistoryPath(source);
  bool exists = false;
  if (std::string why = CheckPathKinds(file, &exists); !why.empty())
    return refuse(file + ": " + why);
  if (!exists) return refuse("there is no file " + file);
  if (std::string why = RefuseHistoryTarget(path, file); !why.empty()) return refuse(why);
  // Which state a journal beside the backup belongs to cannot be told: it may be stale.
  if (struct stat st{}; ::lstat((file + "-journal").c_str(), &st) == 0) {
    return refuse("a journal " + file + "-journal lies beside " + file +
                  ", left by a cut-off write to it, so what it holds is uncertain; restore "
                  "another backup, or remove the journal if it does not belong to that file");
  }
  const HistoryFileContents wanted = ReadHistoryFile(file, options);
  if (wanted.state != HistoryFileState::Valid) return refuse(wanted.message);
  Connection from;
  int rc = from.Open(file, SQLITE_OPEN_READONLY, options.vfs);
  if (rc != SQLITE_OK) return refuse(SqliteReason(from.get(), rc, file));
  PrepareReader(from.get(), options);

  if (std::string why = CheckPathKinds(path, &exists); !why.empty())
    return refuse("history file " + path + ": " + why);
  RemoveAllLeftovers(path);
  std::string warning;
  std::string copyFault;
  if (!exists) {
    if (std::string why = MakeFolders(FolderOf(path)); !why.empty()) return refuse(why);
    if (std::string why = SetAsideStrayJournal(path, &warning); !why.empty()) return refuse(why);
    if (Fault f = CopyDatabase(from.get(), file, path, false, options)) return refuse(f.text);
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
    if (rc == SQLITE_OK) rc = CopyPages(from.get(), live.get(), options);
    if (rc != SQLITE_OK) copyFault = SqliteReason(live.get(), rc, path);
  }
  // A copy that reported a failure after its commit still counts when the file holds the backup.
  const std::string difference = Difference(ReadHistoryFile(path, options), wanted.draws);
  if (!difference.empty()) {
    if (!copyFault.empty()) return refuse(copyFault);
    return refuse("the history file does not hold the backup's draws afterwards: " + difference);
  }
  if (!copyFault.empty()) {
    warning = "the backup was written, but finishing it failed: " + copyFault +
              "; a power cut now might still undo it";
  }
  return SaveResult{true, {}, warning};
}

std::vector<BackupEntry> ListBackups(const std::string& path) {
  std::vector<BackupEntry> entries;
  if (!BackupFolderFault(path).empty()) return entries;
  for (const auto& [name, file] : BackupFiles(BackupFolder(path))) {
    entries.push_back(BackupEntry{file, Shown(name), ReadHistoryFile(file)});
  }
  return entries;
}

namespace {

// The five numbers of the row st stands on; nullopt when one is not a whole number 1..26 or
// the draw is not five distinct numbers.
std::optional<DrawRecord> SalvagedDraw(sqlite3_stmt* st) {
  DrawRecord draw{};
  bool whole = true;
  for (int k = 0; k < 5; ++k) {
    // The type first: reading the value may convert it.
    const bool integer = sqlite3_column_type(st, k) == SQLITE_INTEGER;
    const sqlite3_int64 n = sqlite3_column_int64(st, k);
    whole = whole && integer && n >= 1 && n <= 26;
    draw[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(whole ? n : 0);
  }
  if (whole && DrawFault(draw).empty()) return draw;
  return std::nullopt;
}

// Rows past the last one read may sit on a damaged page; the table's largest key may still say.
int HighestDrawKey(sqlite3* db, int highest) {
  sqlite3_stmt* max = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT max(draw) FROM draws", -1, &max, nullptr) == SQLITE_OK &&
      sqlite3_step(max) == SQLITE_ROW) {
    const sqlite3_int64 top = sqlite3_column_int64(max, 0);
    if (top > highest && top <= MaxTotalDraws) highest = static_cast<int>(top);
  }
  sqlite3_finalize(max);
  return highest;
}

// The draws found as CSV, each run of missing ones as a comment line where it stood.
void WriteSalvagedCsv(const std::vector<std::optional<DrawRecord>>& found, int highest,
                      SalvageResult* result) {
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
}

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
      found[static_cast<std::size_t>(number - 1)] = SalvagedDraw(st);
      highest = number;  // a row stood there, readable or not
    } else if (rc != SQLITE_DONE) {
      lastError = rc;
      // A hot journal refuses every read alike: no use trying each number.
      if (rc == SQLITE_READONLY_ROLLBACK) break;
    }
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  highest = HighestDrawKey(db, highest);
  if (highest == 0) {
    if (lastError != SQLITE_OK) return Fault{lastError, SqliteReason(db, lastError, path)};
    return Fault{SQLITE_EMPTY, "the draws table holds no draws"};
  }
  WriteSalvagedCsv(found, highest, result);
  return {};
}

}  // namespace

SalvageResult SalvageHistory(const std::string& given) {
  const std::string path = RealHistoryPath(given);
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
