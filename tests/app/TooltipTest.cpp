// The hover readout: the exact figure under a resting mouse, and the screen as it was once it goes.
#include <algorithm>
#include <charconv>
#include <string>
#include <variant>

#include "analyses/SkipAnalysis.h"
#include "archive/DateSelection.h"
#include "framework/Tooltip.h"
#include "program/Reports.h"
#include "support/ProgramFixture.h"

namespace {

class TooltipTest : public ProgramTest {
 protected:
  // The mouse comes to rest at a client point and the wait runs out.
  std::string RestAt(Point client) {
    desktop().Dispatch(MouseMove{{client.x + ClientOrigin.x, client.y + ClientOrigin.y}});
    EXPECT_EQ(desktop().TimerDelay(), Desktop::TooltipDelayMs);
    desktop().Dispatch(TimerTick{});
    EXPECT_EQ(desktop().TimerDelay(), std::nullopt) << "the wait goes on after the readout";
    return desktop().TooltipText();
  }
};

// Rows of the last `size` draws holding the number, counted here from the table itself.
int CountInLast(int number, int size) {
  int count = 0;
  for (int r = RingDrawSlots - size + 1; r <= RingDrawSlots; ++r)
    for (int k = 1; k <= 5; ++k)
      if (RecentDraws[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] == number) ++count;
  return count;
}

TEST_F(TooltipTest, FrequencyBarsReadTheirCount) {
  Press(1000);
  for (int v : {1, 18, 26}) {
    const int x = 22 * v + 39;
    EXPECT_EQ(RestAt({x, 300}), "Number " + std::to_string(v) + ": " +
                                    std::to_string(CountInLast(v, 312)) +
                                    " times in the last 312 draws");
  }
  Press(720);  // 39 draws
  EXPECT_EQ(RestAt({22 * 5 + 39 + 9, 100}),
            "Number 5: " + std::to_string(CountInLast(5, 39)) + " times in the last 39 draws");
  EXPECT_EQ(RestAt({20, 200}), "");   // left of the axis
  EXPECT_EQ(RestAt({100, 410}), "");  // on a button
}

TEST_F(TooltipTest, RegressionRowsAndDrawMarksReadTheirFigures) {
  Press(1001);
  // Each window's row of texts: its window, and the report's figures to the last digit.
  const Report report = RegressionReport(TestedNumber);
  for (int w = 1; w <= 5; ++w) {
    const std::string row = RestAt({300, 16 * w + 3 + 8});
    const auto& figures = report.rows[static_cast<std::size_t>(w - 1)];
    const auto real = [](const ReportValue& v) {
      char buffer[32];
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(v)).ptr;
      return std::string(buffer, end);
    };
    EXPECT_EQ(row, "Number 1, last " + std::to_string(WindowSize[static_cast<std::size_t>(w)]) +
                       " draws: Reg.Factor " + real(figures[4]) + ", Cor " + real(figures[5]));
  }
  // The newest draw's mark at x = 2 * 312 + 6.
  std::string newest = "Draw " + std::to_string(TotalDraws) + ":";
  std::array<int, 5> n{};
  for (std::size_t k = 0; k < 5; ++k) n[k] = RecentDraws[RingDrawSlots][k + 1];
  std::sort(n.begin(), n.end());
  for (int v : n) newest += " " + std::to_string(v);
  EXPECT_EQ(RestAt({2 * 312 + 6, 200}), newest);
  EXPECT_TRUE(
      RestAt({2 * 1 + 6, 200}).starts_with("Draw " + std::to_string(TotalDraws - 311) + ":"));
  // Patterns has its marks in the same columns.
  Press(1013);
  Press(1005);
  EXPECT_EQ(RestAt({2 * 312 + 6, 100}), newest);
  EXPECT_EQ(RestAt({2 * 312 + 6, 20}), "");  // above the bands
  // Beside the columns a click still picks a band: the tip says which.
  EXPECT_EQ(RestAt({634, 34 + 12 * 25 + 3}), "Number 26: a click picks it");
  EXPECT_EQ(RestAt({3, 34 + 3}), "Number 1: a click picks it");
  EXPECT_EQ(RestAt({634, 350}), "");  // below the bands a click picks nothing
}

TEST_F(TooltipTest, SkipCellsReadTheirCount) {
  Press(1008);
  const SkipFigures f = ComputeSkipFigures(DrawsToTest, TestedNumber);
  int total = 0;
  for (int g = 0; g <= LongSkipCell; ++g) total += f.cells[static_cast<std::size_t>(g)];
  ASSERT_GT(total, 0);
  const auto times = [&](int g) {
    const int c = f.cells[static_cast<std::size_t>(g)];
    return std::to_string(c) + (c == 1 ? " time" : " times");
  };
  EXPECT_EQ(RestAt({139 + 40 * 7 + 20, 63 + 10}), "Skipped 7 draws: " + times(7));
  EXPECT_EQ(RestAt({139 + 40 * 2 + 5, 63 + 30 * 3 + 5}), "Skipped 32 draws: " + times(32));
  EXPECT_EQ(RestAt({139 + 40 * 9 + 5, 63 + 30 * 9 + 5}), "Skipped 99 or more draws: " + times(99));
  EXPECT_EQ(RestAt({120, 200}), "");  // the row headings
}

// Draws 1..upTo (archive order) holding all the given numbers.
int ArchiveCount(std::initializer_list<int> numbers, int from, int upTo) {
  int count = 0;
  for (int i = from - 1; i < upTo; ++i) {
    int found = 0;
    for (int v : numbers)
      for (int k = 0; k < 5; ++k)
        if (ArchiveTable[static_cast<std::size_t>(i) * DrawBytes + static_cast<std::size_t>(k)] ==
            v)
          ++found;
    if (found == static_cast<int>(numbers.size())) ++count;
  }
  return count;
}

TEST_F(TooltipTest, ConjunctionBarsReadHowOftenTheyCameWithTheTestedNumber) {
  Press(1002);
  const int first = TotalDraws - 311;
  EXPECT_EQ(RestAt({22 * 5 + 39, 300}),
            "Number 5: with 1 in " + std::to_string(ArchiveCount({1, 5}, first, TotalDraws)) +
                " of the last 312 draws");
  EXPECT_EQ(RestAt({22 * 1 + 39, 300}), "Number 1: drawn in " +
                                            std::to_string(ArchiveCount({1}, first, TotalDraws)) +
                                            " of the last 312 draws");
  // Exactly where a click picks a number: 50..619 across, 31..392 down.
  const struct {
    Point at;
    int number;  // 0: neither a tip nor a pick
  } edges[] = {{{49, 200}, 0}, {{50, 200}, 1},  {{619, 200}, 26}, {{620, 200}, 0},
               {{300, 30}, 0}, {{300, 31}, 12}, {{300, 392}, 12}, {{300, 393}, 0}};
  for (const auto& e : edges) {
    SCOPED_TRACE(std::to_string(e.at.x) + "," + std::to_string(e.at.y));
    const std::string tip = RestAt(e.at);
    EXPECT_EQ(tip.starts_with("Number " + std::to_string(e.number) + ":"), e.number != 0) << tip;
    EXPECT_EQ(tip.empty(), e.number == 0) << tip;
    const int before = TestedNumber;
    ClickAt(e.at.x, e.at.y);
    EXPECT_EQ(TestedNumber, e.number != 0 ? e.number : before);
  }
}

TEST_F(TooltipTest, OverdueBarsReadTheirRating) {
  Press(1003);
  const std::string text = RestAt({22 * 9 + 39, 300});
  ASSERT_TRUE(text.starts_with("Number 9: rating ")) << text;
  EXPECT_TRUE(text.ends_with(" of 10")) << text;
  // The rating read off the bar's height: 33 pixels a unit.
  const Surface client = Client();
  int top = 356;
  while (top > 5 && client.At(22 * 9 + 39, top - 1) != LightGrey) --top;
  const double rating = std::stod(text.substr(17));
  EXPECT_NEAR(rating, (355 - top + 1) / 33.0, 0.05) << text;
}

TEST_F(TooltipTest, FrequencyChartAndTrendGraphReadTheDrawsUpToOrFromThePick) {
  Press(1004);
  Press(1023);  // 8 draws back
  Press(1020);
  const int upTo = CalendarIndex + 1;
  EXPECT_EQ(RestAt({22 * 12 + 39, 200}),
            "Number 12: " + std::to_string(ArchiveCount({12}, 1, upTo)) + " times in draws 1 to " +
                std::to_string(upTo));
  Restart();
  Press(1007);
  Press(1020);
  // Column 8 + i stands for the draw i after the first one shown.
  const std::string text = RestAt({8 + 10, 200});
  std::array<int, 5> n{};
  for (std::size_t k = 0; k < 5; ++k) n[k] = ArchiveTable[10 * DrawBytes + k];
  std::sort(n.begin(), n.end());
  std::string draw = "Draw 11:";
  for (int v : n) draw += " " + std::to_string(v);
  EXPECT_TRUE(text.starts_with(draw + ", trend ")) << text;
  EXPECT_EQ(RestAt({5, 200}), "");  // before the line starts
}

TEST_F(TooltipTest, CalendarDaysReadTheirDraw) {
  Press(1004);  // on the newest draw
  const CalendarFigures f = ComputeCalendarFigures(DateSelectVariant::Chart);
  const CalendarCell& picked =
      f.cells[static_cast<std::size_t>(f.pickedRow)][static_cast<std::size_t>(f.pickedColumn)];
  const std::string text = RestAt({picked.frameLeft + 4, picked.frameTop + 4});
  EXPECT_TRUE(text.starts_with("Draw " + std::to_string(TotalDraws) + ":")) << text;
  EXPECT_EQ(RestAt({picked.frameLeft + 4, 400}), "");  // below the calendar
}

// Below and right of the pointer, unless that would cover the bar, cell, row or column the figure
// belongs to: then beside it, or below it at the edges.
TEST_F(TooltipTest, TheTipNeverCoversTheElementThePointerRestsOn) {
  struct Case {
    const char* name;
    std::vector<int> buttons;
    Point at;       // client
    Rect element;   // client
    bool standard;  // at (x + 2, y + 20) from the pointer
  } const cases[] = {
      {"a frequency bar", {1000}, {22 * 5 + 39, 300}, {138, 5, 160, 358}, false},
      {"the last bar, at the edge", {1000}, {22 * 26 + 39, 355}, {600, 5, 622, 358}, false},
      {"an overdue bar's top", {1003}, {22 * 9 + 39, 40}, {226, 5, 248, 358}, false},
      {"a conjunction column", {1002}, {300, 100}, {292, 31, 314, 393}, false},
      {"a skip cell", {1008}, {139 + 40 * 7 + 5, 63 + 5}, {419, 63, 459, 93}, false},
      {"a regression row", {1001}, {20, 16 * 4 + 3 + 2}, {10, 67, 630, 83}, true},
      {"the newest draw's marks", {1005}, {2 * 312 + 6, 100}, {629, 34, 631, 346}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    for (int id : c.buttons) Press(id);
    ASSERT_FALSE(RestAt(c.at).empty());
    const Rect tip = desktop().TooltipRect();
    const Rect element{c.element.left + ClientOrigin.x, c.element.top + ClientOrigin.y,
                       c.element.right + ClientOrigin.x, c.element.bottom + ClientOrigin.y};
    EXPECT_TRUE(Intersect(tip, element).Empty())
        << tip.left << "," << tip.top << " " << tip.right << "," << tip.bottom;
    EXPECT_GE(tip.left, ClientRect.left);
    EXPECT_LE(tip.right, ClientRect.right);
    EXPECT_LE(tip.bottom, ClientRect.bottom);
    const Point pointer{c.at.x + ClientOrigin.x, c.at.y + ClientOrigin.y};
    if (c.standard) {
      EXPECT_EQ(tip.left, pointer.x + 2);
      EXPECT_EQ(tip.top, pointer.y + 20);
    }
  }
  // A calendar day's cell.
  Restart();
  Press(1004);
  const CalendarFigures f = ComputeCalendarFigures(DateSelectVariant::Chart);
  const CalendarCell& picked =
      f.cells[static_cast<std::size_t>(f.pickedRow)][static_cast<std::size_t>(f.pickedColumn)];
  ASSERT_FALSE(RestAt({picked.frameLeft + 4, picked.frameTop + 4}).empty());
  const Rect cell{picked.frameLeft + ClientOrigin.x, picked.frameTop + ClientOrigin.y,
                  picked.frameRight + 1 + ClientOrigin.x, picked.frameBottom + 1 + ClientOrigin.y};
  EXPECT_TRUE(Intersect(desktop().TooltipRect(), cell).Empty());
}

TEST_F(TooltipTest, TheTipStandsInsideTheClientAreaAndLeavesThePictureAsItWas) {
  Press(1000);
  const Surface before = Frame();
  const std::string text = RestAt({22 * 26 + 39, 355});  // right at the edge: the tip moves in
  ASSERT_FALSE(text.empty());
  const Rect tip = desktop().TooltipRect();
  EXPECT_GE(tip.left, ClientRect.left);
  EXPECT_LE(tip.right, ClientRect.right);
  EXPECT_GE(tip.top, ClientRect.top);
  EXPECT_LE(tip.bottom, ClientRect.bottom);
  const Surface& shown = Frame();
  EXPECT_EQ(shown.At(tip.left, tip.top), Black);
  EXPECT_EQ(shown.At(tip.right - 1, tip.bottom - 1), Black);
  EXPECT_EQ(shown.At(tip.left + 1, tip.top + 1), TooltipBackground);
  for (int y = 0; y < FrameHeight; ++y)
    for (int x = 0; x < FrameWidth; ++x)
      if (!tip.Contains({x, y})) {
        ASSERT_EQ(shown.At(x, y), before.At(x, y)) << x << "," << y;
      }

  // It goes with a move, a key or a press, and what was beneath shows again.
  desktop().Dispatch(MouseMove{{300, 300}});
  EXPECT_EQ(desktop().TooltipText(), "");
  EXPECT_TRUE(Frame().Pixels() == before.Pixels());
  RestAt({22 * 3 + 39, 200});
  desktop().Dispatch(KeyDown{Key::Char, 0, 'x'});
  EXPECT_EQ(desktop().TooltipText(), "");
  EXPECT_TRUE(Frame().Pixels() == before.Pixels());
}

TEST_F(TooltipTest, NoWaitOutsideTheClientAreaOrWithAMenuOpen) {
  Press(1000);
  desktop().Dispatch(MouseMove{{300, 10}});  // the caption
  EXPECT_EQ(desktop().TimerDelay(), std::nullopt);
  desktop().Dispatch(MouseMove{{-1, -1}});  // off the window
  EXPECT_EQ(desktop().TimerDelay(), std::nullopt);

  desktop().Dispatch(KeyDown{Key::F10});
  desktop().Dispatch(KeyDown{Key::Down});
  ASSERT_FALSE(desktop().Popups().empty());
  desktop().Dispatch(MouseMove{{300, 300}});
  EXPECT_EQ(desktop().TimerDelay(), std::nullopt);
}

}  // namespace
