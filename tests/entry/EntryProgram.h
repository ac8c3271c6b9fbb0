// The whole program over a history file in a temporary data folder, restartable, for the entry
// tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/QuintaraApp.h"
#include "app/RandomSource.h"
#include "app/ResourceWiring.h"
#include "app/ScreenState.h"
#include "archive/DateSelection.h"
#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "canvas/Surface.h"
#include "entry/EntryData.h"
#include "framework/Desktop.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "program/Screens.h"

namespace entry_testing {

inline std::string Describe(Colour c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Whether the cells of `text` at (x, y) hold exactly that text, drawn opaquely on LightGrey.
inline ::testing::AssertionResult ShowsText(const Surface& surface, int x, int y,
                                            std::string_view text, Colour colour) {
  Surface expected(TextWidth(text), FontCellHeight, White);
  Canvas dc(expected);
  SetBkColor(dc, LightGrey);
  SetTextColor(dc, colour);
  TextOut(dc, 0, 0, text, static_cast<int>(text.size()));
  for (int dy = 0; dy < expected.Height(); ++dy)
    for (int dx = 0; dx < expected.Width(); ++dx)
      if (surface.At(x + dx, y + dy) != expected.At(dx, dy))
        return ::testing::AssertionFailure()
               << "\"" << text << "\" at (" << x << "," << y << "): pixel (" << x + dx << ","
               << y + dy << ") is " << Describe(surface.At(x + dx, y + dy)) << ", expected "
               << Describe(expected.At(dx, dy));
  return ::testing::AssertionSuccess();
}

inline int CountColour(const Surface& surface, Rect r, Colour colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += surface.At(x, y) == colour ? 1 : 0;
  return n;
}

inline ::testing::AssertionResult SamePixels(const Surface& a, const Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return ::testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.At(x, y) != b.At(x, y))
        return ::testing::AssertionFailure()
               << "first difference at (" << x << "," << y << "): " << Describe(a.At(x, y))
               << " vs " << Describe(b.At(x, y));
  return ::testing::AssertionSuccess();
}

// The four sides of a width-4 selection frame (the pen covers -1..2 around the outline) of a
// number's cell.
inline std::array<Rect, 4> SelectionFrameSides(int number) {
  const EntryGridCell c = EntryCellOf(number);
  return {Rect{c.SelectLeft - 1, c.SelectTop - 1, c.SelectRight + 3, c.SelectTop + 3},
          Rect{c.SelectLeft - 1, c.SelectBottom - 1, c.SelectRight + 3, c.SelectBottom + 3},
          Rect{c.SelectLeft - 1, c.SelectTop - 1, c.SelectLeft + 3, c.SelectBottom + 3},
          Rect{c.SelectRight - 1, c.SelectTop - 1, c.SelectRight + 3, c.SelectBottom + 3}};
}

// Red pixels where the selection frame of the number stands: all of its sides, or none.
inline int RedFramePixels(const Surface& surface, int number) {
  const EntryGridCell c = EntryCellOf(number);
  return CountColour(
      surface, Rect{c.SelectLeft - 1, c.SelectTop - 1, c.SelectRight + 3, c.SelectBottom + 3}, Red);
}

// Every pixel of the four sides of the frame.
inline int FrameArea(int number) {
  const EntryGridCell c = EntryCellOf(number);
  const int w = c.SelectRight - c.SelectLeft + 4;
  const int h = c.SelectBottom - c.SelectTop + 4;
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
class EntryProgramTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t FixedClock = 45'296'000;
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
    Start();
  }

  void TearDown() override {
    app_.reset();
    SetTimeOfDayClock({});
    ::unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(dataHome_, ignored);
    LoadBuiltInHistory();
  }

  // The start-up of the program: resources, screens, the built-in draws, then the history file.
  void Start() {
    SetTimeOfDayClock([] { return FixedClock; });
    InstallResources();
    InstallScreens();
    LoadBuiltInHistory();
    const HistoryOpenResult opened = OpenHistory(path_, Options);
    ASSERT_NE(opened.state, HistoryFileState::Refused) << opened.message;
    DrawsToTest = 1;
    app_ = std::make_unique<TQuintaraApp>();
    ASSERT_TRUE(app_->Start());
    desktop().RunUntilIdle();
  }

  void Restart() {
    app_.reset();
    Start();
  }

  Desktop& desktop() { return app_->GetDesktop(); }

  void Press(int id) {
    ASSERT_TRUE(desktop().PressButton(id)) << "button " << id;
    desktop().RunUntilIdle();
  }
  void Choose(int id) {
    ASSERT_TRUE(desktop().ChooseMenuItem(id)) << "menu item " << id;
    desktop().RunUntilIdle();
  }
  void ClickAt(int x, int y) {
    ASSERT_TRUE(desktop().Click({x, y})) << "click " << x << "," << y;
    desktop().RunUntilIdle();
  }
  void ClickNumber(int n) {
    const EntryGridCell c = EntryCellOf(n);
    ClickAt(c.FrameLeft + 10, c.FrameTop + 10);
  }
  void Ok() {
    ASSERT_TRUE(desktop().PressOk());
    desktop().RunUntilIdle();
  }
  const Surface& Frame() { return desktop().Frame(); }
  Surface Client() { return desktop().ComposedClient(); }

  // The entry selection screen, its cursor moved by these step buttons, then Enter/Change Data.
  void OpenEntry(std::initializer_list<int> steps) {
    Press(1006);
    for (int id : steps) Press(id);
    Press(1020);
    ASSERT_EQ(ScreenState, 13);
  }
  void OpenNewDraw() { OpenEntry({1022}); }

  const std::string& HistoryPath() const { return path_; }
  bool HistoryFileExists() const { return std::filesystem::exists(path_); }

 private:
  std::string dataHome_;
  std::string path_;
  std::unique_ptr<TQuintaraApp> app_;
};

}  // namespace entry_testing
