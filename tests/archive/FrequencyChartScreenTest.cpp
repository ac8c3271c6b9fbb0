// The Frequency Chart on the running program: its button, axes, labels, bars and guides.
#include <algorithm>
#include <string>
#include <vector>

#include "archive/ArchiveScreenTesting.h"
#include "archive/DateSelection.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "resources/DialogResources.h"
#include "support/Golden.h"
#include "support/Pixels.h"
#include "support/ProgramFixture.h"

namespace {

using archive_testing::Spaces;
using pixels::CountColour;
using pixels::SamePixels;
using pixels::ShowsText;

class FrequencyChartScreenTest : public ProgramTest {
 protected:
  // Opens the chart over the chart selection, after the given steps there.
  void OpenChart(const std::vector<int>& steps) {
    Press(1004);
    for (int id : steps) Press(id);
    Press(1020);
  }
  const Surface& Kept() { return *desktop().TopClient(); }

  // A bar of width 3 centred on x, from the baseline up to top (its top row included).
  static void ExpectBar(const Surface& s, int n, int top) {
    const int x = 22 * n + 39;
    EXPECT_EQ(s.At(x, top), Purple) << "bar " << n;
    EXPECT_EQ(s.At(x - 1, (top + 355) / 2), Purple) << "bar " << n;
    EXPECT_EQ(s.At(x + 1, (top + 355) / 2), Purple) << "bar " << n;
    EXPECT_EQ(s.At(x, 356), Purple) << "bar " << n;
    EXPECT_EQ(s.At(x, top - 1), LightGrey) << "bar " << n;
  }
  // A number at the minimum: a stub over the axis, nothing above it.
  static void ExpectStub(const Surface& s, int n) {
    const int x = 22 * n + 39;
    EXPECT_EQ(s.At(x, 354), Purple) << "stub " << n;
    EXPECT_EQ(s.At(x, 356), Purple) << "stub " << n;
    EXPECT_EQ(s.At(x, 353), LightGrey) << "stub " << n;
  }
};

TEST_F(FrequencyChartScreenTest, OpensOverTheChartSelectionWithItsExitButton) {
  OpenChart({});
  EXPECT_EQ(desktop().Title(), "Frequency Chart");
  TWindow* chart = desktop().TopWindow();
  ASSERT_EQ(chart->Buttons().size(), 1u);
  EXPECT_EQ(chart->Buttons()[0]->Id(), 1017);
  EXPECT_EQ(chart->Buttons()[0]->Caption(), "Exit");
  EXPECT_EQ(chart->Buttons()[0]->Bounds(), (Rect{403, 394, 633, 424}));
  EXPECT_NE(FindMenuItem(*GetMenu(chart), 1132), nullptr);
  EXPECT_EQ(FindMenuItem(*GetMenu(chart), 601), nullptr);
}

TEST_F(FrequencyChartScreenTest, FrameAxesAndTexts) {
  OpenChart({});
  const Surface& s = Kept();
  EXPECT_EQ(s.At(1, 1), Red);
  EXPECT_EQ(s.At(637, 200), Red);
  EXPECT_EQ(s.At(300, 439), Red);
  EXPECT_EQ(s.At(40, 100), DarkGreen);  // vertical axis
  EXPECT_EQ(s.At(41, 5), DarkGreen);
  EXPECT_EQ(s.At(40, 3), LightGrey);
  EXPECT_EQ(s.At(100, 356), DarkGreen);  // horizontal axis, between bars
  EXPECT_EQ(s.At(100, 358), DarkGreen);
  EXPECT_EQ(s.At(100, 359), LightGrey);
  EXPECT_EQ(s.At(37, 357), DarkGreen);
  EXPECT_EQ(s.At(36, 357), LightGrey);

  // Each number's label stands vertically under its bar, tens above units.
  for (int n = 1; n <= 26; ++n) {
    const std::string tens = n < 10 ? " " : std::to_string(n / 10);
    EXPECT_TRUE(ShowsText(s, 22 * n + 35, 360, tens, Yellow)) << n;
    EXPECT_TRUE(ShowsText(s, 22 * n + 35, 376, std::to_string(n % 10), Yellow)) << n;
  }
  EXPECT_TRUE(ShowsText(s, 50, 5, "Number of Times Numbers Drawn", Navy));
  EXPECT_TRUE(ShowsText(s, 5, 391, "From:", Navy));
  EXPECT_TRUE(ShowsText(s, 22, 407, "To:", Navy));
  EXPECT_TRUE(ShowsText(s, 51, 391, "Wednesday April 28, 1993", Blue));
  EXPECT_TRUE(ShowsText(s, 51, 407, "Wednesday July 23, 1997" + Spaces(6) + " (1029 Draws)", Blue));
}

TEST_F(FrequencyChartScreenTest, FirstDrawAlone) {
  OpenChart({1025});
  ASSERT_EQ(CalendarIndex, 0);
  const Surface& s = Kept();
  EXPECT_TRUE(ShowsText(s, 51, 407, "Wednesday April 28, 1993" + Spaces(5) + " (1 Draw)", Blue));
  EXPECT_TRUE(ShowsText(s, 3, 16, "   1", Purple));
  EXPECT_TRUE(ShowsText(s, 3, 355, "   0", Purple));
  for (int x = 35; x <= 38; ++x) EXPECT_EQ(s.At(x, 24), Purple) << x;  // the long tick of 1
  EXPECT_EQ(s.At(34, 24), LightGrey);

  const std::vector<int> drawn = {6, 8, 14, 22, 26};
  for (int n = 1; n <= 26; ++n) {
    if (std::find(drawn.begin(), drawn.end(), n) != drawn.end()) {
      ExpectBar(s, n, 24);
    } else {
      ExpectStub(s, n);
    }
  }
  // The dotted guides all run on row 24, from the axis to their bars.
  const int guides = CountColour(s, Rect{0, 24, 638, 25}, Magenta);
  EXPECT_GT(guides, 0);
  EXPECT_EQ(CountColour(s, s.Bounds(), Magenta), guides);
  EXPECT_GT(CountColour(s, Rect{42, 24, 170, 25}, Magenta), 0);   // guide of 6
  EXPECT_GT(CountColour(s, Rect{525, 24, 610, 25}, Magenta), 0);  // guide of 26 past bar 22
  EXPECT_EQ(CountColour(s, Rect{613, 24, 638, 25}, Magenta), 0);
}

TEST_F(FrequencyChartScreenTest, WholeBuiltInArchive) {
  OpenChart({});
  ASSERT_EQ(CalendarIndex, 1028);
  const Surface& s = Kept();
  // Minimum 172 on the baseline; labels every third value from 174, eight pixels over the tick.
  EXPECT_TRUE(ShowsText(s, 3, 355, " 172", Purple));
  EXPECT_TRUE(ShowsText(s, 3, 335, " 174", Purple));
  for (int x = 35; x <= 38; ++x) EXPECT_EQ(s.At(x, 343), Purple) << x;
  // 173 has a short tick only.
  EXPECT_EQ(s.At(37, 349), Purple);
  EXPECT_EQ(s.At(38, 349), Purple);
  EXPECT_EQ(s.At(36, 349), LightGrey);
  EXPECT_EQ(s.At(35, 349), LightGrey);

  ExpectBar(s, 9, 24);  // the most drawn, 224 times
  ExpectStub(s, 13);    // the least drawn, 172 times
  EXPECT_GT(CountColour(s, Rect{42, 24, 236, 25}, Magenta), 0);
  EXPECT_EQ(CountColour(s, Rect{0, 354, 638, 358}, Magenta), 0);  // no guide for 13
}

TEST_F(FrequencyChartScreenTest, GoldenPictureOfTheWholeArchive) {
  OpenChart({});
  EXPECT_GOLDEN(Frame(), "archive_frequency_chart");
}

}  // namespace
