// The main window at start-up: state, picture and buttons, and Exit Program.
#include "app/MainWindow.h"
#include "framework/Button.h"
#include "resources/PictureResources.h"
#include "support/ProgramFixture.h"

namespace {

using MainWindowTest = ProgramTest;

TEST_F(MainWindowTest, StartsInStateZeroWithTheHistoryPrepared) {
  EXPECT_EQ(ScreenState, ss_MainWindow);
  EXPECT_EQ(TestedNumber, 1);
  EXPECT_EQ(TotalDraws, 1029);
  // Only columns 1 to 5 of row 313 are compared; column 0 is left unchecked.
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(RecentDraws[313][k], 0);
  EXPECT_EQ(desktop().Title(), "Quintara Lottery Analyzer");
}

TEST_F(MainWindowTest, PictureStandsAtItsPlace) {
  const Surface picture = LoadPictureResource("BITMAP_1");
  const Surface client = Client();
  // Picture pixel (0, 0) must appear at client (183, 40). The fatal assertion ends the test at the
  // first differing pixel instead of reporting each one.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      ASSERT_EQ(client.At(183 + x, 40 + y), picture.At(x, y)) << x << "," << y;
}

TEST_F(MainWindowTest, ElevenButtonsAsTabledInOrder) {
  struct Expected {
    int id, x, y, w, h;
  };
  // Row order matters, since rows are matched to buttons by index: 1008, 1007 and 1006 stand in
  // descending order, so sorting by id would break the match.
  const Expected expected[] = {
      {1000, 10, 250, 229, 35},  {1001, 30, 285, 229, 35},  {1002, 50, 320, 229, 35},
      {1003, 70, 355, 229, 35},  {1004, 90, 390, 229, 35},  {1005, 399, 250, 229, 35},
      {1008, 379, 285, 229, 35}, {1007, 359, 320, 229, 35}, {1006, 339, 355, 229, 35},
      {1009, 319, 390, 229, 35}, {1010, 259, 250, 120, 70},
  };
  const auto& buttons = desktop().MainWindow()->Buttons();
  // Must be fatal: the loop below indexes the table by the button count and would read past its
  // end if there were more buttons.
  ASSERT_EQ(buttons.size(), std::size(expected));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Rect r = buttons[i]->Bounds();
    EXPECT_EQ(buttons[i]->Id(), expected[i].id);
    // Rect takes right and bottom edges, not a size: button 1010 gives {259, 250, 379, 320}.
    EXPECT_EQ(r, (Rect{expected[i].x, expected[i].y, expected[i].x + expected[i].w,
                       expected[i].y + expected[i].h}))
        << expected[i].id;
  }
}

TEST_F(MainWindowTest, ExitProgramClosesTheMainWindow) {
  Press(1010);
  EXPECT_EQ(desktop().MainWindow(), nullptr);
}

}  // namespace
