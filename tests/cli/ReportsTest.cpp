// The analysis reports: each row read back from its CSV equals the figure its screen draws from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "analyses/ConjunctionAnalysis.h"
#include "analyses/CraftedHistory.h"
#include "analyses/FrequencyAnalysis.h"
#include "analyses/OverdueAnalysis.h"
#include "analyses/RegressionAnalysis.h"
#include "analyses/SkipAnalysis.h"
#include "app/RandomNumbers.h"
#include "app/RandomSource.h"
#include "archive/FrequencyChartAnalysis.h"
#include "archive/TrendGraphAnalysis.h"
#include "history/DrawCalendar.h"
#include "program/Reports.h"

namespace {

using crafted::Background;
using crafted::PlaceAt;
using crafted::PlaceAtRow;

// A CSV row as the columns of the header name it; texts unquoted.
using CsvRow = std::map<std::string, std::string>;

// Starts with one empty field, so a line ending in a comma gives a last empty field, which is how
// a null in the final column arrives. Inside quotes a comma is text and a doubled quote is one
// quote: 7,"a""b,c", splits into 7, a"b,c and an empty field.
std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // The doubled quote has to be tested before the single one; otherwise its two halves would
    // close and reopen the quotes and the character itself would be lost.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Cuts at every newline before quotes are looked at, so it suits only reports whose texts hold no
// line break. Each line, the last one too, has to end in a newline, as ReportCsv writes it. An
// empty text or a lone header gives no rows.
std::vector<CsvRow> ReadCsv(const std::string& csv) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < csv.size()) {
    const std::size_t end = csv.find('\n', start);
    lines.push_back(csv.substr(start, end - start));
    start = end + 1;
  }
  std::vector<CsvRow> rows;
  if (lines.empty()) return rows;
  const auto header = SplitCsvLine(lines[0]);
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const auto fields = SplitCsvLine(lines[l]);
    // This check does not stop the test on a mismatch, so the loop below is bounded by both sizes.
    EXPECT_EQ(fields.size(), header.size()) << lines[l];
    CsvRow row;
    for (std::size_t k = 0; k < header.size() && k < fields.size(); ++k) row[header[k]] = fields[k];
    rows.push_back(row);
  }
  return rows;
}

// Strict on purpose of the checks: a missing column or an empty cell throws, which fails the test,
// so a null cannot pass for a 0.
long long Int(const CsvRow& row, const std::string& column) {
  return std::stoll(row.at(column));
}
// An empty cell reads as 0 here, unlike in Int, so tests that expect a null compare the cell's
// text instead.
double Real(const CsvRow& row, const std::string& column) {
  return std::strtod(row.at(column).c_str(), nullptr);
}

// Takes the zero-based index, one less than the draw's number in the reports.
std::string DateOf(int index) {
  const DrawDate d = DateOfDraw(static_cast<std::int16_t>(index));
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return text;
}

constexpr int Total = 400;
constexpr int Tested = 26;  // the crafted background never holds it

using ReportsTest = crafted::HistoryTest;

// Comparing the report with the figures alone would miss an error they share, so the tested
// number's count is also fixed by hand. Row 312 is the newest; window 5 holds rows 293 to 312 and
// so two of the three hits, while window 1 reaches back past row 100.
TEST_F(ReportsTest, FrequencyCountsAreTheScreensCountsOfThatWindow) {
  auto draws = Background(Total, Tested);
  PlaceAtRow(draws, 100, Tested);
  PlaceAtRow(draws, 311, Tested);
  PlaceAtRow(draws, 312, Tested);
  Load(draws);
  for (int window : {1, 5}) {
    SCOPED_TRACE(window);
    const auto rows = ReadCsv(ReportCsv(FrequencyReport(window)));
    const FrequencyFigures f = ComputeFrequencyFigures(window);
    ASSERT_EQ(rows.size(), 26u);
    for (int v = 1; v <= 26; ++v) {
      EXPECT_EQ(Int(rows[v - 1], "number"), v);
      EXPECT_EQ(Int(rows[v - 1], "count"), f.count[v]) << v;
    }
    EXPECT_EQ(Int(rows[25], "count"), window == 1 ? 3 : 2);  // row 100 is outside the last 20
  }
}

// Both hits lie in the newest two rows, so all five windows contain them and hits is 2 throughout
// while the number of draws changes. The reals are compared exactly, which works because the CSV
// writes them so that they read back unchanged.
TEST_F(ReportsTest, RegressionRowsCarryTheScreensStatisticsAndTexts) {
  auto draws = Background(Total, Tested);
  PlaceAtRow(draws, 311, Tested);
  PlaceAtRow(draws, 312, Tested);
  Load(draws);
  const auto rows = ReadCsv(ReportCsv(RegressionReport(Tested)));
  const RegressionFigures f = ComputeRegressionFigures(Tested);
  ASSERT_EQ(rows.size(), 5u);
  for (int w = 1; w <= 5; ++w) {
    SCOPED_TRACE(w);
    const CsvRow& row = rows[w - 1];
    const RegressionRow& fig = f.rows[w];
    EXPECT_EQ(Int(row, "window"), w);
    EXPECT_EQ(Int(row, "draws"), fig.n);
    EXPECT_EQ(Int(row, "hits"), 2);
    EXPECT_EQ(Real(row, "frequency_percent"), fig.meanY * 100);
    // The fitted line's rise over the window, divided by its draws, is the slope per draw; the
    // order of operations matters to an exact comparison.
    EXPECT_EQ(Real(row, "slope_per_1000"), (fig.l1 - fig.l0) / fig.n * 1000);
    EXPECT_EQ(Real(row, "r"), fig.r);
    EXPECT_EQ(Real(row, "r_squared_percent"), fig.r * fig.r * 100);
    EXPECT_EQ(row.at("cor_text"), fig.t1);
    EXPECT_EQ(row.at("r_squared_text"), fig.t2);
    EXPECT_EQ(row.at("reg_factor_text"), fig.t3);
  }
  // The hand-worked 20-draw row: drawn in the newest two of twenty.
  const CsvRow& last = rows[4];
  // With x from 1 to 20 and hits at 19 and 20, the products sum to 39 - 20 * 10.5 * 0.1 = 18, the
  // squares to 665 for x and 1.8 for y. So r = 18 / sqrt(665 * 1.8) = 0.5203 and the slope is 18 /
  // 665 = 0.0270677. That r squared in percent has the same digits as the slope per 1000 is a
  // coincidence of this row.
  EXPECT_EQ(last.at("cor_text"), "0.5203");
  EXPECT_EQ(last.at("r_squared_text"), "27.068");
  EXPECT_EQ(last.at("reg_factor_text"), "27.07");
  EXPECT_EQ(last.at("freq_text"), "10.00%");
  EXPECT_NEAR(Real(last, "slope_per_1000"), 27.0677, 1e-4);
  EXPECT_NEAR(Real(last, "frequency_percent"), 10.0, 1e-9);
  EXPECT_NEAR(Real(last, "r"), 0.5203, 1e-4);
}

// A number that is never drawn has no variance, so r would be 0 / 0. The slope is still defined
// and flat, hence 0.00 for the factor but an empty cell in CSV and null in JSON for r and its
// square.
TEST_F(ReportsTest, RegressionWithoutCorrelationLeavesRAndItsSquareEmpty) {
  Load(Background(Total, Tested));
  const auto rows = ReadCsv(ReportCsv(RegressionReport(Tested)));
  ASSERT_EQ(rows.size(), 5u);
  for (const CsvRow& row : rows) {
    EXPECT_EQ(row.at("r"), "");
    EXPECT_EQ(row.at("r_squared_percent"), "");
    EXPECT_EQ(row.at("cor_text"), "--.---");
    EXPECT_EQ(row.at("hits"), "0");
    EXPECT_EQ(row.at("reg_factor_text"), "0.00");
  }
  EXPECT_NE(ReportJson(RegressionReport(Tested)).find("\"r\":null,\"r_squared_percent\":null"),
            std::string::npos);
}

TEST_F(ReportsTest, ConjunctionCountsTheDrawsHoldingBothAndTheTestedNumbersOwn) {
  auto draws = Background(Total, Tested);
  PlaceAtRow(draws, 100, Tested);
  PlaceAtRow(draws, 300, Tested);
  PlaceAtRow(draws, 310, Tested);
  Load(draws);
  for (int window : {1, 5}) {
    SCOPED_TRACE(window);
    const Report report = ConjunctionReport(window, Tested);
    const auto rows = ReadCsv(ReportCsv(report));
    const ConjunctionFigures f = ComputeConjunctionFigures(window, Tested, ConjunctionNoPick);
    const int drawn = window == 1 ? 3 : 2;
    // Fatal, because the counts below are only worth comparing when the figures see the expected
    // draws: all three in window 1, rows 300 and 310 in window 5.
    ASSERT_EQ(f.drawn, drawn);
    ASSERT_EQ(rows.size(), 26u);
    for (int v = 1; v <= 25; ++v) {
      EXPECT_EQ(Int(rows[v - 1], "count"), f.count[v]) << v;
      EXPECT_EQ(Int(rows[v - 1], "tested"), 0);
      // By hand: how many of the rows holding the tested number hold v too.
      int both = 0;
      for (int r : {100, 300, 310}) {
        if (window == 5 && r == 100) continue;
        const DrawRecord& d = draws[static_cast<std::size_t>(crafted::IndexOfRow(Total, r))];
        // The comparison adds 0 or 1, so a draw counts once for v.
        both += std::count(d.begin(), d.end(), v) > 0;
      }
      EXPECT_EQ(Int(rows[v - 1], "count"), both) << v;
    }
    EXPECT_EQ(Int(rows[25], "count"), drawn);
    EXPECT_EQ(Int(rows[25], "tested"), 1);
    EXPECT_NE(ReportJson(report).find("\"number\":26,\"drawn\":" + std::to_string(drawn) + ","),
              std::string::npos);
  }
}

TEST_F(ReportsTest, OverdueScoresAndRatingsAreTheChartsBars) {
  Load(Background(Total, Tested));
  const auto rows = ReadCsv(ReportCsv(OverdueReport()));
  const OverdueFigures f = ComputeOverdueFigures();
  ASSERT_EQ(rows.size(), 26u);
  for (int v = 1; v <= 26; ++v) {
    const CsvRow& row = rows[v - 1];
    EXPECT_EQ(Int(row, "number"), v);
    EXPECT_EQ(Real(row, "raw_score"), f.rawScore[v]);
    EXPECT_EQ(Real(row, "score"), f.score[v]);
    // The chart's bar height is the rating at 33 pixels a point, so the range of 0 to 10 checked
    // below means bars of 0 to 330 pixels.
    EXPECT_EQ(Real(row, "rating"), f.bars[v].height / 33.0);
    EXPECT_GE(Real(row, "rating"), 0.0);
    EXPECT_LE(Real(row, "rating"), 10.0);
  }
  // Never drawn: every stretch adds w * E, 15 * 0.192307692 in all, and it is the most overdue.
  EXPECT_NEAR(Real(rows[25], "raw_score"), 15 * 0.192307692, 1e-9);
  for (int v = 1; v <= 25; ++v) EXPECT_LE(Real(rows[v - 1], "rating"), Real(rows[25], "rating"));
}

// Index 87 comes after 87 misses and index 88 directly after it, giving skips of 87 and 0. Window
// 1 leaves out the first of these. The 311 draws after index 88 are the unfinished skip, which is
// counted in the last cell, 99, while running_skip keeps its full length.
TEST_F(ReportsTest, SkipCellsAreTheTablesCellsForTheWindow) {
  auto draws = Background(Total, Tested);
  PlaceAt(draws, 87, Tested);  // Last - 312: outside the last 312 draws
  PlaceAt(draws, 88, Tested);  // Last - 311: inside, a skip of 0
  Load(draws);
  struct Case {
    int window;
    std::map<int, int> cells;  // by hand; every other cell 0
  };
  for (const Case& c : {Case{1, {{0, 1}, {99, 1}}}, Case{6, {{87, 1}, {0, 1}, {99, 1}}}}) {
    SCOPED_TRACE(c.window);
    const Report report = SkipReport(c.window, Tested);
    const auto rows = ReadCsv(ReportCsv(report));
    const SkipFigures f = ComputeSkipFigures(c.window, Tested);
    ASSERT_EQ(rows.size(), 100u);
    for (int g = 0; g < 100; ++g) {
      EXPECT_EQ(Int(rows[g], "skip"), g);
      EXPECT_EQ(Int(rows[g], "count"), f.cells[g]) << g;
      const auto it = c.cells.find(g);
      EXPECT_EQ(Int(rows[g], "count"), it == c.cells.end() ? 0 : it->second) << g;
    }
    EXPECT_NE(ReportJson(report).find("\"running_skip\":311"), std::string::npos);
  }
  // With the newest draw holding the number no skip is running, and the report says null rather
  // than 0.
  PlaceAt(draws, Total - 1, Tested);
  Load(draws);
  EXPECT_NE(ReportJson(SkipReport(1, Tested)).find("\"running_skip\":null"), std::string::npos);
}

// The report takes a draw number and the figures a zero-based index, hence to - 1. Ending at 199,
// 200 and 400 puts the only hit, in draw 200, just outside, on and inside the limit.
TEST_F(ReportsTest, FrequencyChartCountsRunToTheNamedDrawInclusive) {
  auto draws = Background(Total, Tested);
  PlaceAt(draws, 199, Tested);  // draw 200
  Load(draws);
  for (int to : {199, 200, Total}) {
    SCOPED_TRACE(to);
    const Report report = FrequencyChartReport(to);
    const auto rows = ReadCsv(ReportCsv(report));
    const FrequencyChartFigures f = ComputeFrequencyChartFigures(static_cast<std::int16_t>(to - 1));
    ASSERT_EQ(rows.size(), 26u);
    int sum = 0;
    for (int v = 1; v <= 26; ++v) {
      EXPECT_EQ(Int(rows[v - 1], "count"), f.drawCounts[v]) << v;
      sum += static_cast<int>(Int(rows[v - 1], "count"));
    }
    // Each draw adds five numbers, so the total shows that no draw was missed or counted twice.
    EXPECT_EQ(sum, 5 * to);
    EXPECT_EQ(Int(rows[25], "count"), to < 200 ? 0 : 1);
    EXPECT_NE(ReportJson(report).find("\"to\":" + std::to_string(to) + ",\"to_date\":\"" +
                                      DateOf(to - 1) + "\""),
              std::string::npos);
  }
}

// The line starts at 220 and y grows downwards: a miss adds 1 pixel, a hit takes off 4.2. Five
// hits thus balance 21 misses, the proportion expected when 5 of 26 are drawn.
TEST_F(ReportsTest, TrendRowsAreTheGraphsPointsDrawByDraw) {
  auto draws = Background(Total, Tested);
  PlaceAt(draws, 10, Tested);
  PlaceAt(draws, Total - 1, Tested);
  Load(draws);
  const auto rows = ReadCsv(ReportCsv(TrendReport(Tested, 1)));
  const TrendGraphFigures f = ComputeTrendGraphFigures(0, TotalDraws, Tested);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(Total));
  ASSERT_EQ(f.points.size(), rows.size());
  for (std::size_t p = 0; p < rows.size(); ++p) {
    EXPECT_EQ(Int(rows[p], "draw"), static_cast<long long>(p) + 1);
    EXPECT_EQ(rows[p].at("date"), DateOf(static_cast<int>(p)));
    // The pixel y is the value without its fraction, as with 215 for 215.8 below.
    EXPECT_EQ(Int(rows[p], "y"), f.points[p].y);
    EXPECT_EQ(Real(rows[p], "value"), f.points[p].value);
  }
  // By hand: ten misses, then the hit in draw 11: 220 + 10 - 4.2, which is 5.8 pixels below
  // the zero line, -5.8/18 on the graph's scale of 18 pixels a unit.
  EXPECT_NEAR(Real(rows[10], "value"), 225.8, 1e-9);
  EXPECT_NEAR(Real(rows[10], "scale"), -5.8 / 18, 1e-12);
  // Ten misses are -10/18; 36 more after the hit take the line to 261.8, past the scale's -2.
  EXPECT_NEAR(Real(rows[9], "scale"), -10.0 / 18, 1e-12);
  EXPECT_NEAR(Real(rows[46], "value"), 261.8, 1e-9);
  // Gives about -2.32: the report does not clip the value to the scale's end.
  EXPECT_NEAR(Real(rows[46], "scale"), (220 - 261.8) / 18, 1e-12);

  // From the newest draw, which holds the number: one step up to 215.8.
  const auto one = ReadCsv(ReportCsv(TrendReport(Tested, Total)));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(Int(one[0], "draw"), Total);
  EXPECT_EQ(Int(one[0], "y"), 215);
  EXPECT_NEAR(Real(one[0], "value"), 215.8, 1e-9);
  EXPECT_NEAR(Real(one[0], "scale"), 4.2 / 18, 1e-12);
  EXPECT_NE(ReportJson(TrendReport(Tested, Total)).find("\"scale_unit_pixels\":18"),
            std::string::npos);
}

// Loads no crafted draws, so the date depends on the built-in history. Both ends count: 430 + 600
// - 1 = 1029.
TEST_F(ReportsTest, TrendFromTheFirstBuiltInDrawStopsAfterSixHundred) {
  const auto rows = ReadCsv(ReportCsv(TrendReport(9, 1)));
  ASSERT_EQ(rows.size(), 600u);
  EXPECT_EQ(rows.back().at("draw"), "600");
  EXPECT_EQ(rows.back().at("date"), "1995-11-30");
  EXPECT_NE(ReportJson(TrendReport(9, 430)).find("\"from\":430,\"to\":1029,\"draws\":600"),
            std::string::npos);
}

// The button and the report must see the same fixed clock to pick the same set. The button's
// numbers are copied before the report runs, and sorting touches only the copy.
TEST_F(ReportsTest, RandomNumbersAreTheSetTheButtonPicksAtThatClockInAscendingOrder) {
  SetTimeOfDayClock([] { return std::int64_t{45'296'000}; });
  PickRandomNumbers();
  auto expected = RandomNumbers;
  std::sort(expected.begin(), expected.end());
  const auto rows = ReadCsv(ReportCsv(RandomReport()));
  // Put back before the first fatal check, so a failure cannot leave the fixed clock to later
  // tests.
  SetTimeOfDayClock({});
  ASSERT_EQ(rows.size(), 5u);
  std::set<long long> seen;
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(Int(rows[i], "slot"), static_cast<long long>(i));
    EXPECT_EQ(Int(rows[i], "number"), expected[i]);
    seen.insert(Int(rows[i], "number"));
  }
  EXPECT_EQ(seen.size(), 5u);
}

// Compares whole texts, since the second row's line break inside quotes is beyond ReadCsv. CSV
// quotes texts and leaves control characters raw, JSON escapes them, and both pass UTF-8 bytes
// through. The facts appear in the JSON only.
TEST(ReportFormat, CsvAndJsonWriteEachKindOfValue) {
  Report r;
  r.name = "sample";
  r.facts = {{"count", ReportValue{std::int64_t{-3}}}, {"none", ReportValue{}}};
  r.columns = {"n", "x", "t", "e"};
  r.rows = {{ReportValue{std::int64_t{7}}, ReportValue{0.1}, ReportValue{std::string("a\"b,c")},
             ReportValue{}},
            {ReportValue{std::int64_t{0}}, ReportValue{-2.5e-7},
             ReportValue{std::string("\\\n\t\x01 \xC3\xA9")}, ReportValue{}}};
  EXPECT_EQ(ReportCsv(r),
            "n,x,t,e\n"
            "7,0.1,\"a\"\"b,c\",\n"
            "0,-2.5e-07,\"\\\n\t\x01 \xC3\xA9\",\n");
  EXPECT_EQ(ReportJson(r),
            "{\"report\":\"sample\",\"count\":-3,\"none\":null,\"rows\":["
            "{\"n\":7,\"x\":0.1,\"t\":\"a\\\"b,c\",\"e\":null},"
            "{\"n\":0,\"x\":-2.5e-07,\"t\":\"\\\\\\n\\t\\u0001 \xC3\xA9\",\"e\":null}]}\n");
}

// The exact comparisons of reals in the tests above rest on this: what is written must give back
// the same double, for repeating fractions and very small values too.
TEST(ReportFormat, RealsReadBackExactly) {
  for (double v : {1.0 / 3, 23.076923076923077, -0.08336895940524353, 1e-300, 2.0}) {
    Report r;
    r.columns = {"x"};
    r.rows = {{ReportValue{v}}};
    const auto rows = ReadCsv(ReportCsv(r));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Real(rows[0], "x"), v);
  }
}

}  // namespace
