// The whole program over a history file in a temporary data folder, restartable, for the entry
// tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ScreenState.h"
#include "archive/DateSelection.h"
#include "canvas/Surface.h"
#include "entry/EntryData.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "support/Pixels.h"
#include "support/ProgramFixture.h"

namespace entry_testing {

// The four sides of a width-4 selection frame (the pen covers -1..2 around the outline) of a
// number's cell.
inline std::array<Rect, 4> SelectionFrameSides(int number) {
  const EntryGridCell c = EntryCellOf(number);
  return {Rect{c.selectLeft - 1, c.selectTop - 1, c.selectRight + 3, c.selectTop + 3},
          Rect{c.selectLeft - 1, c.selectBottom - 1, c.selectRight + 3, c.selectBottom + 3},
          Rect{c.selectLeft - 1, c.selectTop - 1, c.selectLeft + 3, c.selectBottom + 3},
          Rect{c.selectRight - 1, c.selectTop - 1, c.selectRight + 3, c.selectBottom + 3}};
}

// Red pixels where the selection frame of the number stands: all of its sides, or none.
inline int RedFramePixels(const Surface& surface, int number) {
  const EntryGridCell c = EntryCellOf(number);
  return pixels::CountColour(
      surface, Rect{c.selectLeft - 1, c.selectTop - 1, c.selectRight + 3, c.selectBottom + 3}, Red);
}

// Every pixel of the four sides of the frame.
inline int FrameArea(int number) {
  const EntryGridCell c = EntryCellOf(number);
  const int w = c.selectRight - c.selectLeft + 4;
  const int h = c.selectBottom - c.selectTop + 4;
  return w * h - (w - 8) * (h - 8);
}

inline std::array<std::uint8_t, 5> Slots() {
  return {EntryNumbers[1], EntryNumbers[2], EntryNumbers[3], EntryNumbers[4], EntryNumbers[5]};
}

inline DrawRecord RecentRow(int row) {
  DrawRecord d{};
  for (int k = 1; k <= 5; ++k) d[static_cast<std::size_t>(k - 1)] = RecentDraws[row][k];
  return d;
}

// The tables a save may change, to show that a failed one changed none of them.
struct Tables {
  std::vector<std::uint8_t> archive = ArchiveTable;
  std::array<std::uint8_t, RecentRingBytes> ring = RecentRing;
  std::array<std::array<std::uint8_t, 6>, 314> recent = RecentDraws;
  std::int16_t total = TotalDraws;
  bool operator==(const Tables&) const = default;
};

// The slot text the screen writes for a number: "  7 ", " 12 ", "  0 ".
inline std::string SlotText(int n) {
  return (n < 10 ? "  " : " ") + std::to_string(n) + " ";
}

// The program started as quintara starts it, but over $XDG_DATA_HOME in a fresh temporary
// folder; Restart() ends the run and starts a new one over the same folder.
class EntryProgramTest : public ProgramTest {
 protected:
  // Saves that meet a lock give up quickly.
  static constexpr StoreOptions Options{nullptr, 50};

  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quintara-entry-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dataHome_ = pattern;
    ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    path_ = DefaultHistoryPath(std::getenv);
    ASSERT_EQ(path_, dataHome_ + "/quintara/history.sqlite3");
    ProgramTest::SetUp();
  }

  void TearDown() override {
    ProgramTest::TearDown();
    ::unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(dataHome_, ignored);
    LoadBuiltInHistory();
  }

  // Every start, the first and each restart, opens the history file (built-in draws without one).
  StartingHistory History() override { return HistoryFileAt{path_, Options}; }

  void ClickNumber(int n) {
    const EntryGridCell c = EntryCellOf(n);
    ClickAt(c.frameLeft + 10, c.frameTop + 10);
  }

  // The entry selection screen, its cursor moved by these step buttons, then Enter/Change Data.
  void OpenEntry(std::initializer_list<int> steps) {
    Press(1006);
    for (int id : steps) Press(id);
    Press(1020);
    ASSERT_EQ(ScreenState, ss_EnterNewData);
  }
  void OpenNewDraw() { OpenEntry({1022}); }

  const std::string& HistoryPath() const { return path_; }
  bool HistoryFileExists() const { return std::filesystem::exists(path_); }

 private:
  std::string dataHome_;
  std::string path_;
};

}  // namespace entry_testing
