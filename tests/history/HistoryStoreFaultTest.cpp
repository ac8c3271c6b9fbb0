// Saves whose writes, syncs or truncates fail part-way: the tables and the committed file survive.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <iostream>

#include "history/FaultVfs.h"
#include "history/HistoryBackup.h"
#include "history/HistoryStore.h"
#include "history/StoreTestSupport.h"

using namespace store_test;

namespace {

// Makes a save fail at its first write, sync or truncate, then at its second, and so on until the
// save gets through without meeting the fault. For each operation and kind of fault,
// RunFaultPoints resets the file and tables, arms the fault, saves and disarms. After a failure
// the tables must be unchanged and the file must read as the old history or the new one, and if it
// is the old one, a restart and a repeated save must succeed. The armed fault and the tables in
// memory are shared by the whole process, so both are reset between runs. A separate test reads
// past a hot journal where nothing may be written.
enum class Operation { ChangedDraw, NewDraw, FirstSave, Replace };

// Also gives the parameterized tests their names, so the results must be unique and hold only
// characters GoogleTest allows there.
const char* OperationName(Operation op) {
  switch (op) {
    case Operation::ChangedDraw: return "ChangedDraw";
    case Operation::NewDraw: return "NewDraw";
    case Operation::FirstSave: return "FirstSave";
    case Operation::Replace: break;
  }
  return "Replace";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Operation.
void PrintTo(Operation op, std::ostream* out) {
  *out << OperationName(op);
}

struct FaultCase {
  const char* name;
  fault_vfs::Call call;
  // The SQLite result code that the failing call returns.
  int code;
  // Set when the calls after the first failing one fail as well, which can also stop SQLite's own
  // rollback.
  bool persistent;
  const char* why;  // what the message must say
};

const FaultCase Faults[] = {
    {"write error", fault_vfs::Call::Write, SQLITE_IOERR_WRITE, false, "on the disk failed"},
    {"write error, lasting", fault_vfs::Call::Write, SQLITE_IOERR_WRITE, true,
     "on the disk failed"},
    {"disk full", fault_vfs::Call::Write, SQLITE_FULL, false, "the disk is full"},
    {"disk full, lasting", fault_vfs::Call::Write, SQLITE_FULL, true, "the disk is full"},
    {"sync error", fault_vfs::Call::Sync, SQLITE_IOERR_FSYNC, false, "on the disk failed"},
    {"sync error, lasting", fault_vfs::Call::Sync, SQLITE_IOERR_FSYNC, true, "on the disk failed"},
    {"truncate error", fault_vfs::Call::Truncate, SQLITE_IOERR_TRUNCATE, false,
     "on the disk failed"},
    {"truncate error, lasting", fault_vfs::Call::Truncate, SQLITE_IOERR_TRUNCATE, true,
     "on the disk failed"},
};

constexpr int ChangedRow = 150;  // draw 1029 - 312 + 150 = 867

// What one run of fault points found.
struct Tally {
  int failingCalls = 0;   // fault points N at which the save failed
  int hotJournals = 0;    // failures that left a hot journal
  int changedOnDisk = 0;  // ... with the file itself already part-written
};

class HistoryStoreFaultTest : public ::testing::TestWithParam<Operation> {
 protected:
  void SetUp() override { LoadBuiltInHistory(); }
  void TearDown() override {
    // The fault outlives the fixture, so one still armed would hit the next test.
    fault_vfs::Disarm();
    LoadBuiltInHistory();
  }

  std::vector<DrawRecord> Before() const { return SeedHistory(); }

  std::vector<DrawRecord> After() const {
    std::vector<DrawRecord> draws = SeedHistory();
    switch (GetParam()) {
      // Row 150 of the last 312 of 1029 draws is draw 867, at index 866.
      case Operation::ChangedDraw: draws[1029 - 312 + ChangedRow - 1] = Entered; break;
      case Operation::NewDraw:
      case Operation::FirstSave: draws.push_back(Entered); break;
      case Operation::Replace: draws = MadeUpHistory(700, 5000); break;
    }
    return draws;
  }

  // Only ReplaceHistory takes the options here. The single-draw saves take neither path nor
  // options and depend on the OpenHistory call made before them, so Reset must open with the same
  // options.
  SaveResult Save(const StoreOptions& options) const {
    switch (GetParam()) {
      case Operation::ChangedDraw: return SaveChangedDraw(ChangedRow, Entered);
      case Operation::NewDraw:
      case Operation::FirstSave: return SaveNewDraw(Entered);
      case Operation::Replace: break;
    }
    return ReplaceHistory(path, After(), options);
  }

  bool StartsWithoutFile() const { return GetParam() == Operation::FirstSave; }

  // The file as it was before the save, and the tables loaded from it.
  void Reset(const std::string& baseline, const StoreOptions& options) {
    std::filesystem::remove(path);
    // A hot journal left by the previous round would be rolled back onto the fresh baseline and
    // spoil it.
    std::filesystem::remove(journal);
    if (!StartsWithoutFile()) WriteBytes(path, baseline);
    const HistoryOpenResult opened = OpenHistory(path, options);
    ASSERT_EQ(opened.state,
              StartsWithoutFile() ? HistoryFileState::Missing : HistoryFileState::Valid)
        << opened.message;
    ASSERT_EQ(MemoryHistory(), Before());
  }

  // After a failed save: what a restart would find, and that the next save recovers.
  void CheckAfterFailure(const std::string& baseline, Tally* tally) {
    if (StartsWithoutFile()) {
      EXPECT_FALSE(Exists(path));
      EXPECT_EQ(Listing(scratch.path()), std::set<std::string>{}) << "left-overs of the new file";
      EXPECT_EQ(ReadHistoryFile(path).state, HistoryFileState::Missing);
    } else {
      const auto dbBytes = FileBytes(path);
      const auto journalBytes = FileBytes(journal);
      // SQLite ignores a journal that is empty or starts with a zero byte, so only one with a
      // non-zero first byte can still be rolled back.
      const bool hot = journalBytes && !journalBytes->empty() && (*journalBytes)[0] != 0;
      if (hot) ++tally->hotJournals;
      // The file differs from the baseline, so the old pages are now found only in the journal.
      if (hot && dbBytes != baseline) ++tally->changedOnDisk;

      const HistoryFileContents found = ReadHistoryFile(path);
      ASSERT_EQ(found.state, HistoryFileState::Valid) << found.message;
      // The new history is allowed as well, because a call can fail after the commit has already
      // taken effect on disk.
      EXPECT_TRUE(found.draws == Before() || found.draws == After()) << "a mix of old and new";
      EXPECT_EQ(FileBytes(path), dbBytes) << "reading changed the file";
      EXPECT_EQ(FileBytes(journal), journalBytes) << "reading changed the journal";
      if (hot) {
        // SQLite's own rollback on disk, on a copy, must agree with the loader's.
        const std::string copy = scratch / "copy.sqlite3";
        WriteBytes(copy, *dbBytes);
        // SQLite looks for a journal under the database's own name plus "-journal", so the copy's
        // journal must be named after the copy.
        WriteBytes(copy + "-journal", *journalBytes);
        // The query makes SQLite take a read lock, and on doing so it finds the hot journal, rolls
        // it back and deletes it.
        RawExec(copy, "SELECT count(*) FROM draws");
        EXPECT_FALSE(Exists(copy + "-journal"));
        EXPECT_EQ(ReadHistoryFile(copy).draws, found.draws);
        std::filesystem::remove(copy);
      }
      if (found.draws != Before()) return;  // committed after all: nothing to recover
    }
    // A restart with the real VFS, then the same save: it rolls back what is left and succeeds.
    const HistoryOpenResult opened = OpenHistory(path);
    // Not Refused rather than Valid, because after a failed first save the file is rightly
    // Missing.
    ASSERT_NE(opened.state, HistoryFileState::Refused) << opened.message;
    ASSERT_EQ(MemoryHistory(), Before());
    const SaveResult again = Save({});
    ASSERT_TRUE(again.saved) << again.message;
    EXPECT_FALSE(Exists(journal));
    EXPECT_EQ(MemoryHistory(), After());
    EXPECT_EQ(ReadHistoryFile(path).draws, After());
  }

  Tally RunFaultPoints(const FaultCase& fault) {
    Tally tally;
    std::string baseline;
    if (!StartsWithoutFile()) {
      WriteRawHistory(path, Before());
      // Read once and written back by Reset, so every round starts from the same bytes and call n
      // falls at the same point of the save.
      baseline = FileBytes(path).value_or("");
    }
    StoreOptions faulty;
    faulty.vfs = fault_vfs::Name();
    // If a save made 5 writes, rounds 1 to 5 would fail, round 6 would succeed and failingCalls
    // would be 5. The limit of 1000 ends the loop should the save never succeed.
    for (int n = 1; n <= 1000; ++n) {
      SCOPED_TRACE("fault at call " + std::to_string(n));
      Reset(baseline, faulty);
      if (HasFatalFailure()) return tally;
      const Tables before;
      // Armed only after Reset, so that the calls made in opening the file are not counted.
      fault_vfs::Arm({fault.call, n, fault.code, fault.persistent});
      const SaveResult result = Save(faulty);
      // Disarmed before the checks, which read and save again and must not meet the fault.
      fault_vfs::Disarm();
      if (result.saved) {
        // A save that reports success although a call failed would have swallowed the error.
        EXPECT_EQ(fault_vfs::Failures(), 0);
        EXPECT_EQ(MemoryHistory(), After());
        EXPECT_EQ(ReadHistoryFile(path).draws, After());
        EXPECT_FALSE(Exists(journal));
        tally.failingCalls = n - 1;
        return tally;
      }
      EXPECT_GE(fault_vfs::Failures(), 1) << "failed for another reason: " << result.message;
      EXPECT_TRUE(Tables() == before) << "the tables changed";
      EXPECT_NE(result.message.find(" not "), std::string::npos) << result.message;
      EXPECT_NE(result.message.find(path), std::string::npos) << result.message;
      EXPECT_NE(result.message.find(fault.why), std::string::npos) << result.message;
      CheckAfterFailure(baseline, &tally);
      if (HasFatalFailure()) return tally;
    }
    ADD_FAILURE() << "the save never succeeded";
    return tally;
  }

  ScratchFolder scratch;
  // Members are initialised in the order of declaration: path needs scratch, and journal needs
  // path.
  std::string path = scratch / "history.sqlite3";
  std::string journal = path + "-journal";
};

TEST_P(HistoryStoreFaultTest, EveryFaultPointLeavesTheOldHistoryOrTheNewOne) {
  for (const FaultCase& fault : Faults) {
    SCOPED_TRACE(fault.name);
    const Tally tally = RunFaultPoints(fault);
    // Truncate is left out because a save may finish without truncating anything, and zero
    // failures are then correct.
    if (fault.call != fault_vfs::Call::Truncate) {
      EXPECT_GE(tally.failingCalls, 1) << "the save never reached the fault";
    }
    // A lasting write fault stops SQLite from rolling back the pages it already wrote: the
    // loader has to read the committed state past a hot journal there.
    if (fault.call == fault_vfs::Call::Write && fault.persistent && !StartsWithoutFile()) {
      EXPECT_GE(tally.changedOnDisk, 1);
    }
    std::cout << "[ faults   ] " << ::testing::UnitTest::GetInstance()->current_test_info()->name()
              << " / " << fault.name << ": failed at " << tally.failingCalls
              << " fault points, hot journals left " << tally.hotJournals << " (file part-written "
              << tally.changedOnDisk << ")\n";
  }
}

INSTANTIATE_TEST_SUITE_P(Saves, HistoryStoreFaultTest,
                         ::testing::Values(Operation::ChangedDraw, Operation::NewDraw,
                                           Operation::FirstSave, Operation::Replace),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                           return std::string(OperationName(info.param));
                         });

// A hot journal in a folder where nothing may be written: start-up still gets the committed
// draws, a backup copies them, and the save says it cannot write instead of touching either
// file.
TEST(HotJournalTest, TheCommittedDrawsAreReadWhereNothingCanBeWritten) {
  LoadBuiltInHistory();
  ScratchFolder scratch;
  const std::string folder = scratch / "data";
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string path = folder + "/history.sqlite3";
  const std::string journal = path + "-journal";
  WriteRawHistory(path, SeedHistory());
  // Only the journal holds the committed draws.
  ASSERT_TRUE(LeaveHotJournal(path, Entered));
  LoadBuiltInHistory();
  GiveToNobody(path, 0400);
  GiveToNobody(journal, 0400);
  // Without write permission on the folder no file can be created or deleted in it, so the journal
  // cannot be removed and SQLite cannot finish a rollback on disk.
  GiveToNobody(folder, 0500);
  const std::string copies = scratch / "copies";
  ASSERT_TRUE(std::filesystem::create_directory(copies));
  // The backup needs a place the unprivileged user may write to, apart from the locked folder.
  GiveToNobody(copies, 0700);
  const std::string copy = copies + "/copy.sqlite3";
  const auto fileBytes = FileBytes(path);
  const auto journalBytes = FileBytes(journal);

  // Permission bits do not hold back root, so this part runs without privileges. It reports
  // through its return value and text, a different number for each failed step, and the parent
  // does the asserting.
  const ChildOutcome child = RunUnprivileged([&](std::string* text) {
    const HistoryFileContents read = ReadHistoryFile(path);
    if (read.state != HistoryFileState::Valid || read.draws != SeedHistory()) {
      *text = "read: " + read.message;
      return 13;
    }
    if (const SaveResult backedUp = BackUpHistory(path, copy); !backedUp.saved) {
      *text = "backup: " + backedUp.message;
      return 15;
    }
    if (!LoadHistory(MadeUpHistory(400))) return 14;  // so that loading shows
    const HistoryOpenResult opened = OpenHistory(path);
    if (opened.state != HistoryFileState::Valid || MemoryHistory() != SeedHistory()) {
      *text = "open: " + opened.message;
      return 10;
    }
    const Tables before;
    const SaveResult saved = SaveNewDraw(Entered);
    *text = saved.message;
    if (saved.saved) return 11;
    if (!(Tables() == before)) return 12;
    return 0;
  });
  EXPECT_EQ(child.status, 0) << child.text;
  EXPECT_NE(
      child.text.find("The draw was not saved: history file " + path + ": the file is read-only"),
      std::string::npos)
      << child.text;
  EXPECT_EQ(FileBytes(path), fileBytes);
  EXPECT_EQ(FileBytes(journal), journalBytes);
  EXPECT_EQ(Listing(folder), (std::set<std::string>{"history.sqlite3", "history.sqlite3-journal"}));
  // If the child stopped early there may be no copy, and its status has already been reported.
  if (child.status == 0) {
    EXPECT_EQ(ReadHistoryFile(copy).draws, SeedHistory());
  }
}

}  // namespace
