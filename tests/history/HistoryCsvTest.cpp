// The history as CSV: the written form, reading it back, and the refusal of every kind of bad line.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "history/DrawCalendar.h"
#include "history/HistoryCsv.h"

namespace {

using store_test::MadeUpHistory;
using store_test::SeedHistory;

// yyyy-mm-dd of the draw at archive index i, made here from the calendar on its own.
std::string DateOf(int index) {
  const DrawDate d = DateOfDraw(static_cast<std::int16_t>(index));
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return text;
}

std::string DrawLine(int number, const DrawRecord& d, bool withDate = true) {
  std::string line = std::to_string(number);
  if (withDate) line += "," + DateOf(number - 1);
  for (auto n : d) line += "," + std::to_string(n);
  return line;
}

// The lines of a history text, header first, without line ends.
std::vector<std::string> Lines(const std::vector<DrawRecord>& draws, bool withDate = true) {
  std::vector<std::string> lines{withDate ? "draw,date,n1,n2,n3,n4,n5" : "draw,n1,n2,n3,n4,n5"};
  for (std::size_t i = 0; i < draws.size(); ++i)
    lines.push_back(DrawLine(static_cast<int>(i) + 1, draws[i], withDate));
  return lines;
}

std::string Join(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string text;
  for (const auto& l : lines) text += l + end;
  return text;
}

TEST(HistoryCsvWrite, HeaderThenOneLinePerDrawWithItsDateAndTheNumbersAsStored) {
  const std::string csv = WriteHistoryCsv(SeedHistory());
  std::istringstream in(csv);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 1030u);
  EXPECT_EQ(lines[0], "draw,date,n1,n2,n3,n4,n5");
  EXPECT_EQ(lines[1], "1,1993-04-28,6,8,14,22,26");
  EXPECT_EQ(lines[2], "2,1993-04-30,1,10,18,21,22");
  EXPECT_TRUE(lines[3].starts_with("3,1993-05-03,")) << lines[3];
  EXPECT_TRUE(lines[270].starts_with("270,")) << lines[270];
  EXPECT_TRUE(lines[270].ends_with(",2,5,17,9,11")) << lines[270];  // not sorted
  EXPECT_TRUE(lines[632].ends_with(",12,11,1,23,14")) << lines[632];
  EXPECT_TRUE(lines[117].starts_with("117,1994-01-24,")) << lines[117];
  EXPECT_EQ(lines[1029], "1029,1997-07-23,6,7,9,11,15");
  EXPECT_EQ(csv.back(), '\n');
  EXPECT_EQ(csv.find('\r'), std::string::npos);
}

TEST(HistoryCsvWrite, DatesAcrossBlockEnds) {
  EXPECT_EQ(IsoDateText(DateOfDraw(1143)), "1997-12-31");
  EXPECT_EQ(IsoDateText(DateOfDraw(1144)), "1998-01-01");
  EXPECT_EQ(IsoDateText(DateOfDraw(121)), "1994-01-31");
}

TEST(HistoryCsvRoundTrip, WrittenTextReadsBackAsTheSameDraws) {
  for (const auto& draws : {SeedHistory(), MadeUpHistory(312), MadeUpHistory(2000, 777)}) {
    const HistoryCsvParse back = ParseHistoryCsv(WriteHistoryCsv(draws));
    ASSERT_TRUE(back.ok()) << "line " << back.fault.line << ": " << back.fault.fault;
    EXPECT_EQ(back.draws, draws);
  }
}

TEST(HistoryCsvRoundTrip, TheLargestHistoryAndOneDrawMore) {
  auto draws = MadeUpHistory(MaxTotalDraws);
  const HistoryCsvParse full = ParseHistoryCsv(WriteHistoryCsv(draws));
  ASSERT_TRUE(full.ok()) << full.fault.fault;
  EXPECT_EQ(full.draws.size(), 32767u);

  auto lines = Lines(draws, false);
  lines.push_back(DrawLine(32768, store_test::NthDraw(40000), false));
  const HistoryCsvParse over = ParseHistoryCsv(Join(lines));
  EXPECT_FALSE(over.ok());
  EXPECT_EQ(over.fault.line, 32769);
  EXPECT_EQ(over.fault.fault, "draw 32768 is one too many: a history holds at most 32767 draws");
  EXPECT_TRUE(over.draws.empty());
}

// Forms an edited or hand-made file takes that still hold the same draws.
TEST(HistoryCsvRead, AcceptsTheFormsAnEditedFileTakes) {
  const auto draws = MadeUpHistory(400, 50);
  const auto lines = Lines(draws);
  struct Case {
    const char* name;
    std::string text;
  };
  auto edited = [&](const std::function<void(std::vector<std::string>&)>& edit) {
    auto l = lines;
    edit(l);
    return Join(l);
  };
  const std::string bomCrlf = "\xEF\xBB\xBF" + Join(lines, "\r\n");
  std::string noFinalEnd = Join(lines);
  noFinalEnd.pop_back();
  const Case cases[] = {
      {"CRLF with a byte order mark", bomCrlf},
      {"byte order mark, LF", "\xEF\xBB\xBF" + Join(lines)},
      {"no date column", Join(Lines(draws, false))},
      {"no date column, CRLF", Join(Lines(draws, false), "\r\n")},
      {"last line without a line end", noFinalEnd},
      {"blank lines between and after", edited([](auto& l) {
         l.insert(l.begin() + 5, "");
         l.insert(l.begin() + 9, "   ");
         l.push_back("");
         l.push_back("\r");
       })},
      {"header in capitals with spaces",
       edited([](auto& l) { l[0] = " Draw , DATE,N1,n2,n3,n4 ,n5"; })},
      {"a date left empty",
       edited([](auto& l) { l[7] = "7,," + l[7].substr(l[7].find(',', 2) + 1); })},
      {"fields in quotes and spaces", edited([&](auto& l) {
         const DrawRecord& d = draws[2];
         l[3] = " \"3\" , \"" + DateOf(2) + "\"," + std::to_string(d[0]) + ", " +
                std::to_string(d[1]) + " ,\"" + std::to_string(d[2]) + "\"," +
                std::to_string(d[3]) + "," + std::to_string(d[4]);
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryCsvParse got = ParseHistoryCsv(c.text);
    ASSERT_TRUE(got.ok()) << "line " << got.fault.line << ": " << got.fault.fault;
    EXPECT_EQ(got.draws, draws);
  }
}

TEST(HistoryCsvRead, ExactlyTheSmallestHistory) {
  const auto draws = MadeUpHistory(312);
  const HistoryCsvParse got = ParseHistoryCsv(Join(Lines(draws)));
  ASSERT_TRUE(got.ok()) << got.fault.fault;
  EXPECT_EQ(got.draws, draws);
}

// Every fault is named with its line. Line k + 1 of the base text holds draw k.
TEST(HistoryCsvRead, RefusesEachBadLineByNumberAndFault) {
  const auto draws = MadeUpHistory(400);
  const auto base = Lines(draws);
  auto numbersOf = [&](int draw) {
    const DrawRecord& d = draws[static_cast<std::size_t>(draw - 1)];
    return std::vector<int>(d.begin(), d.end());
  };
  auto withNumbers = [&](int draw, std::vector<int> n) {
    std::string l = std::to_string(draw) + "," + DateOf(draw - 1);
    for (int v : n) l += "," + std::to_string(v);
    return l;
  };
  struct Case {
    const char* name;
    std::function<std::string()> text;
    int line;
    std::string fault;
  };
  auto edit = [&](const std::function<void(std::vector<std::string>&)>& f) {
    return [&, f] {
      auto l = base;
      f(l);
      return Join(l);
    };
  };
  // Draw 10 stands at index 10 of the lines, on line 11 of the text.
  const auto n10 = numbersOf(10);
  const std::string head10 = "10," + DateOf(9);
  const Case cases[] = {
      {"a number left out", edit([&](auto& l) { l[10] = l[10].substr(0, l[10].rfind(',')); }), 11,
       "6 fields, expected 7: draw,date,n1,n2,n3,n4,n5"},
      {"a number too many", edit([&](auto& l) { l[10] += ",3"; }), 11,
       "8 fields, expected 7: draw,date,n1,n2,n3,n4,n5"},
      {"seven fields without the date column",
       [&] {
         auto l = Lines(draws, false);
         l[20] += ",1";
         return Join(l);
       },
       21, "7 fields, expected 6: draw,n1,n2,n3,n4,n5"},
      {"a 0", edit([&](auto& l) {
         auto n = n10;
         n[1] = 0;
         l[10] = withNumbers(10, n);
       }),
       11, "n2 is 0, outside 1..26"},
      {"a 27", edit([&](auto& l) {
         auto n = n10;
         n[4] = 27;
         l[10] = withNumbers(10, n);
       }),
       11, "n5 is 27, outside 1..26"},
      {"a number far too big",
       edit([&](auto& l) { l[10] = head10 + ",1,2,3,4,99999999999999999999"; }), 11,
       "n5 is 99999999999999999999, outside 1..26"},
      {"a repeated number", edit([&](auto& l) {
         l[10] = withNumbers(10, {9, 4, 9, 12, 20});
       }),
       11, "the number 9 appears twice (n1 and n3)"},
      {"a gap in the draw numbers", edit([&](auto& l) { l.erase(l.begin() + 10); }), 11,
       "draw 10 is missing: found draw 11 where draw 10 belongs"},
      {"a wider gap", edit([&](auto& l) { l.erase(l.begin() + 10, l.begin() + 13); }), 11,
       "draws 10 to 12 are missing: found draw 13 where draw 10 belongs"},
      {"a repeated draw", edit([&](auto& l) { l.insert(l.begin() + 11, l[10]); }), 12,
       "draw 10 appears twice (also on line 11)"},
      {"a draw out of order", edit([&](auto& l) { l[30] = withNumbers(5, numbersOf(5)); }), 31,
       "draw 5 is out of order: draw 30 comes next"},
      {"numbering from 0", edit([&](auto& l) { l[1] = "0" + l[1].substr(1); }), 2,
       "draw 0 is out of order: draw 1 comes next"},
      {"numbering from 2", edit([&](auto& l) { l.erase(l.begin() + 1); }), 2,
       "draw 1 is missing: found draw 2 where draw 1 belongs"},
      {"a date that does not match",
       edit([&](auto& l) { l[10] = "10," + DateOf(10) + l[10].substr(l[10].find(',', 3)); }), 11,
       "the date \"" + DateOf(10) + "\" is not the date of draw 10, " + DateOf(9)},
      {"a date written another way",
       edit([&](auto& l) { l[2] = "2,30/04/1993" + l[2].substr(l[2].find(',', 2)); }), 3,
       "the date \"30/04/1993\" is not the date of draw 2, 1993-04-30"},
      {"text in a number field", edit([&](auto& l) { l[10] = head10 + ",1,two,3,4,5"; }), 11,
       "n2 is \"two\", not a whole number"},
      {"a sign in a number field", edit([&](auto& l) { l[10] = head10 + ",1,2,-3,4,5"; }), 11,
       "n3 is \"-3\", not a whole number"},
      {"a decimal in a number field", edit([&](auto& l) { l[10] = head10 + ",1,2,3,4.0,5"; }), 11,
       "n4 is \"4.0\", not a whole number"},
      {"an empty number field", edit([&](auto& l) { l[10] = head10 + ",1,2,3,4,"; }), 11,
       "n5 is empty"},
      {"text in the draw field", edit([&](auto& l) { l[10] = "ten" + l[10].substr(2); }), 11,
       "the draw number is \"ten\", not a whole number"},
      {"text after a closing quote", edit([&](auto& l) { l[40] = "\"40\"x" + l[40].substr(2); }),
       41, "text follows the closing quote of field 1"},
      {"a quote that does not close", edit([&](auto& l) { l[40] = "\"40" + l[40].substr(2); }), 41,
       "a quoted field has no closing quote"},
      {"line numbers count blank lines", edit([&](auto& l) {
         l.insert(l.begin() + 5, "");
         l[11] += ",8";  // draw 10, now on line 12
       }),
       12, "8 fields, expected 7: draw,date,n1,n2,n3,n4,n5"},
      {"no header", edit([&](auto& l) { l.erase(l.begin()); }), 1,
       "the first line is not the header draw,date,n1,n2,n3,n4,n5 (the date column may be left "
       "out)"},
      {"an empty file", [] { return std::string(); }, 1,
       "the file is empty: a history starts with the header draw,date,n1,n2,n3,n4,n5"},
      {"only a byte order mark and blank lines",
       [] { return std::string("\xEF\xBB\xBF\r\n\n  \n"); }, 1,
       "the file is empty: a history starts with the header draw,date,n1,n2,n3,n4,n5"},
      {"only the header", [] { return std::string("draw,date,n1,n2,n3,n4,n5\r\n"); }, 2,
       "the file ends after 0 draws: a history holds at least 312"},
      {"fewer than 312 draws",
       [&] {
         auto l = base;
         l.resize(312);  // the header and draws 1..311
         return Join(l);
       },
       313, "the file ends after 311 draws: a history holds at least 312"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryCsvParse got = ParseHistoryCsv(c.text());
    EXPECT_FALSE(got.ok());
    EXPECT_EQ(got.fault.line, c.line);
    EXPECT_EQ(got.fault.fault, c.fault);
    EXPECT_TRUE(got.draws.empty());
  }
}

TEST(HistoryCsvRead, ALoneCarriageReturnInsideALineIsNotALineEnd) {
  auto lines = Lines(MadeUpHistory(312));
  std::string text = Join(lines);
  const std::size_t third = text.find("\n3,");
  text[third] = '\r';  // an old Mac line end between draws 2 and 3 joins them into one line
  const HistoryCsvParse got = ParseHistoryCsv(text);
  EXPECT_FALSE(got.ok());
  EXPECT_EQ(got.fault.line, 3);
}

}  // namespace
