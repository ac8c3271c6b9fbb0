// The figures of one analysis as a table of plain values, made by the functions its screen uses.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One value: none (an empty CSV field, JSON null), a whole number, a real or a text.
using ReportValue = std::variant<std::monostate, std::int64_t, double, std::string>;

struct Report {
  std::string name;  // the report's name on the command line, "frequency"
  // The selection the figures were made for and the figures of the whole chart (not per row):
  // JSON keys beside the rows; the CSV leaves them out, as they are on the command line.
  std::vector<std::pair<std::string, ReportValue>> facts;
  std::vector<std::string> columns;
  std::vector<std::vector<ReportValue>> rows;  // each as long as columns
};

// A header line of the column names, then one line per row, LF line ends. Texts in double quotes
// (a quote inside doubled), reals in the shortest form that reads back to the same double.
std::string ReportCsv(const Report& report);
// The same with the facts in front of every row as columns (named as in the JSON; a fact named
// like a column gets "tested_" in front): what Ctrl+C copies, so the figures keep the number and
// the window they belong to.
std::string ReportCsvWithContext(const Report& report);
// {"report": name, the facts..., "rows": [{column: value, ...}, ...]} on one line plus LF.
std::string ReportJson(const Report& report);

// Every report reads the history tables as they are loaded (LoadHistory, LoadBuiltInHistory).
// The arguments must be in the ranges named; the command line checks them.

// Frequency Analyzer, window option 1..5: number, count.
Report FrequencyReport(int drawsToTest);
// Regression Analyzer for number 1..26: one row per window 1..5 with window, draws, hits,
// frequency_percent, slope_per_1000, r and r_squared_percent (empty without a correlation) and the
// screen's texts cor_text, r_squared_text, reg_factor_text, freq_text.
Report RegressionReport(int testedNumber);
// Conjunction Analyzer, window option 1..5, number 1..26: number, count (the window draws that
// hold both the number and the tested one; for the tested number itself its own draws), tested.
Report ConjunctionReport(int drawsToTest, int testedNumber);
// 'OVERDUE' Chart: number, raw_score, score (after the shift), rating (bar height on 0..10).
Report OverdueReport();
// Skipping Habit Table, window option 1..6, number 1..26: skip 0..99 (99: 99 or more), count.
Report SkipReport(int drawsToTest, int testedNumber);
// Frequency Chart from draw 1 up to draw toDraw (1..TotalDraws): number, count.
Report FrequencyChartReport(int toDraw);
// Trend Graph of number 1..26 from draw fromDraw (1..TotalDraws), as the graph screen reaches
// every stored draw: draw, date, y (the pixel row), value (the running value, a pixel row too) and
// scale (that value on the graph's own scale: 0 on the zero line, +9 at its top, -9 at its foot,
// one unit every 18 pixels, so a hit raises it by 4.2/18).
Report TrendReport(int testedNumber, int fromDraw);
// Random Numbers Generator: a new set picked as the screen's button picks it (seeded from the
// time-of-day clock, see SetTimeOfDayClock), in the ascending order the screen shows: slot, number.
Report RandomReport();

// The Random Numbers Generator's set as it shows now (picking none): slot, number, ascending.
Report ShownRandomReport();
