// Loading the draw history from its SQLite file and saving entered draws to it.
#include "history/HistoryStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include "history/HistoryBackup.h"
#include "history/HistoryDisk.h"
#include "history/HistoryFile.h"
#include "history/JournalSnapshot.h"

using namespace history_file;

namespace {

// The file the session's saves go to, chosen at start-up.
std::string SessionPath;
StoreOptions SessionOptions;
// Set while another program holds the history: every save is refused with it.
std::string HeldReason;
bool SaveWasHeld = false;
HistoryKeeper Keeper;
bool Keeping = false;  // a save waits for the keeper

std::string Named(const std::string& path) {
  return "history file " + path;
}

int InsertDraws(sqlite3* db, const std::vector<DrawRecord>& draws, int firstNumber) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(
      db, "INSERT INTO draws (draw, n1, n2, n3, n4, n5) VALUES (?1, ?2, ?3, ?4, ?5, ?6)", -1, &st,
      nullptr);
  for (std::size_t i = 0; rc == SQLITE_OK && i < draws.size(); ++i) {
    sqlite3_bind_int(st, 1, firstNumber + static_cast<int>(i));
    for (int k = 0; k < 5; ++k) sqlite3_bind_int(st, k + 2, draws[i][static_cast<std::size_t>(k)]);
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) rc = sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  return rc;
}

int UpdateDraw(sqlite3* db, int drawNumber, const DrawRecord& draw) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(
      db, "UPDATE draws SET n1 = ?2, n2 = ?3, n3 = ?4, n4 = ?5, n5 = ?6 WHERE draw = ?1", -1, &st,
      nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_int(st, 1, drawNumber);
    for (int k = 0; k < 5; ++k) sqlite3_bind_int(st, k + 2, draw[static_cast<std::size_t>(k)]);
    rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) rc = sqlite3_changes(db) == 1 ? SQLITE_OK : SQLITE_NOTFOUND;
  }
  sqlite3_finalize(st);
  return rc;
}

void RollBack(sqlite3* db) {
  if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// What a write to the history file came to: fault when nothing changed, warning when the change
// was made but the user should know something about it.
struct Written {
  std::string fault;
  std::string warning;
};

// Writes a new history file: built under a temporary name in the same folder, committed and
// synced there, then moved to path. So path never shows a half-made or empty file, even when the
// disk fills up or the program dies on the way.
Written CreateHistoryFile(const std::string& path, const StoreOptions& options,
                          const std::vector<DrawRecord>& draws) {
  const std::string folder = FolderOf(path);
  if (std::string reason = MakeFolders(folder); !reason.empty()) return {reason, {}};
  // A journal without its file would be rolled back onto the new one by the first reader.
  Written written;
  if (std::string why = SetAsideStrayJournal(path, &written.warning); !why.empty())
    return {why, {}};
  // Whatever happens below, the temporary file and its journal do not stay behind.
  TempFileBeside file(path);
  if (file.Error() != 0)
    return {SystemError("cannot create a file in the folder " + folder, file.Error()), {}};
  const std::string& temp = file.Path();

  std::string reason;
  {
    Connection c;
    int rc = c.Open(temp, SQLITE_OPEN_READWRITE, options.vfs);
    if (rc == SQLITE_OK) rc = PrepareWriter(c.get(), options);
    if (rc == SQLITE_OK) rc = c.Exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
      const std::string header = "PRAGMA application_id = " + std::to_string(ApplicationId) +
                                 "; PRAGMA user_version = " + std::to_string(FormatVersion) + ";";
      rc = c.Exec(header.c_str());
    }
    if (rc == SQLITE_OK) rc = c.Exec(DrawsTableSql);
    if (rc == SQLITE_OK) rc = InsertDraws(c.get(), draws, 1);
    if (rc == SQLITE_OK) rc = c.Exec("COMMIT");
    if (rc != SQLITE_OK) {
      reason = SqliteReason(c.get(), rc, temp);
      RollBack(c.get());
    }
    if (c.Close() != SQLITE_OK && reason.empty()) reason = "the new file could not be closed";
  }
  if (!reason.empty()) return {reason, {}};
  if (const int error = RenameNoReplace(temp, path); error != 0) {
    if (error == EEXIST) return {"a history file appeared at " + path + " meanwhile", {}};
    return {SystemError("cannot put the new file in place", error), {}};
  }
  file.Keep();
  if (const int error = SyncFolder(folder); error != 0) {
    // The file is in place and whole; only its name might not survive a power cut.
    written.warning = SystemError("the folder " + folder + " could not be synced", error) +
                      ", so a power cut now might still lose the new file";
  }
  return written;
}

// One transaction on the existing file: the file is checked again under the write lock (and must
// hold expected, when given), then write runs, then the commit. A commit that reports a failure
// is judged by what the file holds afterwards: when that is intended, the change was made.
Written UpdateHistoryFile(const std::string& path, const StoreOptions& options,
                          const std::vector<DrawRecord>* expected,
                          const std::vector<DrawRecord>& intended, bool backUpFirst,
                          const std::function<int(sqlite3*)>& write) {
  if (Fault f = CheckFileHeader(path)) return {f.text, {}};
  std::string committedWith;
  {
    Connection c;
    int rc = c.Open(path, SQLITE_OPEN_READWRITE, options.vfs);
    if (rc != SQLITE_OK) return {SqliteReason(c.get(), rc, path), {}};
    // SQLite opens a file it may not write read-only instead of failing.
    if (sqlite3_db_readonly(c.get(), "main") == 1) return {"the file is read-only", {}};
    rc = PrepareWriter(c.get(), options);
    // BEGIN IMMEDIATE takes the write lock at once, and rolls back a hot journal left by an
    // interrupted save before anything is read.
    if (rc == SQLITE_OK) rc = c.Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return {SqliteReason(c.get(), rc, path), {}};
    std::vector<DrawRecord> stored;
    if (Fault f = CheckHistoryInTransaction(c.get(), &stored)) {
      RollBack(c.get());
      if (f.code != SQLITE_OK) return {f.text, {}};
      return {"the file cannot be trusted: " + f.text, {}};
    }
    if (expected && stored != *expected) {
      RollBack(c.get());
      std::string which;
      if (stored.size() != expected->size()) {
        which = "it holds " + std::to_string(stored.size()) + " draws, the program " +
                std::to_string(expected->size());
      } else {
        for (std::size_t i = 0; i < stored.size(); ++i) {
          if (stored[i] != (*expected)[i]) {
            which = "draw " + std::to_string(i + 1) + " differs";
            break;
          }
        }
      }
      return {"the file no longer holds the draws the program shows (" + which + ")", {}};
    }
    // The copy is taken inside the write transaction, so it is exactly what the change
    // replaces; without it the change does not happen.
    if (backUpFirst) {
      if (std::string why = TakeAutomaticBackup(path, options); !why.empty()) {
        RollBack(c.get());
        return {"a backup could not be made first: " + why, {}};
      }
    }
    rc = write(c.get());
    if (rc != SQLITE_OK) {
      std::string reason = SqliteReason(c.get(), rc, path);
      RollBack(c.get());
      return {reason, {}};
    }
    rc = c.Exec("COMMIT");
    if (rc == SQLITE_OK) return {};
    committedWith = SqliteReason(c.get(), rc, path);
    RollBack(c.get());
  }
  // The commit may have failed after the point where it cannot be undone (the journal deleted,
  // its folder not synced): the file says which.
  const HistoryFileContents now = ReadHistoryFile(path, options);
  if (now.state == HistoryFileState::Valid && now.draws == intended) {
    return {{},
            "the change was written, but finishing it failed: " + committedWith +
                "; a power cut now might still undo it"};
  }
  return {committedWith, {}};
}

// Saves history (memory's draws with one change), has it kept, and then applies the change to
// the tables.
void SaveDraw(const DrawRecord& draw, int drawNumber, std::function<bool()> apply,
              const SaveFinish& finish) {
  const std::string& path = SessionPath;
  auto refusal = [path](const std::string& why) {
    return SaveResult{false, "The draw was not saved: " +
                                 (path.empty() ? std::string() : Named(path) + ": ") + why};
  };
  auto refuse = [&](const std::string& why) { finish(refusal(why)); };
  if (path.empty()) return refuse("no history file has been chosen");
  if (Keeping) return refuse("the last save is still being kept");
  if (!HeldReason.empty()) {
    SaveWasHeld = true;
    return refuse(HeldReason);
  }
  if (std::string fault = DrawFault(draw); !fault.empty()) return refuse(fault);
  const std::vector<DrawRecord> before = ArchiveDraws();
  const int count = static_cast<int>(before.size());
  if (drawNumber > MaxTotalDraws) {
    return refuse("the history already holds " + std::to_string(MaxTotalDraws) +
                  " draws, the most it can hold");
  }
  std::vector<DrawRecord> after = before;
  if (drawNumber > count) {
    after.push_back(draw);
  } else {
    after[static_cast<std::size_t>(drawNumber - 1)] = draw;
  }
  if (static_cast<int>(after.size()) < MinDraws) {
    return refuse("a history needs at least " + std::to_string(MinDraws) + " draws");
  }

  bool exists = false;
  Written written{CheckPathKinds(path, &exists), {}};
  if (written.fault.empty()) {
    RemoveAllLeftovers(path);
    if (!exists) {
      written = CreateHistoryFile(path, SessionOptions, after);
    } else {
      // A change of a stored draw can lose one; an added draw loses nothing.
      const bool append = drawNumber > count;
      written = UpdateHistoryFile(path, SessionOptions, &before, after, !append, [&](sqlite3* db) {
        return append ? InsertDraws(db, {draw}, drawNumber) : UpdateDraw(db, drawNumber, draw);
      });
    }
  }
  if (!written.fault.empty()) return refuse(written.fault);
  KeptCall kept = [apply = std::move(apply), finish, refusal,
                   warning = written.warning](const std::string& failure) {
    Keeping = false;
    if (!failure.empty()) return finish(refusal(failure));
    // ruled out by the checks above
    if (!apply()) return finish(refusal("the tables in memory refused it"));
    finish(SaveResult{true, {}, warning});
  };
  if (!Keeper) return kept({});
  Keeping = true;
  Keeper(std::move(kept));
}

// A save's result at once, where the commit alone keeps it.
SaveResult SaveNow(const std::function<void(const SaveFinish&)>& save) {
  if (Keeper) return {false, "The draw was not saved: it must wait for its keeper"};
  SaveResult result;
  save([&](const SaveResult& done) { result = done; });
  return result;
}

}  // namespace

bool IsValidDraw(const DrawRecord& draw) {
  return DrawFault(draw).empty();
}

std::string DefaultHistoryPath(const std::function<const char*(const char*)>& lookup) {
  // A base folder is usable when set and absolute; trailing slashes are dropped.
  auto folder = [&](const char* name) -> std::optional<std::string> {
    const char* value = lookup(name);
    if (!value || value[0] != '/') return std::nullopt;
    std::string base = value;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
  };
  if (auto data = folder("XDG_DATA_HOME"))
    return RealHistoryPath(*data + "/quintara/history.sqlite3");
  if (auto home = folder("HOME"))
    return RealHistoryPath(*home + "/.local/share/quintara/history.sqlite3");
  return {};
}

HistoryFileContents ReadHistoryFile(const std::string& given, const StoreOptions& options) {
  const std::string path = RealHistoryPath(given);
  HistoryFileContents result;
  auto refuse = [&](const std::string& fault) {
    result.state = HistoryFileState::Refused;
    result.draws.clear();
    result.message = Named(path) + ": " + fault;
    return result;
  };
  bool exists = false;
  if (std::string fault = CheckPathKinds(path, &exists); !fault.empty()) return refuse(fault);
  if (!exists) return result;  // Missing
  if (Fault f = CheckFileHeader(path)) return refuse(f.text);

  Fault fault;
  {
    Connection c;
    const int rc = c.Open(path, SQLITE_OPEN_READONLY, options.vfs);
    if (rc != SQLITE_OK) return refuse(SqliteReason(c.get(), rc, path));
    PrepareReader(c.get(), options);
    fault = CheckHistory(c.get(), &result.draws);
  }
  // A read-only connection cannot roll back a hot journal; read the committed state apart.
  if (fault.code == SQLITE_READONLY_ROLLBACK) fault = CheckCommittedSnapshot(path, &result.draws);
  if (fault) return refuse(fault.text);
  result.state = HistoryFileState::Valid;
  return result;
}

HistoryOpenResult OpenHistory(const std::string& given, const StoreOptions& options) {
  const std::string path = RealHistoryPath(given);
  SessionPath = path;
  SessionOptions = options;
  HistoryFileContents contents = ReadHistoryFile(path, options);
  switch (contents.state) {
    case HistoryFileState::Missing: LoadBuiltInHistory(); return {HistoryFileState::Missing, {}};
    case HistoryFileState::Valid:
      if (!LoadHistory(contents.draws)) {  // ruled out by the checks
        return {HistoryFileState::Refused, Named(path) + ": the tables refused its draws"};
      }
      return {HistoryFileState::Valid, {}};
    case HistoryFileState::Refused: break;
  }
  return {HistoryFileState::Refused, contents.message};
}

const std::string& HistoryFilePath() {
  return SessionPath;
}

void SaveChangedDraw(int row, const DrawRecord& draw, SaveFinish finish) {
  const int drawNumber = ArchiveDrawCount() - RingDrawSlots + row;
  if (row < 1 || row > RingDrawSlots || drawNumber < 1) {
    return finish(SaveResult{false, "The draw was not saved: row " + std::to_string(row) +
                                        " of the recent draws holds no stored draw"});
  }
  SaveDraw(
      draw, drawNumber, [row, draw] { return ChangeRecentDraw(row, draw); }, finish);
}

void SaveNewDraw(const DrawRecord& draw, SaveFinish finish) {
  SaveDraw(
      draw, ArchiveDrawCount() + 1, [draw] { return AppendDraw(draw); }, finish);
}

SaveResult SaveChangedDraw(int row, const DrawRecord& draw) {
  return SaveNow([&](const SaveFinish& finish) { SaveChangedDraw(row, draw, finish); });
}

SaveResult SaveNewDraw(const DrawRecord& draw) {
  return SaveNow([&](const SaveFinish& finish) { SaveNewDraw(draw, finish); });
}

void SetHistoryKeeper(HistoryKeeper keeper) {
  Keeper = std::move(keeper);
}

SaveResult ReplaceHistory(const std::string& given, const std::vector<DrawRecord>& draws,
                          const StoreOptions& options) {
  const std::string path = RealHistoryPath(given);
  auto refuse = [&](const std::string& why) {
    return SaveResult{false, "The history was not replaced: " + Named(path) + ": " + why};
  };
  if (Keeping) return refuse("a saved draw is still being kept");
  const auto count = static_cast<std::ptrdiff_t>(draws.size());
  if (count < MinDraws || count > MaxTotalDraws) {
    return refuse("a history holds " + std::to_string(MinDraws) + " to " +
                  std::to_string(MaxTotalDraws) + " draws, not " + std::to_string(count));
  }
  for (std::size_t i = 0; i < draws.size(); ++i) {
    if (std::string fault = DrawFault(draws[i]); !fault.empty()) {
      return refuse("in draw " + std::to_string(i + 1) + " " + fault);
    }
  }
  bool exists = false;
  Written written{CheckPathKinds(path, &exists), {}};
  if (written.fault.empty()) {
    RemoveAllLeftovers(path);
    if (!exists) {
      written = CreateHistoryFile(path, options, draws);
    } else {
      written = UpdateHistoryFile(path, options, nullptr, draws, true, [&](sqlite3* db) {
        const int rc = sqlite3_exec(db, "DELETE FROM draws", nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? InsertDraws(db, draws, 1) : rc;
      });
    }
  }
  if (!written.fault.empty()) return refuse(written.fault);
  SessionPath = path;
  SessionOptions = options;
  LoadHistory(draws);
  return SaveResult{true, {}, written.warning};
}

void HoldSaves(const std::string& reason) {
  HeldReason = reason;
  SaveWasHeld = false;
}

bool SavesWereHeld() {
  return SaveWasHeld;
}
