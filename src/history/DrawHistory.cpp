// The draw history tables and the operations that build, load, change and extend them.
#include "history/DrawHistory.h"

#include <algorithm>

#include "history/SeedDraws.h"

// The stored tables start out holding the built-in draws; SeedRing and SeedArchive are constant
// data, ready before any of this runs.
std::array<std::uint8_t, RecentRingBytes> RecentRing = SeedRing;
// A growable copy of the seed draws, since appending and loading change its length while the ring
// keeps its fixed size.
std::vector<std::uint8_t> ArchiveTable(SeedArchive.begin(), SeedArchive.end());

std::uint16_t RingHead = 0;
std::uint8_t RingCycles = 0;
std::int16_t TotalDraws = 0;
std::array<std::array<std::uint8_t, 6>, 314> RecentDraws{};

namespace {

// Slot 0 is the header, so slot 1 starts at byte 5 and slot 312 at byte 1560.
std::size_t SlotOffset(int slot) {
  return static_cast<std::size_t>(slot) * DrawBytes;
}

void WriteSlot(int slot, const DrawRecord& draw) {
  std::copy(draw.begin(), draw.end(),
            RecentRing.begin() + static_cast<std::ptrdiff_t>(SlotOffset(slot)));
}

std::uint64_t archiveVersion = 0;

// Overwrites a row that must already exist; it does not grow the table. Raising the version makes
// figures kept from the old archive count as stale.
void WriteArchiveRow(int index, const DrawRecord& draw) {
  ++archiveVersion;
  std::copy(draw.begin(), draw.end(),
            ArchiveTable.begin() + static_cast<std::ptrdiff_t>(index) * DrawBytes);
}

// Header for a history whose newest draw has this number; the reserved bytes are left alone.
void WriteRingHeader(int newestDrawNumber) {
  // For draw 700 the head is 699 % 312 + 1 = 76 and the cycles are (700 - 76) / 312 = 2. Draw 312
  // gives head 312 with 0 cycles, because a full pass counts only once the next begins. The
  // largest count, 32767, gives 105 cycles, which fits the single byte.
  const int head = RingSlotOfDraw(newestDrawNumber);
  const int cycles = (newestDrawNumber - head) / RingDrawSlots;
  RecentRing[RingHeadHighByte] = static_cast<std::uint8_t>(head >> 8);
  RecentRing[RingHeadLowByte] = static_cast<std::uint8_t>(head & 0xFF);
  RecentRing[RingCyclesByte] = static_cast<std::uint8_t>(cycles);
}

void RebuildRecentDraws() {
  BuildRecentDraws();
  BlankNewDrawRow();
}

}  // namespace

void BuildRecentDraws() {
  RingHead =
      static_cast<std::uint16_t>(256 * RecentRing[RingHeadHighByte] + RecentRing[RingHeadLowByte]);
  RingCycles = RecentRing[RingCyclesByte];
  TotalDraws = static_cast<std::int16_t>(RingCycles * RingDrawSlots + RingHead);
  // The slot after the newest draw holds the oldest one in a full ring. With head 76, row 1 comes
  // from slot 77, row 236 from slot 312, row 237 from slot 1 and row 312 from slot 76. After
  // LoadHistory with fewer than 312 draws, the unused slots are zeros and fill the first rows.
  int slot = RingHead;
  for (int r = 1; r <= RingDrawSlots; ++r) {
    ++slot;
    if (slot > RingDrawSlots) slot = 1;
    for (int k = 1; k <= 5; ++k)
      RecentDraws[r][k] = RecentRing[SlotOffset(slot) + static_cast<std::size_t>(k - 1)];
  }
}

void BlankNewDrawRow() {
  for (int k = 1; k <= 5; ++k) RecentDraws[NewDrawRow][k] = 0;
}

DrawRecord ArchiveRow(int index) {
  DrawRecord draw{};
  for (int k = 1; k <= 5; ++k) draw[static_cast<std::size_t>(k - 1)] = ArchiveNumber(index, k);
  return draw;
}

int ArchiveDrawCount() {
  return static_cast<int>(ArchiveTable.size() / DrawBytes);
}

std::vector<DrawRecord> ArchiveDraws() {
  std::vector<DrawRecord> draws;
  draws.reserve(static_cast<std::size_t>(ArchiveDrawCount()));
  for (int i = 0; i < ArchiveDrawCount(); ++i) draws.push_back(ArchiveRow(i));
  return draws;
}

DrawRecord RingSlot(int slot) {
  DrawRecord draw{};
  std::copy_n(RecentRing.begin() + static_cast<std::ptrdiff_t>(SlotOffset(slot)), DrawBytes,
              draw.begin());
  return draw;
}

std::uint64_t ArchiveVersion() {
  return archiveVersion;
}

bool LoadHistory(const std::vector<DrawRecord>& draws) {
  if (draws.empty() || draws.size() > static_cast<std::size_t>(MaxTotalDraws)) return false;
  // Sized in full first, because WriteArchiveRow writes in place.
  ArchiveTable.assign(draws.size() * DrawBytes, 0);
  RecentRing.fill(0);
  const int count = static_cast<int>(draws.size());
  for (int i = 0; i < count; ++i) {
    WriteArchiveRow(i, draws[static_cast<std::size_t>(i)]);
    // Earlier passes are overwritten by later ones, so each slot ends with its newest draw.
    WriteSlot(RingSlotOfDraw(i + 1), draws[static_cast<std::size_t>(i)]);
  }
  WriteRingHeader(count);
  RecentRing[RingReservedByte1] = RingReservedValue1;
  RecentRing[RingReservedByte2] = RingReservedValue2;
  RebuildRecentDraws();
  return true;
}

void LoadBuiltInHistory() {
  RecentRing = SeedRing;
  ArchiveTable.assign(SeedArchive.begin(), SeedArchive.end());
  // The assignment above bypasses WriteArchiveRow, so the version is raised here.
  ++archiveVersion;
  RebuildRecentDraws();
}

bool ChangeRecentDraw(int row, const DrawRecord& draw) {
  if (row < 1 || row > RingDrawSlots) return false;
  // Row 312 is the newest draw. With 700 draws it gives index 699, and row 1 gives 388. With 100
  // draws, row 213 gives index 0 and row 212 gives -1, which is refused.
  const int index = ArchiveDrawCount() - (RingDrawSlots + 1) + row;
  if (index < 0) return false;  // a history shorter than the ring has no draw in this row
  WriteArchiveRow(index, draw);
  WriteSlot(RingSlotOfDraw(index + 1), draw);
  BuildRecentDraws();  // row 313 may hold a draw being entered; leave it
  return true;
}

bool AppendDraw(const DrawRecord& draw) {
  // The number of the new draw, taken before the table grows; it picks the ring slot, where it
  // replaces the draw 312 earlier.
  const int n = ArchiveDrawCount() + 1;
  if (n > MaxTotalDraws) return false;
  ArchiveTable.insert(ArchiveTable.end(), draw.begin(), draw.end());
  ++archiveVersion;
  WriteSlot(RingSlotOfDraw(n), draw);
  WriteRingHeader(n);
  RebuildRecentDraws();
  return true;
}

bool RingMatchesArchive() {
  // ArchiveDrawCount rounds down, so a partial last row has to be caught here.
  if (ArchiveTable.size() % DrawBytes != 0) return false;
  const int n = ArchiveDrawCount();
  if (n < 1 || n > MaxTotalDraws) return false;
  const int head = 256 * RecentRing[RingHeadHighByte] + RecentRing[RingHeadLowByte];
  const int cycles = RecentRing[RingCyclesByte];
  if (head != RingSlotOfDraw(n) || cycles != (n - head) / RingDrawSlots) return false;
  // With 700 draws this compares numbers 389 to 700; a shorter history starts at draw 1, and its
  // unused slots are not checked.
  for (int drawNumber = std::max(1, n - RingDrawSlots + 1); drawNumber <= n; ++drawNumber) {
    if (RingSlot(RingSlotOfDraw(drawNumber)) != ArchiveRow(drawNumber - 1)) return false;
  }
  return true;
}
