// The Patterns screen through the whole program: layout, picks by click, the immediate redraw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "analyses/Patterns.h"
#include "analyses/PatternsAnalysis.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/HeadlessDriver.h"
#include "history/DrawHistory.h"
#include "support/Golden.h"
#include "support/Pixels.h"
#include "support/ProgramFixture.h"

namespace {

using pixels::SamePixels;
using pixels::ShowsText;

class PatternsScreenTest : public ProgramTest {
 protected:
  void Open() {
    Press(1005);
    ASSERT_EQ(ScreenState, ss_Patterns);
  }
  TWindow* Screen() { return desktop().TopWindow(); }

  static bool Holds(int row, int number) {
    for (std::size_t k = 1; k <= 5; ++k)
      if (RecentDraws[static_cast<std::size_t>(row)][k] == number) return true;
    return false;
  }

  // What the marks area (x 3..634, y 34..345) should show with `indicated` in yellow: in draw
  // r's column x = 2r + 6, a 5-pixel mark at y 12v + 28 .. 12v + 32 for each number v of the
  // draw; LightGrey everywhere else.
  static Colour ExpectedMarkPixel(int x, int y, int indicated) {
    if (x % 2 != 0 || x < 8 || x > 630) return LightGrey;
    const int row = (x - 6) / 2;
    const int number = (y - 34) / 12 + 1;
    const int inBand = y - (12 * number + 22);
    if (inBand < 6 || inBand > 10 || !Holds(row, number)) return LightGrey;
    return number == indicated ? Yellow : Purple;
  }

  static ::testing::AssertionResult ShowsMarks(const Surface& client, int indicated) {
    for (int y = 34; y <= 345; ++y)
      for (int x = 3; x <= 634; ++x) {
        const Colour expected = ExpectedMarkPixel(x, y, indicated);
        if (client.At(x, y) != expected)
          return ::testing::AssertionFailure()
                 << "indicated " << indicated << ": pixel (" << x << "," << y << ") is "
                 << pixels::Describe(client.At(x, y)) << ", expected "
                 << pixels::Describe(expected);
      }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(PatternsScreenTest, OpensWithItsButtonMenuAndState) {
  DrawsToTest = 4;
  TestedNumber = 3;
  PatternsPickY = 200;  // a stale pick must not survive into the new screen
  Open();
  TWindow* screen = Screen();
  EXPECT_EQ(desktop().Title(), "Patterns");
  EXPECT_EQ(DrawsToTest, 1);
  EXPECT_EQ(PatternsPickY, PatternsNoPick);
  EXPECT_EQ(TestedNumber, 3);
  ASSERT_EQ(screen->Buttons().size(), 1u);
  EXPECT_EQ(screen->Buttons()[0]->Id(), 1013);
  EXPECT_EQ(screen->Buttons()[0]->Caption(), "Exit");
  EXPECT_EQ(screen->Buttons()[0]->Bounds(), (Rect{207, 394, 432, 424}));
  EXPECT_EQ(screen->Attr.Style, WS_POPUP | WS_VISIBLE | WS_CAPTION);
  ASSERT_NE(screen->Attr.Menu, nullptr);
  ASSERT_EQ(screen->Attr.Menu->items.size(), 1u);
  EXPECT_EQ(screen->Attr.Menu->items[0].text, "Help");
  ASSERT_EQ(screen->Attr.Menu->items[0].items.size(), 1u);
  EXPECT_EQ(screen->Attr.Menu->items[0].items[0].id, 114);
  EXPECT_EQ(screen->Attr.Menu->items[0].items[0].text, "Patterns Help");
}

TEST_F(PatternsScreenTest, FrameTimeAxisAndTexts) {
  Open();
  const Surface client = Client();
  for (const Point p :
       {Point{0, 0}, Point{2, 200}, Point{300, 1}, Point{637, 439}, Point{636, 100}})
    EXPECT_EQ(client.At(p.x, p.y), Violet) << p.x << "," << p.y;
  EXPECT_EQ(client.At(3, 200), LightGrey);
  EXPECT_EQ(client.At(634, 200), LightGrey);
  // One 5-pixel tick per draw at x = 2r + 6, y 351..355.
  for (int r = 1; r <= 312; ++r) {
    const int x = 2 * r + 6;
    for (int y = 349; y <= 358; ++y)
      ASSERT_EQ(client.At(x, y), y >= 351 && y <= 355 ? Maroon : LightGrey) << x << "," << y;
    ASSERT_EQ(client.At(x + 1, 353), LightGrey) << x + 1;
  }
  EXPECT_EQ(client.At(6, 353), LightGrey);
  EXPECT_TRUE(ShowsText(client, 7, 367, "<-312 Draws Back", Navy));
  EXPECT_TRUE(ShowsText(client, 570, 367, "Present->", Navy));
  EXPECT_TRUE(ShowsText(client, 265, 367, "Past  312  Draws", Blue));
  EXPECT_TRUE(ShowsText(client, 461, 10, "Indicated Number:", Maroon));
  EXPECT_TRUE(ShowsText(client, 610, 10, " 1 ", Yellow));
}

TEST_F(PatternsScreenTest, EveryDrawIsMarkedAndTheIndicatedNumberIsYellow) {
  Open();
  EXPECT_TRUE(ShowsMarks(Client(), 1));
  // The newest draw, 6 7 9 11 15, in the last column: 7's mark in its band, purple.
  const Surface client = Client();
  for (int v : {6, 7, 9, 11, 15}) EXPECT_EQ(client.At(630, 12 * v + 30), Purple) << v;
  EXPECT_EQ(client.At(630, 12 * 8 + 30), LightGrey);
}

TEST_F(PatternsScreenTest, AClickPicksTheNumberOfItsBand) {
  struct Case {
    int x, y, number;
    const char* text;
  };
  // In order, each case changes the number; the x does not matter.
  const Case cases[] = {
      {300, 45, 1, " 1 "},   {20, 46, 2, " 2 "},    {5, 345, 26, "26 "},   {630, 34, 1, " 1 "},
      {300, 58, 3, " 3 "},   {300, 57, 2, " 2 "},   {100, 177, 12, "12 "}, {100, 178, 13, "13 "},
      {400, 334, 26, "26 "}, {400, 333, 25, "25 "},
  };
  TestedNumber = 13;
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "click " << c.x << "," << c.y);
    ClickAt(c.x, c.y);
    EXPECT_EQ(TestedNumber, c.number);
    EXPECT_EQ(PatternsPickY, PatternsNoPick) << "the pick is taken once";
    const Surface client = Client();
    EXPECT_TRUE(ShowsText(client, 610, 10, c.text, Yellow));
    EXPECT_TRUE(ShowsMarks(client, c.number)) << "the old number's marks go back to purple";
  }
}

TEST_F(PatternsScreenTest, TheRedrawDrawsAtOnceWithoutInvalidating) {
  Open();
  TWindow* screen = Screen();
  ASSERT_FALSE(desktop().HasPendingPaint());
  const int objects = LiveGdiObjects();

  // Without running the loop: what the user sees has changed by the time the click returns.
  ASSERT_TRUE(Drive(desktop()).Click({300, 46}));
  EXPECT_TRUE(screen->UpdateRect().Empty());
  EXPECT_FALSE(desktop().HasPendingPaint());
  EXPECT_EQ(TestedNumber, 2);
  EXPECT_TRUE(ShowsText(*desktop().TopClient(), 610, 10, " 2 ", Yellow));
  EXPECT_TRUE(ShowsMarks(*desktop().TopClient(), 2));

  // The command sent to the main window reaches the screen and has drawn when SendMessage
  // returns.
  TestedNumber = 20;
  SendMessage(desktop().MainWindow(), WM_COMMAND, cm_RedrawPatterns, 0);
  EXPECT_FALSE(desktop().HasPendingPaint());
  EXPECT_TRUE(ShowsText(*desktop().TopClient(), 610, 10, "20 ", Yellow));
  EXPECT_TRUE(ShowsMarks(*desktop().TopClient(), 20));
  EXPECT_EQ(LiveGdiObjects(), objects);
}

// The marks are kept between paints: a changed draw, a new one, and the built-in draws back
// must each show in the next paint as the rows are then.
TEST_F(PatternsScreenTest, KeptMarksFollowEveryChangeOfTheRows) {
  Open();
  ASSERT_TRUE(ShowsMarks(Client(), 1));
  auto repaint = [&] {
    InvalidateRect(Screen(), nullptr, true);
    desktop().RunUntilIdle();
  };
  DrawRecord newest{};
  for (std::size_t k = 0; k < newest.size(); ++k) newest[k] = RecentDraws[312][k + 1];
  newest[0] = newest[0] == 1 ? 2 : 1;  // the newest draw now holds 1, or no longer does
  if (std::find(newest.begin() + 1, newest.end(), newest[0]) != newest.end()) newest[0] = 26;
  ASSERT_TRUE(ChangeRecentDraw(312, newest));
  repaint();
  EXPECT_TRUE(ShowsMarks(Client(), 1)) << "a changed draw";
  ASSERT_TRUE(AppendDraw({1, 2, 3, 4, 5}));
  repaint();
  EXPECT_TRUE(ShowsMarks(Client(), 1)) << "a new draw";
  LoadBuiltInHistory();
  repaint();
  EXPECT_TRUE(ShowsMarks(Client(), 1)) << "the built-in draws again";
}

TEST_F(PatternsScreenTest, ClicksOutsideTheBandsChangeNothing) {
  TestedNumber = 4;
  Open();
  const Surface before = Client();
  for (int y : {33, 346, 0, 350, 380}) {
    SCOPED_TRACE(testing::Message() << "y " << y);
    ClickAt(300, y);
    EXPECT_EQ(TestedNumber, 4);
    EXPECT_EQ(PatternsPickY, PatternsNoPick);
    EXPECT_TRUE(SamePixels(Client(), before));
  }
  // Nor at a later repaint: the help dialog uncovers the marks.
  Choose(114);
  ASSERT_NE(desktop().Dialog(), nullptr);
  Ok();
  EXPECT_EQ(TestedNumber, 4);
  EXPECT_TRUE(SamePixels(Client(), before));
}

// Clicking the indicated number's own band again draws the same picture (the help dialog over
// the screen and its repaint are checked for every screen in ScreenRegistryTest).
TEST_F(PatternsScreenTest, ClickingTheIndicatedNumbersBandAgainChangesNothing) {
  Open();
  ClickAt(200, 170);
  ASSERT_EQ(TestedNumber, 12);
  const Surface before = Client();
  ClickAt(600, 166);
  EXPECT_EQ(TestedNumber, 12);
  EXPECT_TRUE(SamePixels(Client(), before));
}

TEST_F(PatternsScreenTest, ThePickedNumberStaysAfterExit) {
  Open();
  ClickAt(50, 267);
  ASSERT_EQ(TestedNumber, 20);
  Press(1013);
  EXPECT_EQ(ScreenState, ss_MainWindow);
  EXPECT_EQ(desktop().TopWindow(), desktop().MainWindow());
  EXPECT_EQ(TestedNumber, 20);
  Open();
  EXPECT_TRUE(ShowsText(Client(), 610, 10, "20 ", Yellow));
  EXPECT_TRUE(ShowsMarks(Client(), 20));
}

TEST_F(PatternsScreenTest, Golden) {
  Open();
  EXPECT_GOLDEN(Frame(), "analyses_patterns_1");
  ClickAt(300, 170);
  ASSERT_EQ(TestedNumber, 12);
  EXPECT_GOLDEN(Frame(), "analyses_patterns_12");
}

}  // namespace
