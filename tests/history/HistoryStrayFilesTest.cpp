// The history among other files: stray journals, symbolic links, names of backups, files that are
// not ours, leftovers of cut-off runs, and commits whose last step failed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "history/FaultVfs.h"
#include "history/HistoryBackup.h"
#include "history/HistoryFile.h"
#include "history/HistoryStore.h"
#include "history/StoreTestSupport.h"

using namespace store_test;

namespace {

class HistoryStrayFilesTest : public StoreFileTest {
 protected:
  void TearDown() override {
    fault_vfs::Disarm();
    StoreFileTest::TearDown();
  }
  // A hot journal of a history of draws, standing alone at journalPath: what moving a damaged
  // file away leaves behind. Rolled back, it would give draws.
  void LeaveStrayJournal(const std::vector<DrawRecord>& draws, const std::string& journalPath) {
    const std::string file = scratch / "damaged.sqlite3";
    WriteRawHistory(file, draws);
    ASSERT_TRUE(LeaveHotJournal(file, Entered)) << "no hot journal was left";
    std::filesystem::rename(file + "-journal", journalPath);
    std::filesystem::remove(file);
    LoadBuiltInHistory();
  }
};

// A journal without its history file belongs to no file: every way of creating the file moves
// it into backups/ first, so SQLite never rolls it onto the new file.
TEST_F(HistoryStrayFilesTest, AStrayJournalIsMovedAsideBeforeAHistoryFileIsCreated) {
  const std::vector<DrawRecord> old = MadeUpHistory(400);
  const std::vector<DrawRecord> imported = MadeUpHistory(500, 2000);
  const std::string backup = scratch / "b.sqlite3";
  WriteRawHistory(backup, imported);
  std::vector<DrawRecord> builtInAndNew = SeedHistory();
  builtInAndNew.push_back(Entered);
  const struct {
    const char* name;
    std::function<SaveResult()> create;
    std::vector<DrawRecord> expected;
  } cases[] = {
      {"import", [&] { return ReplaceHistory(path, imported); }, imported},
      {"first save",
       [&] {
         EXPECT_EQ(OpenHistory(path).state, HistoryFileState::Missing);
         return SaveNewDraw(Entered);
       },
       builtInAndNew},
      {"restore", [&] { return RestoreHistory(path, backup); }, imported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(scratch / "backups");
    std::filesystem::remove(path);
    LeaveStrayJournal(old, journal);
    if (HasFatalFailure()) return;
    const SaveResult r = c.create();
    ASSERT_TRUE(r.saved) << r.message;
    EXPECT_NE(r.warning.find("a journal " + journal + " lay there without its history file"),
              std::string::npos)
        << r.warning;
    EXPECT_FALSE(Exists(journal));
    EXPECT_EQ(Stored(path), c.expected);
    // Read and written again, as the next start and save do: still the new draws.
    ASSERT_EQ(OpenHistory(path).state, HistoryFileState::Valid);
    ASSERT_TRUE(SaveNewDraw(NthDraw(77)).saved);
    std::vector<DrawRecord> next = c.expected;
    next.push_back(NthDraw(77));
    EXPECT_EQ(Stored(path), next);
    // Kept where a person can find it, under a name no file takes for its journal.
    std::set<std::string> aside;
    for (const std::string& name : Listing(scratch / "backups"))
      if (name.starts_with("stray-journal-")) aside.insert(name);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_FALSE(aside.begin()->ends_with("-journal"));
  }
}

// A copy beside a stale journal would turn into that journal's old draws when first written;
// a journal's name as the output would be deleted by the next save.
TEST_F(HistoryStrayFilesTest, ACopyIsNeverPutBesideAJournalOrUnderAJournalsName) {
  Start(MadeUpHistory(500, 300));
  const std::string copy = scratch / "bk.sqlite3";
  LeaveStrayJournal(MadeUpHistory(400), copy + "-journal");
  if (HasFatalFailure()) return;
  ASSERT_EQ(OpenHistory(path).state, HistoryFileState::Valid);
  SaveResult r = BackUpHistory(path, copy);
  EXPECT_FALSE(r.saved);
  EXPECT_NE(r.message.find("a journal " + copy + "-journal lies beside " + copy), std::string::npos)
      << r.message;
  EXPECT_FALSE(Exists(copy));

  for (const std::string& name : {journal, scratch / "notes-journal"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Exists(name));
    r = BackUpHistory(path, name);
    EXPECT_FALSE(r.saved);
    EXPECT_FALSE(Exists(name));
    EXPECT_FALSE(RefuseWritingHistory(path, name).empty()) << "salvage and export refuse it too";
  }
  EXPECT_NE(RefuseWritingHistory(path, journal).find("is the history file's journal"),
            std::string::npos);
  EXPECT_NE(RefuseWritingHistory(path, scratch / "quintara.lock").find("the history's lock file"),
            std::string::npos);

  // Restoring from a file with a journal beside it names that journal, not the history's. (Made
  // apart and moved in: opening it to write would roll the journal onto it.)
  WriteRawHistory(scratch / "made.sqlite3", MadeUpHistory(450, 900));
  std::filesystem::rename(scratch / "made.sqlite3", copy);
  r = RestoreHistory(path, copy);
  EXPECT_FALSE(r.saved);
  EXPECT_NE(r.message.find("a journal " + copy + "-journal lies beside " + copy), std::string::npos)
      << r.message;
  EXPECT_EQ(Stored(path), MadeUpHistory(500, 300));
}

// A backup writes only onto a regular file or a new name; a device, FIFO, socket or folder
// stays what it is.
TEST_F(HistoryStrayFilesTest, ABackupNeverReplacesASpecialFile) {
  Start(MadeUpHistory(400));
  const struct {
    const char* name;
    void (*make)(const std::string&);
    const char* says;
    std::filesystem::file_type stays;
  } cases[] = {
      {"device", LinkToNull, "is a character device", std::filesystem::file_type::character},
      {"FIFO", MakeFifo, "is a FIFO (named pipe)", std::filesystem::file_type::fifo},
      {"socket", MakeSocket, "is a socket", std::filesystem::file_type::socket},
      {"folder", MakeFolder, "is a folder", std::filesystem::file_type::directory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = scratch / c.name;
    c.make(target);
    if (HasFatalFailure()) return;
    const SaveResult r = BackUpHistory(path, target);
    EXPECT_FALSE(r.saved);
    EXPECT_NE(r.message.find(c.says + std::string(": a copy is written only onto a regular file")),
              std::string::npos)
        << r.message;
    EXPECT_EQ(std::filesystem::status(target).type(), c.stays);
  }
  // Through a link to a regular file, that file gets the copy and the link stays a link.
  const std::string real = scratch / "real.sqlite3";
  WriteBytes(real, "an older copy");
  ASSERT_EQ(::symlink(real.c_str(), (scratch / "link.sqlite3").c_str()), 0);
  ASSERT_TRUE(BackUpHistory(path, scratch / "link.sqlite3").saved);
  EXPECT_TRUE(std::filesystem::is_symlink(scratch / "link.sqlite3"));
  EXPECT_EQ(Stored(real), MadeUpHistory(400));
}

// history.sqlite3 may be a link to a file elsewhere: SQLite keeps the journal beside that file,
// so the checks, the salvage, the backups and the lock look there too.
TEST_F(HistoryStrayFilesTest, ASymlinkedHistoryIsUsedAtItsRealPlace) {
  std::filesystem::create_directory(scratch / "elsewhere");
  const std::string real = scratch / "elsewhere/real.sqlite3";
  const std::vector<DrawRecord> committed = MadeUpHistory(1029);
  WriteRawHistory(real, committed);
  ASSERT_TRUE(LeaveHotJournal(real, Entered)) << "no hot journal was left";
  LoadBuiltInHistory();
  ASSERT_EQ(::symlink(real.c_str(), path.c_str()), 0);

  EXPECT_EQ(Stored(path), committed) << "the committed draws, rebuilt from the real journal";
  const SalvageResult salvaged = SalvageHistory(path);
  EXPECT_EQ(salvaged.saved, 1029) << salvaged.message;
  EXPECT_EQ(salvaged.lost, 0);

  const std::string data = scratch.path();
  EXPECT_EQ(DefaultHistoryPath([&](const char* name) -> const char* {
              return std::string(name) == "XDG_DATA_HOME" ? data.c_str() : nullptr;
            }),
            scratch / "quintara/history.sqlite3")
      << "no link there: the path as it is";
  std::filesystem::create_directory(scratch / "quintara");
  ASSERT_EQ(::symlink(real.c_str(), (scratch / "quintara/history.sqlite3").c_str()), 0);
  EXPECT_EQ(DefaultHistoryPath([&](const char* name) -> const char* {
              return std::string(name) == "XDG_DATA_HOME" ? data.c_str() : nullptr;
            }),
            real);

  ASSERT_EQ(OpenHistory(path).state, HistoryFileState::Valid);
  EXPECT_EQ(HistoryFilePath(), real);
  ASSERT_TRUE(SaveChangedDraw(312, NthDraw(5)).saved);
  EXPECT_TRUE(std::filesystem::is_symlink(path)) << "the link stays a link";
  EXPECT_EQ(ListBackups(real).size(), 1u) << "backups beside the real file";
  EXPECT_FALSE(Exists(scratch / "backups"));
  EXPECT_NE(RefuseWritingHistory(real, scratch / "elsewhere/quintara.lock"), "");
}

// A backup copied into the folder with a name far ahead must not stop the numbering: the next
// names go on past it without a ceiling, and a name that is taken is skipped, never refused.
TEST_F(HistoryStrayFilesTest, BackupNamesNeverRunOut) {
  Start(MadeUpHistory(400));
  ASSERT_TRUE(SaveChangedDraw(1, NthDraw(9000)).saved);
  const std::string ahead = scratch / "backups/history-20990101-000000-999.sqlite3";
  std::filesystem::rename(ListBackups(path).at(0).path, ahead);
  MakeFolder(scratch / "backups/history-20990101-000000-1001.sqlite3");  // in the way
  std::vector<std::string> names;
  std::vector<DrawRecord> beforeLast;
  for (int i = 0; i < 3; ++i) {
    beforeLast = MemoryHistory();
    const SaveResult r = SaveChangedDraw(2 + i, NthDraw(9100 + i));
    ASSERT_TRUE(r.saved) << r.message;
    names.push_back(std::filesystem::path(ListBackups(path).at(0).path).filename());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"history-20990101-000000-1000.sqlite3",
                                             "history-20990101-000000-1002.sqlite3",
                                             "history-20990101-000000-1003.sqlite3"}));
  const std::vector<BackupEntry> listed = ListBackups(path);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(listed.back().path, ahead);
  EXPECT_EQ(listed[0].contents.draws, beforeLast) << "the newest is the one the last change made";
}

// Pruning removes only backups: regular files in the backups folder itself that are history
// files of this program. Nothing else counts toward the ten or is deleted, and never through
// a link.
TEST_F(HistoryStrayFilesTest, PruningDeletesOnlyBackups) {
  Start(MadeUpHistory(400));
  MakeFolder(scratch / "backups");
  MakeFolder(scratch / "mine");
  WriteBytes(scratch / "mine/letter.txt", "a letter");
  const std::string notes = scratch / "backups/history-20000101-000000.sqlite3";
  WriteBytes(notes, "my notes, named like a backup");
  ASSERT_EQ(::symlink((scratch / "mine/letter.txt").c_str(),
                      (scratch / "backups/history-20000101-000001.sqlite3").c_str()),
            0);
  const std::string foreign = scratch / "backups/history-20000101-000002.sqlite3";
  WriteRawHistory(foreign, MadeUpHistory(400), 0x12345678);  // another program's SQLite file
  for (int i = 0; i < KeptBackups + 2; ++i)
    ASSERT_TRUE(SaveChangedDraw(1 + i, NthDraw(6000 + i)).saved);
  EXPECT_EQ(ListBackups(path).size(), static_cast<std::size_t>(KeptBackups));
  EXPECT_EQ(FileBytes(notes), "my notes, named like a backup");
  EXPECT_EQ(FileBytes(scratch / "mine/letter.txt"), "a letter");
  EXPECT_TRUE(std::filesystem::is_symlink(scratch / "backups/history-20000101-000001.sqlite3"));
  EXPECT_TRUE(Exists(foreign));
  EXPECT_EQ(Listing(scratch / "backups").size(), static_cast<std::size_t>(KeptBackups) + 3);

  // A backups folder that is a link is refused, and nothing it points to is touched.
  std::filesystem::rename(scratch / "backups", scratch / "moved");
  ASSERT_EQ(::symlink((scratch / "moved").c_str(), (scratch / "backups").c_str()), 0);
  const auto bytes = FileBytes(path);
  const auto listing = Listing(scratch / "moved");
  const SaveResult r = SaveChangedDraw(20, Entered);
  EXPECT_FALSE(r.saved);
  EXPECT_NE(r.message.find("the backups folder " + scratch / "backups" + " is a symbolic link"),
            std::string::npos)
      << r.message;
  EXPECT_EQ(FileBytes(path), bytes);
  EXPECT_EQ(Listing(scratch / "moved"), listing);
  EXPECT_TRUE(ListBackups(path).empty());
  EXPECT_NE(BackupFolderFault(path), "");
}

// When the last step of a commit fails (the journal deleted, the folder not synced), the file
// holds the change: it is reported as made, with a warning, and the program goes on from it.
// Whatever step fails, what is reported is what the file holds.
TEST_F(HistoryStrayFilesTest, ACommitWhoseFolderSyncFailedIsReportedAsMade) {
  for (int failAt = 1; failAt <= 3; ++failAt) {
    SCOPED_TRACE(failAt);
    std::filesystem::remove_all(scratch / "backups");
    WriteRawHistory(path, MadeUpHistory(400));
    StoreOptions faulty;
    faulty.vfs = fault_vfs::Name();
    ASSERT_EQ(OpenHistory(path, faulty).state, HistoryFileState::Valid);
    const std::vector<DrawRecord> before = MemoryHistory();
    fault_vfs::Arm({fault_vfs::Call::Delete, failAt, SQLITE_IOERR_DIR_FSYNC, false});
    const SaveResult r = SaveChangedDraw(7, Entered);  // a backup's commit, then the change's
    fault_vfs::Disarm();
    const std::vector<DrawRecord> stored = Stored(path);
    EXPECT_EQ(r.saved, stored != before) << r.message;
    EXPECT_EQ(MemoryHistory(), stored) << "the program shows what the file holds";
    if (r.saved && fault_vfs::Failures() > 0) {
      EXPECT_NE(r.warning, "");
    }
    // The next save goes on from there.
    const SaveResult next = SaveNewDraw(NthDraw(42));
    EXPECT_TRUE(next.saved) << next.message;
  }
}

// Every temporary file is NAME.tmp-XXXXXX; the next run removes those of cut-off runs beside the
// history and in backups/, but not one still in use (locked) and nothing else.
TEST_F(HistoryStrayFilesTest, TheNextRunRemovesTemporaryFilesOfCutOffRuns) {
  Start(MadeUpHistory(400));
  MakeFolder(scratch / "backups");
  const std::string backupTemp = "backups/history-20260101-101010.sqlite3.tmp-Ab12Cd";
  for (const std::string& name :
       {std::string("history.sqlite3.tmp-a1B2c3"),
        std::string("history.sqlite3.tmp-a1B2c3-journal"),
        std::string("history.sqlite3.new-Zz9999"), backupTemp, backupTemp + "-journal",
        std::string("history.sqlite3.tmp-notes"), std::string("other.sqlite3.tmp-a1B2c3"),
        std::string("backups/mine.tmp-a1B2c3")})
    WriteBytes(scratch / name, "left over");
  const std::string inUse = scratch / "history.sqlite3.tmp-InUse1";
  WriteBytes(inUse, "being written");
  const int held = ::open(inUse.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_TRUE(SaveChangedDraw(3, Entered).saved);
  ::close(held);
  EXPECT_EQ(Listing(scratch.path()),
            (std::set<std::string>{"history.sqlite3", "backups", "history.sqlite3.tmp-notes",
                                   "other.sqlite3.tmp-a1B2c3", "history.sqlite3.tmp-InUse1"}));
  std::set<std::string> inBackups = Listing(scratch / "backups");
  EXPECT_EQ(inBackups.count("mine.tmp-a1B2c3"), 1u);
  EXPECT_EQ(inBackups.count("history-20260101-101010.sqlite3.tmp-Ab12Cd"), 0u);
  EXPECT_EQ(inBackups.count("history-20260101-101010.sqlite3.tmp-Ab12Cd-journal"), 0u);
  EXPECT_EQ(inBackups.size(), 2u) << "the one backup and the user's file";

  // Beside a user's FILE, a backup removes only FILE's own leftovers.
  const std::string file = scratch / "copy.sqlite3";
  WriteBytes(file + ".tmp-Qq1234", "left over");
  WriteBytes(scratch / "copy.sqlite3.tmp", "the user's");
  ASSERT_TRUE(BackUpHistory(path, file).saved);
  EXPECT_FALSE(Exists(file + ".tmp-Qq1234"));
  EXPECT_TRUE(Exists(scratch / "copy.sqlite3.tmp"));
}

}  // namespace
