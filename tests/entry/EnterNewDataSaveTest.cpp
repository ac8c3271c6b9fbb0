// Tests of Save on the Enter New Data screen: through the history file, across restarts, and
// refused.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "archive/DateSelectScreen.h"
#include "entry/EnterNewData.h"
#include "entry/EntryProgram.h"
#include "framework/Dialog.h"
#include "framework/Menu.h"
#include "support/Pixels.h"

namespace {

using namespace entry_testing;
using pixels::SamePixels;
using pixels::ShowsText;

// Checks saves in three places that have to agree: the tables in memory, the history file read
// back from disk, and the program after Restart() has loaded that file again. The helpers return
// the draws of the first two as plain vectors for whole comparison, click the number grid, and
// check the numbers the selection screen paints. Each test gets a fresh data folder, so the
// program starts on its built-in draws and has no history file until a save or ReplaceHistory
// writes one.
class EnterNewDataSave : public EntryProgramTest {
 protected:
  // Reads the file itself, past the program's tables. An invalid file is recorded as a failure
  // with the store's message, but the test goes on.
  std::vector<DrawRecord> FileDraws() {
    const HistoryFileContents c = ReadHistoryFile(HistoryPath());
    EXPECT_EQ(c.state, HistoryFileState::Valid) << c.message;
    return c.draws;
  }

  static std::vector<DrawRecord> MemoryDraws() {
    std::vector<DrawRecord> draws;
    for (int i = 0; i < ArchiveDrawCount(); ++i) draws.push_back(ArchiveRow(i));
    return draws;
  }

  // Picks the numbers on the open screen, whatever the slots hold now.
  void Pick(std::initializer_list<int> numbers) {
    // A click toggles: a number already in a slot would be taken off, and a sixth number is
    // ignored. The numbers passed should therefore be unchosen and fit the empty slots.
    for (int n : numbers) ClickNumber(n);
  }

  bool EntryScreenOpen() { return dynamic_cast<TEnterNewData*>(desktop().TopWindow()) != nullptr; }

  ::testing::AssertionResult SelectionShows(const DrawRecord& d) {
    const Surface s = Client();
    for (int k = 1; k <= 5; ++k) {
      const int n = d[static_cast<std::size_t>(k - 1)];
      // Single digits get an extra space, so 7 becomes "  7 " and 12 becomes " 12 ", both four
      // characters wide. The five columns start at x = 351, 406, 461, 516 and 571.
      auto r = ShowsText(s, 55 * k + 296, 168,
                         " " + std::string(n < 10 ? " " : "") + std::to_string(n) + " ", Blue);
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }
};

// Another program holding the file's write lock until released.
class ExclusiveLock {
 public:
  explicit ExclusiveLock(const std::string& path) {
    // Without SQLITE_OPEN_CREATE a missing file is an error, so the history file has to be written
    // before the lock is taken.
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // A plain BEGIN would take no lock until its first statement; EXCLUSIVE takes it at once.
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
  }
  ~ExclusiveLock() { Release(); }
  // Clearing db_ makes a second call do nothing, so a test can let go early and the destructor
  // still runs without closing the handle twice.
  void Release() {
    if (db_ == nullptr) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(EnterNewDataSave, WhileInvalidNothingHappens) {
  OpenNewDraw();
  // Four numbers leave one slot at 0, which keeps the entry invalid.
  Pick({4, 8, 15, 16});
  // The member initializers copy the global tables at construction, so this object holds the state
  // before Save and a Tables() built later holds the state after it.
  const Tables before;
  const Surface screen = Client();
  Press(1000);
  EXPECT_EQ(ScreenState, ss_EnterNewData);
  EXPECT_TRUE(EntryScreenOpen());
  EXPECT_EQ(desktop().Dialog(), nullptr);
  EXPECT_TRUE(Tables() == before);
  EXPECT_FALSE(HistoryFileExists());  // no save, so still no file
  EXPECT_TRUE(SamePixels(screen, Client()));
}

TEST_F(EnterNewDataSave, NewDrawIsAppendedAndTheSelectionFollowsIt) {
  const DrawRecord newest = ArchiveRow(1028);
  OpenNewDraw();
  // Picked out of order on purpose: the saved record has to come out ascending.
  Pick({26, 2, 14, 8, 19});
  Press(1000);
  const DrawRecord saved = {2, 8, 14, 19, 26};

  ASSERT_EQ(ScreenState, ss_EntryDateSelect);
  ASSERT_NE(dynamic_cast<TEntryDateSelect*>(desktop().TopWindow()), nullptr);
  EXPECT_FALSE(FindMenuItem(*GetMenu(desktop().TopWindow()), 1151)->grayed);
  EXPECT_EQ(TotalDraws, 1030);
  EXPECT_EQ(ArchiveRow(1029), saved);
  EXPECT_EQ(ArchiveRow(1028), newest);
  // The recent rows slide by one: the former newest draw moves from row 312 to 311, the saved one
  // takes 312, and row 313 stays empty for the next new draw.
  EXPECT_EQ(RecentRow(312), saved);
  EXPECT_EQ(RecentRow(311), newest);
  EXPECT_EQ(RecentRow(313), (DrawRecord{0, 0, 0, 0, 0}));
  // The ring covers the 312 stored rows, and 3 x 312 + 94 = 1030.
  EXPECT_EQ(RingHead, 94);  // draw 1030 goes into the slot after draw 1029's
  EXPECT_EQ(RingCycles, 3);
  EXPECT_EQ(RingSlot(94), saved);
  EXPECT_TRUE(RingMatchesArchive());

  // The cursor stands on the saved draw, which is now the newest stored one.
  EXPECT_EQ(EntryTotal, 1030);
  EXPECT_EQ(EntryRow, 312);
  EXPECT_EQ(CalendarIndex, 1029);
  EXPECT_EQ(SelectedDateText, "Thursday July 24, 1997");
  const Surface s = Client();
  // The date is right-aligned in 40 characters: its 22 characters follow 18 spaces.
  EXPECT_TRUE(ShowsText(s, 320, 96, std::string(40 - 22, ' ') + "Thursday July 24, 1997", Yellow));
  EXPECT_TRUE(SelectionShows(saved));

  // The new draw after it is the next day's.
  Press(1022);
  EXPECT_EQ(EntryRow, 313);
  EXPECT_EQ(SelectedDateText, "Friday July 25, 1997");

  // A screen opened afterwards works on the new history: the Frequency Chart's selection starts
  // on the newest draw, which is the saved one.
  Press(1013);
  ASSERT_EQ(ScreenState, ss_MainWindow);
  Press(1004);
  EXPECT_EQ(SelectableDraws, 1030);
  EXPECT_EQ(SelectedDateText, "Thursday July 24, 1997");
  EXPECT_TRUE(SelectionShows(saved));
  Press(1013);

  const std::vector<DrawRecord> file = FileDraws();
  ASSERT_EQ(file.size(), 1030u);
  EXPECT_EQ(file.back(), saved);
  EXPECT_EQ(file, MemoryDraws());

  // The built-in history ends at draw 1029, so after a restart draw 1030 can only have come from
  // the file.
  Restart();
  EXPECT_EQ(TotalDraws, 1030);
  EXPECT_EQ(ArchiveRow(1029), saved);
  EXPECT_EQ(RecentRow(312), saved);
  EXPECT_TRUE(RingMatchesArchive());
  Press(1006);
  EXPECT_EQ(SelectedDateText, "Thursday July 24, 1997");
  EXPECT_TRUE(SelectionShows(saved));
}

struct ChangedCase {
  const char* name;
  std::vector<int> steps;  // step buttons on the selection screen
  int row;
};

// A save that was made but has something to tell (here: a journal without its history file, set
// aside before the first save) says it over the selection screen, which shows the saved draw.
TEST_F(EnterNewDataSave, ASaveMadeWithAWarningSaysItAndStandsSaved) {
  ASSERT_FALSE(HistoryFileExists());
  // The data folder is still empty, and ofstream does not create missing directories.
  std::filesystem::create_directories(std::filesystem::path(HistoryPath()).parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // save meets it.
  std::ofstream(HistoryPath() + "-journal", std::ios::binary) << "left by a damaged file";
  OpenNewDraw();
  Pick({26, 2, 14, 8, 19});
  Press(1000);
  ASSERT_EQ(ScreenState, ss_EntryDateSelect);
  ASSERT_NE(desktop().Dialog(), nullptr);
  std::string said;
  for (const auto& t : desktop().Dialog()->Texts()) said += t.text + " ";
  EXPECT_NE(said.find("The draw was saved, but a journal"), std::string::npos) << said;
  Ok();
  EXPECT_NE(dynamic_cast<TEntryDateSelect*>(desktop().TopWindow()), nullptr);
  EXPECT_EQ(FileDraws().back(), (DrawRecord{2, 8, 14, 19, 26}));
  EXPECT_FALSE(std::filesystem::exists(HistoryPath() + "-journal"));
}

TEST_F(EnterNewDataSave, ChangedDrawReplacesItsRowEverywhere) {
  // Each press goes back eight draws: 38 presses lead from row 312 to row 8, and the 39th, which
  // would reach 0, has to stop at row 1.
  std::vector<int> toFirstRow(39, 1023);
  const ChangedCase cases[] = {
      {"newest", {}, 312},
      {"eight back", {1023}, 304},
      {"oldest in the ring", toFirstRow, 1},
  };
  // The cases build on each other: Restart() keeps the data folder, so each later case starts from
  // the draws already changed. Expected values are therefore read from the tables each time.
  for (const ChangedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Press(1006);
    for (int id : c.steps) Press(id);
    ASSERT_EQ(EntryRow, c.row);
    Press(1020);
    ASSERT_EQ(ScreenState, ss_EnterNewData);

    const DrawRecord old = RecentRow(c.row);
    // Finds the smallest number not in the draw. For 6 7 9 11 15 that is 1; it replaces the 15,
    // and sorting gives 1 6 7 9 11.
    int replacement = 1;
    while (std::find(old.begin(), old.end(), replacement) != old.end()) ++replacement;
    DrawRecord expected = old;
    expected[4] = static_cast<std::uint8_t>(replacement);
    std::sort(expected.begin(), expected.end());

    Tables before;
    // Converts a recent row to a zero-based archive index: row 312 gives 1028, which is draw 1029.
    const int index = 1029 - 313 + c.row;
    // The old number has to go first, because a full entry accepts no sixth number.
    ClickNumber(old[4]);
    ClickNumber(replacement);
    Press(1000);

    ASSERT_EQ(ScreenState, ss_EntryDateSelect);
    EXPECT_EQ(EntryRow, c.row);
    EXPECT_EQ(TotalDraws, 1029);
    EXPECT_EQ(ArchiveRow(index), expected);
    EXPECT_EQ(RecentRow(c.row), expected);
    EXPECT_EQ(RingSlot(RingSlotOfDraw(index + 1)), expected);
    EXPECT_TRUE(RingMatchesArchive());
    EXPECT_TRUE(SelectionShows(expected));
    // Nothing else moved.
    Tables after;
    // Patches the expected numbers into the earlier snapshot, so that comparing whole tables also
    // catches a stray write elsewhere. Archive and ring are flat with five bytes per draw, while a
    // recent row keeps its numbers in columns 1 to 5.
    for (int k = 0; k < 5; ++k) {
      before.archive[static_cast<std::size_t>(index * 5 + k)] =
          expected[static_cast<std::size_t>(k)];
      before.recent[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(k + 1)] =
          expected[static_cast<std::size_t>(k)];
      before.ring[static_cast<std::size_t>(RingSlotOfDraw(index + 1) * 5 + k)] =
          expected[static_cast<std::size_t>(k)];
    }
    EXPECT_TRUE(after == before);

    Restart();
    EXPECT_EQ(TotalDraws, 1029);
    EXPECT_EQ(ArchiveRow(index), expected);
    EXPECT_EQ(RecentRow(c.row), expected);
    EXPECT_EQ(FileDraws(), MemoryDraws());
  }
}

enum class Fault { Locked, Full, ChangedMeanwhile };

struct FailureCase {
  const char* name;
  Fault fault;
  bool newDraw;
  const char* reason;  // part of the store's message
};

// Builds valid ascending draws of five neighbouring numbers. The first number cycles through 1 to
// 22, so the highest is 22 + 4 = 26, the last on the grid; draw 23 is 1 2 3 4 5 again.
std::vector<DrawRecord> LongHistory(int count) {
  std::vector<DrawRecord> draws;
  for (int i = 0; i < count; ++i) {
    const auto a = static_cast<std::uint8_t>(i % 22 + 1);
    draws.push_back({a, static_cast<std::uint8_t>(a + 1), static_cast<std::uint8_t>(a + 2),
                     static_cast<std::uint8_t>(a + 3), static_cast<std::uint8_t>(a + 4)});
  }
  return draws;
}

TEST_F(EnterNewDataSave, RefusedSaveSaysWhyAndChangesNothing) {
  const FailureCase cases[] = {
      {"locked, new draw", Fault::Locked, true, "the file is locked by another program"},
      {"locked, changed draw", Fault::Locked, false, "the file is locked by another program"},
      {"a 32768th draw", Fault::Full, true, "the history already holds 32767 draws"},
      {"file changed by another program", Fault::ChangedMeanwhile, false,
       "the file no longer holds the draws the program shows (draw 1000 differs)"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The file has to go before the restart; otherwise the program would load the draws left by
    // the previous case.
    std::filesystem::remove(HistoryPath());
    Restart();
    // The file the save will meet.
    std::vector<DrawRecord> history =
        c.fault == Fault::Full ? LongHistory(MaxTotalDraws) : MemoryDraws();
    ASSERT_TRUE(ReplaceHistory(HistoryPath(), history, Options).saved);
    if (c.fault == Fault::ChangedMeanwhile) {
      // Another program rewrites draw 1000 in the file while this one shows the old numbers.
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open_v2(HistoryPath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
                SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db,
                             "UPDATE draws SET n1 = 1, n2 = 2, n3 = 3, n4 = 4, n5 = 5 "
                             "WHERE draw = 1000",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
      // Closed before the save, so the refusal comes from the differing draw and not from a lock.
      sqlite3_close(db);
      // Draw 1000 is at index 999. Updating the expected history lets the later comparison show
      // that the other program's change survived. The entry edits draw 1029, so a difference in a
      // draw it does not touch is enough to refuse the save.
      history[999] = {1, 2, 3, 4, 5};
    }
    const int total = TotalDraws;
    std::optional<ExclusiveLock> lock;
    if (c.fault == Fault::Locked) lock.emplace(HistoryPath());

    OpenEntry(c.newDraw ? std::initializer_list<int>{1022} : std::initializer_list<int>{});
    if (c.newDraw) {
      Pick({1, 3, 5, 7, 9});
    } else {
      ClickNumber(RecentDraws[312][5]);
      int free = 1;
      while (std::find(&RecentDraws[312][1], &RecentDraws[312][6], free) != &RecentDraws[312][6])
        ++free;
      ClickNumber(free);
    }
    // An invalid entry would make Save do nothing at all, so the refusal below has to start from a
    // valid one.
    ASSERT_TRUE(EntryValid);
    const auto slots = Slots();
    const Tables before;
    const Surface screen = Client();

    Press(1000);
    ASSERT_NE(desktop().Dialog(), nullptr);
    const DialogTemplate& box = desktop().Dialog()->Template();
    EXPECT_EQ(box.caption, "Enter New Data");
    ASSERT_FALSE(box.items.empty());
    const std::string& text = box.items[0].text;
    // rfind with position 0 can match only at the start, so this tests the message's prefix.
    EXPECT_EQ(text.rfind("The draw was not saved: history file " + HistoryPath() + ": ", 0), 0u)
        << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_TRUE(Tables() == before);
    EXPECT_EQ(TotalDraws, total);

    Ok();
    EXPECT_EQ(ScreenState, ss_EnterNewData);
    EXPECT_TRUE(EntryScreenOpen());
    EXPECT_EQ(Slots(), slots);
    EXPECT_TRUE(EntryValid);
    EXPECT_TRUE(SamePixels(screen, Client()));

    // The lock can shut out readers too, so it is released before the file is read back.
    if (lock) lock->Release();
    const HistoryFileContents file = ReadHistoryFile(HistoryPath());
    ASSERT_EQ(file.state, HistoryFileState::Valid) << file.message;
    EXPECT_EQ(file.draws, history);  // the file's committed contents are as they were

    if (c.fault == Fault::Locked) {
      // Once the other program lets go, the same numbers save.
      Press(1000);
      EXPECT_EQ(desktop().Dialog(), nullptr);
      EXPECT_EQ(ScreenState, ss_EntryDateSelect);
      EXPECT_EQ(TotalDraws, c.newDraw ? total + 1 : total);
      EXPECT_EQ(FileDraws(), MemoryDraws());
    }
  }
}

}  // namespace
