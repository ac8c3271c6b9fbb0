// The draw history tables: recent-draw ring, archive, TotalDraws, RecentDraws, test windows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The five numbers of one draw, in the order they were entered (never sorted by the store).
// Number k (1..5) is element k - 1.
using DrawRecord = std::array<std::uint8_t, 5>;

constexpr int DrawBytes = 5;        // bytes of one DrawRecord, ring slot or archive row
constexpr int RingDrawSlots = 312;  // ring slots 1..312 hold draws; slot 0 is the header
constexpr int RecentRingBytes = (RingDrawSlots + 1) * DrawBytes;  // 1565
constexpr int NewDrawRow = 313;  // the blank RecentDraws row that stands for a draw not yet stored
constexpr int MaxTotalDraws = 32767;  // TotalDraws is a signed 16-bit count

// Header bytes of ring slot 0.
constexpr int RingHeadHighByte = 0;
constexpr int RingHeadLowByte = 1;
constexpr int RingCyclesByte = 2;
constexpr int RingReservedByte1 = 3;
constexpr int RingReservedByte2 = 4;
constexpr std::uint8_t RingReservedValue1 = 0x00;  // what a freshly built ring carries
constexpr std::uint8_t RingReservedValue2 = 0xFA;

// RecentRing and ArchiveTable hold the built-in draws from program start until a history is loaded.
// Slot s (1..312) is bytes 5s..5s+4; slot 0 is the header
// (RingHead big-endian in bytes 0-1, RingCycles in byte 2, bytes 3-4 reserved).
extern std::array<std::uint8_t, RecentRingBytes> RecentRing;

// Every draw, oldest first, five bytes per row with nothing between: archive index i
// (0-based, draw number i + 1) is bytes 5i..5i+4. It grows when a draw is appended.
extern std::vector<std::uint8_t> ArchiveTable;

// Set by BuildRecentDraws from the ring header (zero until it first runs at start-up).
extern std::uint16_t RingHead;   // slot 1..312 of the newest draw
extern std::uint8_t RingCycles;  // complete passes through the ring before the current one
extern std::int16_t TotalDraws;  // RingCycles * 312 + RingHead

// RecentDraws[r][k]: row r 1..312 (oldest to newest of the last 312 draws), row 313 the blank
// new-draw row, column k 1..5. Row 0 and column 0 are not used, so the indexes read as the rows
// and columns they are.
extern std::array<std::array<std::uint8_t, 6>, 314> RecentDraws;

// The test windows, indexed by the option 1..6 (index 0 unused): window k is RecentDraws rows
// WindowStart[k]..312. Option 6 (every draw) has a start of 313, an empty range of rows.
inline constexpr std::array<std::int16_t, 7> WindowStart = {0, 1, 157, 235, 274, 293, 313};
inline constexpr std::array<std::int16_t, 6> WindowSize = {0, 312, 156, 78, 39, 20};
// Stored, not computed: the 39-draw window's half is 20.
inline constexpr std::array<std::int16_t, 6> HalfWindowSize = {0, 156, 78, 39, 20, 10};

// Reads RingHead and RingCycles from the ring header, sets TotalDraws and copies the ring into
// RecentDraws rows 1..312, oldest first. Leaves row 313 alone.
void BuildRecentDraws();
// Sets RecentDraws row 313 to zeros. The main window runs it after BuildRecentDraws and its
// first random draw.
void BlankNewDrawRow();

// Number k (1..5) of the draw at archive index i.
inline std::uint8_t ArchiveNumber(int index, int k) {
  return ArchiveTable[static_cast<std::size_t>(index) * DrawBytes +
                      static_cast<std::size_t>(k - 1)];
}
DrawRecord ArchiveRow(int index);
// Draws held in ArchiveTable (its length in rows).
int ArchiveDrawCount();
// Every draw in the tables, oldest first (draw number i + 1 at index i).
std::vector<DrawRecord> ArchiveDraws();
// Moves on whenever the calls below change the archive: figures that read the whole archive are
// kept until it moves.
std::uint64_t ArchiveVersion();
// The draw in ring slot 1..312.
DrawRecord RingSlot(int slot);
// The ring slot that holds draw number n (counted from 1).
constexpr int RingSlotOfDraw(int drawNumber) {
  return (drawNumber - 1) % RingDrawSlots + 1;
}

// Replaces the tables with this history (oldest first): archive, ring with a fresh header
// (reserved bytes 0x00, 0xFA), then TotalDraws and RecentDraws rebuilt, row 313 blank.
// Refuses an empty history or one longer than 32767 draws and then changes nothing.
bool LoadHistory(const std::vector<DrawRecord>& draws);
// Puts the built-in seed draws back into the tables and rebuilds TotalDraws and RecentDraws.
void LoadBuiltInHistory();

// Changes the draw shown in RecentDraws row 1..312 in the archive, the ring and RecentDraws.
// Refuses a row outside 1..312 or one that holds no stored draw.
bool ChangeRecentDraw(int row, const DrawRecord& draw);
// Appends a new newest draw to the archive and the ring, moves the ring header on (keeping the
// reserved bytes) and rebuilds TotalDraws and RecentDraws with row 313 blank. Refuses a draw
// past 32767 and then changes nothing.
bool AppendDraw(const DrawRecord& draw);

// True when the ring agrees with the archive: its header names the newest draw's slot and the
// completed passes, and each of the last 312 archive rows is in its slot.
bool RingMatchesArchive();
