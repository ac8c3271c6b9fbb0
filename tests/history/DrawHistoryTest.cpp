// Tests of the draw history tables: RecentDraws from the ring, loading, changing, appending.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "history/DrawHistory.h"
#include "history/SeedDraws.h"

namespace {

// Ways to pick r numbers out of n.
int Choose(int n, int r) {
  // An r outside 0..n has no sets to count. NthDraw relies on this 0 when x leaves too few larger
  // numbers to finish a set.
  if (r < 0 || r > n) return 0;
  long long c = 1;
  // The division is exact at each step, because after step i the value is itself a binomial
  // coefficient. Choose(25, 4) runs 22, 253, 2024, 12650.
  for (int i = 1; i <= r; ++i) c = c * (n - r + i) / i;
  return static_cast<int>(c);
}

// The i-th set of five numbers out of 1..26 in lexicographic order: valid draws, all different
// for i < 65780, so every draw of a made-up history can be told from every other.
DrawRecord NthDraw(int i) {
  // Works as a ranking: x is the candidate for position k, and i counts the sets still to be
  // skipped. NthDraw(0) is 1 2 3 4 5, and NthDraw(12650) is 2 3 4 5 6, since 12650 sets start with
  // 1. An i of 65780 or more is outside the range this may be called with.
  DrawRecord d{};
  int x = 1;
  for (int k = 0; k < 5; ++k) {
    for (;; ++x) {
      // The sets that have x at position k, given the numbers already chosen: the remaining 4 - k
      // numbers come from the 26 - x larger ones. If i is not below that count, the whole group is
      // skipped and x moves on.
      const int after = Choose(26 - x, 4 - k);
      if (i < after) break;
      i -= after;
    }
    // The increment makes the next position start above this number, which keeps the five
    // ascending and different. For i = 22 the fourth position skips the 22 sets with 4 there and
    // takes 5, giving 1 2 3 5 6.
    d[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(x++);
  }
  return d;
}

std::vector<DrawRecord> MakeHistory(int count) {
  std::vector<DrawRecord> draws;
  for (int i = 0; i < count; ++i) draws.push_back(NthDraw(i));
  return draws;
}

DrawRecord RecentRow(int r) {
  // The five numbers sit in columns 1 to 5 of the row; column 0 is not part of a draw and is left
  // out.
  const auto& row = RecentDraws[static_cast<std::size_t>(r)];
  return DrawRecord{row[1], row[2], row[3], row[4], row[5]};
}

void SetRecentRow(int r, const DrawRecord& d) {
  // Writes straight into RecentDraws and leaves the ring and the archive as they are, so the tests
  // use it to plant a draw in the row for a new draw.
  for (int k = 1; k <= 5; ++k)
    RecentDraws[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] =
        d[static_cast<std::size_t>(k - 1)];
}

// Everything the store operations may touch, to show that a refused one touched nothing.
struct Tables {
  // The initializers copy the global tables when an object is made. A named Tables is therefore a
  // snapshot, and a later Tables{} compared with it shows whether anything changed in between.
  std::array<std::uint8_t, RecentRingBytes> ring = RecentRing;
  std::vector<std::uint8_t> archive = ArchiveTable;
  std::int16_t total = TotalDraws;
  std::array<std::array<std::uint8_t, 6>, 314> recent = RecentDraws;
  bool operator==(const Tables&) const = default;
};

// Every test starts from, and leaves behind, the built-in history.
class DrawHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadBuiltInHistory(); }
  // The tables are globals shared with other tests in the same process, so a made-up history must
  // not outlive the test that loaded it.
  void TearDown() override { LoadBuiltInHistory(); }
};

// ---- BuildRecentDraws on a hand-made ring ----

// Fills slot s with the s-th made-up draw and writes the header.
void MakeRing(int head, int cycles) {
  // Slots count from 1 and slot s starts at byte 5 * s, which leaves bytes 0 to 4 for the header.
  // SlotOfRecentRow depends on slot s holding exactly NthDraw(s). ArchiveTable is not changed to
  // match.
  for (int s = 1; s <= RingDrawSlots; ++s) {
    const DrawRecord d = NthDraw(s);
    for (int k = 0; k < 5; ++k)
      RecentRing[static_cast<std::size_t>(5 * s + k)] = d[static_cast<std::size_t>(k)];
  }
  // The head is stored high byte first: 312 becomes 0x01, 0x38. Header bytes 3 and 4 keep what
  // they held.
  RecentRing[0] = static_cast<std::uint8_t>(head >> 8);
  RecentRing[1] = static_cast<std::uint8_t>(head & 0xFF);
  RecentRing[2] = static_cast<std::uint8_t>(cycles);
}

int SlotOfRecentRow(int r) {
  // Finds the slot by content, which is unambiguous because the made-up draws all differ. 0 is no
  // slot number, so it marks a row that holds none of them.
  for (int s = 1; s <= RingDrawSlots; ++s)
    if (NthDraw(s) == RecentRow(r)) return s;
  return 0;
}

// The expected slot is (head + row - 1) % 312 + 1. With head 93, row 219 gives slot 312 and row
// 220 wraps to slot 1.
struct RowSlotCase {
  int head;
  int row;
  int slot;
};

TEST_F(DrawHistoryTest, RecentRowsComeFromTheSlotsAfterTheHead) {
  const RowSlotCase cases[] = {
      {312, 1, 1},   {312, 156, 156}, {312, 312, 312},  // first pass full: rows are slots
      {1, 1, 2},     {1, 311, 312},   {1, 312, 1},      // newest in slot 1
      {93, 1, 94},   {93, 219, 312},  {93, 220, 1},
      {93, 312, 93}, {256, 1, 257},   {256, 312, 256},  // a head above 255 needs both header bytes
  };
  for (const auto& c : cases) {
    MakeRing(c.head, 0);
    BuildRecentDraws();
    EXPECT_EQ(SlotOfRecentRow(c.row), c.slot) << "head " << c.head << " row " << c.row;
  }
}

TEST_F(DrawHistoryTest, RecentRowsRunThroughEverySlotOnceOldestFirst) {
  for (int head : {1, 2, 93, 311, 312}) {
    MakeRing(head, 1);
    BuildRecentDraws();
    // This anchors the newest row at the head. Together with the step of one slot per row checked
    // below, it proves that the 312 rows cover the 312 slots once each. A row with no known draw
    // gives 0 and breaks the chain, because 0 % 312 + 1 is 1.
    EXPECT_EQ(SlotOfRecentRow(312), head);
    for (int r = 2; r <= 312; ++r) {
      EXPECT_EQ(SlotOfRecentRow(r), SlotOfRecentRow(r - 1) % 312 + 1)
          << "head " << head << " row " << r;
    }
  }
}

TEST_F(DrawHistoryTest, HeaderGivesHeadCyclesAndTotal) {
  // The head is 256 * high + low and the total is 312 * cycles + head: 0x00, 0x5D with 3 cycles is
  // 93 and 936 + 93 = 1029. The last case reaches 32767, the largest value the 16-bit TotalDraws
  // can hold.
  struct Case {
    std::uint8_t high, low, cycles;
    int head, total;
  };
  const Case cases[] = {
      {0x00, 0x5D, 3, 93, 1029}, {0x01, 0x38, 0, 312, 312},   {0x00, 0x01, 1, 1, 313},
      {0x01, 0x00, 2, 256, 880}, {0x00, 0x07, 105, 7, 32767},
  };
  for (const auto& c : cases) {
    // Fills the slots with valid draws; the header it writes is replaced by the bytes of the case.
    MakeRing(1, 0);
    RecentRing[0] = c.high;
    RecentRing[1] = c.low;
    RecentRing[2] = c.cycles;
    BuildRecentDraws();
    EXPECT_EQ(RingHead, c.head);
    EXPECT_EQ(RingCycles, c.cycles);
    EXPECT_EQ(TotalDraws, c.total);
  }
}

TEST_F(DrawHistoryTest, BuildLeavesTheNewDrawRowAndBlankingClearsIt) {
  const DrawRecord entering{3, 9, 14, 20, 26};
  // The planted draw exists in no table but RecentDraws, so finding it after the rebuild shows
  // that BuildRecentDraws does not write this row.
  SetRecentRow(NewDrawRow, entering);
  BuildRecentDraws();
  EXPECT_EQ(RecentRow(NewDrawRow), entering);
  BlankNewDrawRow();
  EXPECT_EQ(RecentRow(NewDrawRow), (DrawRecord{0, 0, 0, 0, 0}));
  EXPECT_EQ(RecentRow(312), RingSlot(RingHead));  // the other rows are untouched
}

// ---- The built-in history as the tables see it ----

TEST_F(DrawHistoryTest, BuiltInHistoryFillsTheTables) {
  EXPECT_EQ(TotalDraws, 1029);
  EXPECT_EQ(RingHead, 93);
  EXPECT_EQ(RingCycles, 3);
  EXPECT_EQ(RecentRow(1), (DrawRecord{4, 5, 7, 22, 26}));
  EXPECT_EQ(RecentRow(312), (DrawRecord{6, 7, 9, 11, 15}));
  // Row r is archive index total - 313 + r, here 1029 - 313 + r. Row 1 is index 717 and row 312 is
  // index 1028, the newest.
  for (int r = 1; r <= 312; ++r) EXPECT_EQ(RecentRow(r), ArchiveRow(716 + r)) << "row " << r;
  EXPECT_EQ(RecentRow(NewDrawRow), (DrawRecord{0, 0, 0, 0, 0}));
  // Some stored draws are not in ascending order, and the tables must keep them that way.
  EXPECT_EQ(ArchiveRow(269), (DrawRecord{2, 5, 17, 9, 11}));
  EXPECT_EQ(ArchiveRow(631), (DrawRecord{12, 11, 1, 23, 14}));
  // ArchiveNumber counts the position within a draw from 1, while its row index counts from 0.
  EXPECT_EQ(ArchiveNumber(631, 1), 12);
  EXPECT_EQ(ArchiveNumber(631, 5), 14);
  EXPECT_TRUE(RingMatchesArchive());
}

TEST_F(DrawHistoryTest, LoadingTheSeedArchiveRebuildsTheSeedRing) {
  std::vector<DrawRecord> draws;
  // The rows are copied out first, since LoadHistory replaces the table that ArchiveRow reads.
  for (int i = 0; i < SeedDrawCount; ++i) draws.push_back(ArchiveRow(i));
  ASSERT_TRUE(LoadHistory(draws));
  EXPECT_TRUE(std::equal(RecentRing.begin(), RecentRing.end(), SeedRing.begin()));
  EXPECT_TRUE(
      std::equal(ArchiveTable.begin(), ArchiveTable.end(), SeedArchive.begin(), SeedArchive.end()));
}

TEST_F(DrawHistoryTest, WindowTables) {
  struct Case {
    int option, start, size, half;
  };
  // Each window is the newest half of the one before, rounded up: 312, 156, 78, 39, 20. The half
  // sizes round the same way, so 39 has the half 20, not 19.
  const Case cases[] = {
      {1, 1, 312, 156}, {2, 157, 156, 78}, {3, 235, 78, 39}, {4, 274, 39, 20}, {5, 293, 20, 10}};
  for (const auto& c : cases) {
    const auto k = static_cast<std::size_t>(c.option);
    EXPECT_EQ(WindowStart[k], c.start);
    EXPECT_EQ(WindowSize[k], c.size);
    EXPECT_EQ(HalfWindowSize[k], c.half);
    EXPECT_EQ(WindowStart[k] + WindowSize[k], 313)
        << "window " << c.option << " must end at row 312";
  }
  EXPECT_EQ(WindowStart[6], 313);  // every draw: no RecentDraws rows
}

// ---- Loading a history ----

TEST_F(DrawHistoryTest, LoadHistoryBuildsRingAndHeader) {
  struct Case {
    int count, head, cycles;
  };
  // For n draws the head is (n - 1) % 312 + 1 and the cycles are (n - 1) / 312. So 312 draws still
  // count as 0 cycles with head 312, and draw 313 starts cycle 1 in slot 1.
  for (const Case c :
       {Case{1, 1, 0}, Case{5, 5, 0}, Case{312, 312, 0}, Case{313, 1, 1}, Case{624, 312, 1},
        Case{625, 1, 2}, Case{1029, 93, 3}, Case{32767, 7, 105}}) {
    ASSERT_TRUE(LoadHistory(MakeHistory(c.count)));
    EXPECT_EQ(ArchiveDrawCount(), c.count);
    EXPECT_EQ(256 * RecentRing[0] + RecentRing[1], c.head) << c.count;
    EXPECT_EQ(RecentRing[2], c.cycles) << c.count;
    // LoadHistory writes these two reserved bytes itself, whereas AppendDraw has to keep whatever
    // they hold.
    EXPECT_EQ(RecentRing[3], 0x00);
    EXPECT_EQ(RecentRing[4], 0xFA);
    EXPECT_EQ(TotalDraws, c.count);
    EXPECT_EQ(RecentRow(312), NthDraw(c.count - 1));
    EXPECT_EQ(RecentRow(NewDrawRow), (DrawRecord{0, 0, 0, 0, 0}));
    EXPECT_TRUE(RingMatchesArchive()) << c.count;
  }
}

TEST_F(DrawHistoryTest, LoadHistoryRefusesEmptyAndOverlongHistories) {
  const Tables before;
  EXPECT_FALSE(LoadHistory({}));
  // One draw more than the total can count: 32768 does not fit a signed 16-bit TotalDraws.
  EXPECT_FALSE(LoadHistory(MakeHistory(MaxTotalDraws + 1)));
  EXPECT_EQ(Tables{}, before);
}

// ---- Changing a recent draw ----

TEST_F(DrawHistoryTest, ChangeRecentDrawChangesArchiveRingAndRecentDraws) {
  struct Case {
    int row, index, slot;
  };
  const DrawRecord changed{26, 3, 17, 1, 8};  // kept as entered, not sorted
  // With 1029 draws, index is 716 + row and slot is index % 312 + 1. Rows 219 and 220 are
  // neighbours on either side of the wrap: index 935 is in slot 312, index 936 in slot 1.
  for (const Case c :
       {Case{1, 717, 94}, Case{219, 935, 312}, Case{220, 936, 1}, Case{312, 1028, 93}}) {
    // Reloading per case keeps the change made by one case out of the next.
    LoadBuiltInHistory();
    const DrawRecord entering{2, 4, 6, 8, 10};
    SetRecentRow(NewDrawRow, entering);
    // Taken after the entering draw is planted and then patched by hand in the three places that
    // should change. Comparing whole tables then also catches a write to any other byte.
    Tables expected;
    std::copy(changed.begin(), changed.end(), expected.archive.begin() + 5 * c.index);
    std::copy(changed.begin(), changed.end(), expected.ring.begin() + 5 * c.slot);
    for (int k = 1; k <= 5; ++k) expected.recent[c.row][k] = changed[k - 1];

    ASSERT_TRUE(ChangeRecentDraw(c.row, changed)) << "row " << c.row;
    EXPECT_EQ(Tables{}, expected) << "row " << c.row;
    EXPECT_EQ(RecentRow(NewDrawRow), entering);
    EXPECT_TRUE(RingMatchesArchive());
  }
}

TEST_F(DrawHistoryTest, ChangeRecentDrawRefusesRowsWithoutAStoredDraw) {
  for (int row : {-1, 0, 313, 400}) {
    const Tables before;
    EXPECT_FALSE(ChangeRecentDraw(row, {1, 2, 3, 4, 5})) << row;
    EXPECT_EQ(Tables{}, before) << row;
  }
  // With 100 draws only rows 213..312 hold draws; row 213 is the first draw.
  ASSERT_TRUE(LoadHistory(MakeHistory(100)));
  // A fresh snapshot, because the tables now hold the 100-draw history.
  const Tables before;
  EXPECT_FALSE(ChangeRecentDraw(212, {1, 2, 3, 4, 5}));
  EXPECT_EQ(Tables{}, before);
  ASSERT_TRUE(ChangeRecentDraw(213, {1, 2, 3, 4, 5}));
  // Row 213 is archive index 100 - 313 + 213 = 0.
  EXPECT_EQ(ArchiveRow(0), (DrawRecord{1, 2, 3, 4, 5}));
  EXPECT_EQ(RecentRow(213), (DrawRecord{1, 2, 3, 4, 5}));
  EXPECT_TRUE(RingMatchesArchive());
}

// ---- Appending a draw ----

struct AppendCase {
  int before;  // draws held before the append
  int slot;    // slot of the new draw, which becomes RingHead
  int cycles;
};

TEST_F(DrawHistoryTest, AppendDrawMovesTheRingOnAndKeepsTheReservedBytes) {
  // The new draw goes to slot before % 312 + 1 with before / 312 cycles. After 312 draws it takes
  // slot 1 and cycle 1; after 311 it fills slot 312 and the cycles stay 0.
  const AppendCase cases[] = {{1, 2, 0},     {311, 312, 0}, {312, 1, 1},   {313, 2, 1},
                              {623, 312, 1}, {624, 1, 2},   {1029, 94, 3}, {32766, 7, 105}};
  const DrawRecord added{20, 1, 13, 7, 2};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    if (c.before == SeedDrawCount) {
      LoadBuiltInHistory();
    } else {
      ASSERT_TRUE(LoadHistory(MakeHistory(c.before)));
    }
    // Values that LoadHistory does not write, so a header rebuilt from scratch would show up.
    RecentRing[3] = 0x12;
    RecentRing[4] = 0x34;
    // A row that is not blank, so that the check for zeros below proves AppendDraw cleared it.
    SetRecentRow(NewDrawRow, {9, 9, 9, 9, 9});
    const std::vector<std::uint8_t> archiveBefore = ArchiveTable;
    const DrawRecord newestBefore = RecentRow(312);

    ASSERT_TRUE(AppendDraw(added));
    EXPECT_EQ(ArchiveDrawCount(), c.before + 1);
    // Compares just the old length: the existing rows must stand unchanged in front of the added
    // one.
    EXPECT_TRUE(std::equal(archiveBefore.begin(), archiveBefore.end(), ArchiveTable.begin()));
    EXPECT_EQ(ArchiveRow(c.before), added);
    EXPECT_EQ(RingSlot(c.slot), added);
    EXPECT_EQ(RecentRing[0], c.slot >> 8);
    EXPECT_EQ(RecentRing[1], c.slot & 0xFF);
    EXPECT_EQ(RecentRing[2], c.cycles);
    EXPECT_EQ(RecentRing[3], 0x12);
    EXPECT_EQ(RecentRing[4], 0x34);
    EXPECT_EQ(TotalDraws, c.before + 1);
    EXPECT_EQ(RingHead, c.slot);
    EXPECT_EQ(RecentRow(312), added);
    // The rows move up by one, so the draw that was newest is now in row 311.
    EXPECT_EQ(RecentRow(311), newestBefore);
    EXPECT_EQ(RecentRow(NewDrawRow), (DrawRecord{0, 0, 0, 0, 0}));
    EXPECT_TRUE(RingMatchesArchive());
  }
}

TEST_F(DrawHistoryTest, AppendDrawIsRefusedAtTheLastDraw) {
  ASSERT_TRUE(LoadHistory(MakeHistory(MaxTotalDraws)));
  const Tables before;
  EXPECT_FALSE(AppendDraw({1, 2, 3, 4, 5}));
  EXPECT_EQ(Tables{}, before);
  EXPECT_EQ(TotalDraws, 32767);
}

// Many appends in a row, over several ring boundaries: the ring and RecentDraws stay the last
// 312 archive rows after each one.
TEST_F(DrawHistoryTest, AppendsKeepTheRingAndRecentDrawsInStep) {
  for (int i = 0; i < 700; ++i) {
    // Ranks 40000 to 40699 stay below the 65780 that NthDraw allows. The total grows from 1029 to
    // 1729, and the ring wraps to slot 1 at draws 1249 and 1561.
    ASSERT_TRUE(AppendDraw(NthDraw(40000 + i)));
    ASSERT_TRUE(RingMatchesArchive()) << "after " << ArchiveDrawCount() << " draws";
    const int n = ArchiveDrawCount();
    ASSERT_EQ(TotalDraws, n);
    for (int r = 1; r <= 312; ++r)
      ASSERT_EQ(RecentRow(r), ArchiveRow(n - 313 + r)) << n << " row " << r;
  }
}

// ---- The ring checker itself ----

TEST_F(DrawHistoryTest, RingMatchesArchiveSeesEachKindOfDisagreement) {
  struct Case {
    const char* what;
    int ringByte;  // byte of RecentRing to change, or -1 for an archive change
    int archiveByte;
    bool stillMatches;
  };
  // Slot 93 holds the newest of the 1029 draws and slot 94 the oldest in the ring. The ring covers
  // archive rows 717 to 1028, so row 1000 must agree with it and row 716 is the first one outside.
  const Case cases[] = {
      {"newest draw's slot", 5 * 93 + 2, -1, false},
      {"oldest draw's slot", 5 * 94, -1, false},
      {"RingHead low byte", 1, -1, false},
      {"RingHead high byte", 0, -1, false},
      {"RingCycles", 2, -1, false},
      {"archive row in the ring", -1, 5 * 1000 + 4, false},
      {"archive row older than the ring", -1, 5 * 716, true},
      {"reserved byte", 3, -1, true},
      {"reserved byte", 4, -1, true},
  };
  for (const auto& c : cases) {
    LoadBuiltInHistory();
    // Flipping one bit is certain to change the byte, whatever it holds; the head's low byte goes
    // from 93 to 29.
    if (c.ringByte >= 0) RecentRing[static_cast<std::size_t>(c.ringByte)] ^= 0x40;
    if (c.archiveByte >= 0) ArchiveTable[static_cast<std::size_t>(c.archiveByte)] ^= 0x40;
    EXPECT_EQ(RingMatchesArchive(), c.stillMatches) << c.what;
  }
  LoadBuiltInHistory();
  ArchiveTable.push_back(1);  // not a whole number of rows
  EXPECT_FALSE(RingMatchesArchive());
}

}  // namespace
