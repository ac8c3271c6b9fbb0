// The analysis reports: the screens' figure structs turned into rows, written as CSV or JSON.
#include "program/Reports.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analyses/ConjunctionAnalysis.h"
#include "analyses/FrequencyAnalysis.h"
#include "analyses/OverdueAnalysis.h"
#include "analyses/RandomNumbersAnalysis.h"
#include "analyses/RegressionAnalysis.h"
#include "analyses/SkipAnalysis.h"
#include "app/RandomNumbers.h"
#include "app/RealText.h"
#include "archive/FrequencyChartAnalysis.h"
#include "archive/TrendGraphAnalysis.h"
#include "history/DrawCalendar.h"
#include "history/DrawHistory.h"
#include "history/HistoryCsv.h"

namespace {

// Fills tables of typed values from the structs the Compute functions return, and writes such a
// table as text. A builder calls its Compute function, opens a Report through Start, sets the
// facts if it has some and adds the rows; Whole, Real and Text fix which kind of value a cell
// holds. The writers then pick the notation from that kind, so a builder never formats for CSV or
// JSON. The builders do not check their arguments, so the caller must keep them in range.
// RandomReport also changes shared state: it replaces the set in RandomNumbers.
ReportValue Whole(std::int64_t v) {
  return ReportValue{v};
}
ReportValue Real(double v) {
  return ReportValue{v};
}
ReportValue Text(std::string v) {
  return ReportValue{std::move(v)};
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (const char ch : s) {
    // Without the cast, a UTF-8 byte from 0x80 up would be negative where char is signed, pass the
    // test for c < 0x20 and be escaped as a control character.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += ch;  // UTF-8 passes through as it is
        }
    }
  }
  return out + "\"";
}

std::string JsonValue(const ReportValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) {
    return std::isfinite(*d) ? RealText(*d) : "null";  // JSON has no infinity
  }
  if (const auto* s = std::get_if<std::string>(&value)) return JsonString(*s);
  return "null";
}

// Texts are quoted even when they need not be, so a comma or line break inside one stays in its
// field. An empty value gives nothing at all, which keeps it distinct from an empty text, written
// as two quotes.
std::string CsvValue(const ReportValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) return RealText(*d);
  if (const auto* s = std::get_if<std::string>(&value)) {
    std::string out = "\"";
    for (const char c : *s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
  }
  return {};
}

// The column order given here is the order in which the caller must fill its rows, since the
// writers match values to names by position only.
Report Start(std::string name, std::vector<std::string> columns) {
  Report r;
  r.name = std::move(name);
  r.columns = std::move(columns);
  return r;
}

// Takes the index counted from 0, one less than the draw number the reports print: draw 1 is index
// 0.
std::string DateText(int archiveIndex) {
  return IsoDateText(DateOfDraw(static_cast<std::int16_t>(archiveIndex)));
}

}  // namespace

// Column names go out unquoted, so they must hold no comma, quote or line break.
std::string ReportCsv(const Report& report) {
  std::string out;
  for (std::size_t k = 0; k < report.columns.size(); ++k) {
    out += (k ? "," : "") + report.columns[k];
  }
  out += '\n';
  for (const auto& row : report.rows) {
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (k) out += ',';
      out += CsvValue(row[k]);
    }
    out += '\n';
  }
  return out;
}

// Works on a copy, so the caller's report keeps its own columns and rows. The facts are repeated
// in each row; a report without rows gives only the header, and the values of its facts are lost.
std::string ReportCsvWithContext(const Report& report) {
  Report r = report;
  r.columns.clear();
  for (const auto& [key, value] : report.facts) {
    // Looks in the original columns, because those of the copy were just cleared. The conjunction
    // report has "number" as a fact and as a column, so its header becomes
    // window,draws,tested_number,drawn,number,count,tested.
    const bool clashes =
        std::find(report.columns.begin(), report.columns.end(), key) != report.columns.end();
    r.columns.push_back(clashes ? "tested_" + key : key);
  }
  r.columns.insert(r.columns.end(), report.columns.begin(), report.columns.end());
  for (auto& row : r.rows) {
    std::vector<ReportValue> context;
    for (const auto& fact : report.facts) context.push_back(fact.second);
    row.insert(row.begin(), context.begin(), context.end());
  }
  return ReportCsv(r);
}

// Facts need no renaming here, because the row keys sit in objects of their own. A fact must not
// be called "report" or "rows", which would repeat a key of the outer object.
std::string ReportJson(const Report& report) {
  std::string out = "{\"report\":" + JsonString(report.name);
  for (const auto& [key, value] : report.facts) {
    out += "," + JsonString(key) + ":" + JsonValue(value);
  }
  out += ",\"rows\":[";
  for (std::size_t r = 0; r < report.rows.size(); ++r) {
    out += r ? ",{" : "{";
    const auto& row = report.rows[r];
    // The second bound keeps a row longer than the header from reading past the column names; the
    // surplus values are dropped.
    for (std::size_t k = 0; k < row.size() && k < report.columns.size(); ++k) {
      if (k) out += ',';
      out += JsonString(report.columns[k]) + ":" + JsonValue(row[k]);
    }
    out += "}";
  }
  return out + "]}\n";
}

// The counts are indexed by the number itself, so the loop starts at 1 and leaves element 0 alone.
Report FrequencyReport(int drawsToTest) {
  const FrequencyFigures f = ComputeFrequencyFigures(drawsToTest);
  Report r = Start("frequency", {"number", "count"});
  r.facts = {{"window", Whole(drawsToTest)}, {"draws", Whole(WindowSize[drawsToTest])}};
  for (int v = 1; v <= 26; ++v) r.rows.push_back({Whole(v), Whole(f.count[v])});
  return r;
}

Report RegressionReport(int testedNumber) {
  const RegressionFigures f = ComputeRegressionFigures(testedNumber);
  Report r = Start("regression", {"window", "draws", "hits", "frequency_percent", "slope_per_1000",
                                  "r", "r_squared_percent", "cor_text", "r_squared_text",
                                  "reg_factor_text", "freq_text"});
  r.facts = {{"number", Whole(testedNumber)}};
  for (int w = 1; w <= 5; ++w) {
    const RegressionRow& row = f.rows[static_cast<std::size_t>(w)];
    std::int64_t hits = 0;
    // The window runs from row.start to entry 312, both included: a start of 293 would add up 20
    // entries.
    for (int i = row.start; i <= 312; ++i) hits += f.hit[static_cast<std::size_t>(i)];
    // The same quantities the screen writes as texts, before they are rounded for drawing.
    const double slope = ((row.l1 - row.l0) / row.n) * 1000;
    // Strips the padding in front of the text. If it is all blanks, the search gives npos and
    // erase removes the whole text, leaving an empty one.
    std::string freq = row.freqText;
    freq.erase(0, freq.find_first_not_of(' '));
    // Both correlation columns are left empty together when there is none, so that no made-up 0
    // appears. The squared percentage loses the sign: -0.5 gives 25.
    r.rows.push_back({Whole(row.window), Whole(row.n), Whole(hits), Real(row.meanY * 100),
                      Real(slope), row.hasCorrelation ? Real(row.r) : ReportValue{},
                      row.hasCorrelation ? Real(row.r * row.r * 100) : ReportValue{}, Text(row.t1),
                      Text(row.t2), Text(row.t3), Text(freq)});
  }
  return r;
}

Report ConjunctionReport(int drawsToTest, int testedNumber) {
  const ConjunctionFigures f =
      ComputeConjunctionFigures(drawsToTest, testedNumber, ConjunctionNoPick);
  Report r = Start("conjunction", {"number", "count", "tested"});
  r.facts = {{"window", Whole(drawsToTest)},
             {"draws", Whole(WindowSize[drawsToTest])},
             {"number", Whole(f.testedNumber)},
             {"drawn", Whole(f.drawn)}};
  for (int v = 1; v <= 26; ++v) {
    // Compares with the number the figures carry, the same one that goes out as the "number" fact,
    // so the marked row and the fact agree.
    const bool tested = v == f.testedNumber;
    // The screen clears the tested number's own count after reading it as Drawn.
    r.rows.push_back({Whole(v), Whole(tested ? f.drawn : f.count[v]), Whole(tested ? 1 : 0)});
  }
  return r;
}

Report OverdueReport() {
  const OverdueFigures f = ComputeOverdueFigures();
  Report r = Start("overdue", {"number", "raw_score", "score", "rating"});
  r.facts = {{"shift", Real(f.shift)}, {"highest", Real(f.highest)}, {"scale", Whole(f.scale)}};
  for (int v = 1; v <= 26; ++v) {
    const auto n = static_cast<std::size_t>(v);
    r.rows.push_back({Whole(v), Real(f.rawScore[n]), Real(f.score[n]), Real(f.bars[n].rating)});
  }
  return r;
}

// The draw count comes from the figures, not from WindowSize as in the frequency and conjunction
// reports. A running skip that was not counted becomes an empty value, which a reader can tell
// from a skip of 0.
Report SkipReport(int drawsToTest, int testedNumber) {
  const SkipFigures f = ComputeSkipFigures(drawsToTest, testedNumber);
  Report r = Start("skips", {"skip", "count"});
  r.facts = {{"window", Whole(drawsToTest)},
             {"draws", Whole(f.window)},
             {"number", Whole(testedNumber)},
             {"running_skip", f.runningSkipCounted ? Whole(f.runningSkip) : ReportValue{}}};
  // Skips that never occurred get a row with count 0 too, so the table has 100 rows for any
  // selection.
  for (int g = 0; g < 100; ++g)
    r.rows.push_back({Whole(g), Whole(f.cells[static_cast<std::size_t>(g)])});
  return r;
}

// Draw numbers count from 1 and the archive from 0: toDraw 1 becomes index 0, and both dates are
// then the same.
Report FrequencyChartReport(int toDraw) {
  const auto index = static_cast<std::int16_t>(toDraw - 1);
  const FrequencyChartFigures& f = ComputeFrequencyChartFigures(index);
  Report r = Start("freqchart", {"number", "count"});
  r.facts = {{"from", Whole(1)},
             {"from_date", Text(DateText(0))},
             {"to", Whole(toDraw)},
             {"to_date", Text(DateText(index))}};
  for (int v = 1; v <= 26; ++v)
    r.rows.push_back({Whole(v), Whole(f.drawCounts[static_cast<std::size_t>(v)])});
  return r;
}

namespace {

// The graph's scale: +1 .. +9 above the zero line, -1 .. -9 below, one unit every 18 pixels.
constexpr int TrendScaleUnit = 18;

// A running value (a pixel row, downward) on the graph's own scale (upward from the zero line).
double TrendScaleValue(double value) {
  return (TrendStartY - value) / TrendScaleUnit;
}

}  // namespace

Report TrendReport(int testedNumber, int fromDraw) {
  const auto index = static_cast<std::int16_t>(fromDraw - 1);
  const TrendGraphFigures& f = ComputeTrendGraphFigures(index, TotalDraws, testedNumber);
  Report r = Start("trend", {"draw", "date", "y", "value", "scale"});
  r.facts = {
      {"number", Whole(testedNumber)}, {"from", Whole(fromDraw)},
      {"to", Whole(f.endIndex + 1)},   {"draws", Whole(static_cast<std::int64_t>(f.points.size()))},
      {"start_y", Whole(TrendStartY)}, {"scale_unit_pixels", Whole(TrendScaleUnit)}};
  // One point per draw shown, in draw order from the start draw on.
  for (std::size_t p = 0; p < f.points.size(); ++p) {
    // Point p belongs to index + p. With fromDraw 101 the index is 100, so point 3 is index 103
    // and is printed as draw 104, while DateText takes the 103.
    const int drawIndex = index + static_cast<int>(p);
    r.rows.push_back({Whole(drawIndex + 1), Text(DateText(drawIndex)), Whole(f.points[p].y),
                      Real(f.points[p].value), Real(TrendScaleValue(f.points[p].value))});
  }
  return r;
}

// The pick overwrites RandomNumbers before the figures are made from it, so a later
// ShownRandomReport gives this same set until the next pick. Slots count from 0.
Report RandomReport() {
  PickRandomNumbers();
  // The screen shows the set in ascending order.
  const std::array<std::uint8_t, 5> shown = ComputeRandomNumbersFigures(RandomNumbers).shown;
  Report r = Start("random", {"slot", "number"});
  for (std::size_t i = 0; i < shown.size(); ++i) {
    r.rows.push_back({Whole(static_cast<std::int64_t>(i)), Whole(shown[i])});
  }
  return r;
}

Report ShownRandomReport() {
  const std::array<std::uint8_t, 5> shown = ComputeRandomNumbersFigures(RandomNumbers).shown;
  Report r = Start("random", {"slot", "number"});
  for (std::size_t i = 0; i < shown.size(); ++i)
    r.rows.push_back({Whole(static_cast<std::int64_t>(i)), Whole(shown[i])});
  return r;
}
