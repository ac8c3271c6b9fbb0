// The history file's edges: special files at its paths, backups, undo, restore, salvage, leftovers.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

#include "history/FaultVfs.h"
#include "history/HistoryBackup.h"
#include "history/HistoryFile.h"
#include "history/HistoryStore.h"
#include "history/StoreTestSupport.h"

using namespace store_test;

namespace {

// Runs the store's read, save, back-up, restore and salvage calls against real files in a scratch
// folder, and looks at the returned result and message, the bytes left on disk and the tables in
// memory. A typical test puts a history in place, brings the disk into an awkward state (a FIFO, a
// hot journal, a page of rubbish, a size limit), takes a snapshot, makes the call and compares.
// That order matters: a hot journal needs a committed history under it, and a snapshot taken after
// the call would prove nothing. The paths come from the base fixture. The last test needs no files
// and checks only how SQLite result codes are put into words.
class HistoryEdgesTest : public StoreFileTest {
 protected:
  // Keeps the order of ListBackups, newest first.
  std::vector<std::string> BackupPaths() const {
    std::vector<std::string> paths;
    for (const BackupEntry& b : ListBackups(path)) paths.push_back(b.path);
    return paths;
  }
  // A save cut off with pages of the file already overwritten, so that only the hot journal
  // left beside it holds the committed draws (a lasting write fault from ever later points).
  void LeaveHotJournal() {
    // The leading :: picks the free function, which this member of the same name would otherwise
    // hide. A failed ASSERT returns only from this helper, so a caller has to test
    // HasFatalFailure() before it goes on.
    ASSERT_TRUE(::LeaveHotJournal(path, Entered)) << "no hot journal was left";
  }
};

// ---- Special files where the history file or its journal should be ----

struct SpecialCase {
  const char* name;
  bool atJournal;  // else at the history path itself
  // Called with the path at which the special file is to appear.
  std::function<void(const std::string&)> make;
  // The end of the expected message; the test puts the words for the path at fault before it.
  const char* fault;
};

// Each is refused at once, naming the path at fault, and nothing is read from it (a FIFO would
// hang a read: this test then ends by its time-out) or written at either path.
TEST_F(HistoryEdgesTest, SpecialFilesAtEitherPathAreRefusedAtOnceAndLeftAlone) {
  const SpecialCase cases[] = {
      {"FIFO", false, MakeFifo, "is a FIFO (named pipe), not a regular file"},
      {"socket", false, MakeSocket, "is a socket, not a regular file"},
      {"device", false, LinkToNull, "is a character device, not a regular file"},
      {"dangling symbolic link", false, LinkToNothing,
       "is a symbolic link to a file that does not exist"},
      {"journal FIFO", true, MakeFifo, "is a FIFO (named pipe), not a regular file"},
      {"journal socket", true, MakeSocket, "is a socket, not a regular file"},
      {"journal folder", true, MakeFolder, "is a folder, not a regular file"},
      {"journal device", true, LinkToNull, "is a character device, not a regular file"},
      {"journal dangling symbolic link", true, LinkToNothing,
       "is a symbolic link to a file that does not exist"},
  };
  const std::string backup = scratch / "backup.sqlite3";
  // A readable backup, so that the restore below has only the special file to be refused for.
  WriteRawHistory(backup, MadeUpHistory(400, 3000));
  for (const SpecialCase& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all also takes away the folder of the "journal folder" case, accepts a path that is
    // not there, and removes a symbolic link itself rather than its target, so /dev/null is left
    // alone.
    std::filesystem::remove_all(path);
    std::filesystem::remove_all(journal);
    std::filesystem::remove_all(path + ".gone");
    std::filesystem::remove_all(journal + ".gone");
    // With a valid history at the path, the journal is the one thing left to object to.
    if (c.atJournal) WriteRawHistory(path, SeedHistory());
    c.make(c.atJournal ? journal : path);
    // The bytes are read only in the journal cases. In the others the path is itself the special
    // file, and opening a FIFO here would hang the test.
    const auto bytes = c.atJournal ? FileBytes(path) : std::nullopt;
    const auto listing = Listing(scratch.path());
    // The trailing space joins this to the fault, giving for example "its journal
    // .../history.sqlite3-journal is a FIFO (named pipe), not a regular file".
    const std::string named = c.atJournal ? "its journal " + journal + " " : "the path ";

    const HistoryFileContents read = ReadHistoryFile(path);
    EXPECT_EQ(read.state, HistoryFileState::Refused);
    EXPECT_EQ(read.message, "history file " + path + ": " + named + c.fault);
    EXPECT_EQ(OpenHistory(path).state, HistoryFileState::Refused);
    // Constructing a Tables takes the snapshot; the Tables() compared with it further down is a
    // second one, taken after the refused save.
    const Tables before;
    const SaveResult saved = SaveNewDraw(Entered);
    EXPECT_FALSE(saved.saved);
    EXPECT_NE(saved.message.find(named + c.fault), std::string::npos) << saved.message;
    EXPECT_TRUE(Tables() == before);
    const SaveResult replaced = ReplaceHistory(path, MadeUpHistory(400));
    EXPECT_FALSE(replaced.saved);
    EXPECT_NE(replaced.message.find(named + c.fault), std::string::npos) << replaced.message;
    const SaveResult restored = RestoreHistory(path, backup);
    EXPECT_FALSE(restored.saved);
    EXPECT_NE(restored.message.find(named + c.fault), std::string::npos) << restored.message;
    const SaveResult copied = BackUpHistory(path, scratch / "copy.sqlite3");
    EXPECT_FALSE(copied.saved);
    EXPECT_NE(copied.message.find(named + c.fault), std::string::npos) << copied.message;
    EXPECT_FALSE(SalvageHistory(path).read);

    // Comparing names also catches a stray temporary file or journal that a refused call might
    // leave in the folder.
    EXPECT_EQ(Listing(scratch.path()), listing) << "a file appeared or went";
    if (c.atJournal) {
      EXPECT_EQ(FileBytes(path), bytes) << "the history file changed";
    }
    // A write through a dangling link would create the file it points to, so the calls must not
    // follow the link.
    EXPECT_FALSE(Exists(path + ".gone"));
    EXPECT_FALSE(Exists(journal + ".gone"));
  }
}

// ---- Automatic backups before a change ----

TEST_F(HistoryEdgesTest, AChangeOfAStoredDrawIsBackedUpFirstAnAddedDrawIsNot) {
  const std::vector<DrawRecord> original = MadeUpHistory(400);
  Start(original);
  ASSERT_TRUE(SaveNewDraw(Entered).saved);
  EXPECT_TRUE(ListBackups(path).empty()) << "an added draw loses nothing";
  std::vector<DrawRecord> withNew = original;
  withNew.push_back(Entered);

  // The row counts within the last 312 draws. The history now holds 401, so row 312 is draw 401 -
  // 312 + 312 = 401, the draw just added; that is why changed.back() is replaced below.
  ASSERT_TRUE(SaveChangedDraw(312, {1, 2, 3, 4, 5}).saved);
  const std::vector<BackupEntry> backups = ListBackups(path);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].contents.state, HistoryFileState::Valid) << backups[0].contents.message;
  EXPECT_EQ(backups[0].contents.draws, withNew) << "the backup is the history before the change";
  // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
  EXPECT_EQ(backups[0].path.rfind(scratch / "backups/history-", 0), 0u) << backups[0].path;
  struct stat st {};
  ASSERT_EQ(::stat(backups[0].path.c_str(), &st), 0);
  // The mask 077 keeps the permission bits of group and others, and none of them may be set.
  EXPECT_EQ(st.st_mode & 077, 0u) << "readable by others";

  // Replacing the whole history loses draws too, so it makes the second backup, which holds the
  // state left by the changed draw.
  ASSERT_TRUE(ReplaceHistory(path, MadeUpHistory(500, 100)).saved);
  ASSERT_EQ(ListBackups(path).size(), 2u);
  std::vector<DrawRecord> changed = withNew;
  changed.back() = {1, 2, 3, 4, 5};
  EXPECT_EQ(ListBackups(path)[0].contents.draws, changed) << "the newest comes first";
}

TEST_F(HistoryEdgesTest, TheTenNewestBackupsAreKept) {
  Start(MadeUpHistory(400));
  std::vector<std::vector<DrawRecord>> states;
  for (int i = 0; i < KeptBackups + 3; ++i) {
    // Taken before the save, so states[i] is what the backup made by save i must hold.
    states.push_back(MemoryHistory());
    ASSERT_TRUE(SaveChangedDraw(1 + i, NthDraw(5000 + i)).saved);
  }
  const std::vector<BackupEntry> backups = ListBackups(path);
  ASSERT_EQ(backups.size(), static_cast<std::size_t>(KeptBackups));
  for (int k = 0; k < KeptBackups; ++k) {
    // Backups run from newest to oldest and states the other way. If KeptBackups is 10 there are
    // 13 states: backups[0] must equal states[12] and backups[9] states[3], while states 0 to 2
    // have been dropped.
    EXPECT_EQ(backups[static_cast<std::size_t>(k)].contents.draws, states[states.size() - 1 - k])
        << "backup " << k + 1;
  }
  // Counts what is really in the folder, so a dropped backup must be deleted and not just left out
  // of the list.
  EXPECT_EQ(Listing(scratch / "backups").size(), static_cast<std::size_t>(KeptBackups));
}

TEST_F(HistoryEdgesTest, ASaveWhoseBackupFailsDoesNotHappen) {
  Start(MadeUpHistory(400));
  // A regular file under the folder's name keeps the backups folder from being created, whatever
  // rights the test runs with.
  WriteBytes(scratch / "backups", "a file where the folder should be");
  const auto bytes = FileBytes(path);
  const Tables before;
  const SaveResult saved = SaveChangedDraw(5, Entered);
  EXPECT_FALSE(saved.saved);
  EXPECT_NE(saved.message.find("a backup could not be made first: the backups folder " +
                               scratch / "backups" + " is a file, not a folder"),
            std::string::npos)
      << saved.message;
  EXPECT_TRUE(Tables() == before);
  EXPECT_EQ(FileBytes(path), bytes);
  EXPECT_FALSE(Exists(journal));
}

// ---- Backup and restore ----

TEST_F(HistoryEdgesTest, BackUpRefusesTheHistoryFileUnderAnyName) {
  Start(MadeUpHistory(400));
  // The symbolic link, the hard link and the path through sub/.. reach the same file under other
  // names, so comparing path strings would not find them; the file's identity has to be compared.
  // The folder sub must exist, or sub/.. would not resolve.
  ASSERT_EQ(::symlink(path.c_str(), (scratch / "link").c_str()), 0);
  ASSERT_EQ(::link(path.c_str(), (scratch / "hard").c_str()), 0);
  MakeFolder(scratch / "sub");
  WriteBytes(journal, "");
  const auto bytes = FileBytes(path);
  for (const std::string& target :
       {path, scratch / "link", scratch / "hard", scratch / "sub/../history.sqlite3", journal}) {
    SCOPED_TRACE(target);
    const SaveResult r = BackUpHistory(path, target);
    EXPECT_FALSE(r.saved);
    // The message may go on after these words, which lets the same check serve for the journal.
    EXPECT_NE(r.message.find(target + " is the history file"), std::string::npos) << r.message;
    EXPECT_EQ(FileBytes(path), bytes);
  }
}

TEST_F(HistoryEdgesTest, ABackupIsTheCommittedHistoryEvenPastAHotJournal) {
  const std::vector<DrawRecord> original = MadeUpHistory(400);
  Start(original);
  const std::string copy = scratch / "copy.sqlite3";
  WriteBytes(copy, "an older file that the backup replaces");
  ASSERT_TRUE(BackUpHistory(path, copy).saved);
  EXPECT_EQ(Stored(copy), original);
  // integrity_check returns the single row "ok" when it finds no damage.
  EXPECT_EQ(RawTexts(copy, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});

  LeaveHotJournal();
  if (HasFatalFailure()) return;
  // The file now has part-written pages, so copying its bytes alone would give a mix of old and
  // new. The backup must hold the rolled-back state and stand on its own, without a journal beside
  // it.
  const SaveResult r = BackUpHistory(path, copy);
  ASSERT_TRUE(r.saved) << r.message;
  EXPECT_EQ(Stored(copy), original);
  EXPECT_FALSE(Exists(copy + "-journal"));
}

// Copying a backup over a file with a hot journal lets SQLite replay the old journal onto it;
// restore rolls the journal back first and then writes the backup in one transaction.
TEST_F(HistoryEdgesTest, RestoreOverAHotJournalGivesExactlyTheBackup) {
  // The different second argument gives draws unlike the live ones, so the checks can tell the two
  // histories apart.
  const std::vector<DrawRecord> wanted = MadeUpHistory(450, 9000);
  const std::string backup = scratch / "backup.sqlite3";
  WriteRawHistory(backup, wanted);
  const auto backupBytes = FileBytes(backup);
  const std::vector<DrawRecord> live = MadeUpHistory(400);
  Start(live);
  LeaveHotJournal();
  if (HasFatalFailure()) return;

  const SaveResult r = RestoreHistory(path, backup);
  ASSERT_TRUE(r.saved) << r.message;
  EXPECT_FALSE(Exists(journal));
  EXPECT_EQ(Stored(path), wanted);
  EXPECT_EQ(RawTexts(path, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  EXPECT_EQ(FileBytes(backup), backupBytes) << "the backup was written";
  // What was there (the committed state behind the journal) is the newest backup: one undo.
  const std::vector<BackupEntry> backups = ListBackups(path);
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].contents.draws, live);
  ASSERT_TRUE(RestoreHistory(path, backups[0].path).saved);
  EXPECT_EQ(Stored(path), live);
  // The second restore backed up the state it replaced, just as the first did, which makes two.
  EXPECT_EQ(BackupPaths().size(), 2u);
  EXPECT_TRUE(Exists(backups[0].path)) << "the restored backup is kept";
}

TEST_F(HistoryEdgesTest, RestoreRefusesABadBackupAndAnUntrustedHistoryAndChangesNothing) {
  const std::string bad = scratch / "bad.sqlite3";
  WriteRawHistory(bad, MadeUpHistory(311));
  const std::string good = scratch / "good.sqlite3";
  WriteRawHistory(good, MadeUpHistory(400, 500));
  Start(MadeUpHistory(400));
  const auto bytes = FileBytes(path);
  SaveResult r = RestoreHistory(path, bad);
  EXPECT_FALSE(r.saved);
  EXPECT_NE(r.message.find("holds 311 draws"), std::string::npos) << r.message;
  // Restoring the file from itself is refused before anything is written, as the unchanged bytes
  // below show.
  r = RestoreHistory(path, path);
  EXPECT_FALSE(r.saved);
  EXPECT_NE(r.message.find("is the history file"), std::string::npos) << r.message;
  EXPECT_EQ(FileBytes(path), bytes);

  // Written straight through SQLite, past the store's own checks: the database stays well formed
  // but a draw is out of range. The refusal therefore has to come from checking the draws, not
  // from SQLite. A good backup does not change that, and the damaged file is kept as it is.
  RawExec(path, "UPDATE draws SET n1 = 99 WHERE draw = 7");
  const auto damaged = FileBytes(path);
  r = RestoreHistory(path, good);
  EXPECT_FALSE(r.saved);
  EXPECT_NE(r.message.find("draw 7 has the number 99"), std::string::npos) << r.message;
  EXPECT_EQ(FileBytes(path), damaged);
  EXPECT_TRUE(ListBackups(path).empty());
}

TEST_F(HistoryEdgesTest, RestoreWithoutAHistoryFileCreatesIt) {
  const std::string backup = scratch / "backup.sqlite3";
  WriteRawHistory(backup, MadeUpHistory(400, 77));
  // Neither data nor data/quintara exists yet, so the restore has to make both folders.
  const std::string fresh = scratch / "data/quintara/history.sqlite3";
  const SaveResult r = RestoreHistory(fresh, backup);
  ASSERT_TRUE(r.saved) << r.message;
  EXPECT_EQ(Stored(fresh), MadeUpHistory(400, 77));
  // The database must be the only file there: no journal and no temporary file may stay behind.
  EXPECT_EQ(Listing(scratch / "data/quintara"), std::set<std::string>{"history.sqlite3"});
}

// ---- Salvage of a damaged file ----

TEST_F(HistoryEdgesTest, SalvageReadsEveryDrawPastADamagedPage) {
  // Enough draws to spread the table over many pages, so that the middle page is a leaf with
  // readable draws on both sides of it.
  const std::vector<DrawRecord> draws = MadeUpHistory(6000);
  WriteRawHistory(path, draws);
  const long long pageSize = RawInt(path, "PRAGMA page_size");
  const long long pages = RawInt(path, "PRAGMA page_count");
  ASSERT_GT(pages, 12);
  std::string bytes = FileBytes(path).value_or("");
  // A leaf page in the middle of the table turned to rubbish.
  const std::size_t page = static_cast<std::size_t>(pages / 2);
  // SQLite numbers pages from 1, so page p starts at (p - 1) * pageSize. With 4096-byte pages and
  // 20 of them, page 10 is overwritten from offset 36864.
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((page - 1) * pageSize), pageSize, '\xA5');
  WriteBytes(path, bytes);
  ASSERT_EQ(ReadHistoryFile(path).state, HistoryFileState::Refused);

  const SalvageResult s = SalvageHistory(path);
  ASSERT_TRUE(s.read) << s.message;
  ASSERT_EQ(s.gaps.size(), 1u);
  const auto [first, last] = s.gaps[0];
  EXPECT_GT(first, 1);
  EXPECT_LT(last, 6000);
  // Both ends of a gap are missing draws, hence the + 1: a gap from 401 to 500 loses 100.
  EXPECT_EQ(s.lost, last - first + 1);
  EXPECT_EQ(s.saved + s.lost, 6000);
  // Every line is a draw as it was, except one line naming the gap where it was.
  std::istringstream lines(s.csv);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "draw,date,n1,n2,n3,n4,n5");
  int number = 0, gapLines = 0;
  while (std::getline(lines, line)) {
    if (line.starts_with("#")) {
      EXPECT_EQ(line, "# draws " + std::to_string(first) + " to " + std::to_string(last) +
                          " are missing");
      // Jumps to the last missing draw, so the next line must be draw last + 1.
      number = last;
      ++gapLines;
      continue;
    }
    ++number;
    const std::string lead = std::to_string(number) + ",";
    // Finds the comma that ends the date, whose text is not compared. In "17,D,3,9,12,20,31" the
    // lead is "17,", this comma is at index 4, and the rest from there, ",3,9,12,20,31", must
    // equal the numbers of draw 17.
    const std::size_t date = line.find(',', lead.size());
    ASSERT_NE(date, std::string::npos) << line;
    EXPECT_EQ(line.substr(0, lead.size()), lead) << line;
    std::string numbers;
    for (auto n : draws[static_cast<std::size_t>(number - 1)]) numbers += "," + std::to_string(n);
    EXPECT_EQ(line.substr(date), numbers) << line;
  }
  // Shows that the lines, with the gap counted in, run to the last draw and do not stop early.
  EXPECT_EQ(number, 6000);
  EXPECT_EQ(gapLines, 1);
}

// A damaged file that a cut-off save also left with a hot journal: the committed draws are
// salvaged from a copy rolled back in memory, and neither file is written.
TEST_F(HistoryEdgesTest, SalvageReadsTheCommittedDrawsPastAHotJournal) {
  const std::vector<DrawRecord> draws = MadeUpHistory(6000);
  Start(draws);
  LeaveHotJournal();
  if (HasFatalFailure()) return;
  std::string bytes = FileBytes(path).value_or("");
  // Here middle counts pages from 0, so it is multiplied without the - 1 used above: 81920 bytes
  // are 20 pages, and index 10 starts at 40960. The rubbish stays a gap only if the journal holds
  // no copy of this page, as the rollback would otherwise put it right.
  const std::size_t page = 4096, middle = bytes.size() / page / 2;
  bytes.replace(middle * page, page, std::string(page, '\xA5'));
  WriteBytes(path, bytes);
  const auto journalBytes = FileBytes(journal);

  const SalvageResult s = SalvageHistory(path);
  ASSERT_TRUE(s.read) << s.message;
  EXPECT_EQ(s.gaps.size(), 1u);
  EXPECT_EQ(s.saved + s.lost, 6000) << "the draw of the cut-off save is not there";
  // The newline ties the match to the start of a line, so 6000 is found as a draw number and not
  // inside another field.
  EXPECT_NE(s.csv.find("\n6000,"), std::string::npos);
  EXPECT_EQ(s.csv.find("\n6001,"), std::string::npos);
  EXPECT_EQ(FileBytes(path), bytes);
  EXPECT_EQ(FileBytes(journal), journalBytes);
}

TEST_F(HistoryEdgesTest, SalvageOfWhatIsNoHistoryAtAllSaysWhy) {
  // A full page in size, but without the header that marks an SQLite database.
  WriteBytes(path, std::string(4096, 'x'));
  const SalvageResult s = SalvageHistory(path);
  EXPECT_FALSE(s.read);
  EXPECT_EQ(s.message,
            "history file " + path + ": nothing can be read: the file is not an SQLite database");
}

// ---- Leftovers of cut-off first saves ----

TEST_F(HistoryEdgesTest, TheNextSaveRemovesLeftoversOfCutOffFirstSaves) {
  Start(MadeUpHistory(400));
  // The first three are leftovers of this history file and must go. "newer" has no dash after
  // ".new" and "other.new-x" belongs to another name, so both stay; so does the folder made below,
  // although its name fits the pattern.
  for (const char* name : {"history.sqlite3.new-a1B2c3", "history.sqlite3.new-a1B2c3-journal",
                           "history.sqlite3.new-Zz9999", "history.sqlite3.newer", "other.new-x"})
    WriteBytes(scratch / name, "left over");
  MakeFolder(scratch / "history.sqlite3.new-folder");
  ASSERT_TRUE(SaveNewDraw(Entered).saved);
  EXPECT_EQ(Listing(scratch.path()),
            (std::set<std::string>{"history.sqlite3", "history.sqlite3.newer", "other.new-x",
                                   "history.sqlite3.new-folder"}));
}

// ---- Messages ----

// Past the file size limit a write fails with EFBIG (SIGXFSZ ignored, as the programs do), and
// the message says so rather than "disk I/O error".
// A limit well inside the file is met too, where the rollback cuts the new file back to nothing.
TEST_F(HistoryEdgesTest, TheFileSizeLimitIsNamedAsTheReason) {
  for (const rlim_t bytes : {rlim_t{8192}, rlim_t{200 * 1024}}) {
    SCOPED_TRACE(bytes);
    // A hard limit cannot be raised again without privilege and would bind the later tests, so it
    // is set in a child. Each path of the child ends in _exit, so it does not run on into the
    // parent's checks; the codes tell apart a limit that was not set (3), a save that succeeded
    // (4) and a wrong message (5).
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{bytes, bytes};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
      const SaveResult r = ReplaceHistory(path, MadeUpHistory(20000));
      if (r.saved) _exit(4);
      if (r.message.find("the file size limit was reached") != std::string::npos) _exit(0);
      // stderr is unbuffered, so the text gets out although _exit flushes nothing.
      std::fprintf(stderr, "%s\n", r.message.c_str());
      _exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The failed first write must leave no history file behind, not even an empty one.
    EXPECT_FALSE(Exists(path));
  }
}

TEST(SqliteReasonTest, IoErrorsAreSaidInWordsAndNameTheJournal) {
  const struct {
    // Extended result codes: all share the primary code SQLITE_IOERR, which gives the common lead,
    // and the upper bits choose the words after it.
    int code;
    const char* words;
  } cases[] = {
      {SQLITE_IOERR_DELETE, "deleting the journal failed (/d/h.sqlite3-journal)"},
      {SQLITE_IOERR_ACCESS, "looking for the journal failed (/d/h.sqlite3-journal)"},
      {SQLITE_IOERR_FSYNC, "syncing the file to the disk failed"},
      {SQLITE_IOERR_WRITE, "writing the file failed"},
      {SQLITE_IOERR_READ, "reading the file failed"},
      {SQLITE_IOERR_SHORT_READ, "the file ended before the page that was read"},
  };
  for (const auto& c : cases) {
    // No connection is passed, so the words have to come from the code and the path alone; the
    // journal's name is the path with "-journal" added.
    const std::string reason = history_file::SqliteReason(nullptr, c.code, "/d/h.sqlite3");
    EXPECT_EQ(reason.rfind(std::string("a read or write on the disk failed: ") + c.words, 0), 0u)
        << reason;
    EXPECT_EQ(reason.find("code"), std::string::npos) << reason;
  }
}

}  // namespace
