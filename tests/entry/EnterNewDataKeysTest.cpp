// Typing on Enter New Data: key sequences against what the screen shows and what the history
// file then holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "entry/EnterNewData.h"
#include "entry/EntryProgram.h"
#include "framework/KeyNames.h"
#include "history/HistoryBackup.h"
#include "support/Pixels.h"

namespace {

using namespace entry_testing;
using pixels::CountColour;
using pixels::ShowsText;

// The band between the slots and the grid where the validity line stands.
constexpr Rect LineBand{8, 114, 320, 130};

// Whether the band shows this text and nothing else, wherever it stands across the band.
::testing::AssertionResult LineShows(const Surface& s, const std::string& text, Colour colour) {
  const int width = TextWidth(text);
  for (int x = LineBand.left; x + width <= LineBand.right; ++x) {
    if (!ShowsText(s, x, LineBand.top, text, colour)) continue;
    const Rect before{LineBand.left, LineBand.top, x, LineBand.bottom};
    const Rect after{x + width, LineBand.top, LineBand.right, LineBand.bottom};
    if (CountColour(s, before, LightGrey) != before.Width() * before.Height() ||
        CountColour(s, after, LightGrey) != after.Width() * after.Height())
      return ::testing::AssertionFailure() << "\"" << text << "\" has other pixels beside it";
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the line does not show \"" << text << "\"";
}

const std::string ValidLine = "    Data is VALID and CAN be Saved     ";
const std::string InvalidLine = "Data is INVALID and CAN'T be Saved";

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EnterNewDataKeys : public EntryProgramTest {
 protected:
  TEnterNewData* Screen() { return dynamic_cast<TEnterNewData*>(desktop().TopWindow()); }

  // key:NAME goes down and up; pick:N clicks the cell of N; button:ID presses it.
  void Run(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
      SCOPED_TRACE(step);
      const std::string kind = step.substr(0, step.find(':'));
      const std::string rest = step.substr(step.find(':') + 1);
      const Surface before = Client();
      if (kind == "key") {
        const auto key = KeyFromName(rest);
        ASSERT_TRUE(key) << step;
        desktop().Dispatch(*key);
        desktop().Dispatch(KeyUp{key->key});
        desktop().RunUntilIdle();
      } else if (kind == "pick") {
        ASSERT_NO_FATAL_FAILURE(ClickNumber(std::stoi(rest)));
      } else if (kind == "button") {
        ASSERT_NO_FATAL_FAILURE(Press(std::stoi(rest)));
      } else {
        FAIL() << "unknown step";
      }
      // A digit typed is on the screen at once.
      if (kind == "key" && rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9' &&
          Screen() != nullptr) {
        EXPECT_FALSE(pixels::SamePixels(before, Client())) << "the typed digit changed no pixel";
      }
    }
  }
};

struct TypingCase {
  const char* name;
  bool newDraw;  // else the newest stored draw, 6 7 9 11 15
  std::vector<std::string> steps;
  std::array<int, 5> slots;         // shown at the end while the screen is open
  std::string line;                 // shown in the validity line's place; "" the validity line
  bool backOnSelection;             // the screen has closed
  std::optional<DrawRecord> saved;  // what a save wrote; none: the file is byte for byte as it was
};

TEST_F(EnterNewDataKeys, TheScreenShowsWhatIsTypedAndSavesOnlyWhatItShows) {
  const std::vector<TypingCase> cases = {
      {"a typed number shows at once",
       false,
       {"key:1", "key:1"},
       {6, 7, 9, 11, 15},
       "Number 11 Typed: Space Deselects It",
       false,
       {}},
      {"a sixth number shows it cannot be taken",
       false,
       {"key:5"},
       {6, 7, 9, 11, 15},
       "5 Typed: Five are Selected Already",
       false,
       {}},
      // Typed 5 was invisible, the click left the draw INVALID, and Enter saved 5 6 7 9 15.
      {"a click drops the typed number; Enter saves nothing incomplete",
       false,
       {"key:5", "pick:11", "key:Enter"},
       {0, 6, 7, 9, 15},
       "",
       false,
       {}},
      {"a typed number taken, then Enter saves what the slots show",
       false,
       {"pick:11", "key:5", "key:Enter", "key:Enter"},
       {},
       "",
       true,
       DrawRecord{5, 6, 7, 9, 15}},
      {"Enter takes a typed number and waits",
       false,
       {"pick:11", "key:5", "key:Enter"},
       {5, 6, 7, 9, 15},
       "",
       false,
       {}},
      {"27 is refused",
       false,
       {"pick:11", "key:2", "key:7", "key:Space"},
       {0, 6, 7, 9, 15},
       "27 REFUSED: Numbers are 1 to 26",
       false,
       {}},
      {"0 is refused",
       false,
       {"pick:11", "key:0", "key:,"},
       {0, 6, 7, 9, 15},
       "0 REFUSED: Numbers are 1 to 26",
       false,
       {}},
      // 26 with five numbers chosen was dropped without a word and the draw saved.
      {"a sixth number is refused on Enter, nothing saved",
       false,
       {"key:2", "key:6", "key:Enter"},
       {6, 7, 9, 11, 15},
       "26 REFUSED: Deselect a Number First",
       false,
       {}},
      {"a refusal goes with the next key",
       false,
       {"pick:11", "key:2", "key:7", "key:Space", "key:Backspace"},
       {0, 6, 7, 9, 15},
       "",
       false,
       {}},
      {"Backspace takes back a digit",
       false,
       {"pick:11", "key:1", "key:7", "key:Backspace"},
       {0, 6, 7, 9, 15},
       "Number 1 Typed: Space Selects It",
       false,
       {}},
      {"a third digit starts the next number",
       false,
       {"pick:11", "key:1", "key:2", "key:3", "key:Space"},
       {3, 6, 7, 9, 15},
       "",
       false,
       {}},
      {"Tab drops the typed number",
       false,
       {"key:1", "key:1", "key:Tab"},
       {6, 7, 9, 11, 15},
       "",
       false,
       {}},
      // Space after 7 pressed the focused Exit and lost the change.
      {"digits and Space never press the focused Exit",
       false,
       {"key:1", "key:1", "key:Space", "key:Tab", "key:Tab", "key:7", "key:Space"},
       {0, 0, 6, 9, 15},
       "",
       false,
       {}},
      // With the focus on Save, 1 1 Space saved instead of dropping 11.
      {"digits and Space never press the focused Save",
       false,
       {"key:Tab", "key:1", "key:1", "key:Space"},
       {0, 6, 7, 9, 15},
       "",
       false,
       {}},
      {"Space with nothing typed presses the focused button",
       false,
       {"key:Tab", "key:Tab", "key:Space"},
       {},
       "",
       true,
       {}},
      // An unchanged draw was rewritten, using up a backup slot each time.
      {"Enter on an unchanged draw writes nothing", false, {"key:Enter"}, {}, "", true, {}},
      {"a number dropped and taken again is no change",
       false,
       {"pick:11", "key:1", "key:1", "key:Space", "button:1000"},
       {},
       "",
       true,
       {}},
      {"Save by the focus on an unchanged draw writes nothing",
       false,
       {"key:Tab", "key:Space"},
       {},
       "",
       true,
       {}},
      {"a changed draw saves",
       false,
       {"pick:15", "pick:1", "key:Enter"},
       {},
       "",
       true,
       DrawRecord{1, 6, 7, 9, 11}},
      {"a new draw typed in full",
       true,
       {"key:2", "key:Space", "key:1", "key:9", "key:,", "key:4", "key:Space", "key:8", "key:Space",
        "key:1", "key:5", "key:Enter", "key:Enter"},
       {},
       "",
       true,
       DrawRecord{2, 4, 8, 15, 19}},
  };
  // What the entry selection screen shows after Exit without Saving: a save that writes nothing
  // comes back to the same picture.
  OpenEntry({});
  Press(1017);
  const Surface exited = Frame();
  Press(1013);

  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(BackupFolder(HistoryPath()));
    std::filesystem::remove(HistoryPath());
    Restart();
    std::vector<DrawRecord> draws;
    for (int i = 0; i < ArchiveDrawCount(); ++i) draws.push_back(ArchiveRow(i));
    ASSERT_TRUE(ReplaceHistory(HistoryPath(), draws, Options).saved);
    const std::string bytes = FileBytes(HistoryPath());
    ASSERT_TRUE(ListBackups(HistoryPath()).empty());

    if (c.newDraw)
      OpenNewDraw();
    else
      OpenEntry({});
    Run(c.steps);

    if (c.backOnSelection) {
      EXPECT_EQ(ScreenState, ss_EntryDateSelect);
      if (!c.saved) {
        EXPECT_TRUE(Frame().Pixels() == exited.Pixels());
      }
    } else if (Screen() == nullptr) {
      ADD_FAILURE() << "the screen closed";
    } else {
      const Surface s = Client();
      for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(
            ShowsText(s, 52 * i + 6, 77, SlotText(c.slots[static_cast<std::size_t>(i - 1)]), Blue));
      const bool full = std::find(c.slots.begin(), c.slots.end(), 0) == c.slots.end();
      if (!c.line.empty()) {
        EXPECT_TRUE(LineShows(s, c.line, c.line.rfind("Number ", 0) == 0 ? Blue : Red));
      } else {
        EXPECT_TRUE(full ? LineShows(s, ValidLine, Blue) : LineShows(s, InvalidLine, Red));
      }
    }

    const HistoryFileContents file = ReadHistoryFile(HistoryPath());
    ASSERT_EQ(file.state, HistoryFileState::Valid) << file.message;
    if (!c.saved) {
      EXPECT_TRUE(FileBytes(HistoryPath()) == bytes) << "the file was written";
      EXPECT_TRUE(ListBackups(HistoryPath()).empty());
    } else {
      ASSERT_EQ(file.draws.size(), draws.size() + (c.newDraw ? 1 : 0));
      EXPECT_EQ(file.draws.back(), *c.saved);
      EXPECT_EQ(ListBackups(HistoryPath()).size(), c.newDraw ? 0u : 1u);
    }
  }
}

}  // namespace
