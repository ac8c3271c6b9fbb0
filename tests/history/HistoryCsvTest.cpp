// The history as CSV: the written form, reading it back, and the refusal of every kind of bad line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "history/DrawCalendar.h"
#include "history/DrawDays.h"
#include "history/HistoryCsv.h"

namespace {

using store_test::MadeUpHistory;
using store_test::NthDraw;
using store_test::SeedHistory;

// yyyy-mm-dd of the draw at archive index i, made here from the calendar on its own.
std::string DateOf(int index) {
  // The index counts from 0, so index 0 is draw 1 on 1993-04-28. The cast fits because the indexes
  // used here stay within the range of std::int16_t; the largest history ends at index 32766.
  const DrawDate d = DateOfDraw(static_cast<std::int16_t>(index));
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
  return text;
}

// Numbers count from 1 while DateOf counts from 0, hence number - 1: draw 2 gets DateOf(1),
// "2,1993-04-30,1,10,18,21,22". The five numbers go out in the record's own order; sorting them
// here would hide a reader or writer that reorders them.
std::string DrawLine(int number, const DrawRecord& d, bool withDate = true) {
  std::string line = std::to_string(number);
  if (withDate) line += "," + DateOf(number - 1);
  for (auto n : d) line += "," + std::to_string(n);
  return line;
}

// The lines of a history text, header first, without line ends.
std::vector<std::string> Lines(const std::vector<DrawRecord>& draws, bool withDate = true) {
  // With the header at index 0, draw k stands at index k and on line k + 1 of the joined text. The
  // edits and the expected fault lines in the tests below count on this.
  std::vector<std::string> lines{withDate ? "draw,date,n1,n2,n3,n4,n5" : "draw,n1,n2,n3,n4,n5"};
  for (std::size_t i = 0; i < draws.size(); ++i)
    lines.push_back(DrawLine(static_cast<int>(i) + 1, draws[i], withDate));
  // The header and the draw lines must agree on withDate, since the reader takes the expected
  // number of fields from the header: seven with the date, six without.
  return lines;
}

// The end goes after the last line too. A text whose last line is left open has to be made by
// cutting that end off again.
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string text;
  for (const auto& l : lines) text += l + end;
  return text;
}

// Pins the written text against literal dates and numbers, so it does not lean on DateOf or
// DrawLine, which could share a mistake with the code under test.
TEST(HistoryCsvWrite, HeaderThenOneLinePerDrawWithItsDateAndTheNumbersAsStored) {
  const std::string csv = WriteHistoryCsv(SeedHistory());
  std::istringstream in(csv);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // The header and 1029 draws. Because the header takes index 0, lines[n] below is draw n.
  ASSERT_EQ(lines.size(), 1030u);
  EXPECT_EQ(lines[0], "draw,date,n1,n2,n3,n4,n5");
  EXPECT_EQ(lines[1], "1,1993-04-28,6,8,14,22,26");
  EXPECT_EQ(lines[2], "2,1993-04-30,1,10,18,21,22");
  EXPECT_TRUE(lines[3].starts_with("3,1993-05-03,")) << lines[3];
  EXPECT_TRUE(lines[270].starts_with("270,")) << lines[270];
  EXPECT_TRUE(lines[270].ends_with(",2,5,17,9,11")) << lines[270];  // not sorted
  EXPECT_TRUE(lines[632].ends_with(",12,11,1,23,14")) << lines[632];
  // 1994-01-24 is the Monday on which the rhythm of three draws a week ends. Draw 3 fell on Monday
  // 1993-05-03, and 38 weeks of three draws later comes draw 3 + 114 = 117.
  EXPECT_TRUE(lines[117].starts_with("117,1994-01-24,")) << lines[117];
  EXPECT_EQ(lines[1029], "1029,1997-07-23,6,7,9,11,15");
  // Line ends are LF alone and the last line has one as well; no carriage return may slip in.
  EXPECT_EQ(csv.back(), '\n');
  EXPECT_EQ(csv.find('\r'), std::string::npos);
}

TEST(HistoryCsvWrite, DatesAcrossBlockEnds) {
  // DateOfDraw takes the index, so 1143 is draw 1144. It falls on a Wednesday, and the next draw
  // is simply the next day, across the change of year.
  EXPECT_EQ(IsoDateText(DateOfDraw(1143)), "1997-12-31");
  EXPECT_EQ(IsoDateText(DateOfDraw(1144)), "1998-01-01");
  // This date lies just behind the change to five draws a week: draw 117 is Monday 1994-01-24, and
  // five weekdays later draw 122, at index 121, falls on Monday 1994-01-31.
  EXPECT_EQ(IsoDateText(DateOfDraw(121)), "1994-01-31");
}

TEST(HistoryCsvRoundTrip, WrittenTextReadsBackAsTheSameDraws) {
  // The real draws, the smallest history allowed and a longer made-up one. The writer's output has
  // to pass the reader's checks of numbering and dates as well as give back the numbers.
  for (const auto& draws : {SeedHistory(), MadeUpHistory(312), MadeUpHistory(2000, 777)}) {
    const HistoryCsvParse back = ParseHistoryCsv(WriteHistoryCsv(draws));
    ASSERT_TRUE(back.ok()) << "line " << back.fault.line << ": " << back.fault.fault;
    EXPECT_EQ(back.draws, draws);
  }
}

TEST(HistoryCsvRoundTrip, TheLargestHistoryAndOneDrawMore) {
  // The upper bound is tried from both sides: 32767 draws must be read whole, and one line more
  // must refuse the entire text.
  auto draws = MadeUpHistory(MaxTotalDraws);
  const HistoryCsvParse full = ParseHistoryCsv(WriteHistoryCsv(draws));
  ASSERT_TRUE(full.ok()) << full.fault.fault;
  EXPECT_EQ(full.draws.size(), 32767u);

  auto lines = Lines(draws, false);
  // The extra line carries no date, like the rest of this text, so that its draw number is the one
  // thing wrong with it.
  lines.push_back(DrawLine(32768, store_test::NthDraw(40000), false));
  const HistoryCsvParse over = ParseHistoryCsv(Join(lines));
  EXPECT_FALSE(over.ok());
  EXPECT_EQ(over.fault.line, 32769);
  EXPECT_EQ(over.fault.fault, "draw 32768 is one too many: a history holds at most 32767 draws");
  // A refused text gives back no draws, not even the 32767 good ones read before the fault. A
  // caller can therefore not store half a file by mistake.
  EXPECT_TRUE(over.draws.empty());

  // Numbered by their dates alone, every draw's date across the whole calendar finds its draw.
  std::string byDate = "date,n1,n2,n3,n4,n5\n";
  for (std::size_t i = 0; i < draws.size(); ++i) {
    // Here i is already the index from 0, so it goes to DateOf as it is, without the - 1 that
    // DrawLine needs.
    byDate += DateOf(static_cast<int>(i));
    for (auto n : draws[i]) byDate += "," + std::to_string(n);
    byDate += "\n";
  }
  const HistoryCsvParse dated = ParseHistoryCsv(byDate);
  ASSERT_TRUE(dated.ok()) << "line " << dated.fault.line << ": " << dated.fault.fault;
  EXPECT_EQ(dated.draws, draws);
}

// Forms an edited or hand-made file takes that still hold the same draws.
TEST(HistoryCsvRead, AcceptsTheFormsAnEditedFileTakes) {
  // Each case below is another spelling of these same 400 draws, so one expected value serves for
  // the whole table.
  const auto draws = MadeUpHistory(400, 50);
  const auto lines = Lines(draws);
  struct Case {
    const char* name;
    std::string text;
  };
  // Works on a copy of the lines, so the edit of one case cannot leak into the next. Join adds the
  // line ends afterwards, and the edits handle lines without them.
  auto edited = [&](const std::function<void(std::vector<std::string>&)>& edit) {
    auto l = lines;
    edit(l);
    return Join(l);
  };
  const std::string bomCrlf = "\xEF\xBB\xBF" + Join(lines, "\r\n");
  std::string noFinalEnd = Join(lines);
  // Takes off the last LF only; the text then ends in the middle of draw 400's line, which must
  // still count as a draw.
  noFinalEnd.pop_back();
  // The row with an empty date searches for a comma from position 2, past the one after the 7, and
  // so finds the comma behind the date. The numbers after it are kept, and the line becomes "7,,"
  // followed by them: the draw number alone has to place the draw.
  const Case cases[] = {
      {"CRLF with a byte order mark", bomCrlf},
      {"byte order mark, LF", "\xEF\xBB\xBF" + Join(lines)},
      {"no date column", Join(Lines(draws, false))},
      {"no date column, CRLF", Join(Lines(draws, false), "\r\n")},
      {"last line without a line end", noFinalEnd},
      {"blank lines between and after", edited([](auto& l) {
         // The second insertion counts in the list already shifted by the first. The empty line
         // lands between draws 4 and 5, and the line of spaces between draws 7 and 8.
         l.insert(l.begin() + 5, "");
         l.insert(l.begin() + 9, "   ");
         l.push_back("");
         // Join puts an LF behind this CR, which makes a blank line with a CRLF end in a text
         // whose other lines end in LF.
         l.push_back("\r");
       })},
      {"header in capitals with spaces",
       edited([](auto& l) { l[0] = " Draw , DATE,N1,n2,n3,n4 ,n5"; })},
      {"a date left empty",
       edited([](auto& l) { l[7] = "7,," + l[7].substr(l[7].find(',', 2) + 1); })},
      {"fields in quotes and spaces", edited([&](auto& l) {
         // draws[2] is draw 3, which stands at index 3 behind the header. Blanks are put both
         // outside the quotes and around bare fields, so the reader has to trim in both places.
         const DrawRecord& d = draws[2];
         l[3] = " \"3\" , \"" + DateOf(2) + "\"," + std::to_string(d[0]) + ", " +
                std::to_string(d[1]) + " ,\"" + std::to_string(d[2]) + "\"," +
                std::to_string(d[3]) + "," + std::to_string(d[4]);
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryCsvParse got = ParseHistoryCsv(c.text);
    // ASSERT ends the whole test at the first text that is refused, since comparing its empty
    // draws would say nothing more. The message carries the reader's own line and reason.
    ASSERT_TRUE(got.ok()) << "line " << got.fault.line << ": " << got.fault.fault;
    EXPECT_EQ(got.draws, draws);
  }
}

TEST(HistoryCsvRead, ExactlyTheSmallestHistory) {
  // 312 draws is the lower bound and must pass; the table of refusals below holds the other side
  // of it, a text with 311.
  const auto draws = MadeUpHistory(312);
  const HistoryCsvParse got = ParseHistoryCsv(Join(Lines(draws)));
  ASSERT_TRUE(got.ok()) << got.fault.fault;
  EXPECT_EQ(got.draws, draws);
}

// Every fault is named with its line. Line k + 1 of the base text holds draw k.
TEST(HistoryCsvRead, RefusesEachBadLineByNumberAndFault) {
  const auto draws = MadeUpHistory(400);
  const auto base = Lines(draws);
  // Takes the draw number from 1 and hands back a copy as ints, so a case can put in values such
  // as 0 or 27 without touching the shared draws.
  auto numbersOf = [&](int draw) {
    const DrawRecord& d = draws[static_cast<std::size_t>(draw - 1)];
    return std::vector<int>(d.begin(), d.end());
  };
  // Keeps the draw number and its date right while the numbers are replaced, so the fault found is
  // that of the numbers and not of the numbering or the date.
  auto withNumbers = [&](int draw, std::vector<int> n) {
    std::string l = std::to_string(draw) + "," + DateOf(draw - 1);
    for (int v : n) l += "," + std::to_string(v);
    return l;
  };
  struct Case {
    const char* name;
    // A function rather than a string: the text is built when its case runs, from an untouched
    // copy of the base.
    std::function<std::string()> text;
    int line;
    std::string fault;
  };
  // Returns a function that runs later than this call. The edit is therefore captured by copy, as
  // the argument is a temporary that is gone by then, while base outlives the table and is
  // captured by reference.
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
         // Without a date column six fields are expected. The seventh must be refused although
         // seven would be right for the other header, so the count has to follow the header of
         // this text.
         auto l = Lines(draws, false);
         l[20] += ",1";
         return Join(l);
       },
       21, "7 fields, expected 6: draw,n1,n2,n3,n4,n5"},
      {"a 0", edit([&](auto& l) {
         auto n = n10;
         // Index 1 of the record is the column n2, and 0 is the value just below 1..26.
         n[1] = 0;
         l[10] = withNumbers(10, n);
       }),
       11, "n2 is 0, outside 1..26"},
      {"a 27", edit([&](auto& l) {
         auto n = n10;
         // 27 is the value just above the range, in the last column, so the check has to reach n5.
         n[4] = 27;
         l[10] = withNumbers(10, n);
       }),
       11, "n5 is 27, outside 1..26"},
      {"a number far too big",
       edit([&](auto& l) { l[10] = head10 + ",1,2,3,4,99999999999999999999"; }), 11,
       "n5 is 99999999999999999999, outside 1..26"},
      {"a repeated number", edit([&](auto& l) {
         // The 9 stands first and third, which the message turns into n1 and n3. The numbers are
         // otherwise in range, so the repeat is the only fault.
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
       "draw 1 is missing: found draw 2 where draw 1 belongs; import --append adds draws after the "
       "stored ones"},
      {"a date that does not match",
       edit([&](auto& l) { l[10] = "10," + DateOf(10) + l[10].substr(l[10].find(',', 3)); }), 11,
       "the date \"" + DateOf(10) + "\" is not the date of draw 10, " + DateOf(9)},
      {"a date written another way",
       edit([&](auto& l) { l[2] = "2,30/04/1993" + l[2].substr(l[2].find(',', 2)); }), 3,
       "the date \"30/04/1993\" is not written as the dates before it (\"1993-04-28\")"},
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
       "the first line is not a header: \"1\" is not a column name (the columns are draw, date, "
       "n1 to n5 or numbers, with commas, semicolons or tabs between them)"},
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
  // EXPECT lets the loop go on after a failed case, so one run lists every message that differs.
  // The last check holds that good lines ahead of a fault are not handed out.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryCsvParse got = ParseHistoryCsv(c.text());
    EXPECT_FALSE(got.ok());
    EXPECT_EQ(got.fault.line, c.line);
    EXPECT_EQ(got.fault.fault, c.fault);
    EXPECT_TRUE(got.draws.empty());
  }
}

// A line of a draw file in another shape: `columns` picks what each field holds ('d' the draw
// number, 't' the date, 'n' the five numbers one per field, 'f' the five in one field joined by
// `joint`), separated by `separator`.
std::string ShapedLine(int number, const DrawRecord& d, const std::string& columns, char separator,
                       const std::string& joint = " ") {
  // Each letter of columns adds its part in turn. Draw 2 with columns "tf", separator ';' and
  // joint "-" gives "1993-04-30;1-10-18-21-22".
  std::string line;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c) line += separator;
    switch (columns[c]) {
      case 'd': line += std::to_string(number); break;
      case 't': line += DateOf(number - 1); break;
      // The separator goes in front of the second to fifth number only; the one in front of the
      // first was already added above for the column as a whole. One 'n' thus makes five fields,
      // and "dn" makes six.
      case 'n':
        for (std::size_t k = 0; k < d.size(); ++k)
          line += (k ? std::string(1, separator) : "") + std::to_string(d[k]);
        break;
      // There is no label for 'f': any letter other than d, t and n ends up here, so a mistyped
      // letter also writes the numbers as one field.
      default:
        for (std::size_t k = 0; k < d.size(); ++k) line += (k ? joint : "") + std::to_string(d[k]);
    }
  }
  return line;
}

// The header is written as given and not checked against columns, so a caller has to keep the two
// in step. The end is put behind the last line too, and "\r" makes a text without a single LF.
std::string Shaped(const std::vector<DrawRecord>& draws, const std::string& header,
                   const std::string& columns, char separator, const std::string& joint = " ",
                   const std::string& end = "\n") {
  std::string text = header + end;
  for (std::size_t i = 0; i < draws.size(); ++i)
    text += ShapedLine(static_cast<int>(i) + 1, draws[i], columns, separator, joint) + end;
  return text;
}

// The text with every yyyy-mm-dd date written in another form: "mdy/" gives 04/28/1993,
// "dmy." 28.04.1993, "dmy/" 28/04/1993.
std::string Redated(const std::string& text, const std::string& form) {
  std::string out;
  std::size_t i = 0;
  // Tells whether n digits stand at a position. The length is tested before a character is read,
  // so asking near the end of the text is answered with false.
  auto digits = [&](std::size_t at, std::size_t n) {
    if (at + n > text.size()) return false;
    for (std::size_t k = at; k < at + n; ++k)
      if (text[k] < '0' || text[k] > '9') return false;
    return true;
  };
  while (i < text.size()) {
    // The conditions are tested from left to right, and the test for ten characters comes before
    // text[i + 4] and text[i + 7] are read. Four digits in a row are needed to begin with, so
    // lottery numbers joined by dashes, such as 6-7-9-11-15, are not taken for a date.
    if (digits(i, 4) && i + 10 <= text.size() && text[i + 4] == '-' && digits(i + 5, 2) &&
        text[i + 7] == '-' && digits(i + 8, 2)) {
      const std::string y = text.substr(i, 4), m = text.substr(i + 5, 2), d = text.substr(i + 8, 2);
      // The fourth character of the form is the separator, so a form needs all four. A form that
      // does not start with "mdy" is written day first.
      const std::string sep(1, form[3]);
      out += form.starts_with("mdy") ? m + sep + d + sep + y : d + sep + m + sep + y;
      // Steps over the whole date at once. Anything that is not a date is copied one character at
      // a time below, which leaves the header, draw numbers and line ends as they were.
      i += 10;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Splits at LF alone, so a CR would stay in its line. No empty line arises behind a final LF, so
// Join of the result gives back the same LF text.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Draw files as other programs and people write them, each holding the same draws. 400 draws run
// past the change from three draws a week to five in January 1994.
TEST(HistoryCsvRead, AcceptsTheShapesOfRealDrawFiles) {
  const auto draws = MadeUpHistory(400, 9);
  struct Case {
    const char* name;
    std::string text;
    // The defaults describe the plain outcome: no ignored columns, oldest draw first, dates as
    // yyyy-mm-dd. A row states only what differs, and a text without dates has to state
    // DateOrder::Unknown.
    std::vector<std::string> ignored{};
    bool newestFirst = false;
    DateOrder dateOrder = DateOrder::Ymd;
    HistoryCsvOptions options{};
  };
  // Draw 400 first, draw 1 last.
  auto reversed = [](const std::string& text) {
    // The header stays on top; only the draw lines behind it turn round.
    auto l = SplitLines(text);
    std::reverse(l.begin() + 1, l.end());
    return Join(l);
  };
  // Every line, the header too, with a separator at its end.
  auto trailing = [](const std::string& text, char separator, bool header) {
    // Starting at 0 closes the header with a separator as well, starting at 1 leaves it alone. In
    // the second form each draw line has one separator more than its header.
    auto l = SplitLines(text);
    for (std::size_t i = header ? 0 : 1; i < l.size(); ++i) l[i] += separator;
    return Join(l);
  };
  std::string extra = "Draw,Date,Jackpot,N1,N2,N3,N4,N5,Winners\n";
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const std::string line = ShapedLine(static_cast<int>(i) + 1, draws[i], "dtn", ',');
    // Finds the second comma, the one right behind the date. The unknown column goes in there,
    // between date and numbers: "1,1993-04-28,6" becomes "1,1993-04-28,\"$1,000,000\",6". The
    // quotes keep the commas of the amount from counting as separators.
    const std::size_t afterDate = line.find(',', line.find(',') + 1);
    extra += line.substr(0, afterDate) + ",\"$1,000,000\"" + line.substr(afterDate) + "," +
             std::to_string(i % 3) + "\n";
  }
  // The numbers one by one but the columns in another order: n3 first.
  std::string reordered = "N3,Date,n1,n2,n4,n5\n";
  for (std::size_t i = 0; i < draws.size(); ++i) {
    // The order written must follow the header N3, Date, n1, n2, n4, n5, hence d[2] first and then
    // 0, 1, 3 and 4. Reading by position instead of by name would give other draws.
    const DrawRecord& d = draws[i];
    reordered += std::to_string(d[2]) + "," + DateOf(static_cast<int>(i)) + "," +
                 std::to_string(d[0]) + "," + std::to_string(d[1]) + "," + std::to_string(d[3]) +
                 "," + std::to_string(d[4]) + "\n";
  }
  // Where no order is given, it has to come from the dates: 04/28/1993 can only be month first and
  // 28/04/1993 only day first, as there is no month 28. The row that passes DateOrder::Dmy must
  // reach the same draws as its neighbours without the option.
  const Case cases[] = {
      {"date and five numbers, no draw column", Shaped(draws, "date,n1,n2,n3,n4,n5", "tn", ',')},
      {"semicolons, capitals, ball1..ball5",
       Shaped(draws, "DRAW;Date;Ball1;Ball2;Ball3;Ball4;Ball5", "dtn", ';')},
      {"tabs, the numbers in one field with spaces",
       Shaped(draws, "Date\tNumbers", "tf", '\t', " ")},
      {"the numbers in one field with dashes", Shaped(draws, "No,Date,Numbers", "dtf", ',', "-")},
      {"the numbers in one field with commas and spaces",
       Shaped(draws, "date;numbers", "tf", ';', ", ")},
      {"the numbers in one field with spaced dashes",
       Shaped(draws, "date\tballs", "tf", '\t', " - ")},
      {"the numbers in one quoted field with commas",
       [&] {
         // The numbers are joined with the file's own separator, so they hold together as one
         // field only through the quotes. With columns "f" the draw number passed to ShapedLine is
         // not used.
         std::string t = "Draw Date,Winning Numbers\n";
         for (std::size_t i = 0; i < draws.size(); ++i)
           t += DateOf(static_cast<int>(i)) + ",\"" +
                ShapedLine(static_cast<int>(i) + 1, draws[i], "f", ',', ",") + "\"\n";
         return t;
       }()},
      {"draw number and numbers by other names",
       Shaped(draws, "Draw Number;number1;number2;number3;number4;number5", "dn", ';'),
       {},
       false,
       DateOrder::Unknown},
      {"tabs, a short draw column name",
       Shaped(draws, "nr\tdate\tn1\tn2\tn3\tn4\tn5", "dtn", '\t')},
      {"CR-only line ends", Shaped(draws, "draw,date,n1,n2,n3,n4,n5", "dtn", ',', " ", "\r")},
      {"CR-only line ends with a byte order mark",
       "\xEF\xBB\xBF" + Shaped(draws, "date;numbers", "tf", ';', " ", "\r")},
      {"columns in another order", reordered},
      {"columns it does not know, ignored and named", extra, {"Jackpot", "Winners"}},
      {"newest first, numbered",
       reversed(Shaped(draws, "draw,date,n1,n2,n3,n4,n5", "dtn", ',')),
       {},
       true},
      {"newest first, by dates alone",
       reversed(Shaped(draws, "date;numbers", "tf", ';')),
       {},
       true},
      {"US dates",
       Redated(Shaped(draws, "date,n1,n2,n3,n4,n5", "tn", ','), "mdy/"),
       {},
       false,
       DateOrder::Mdy},
      {"European dates with dots",
       Redated(Shaped(draws, "draw;date;numbers", "dtf", ';'), "dmy."),
       {},
       false,
       DateOrder::Dmy},
      {"European dates with slashes, newest first",
       reversed(Redated(Shaped(draws, "date,numbers", "tf", ',', "-"), "dmy/")),
       {},
       true,
       DateOrder::Dmy},
      {"day-first dates as --date-format dmy says",
       Redated(Shaped(draws, "date,numbers", "tf", ',', "-"), "dmy/"),
       {},
       false,
       DateOrder::Dmy,
       {DateOrder::Dmy}},
      {"a separator at the end of every line",
       trailing(Shaped(draws, "draw;date;n1;n2;n3;n4;n5", "dtn", ';'), ';', true)},
      {"a separator at the end of every draw line",
       trailing(Shaped(draws, "draw,n1,n2,n3,n4,n5", "dn", ','), ',', false),
       {},
       false,
       DateOrder::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryCsvParse got = ParseHistoryCsv(c.text, c.options);
    ASSERT_TRUE(got.ok()) << "line " << got.fault.line << ": " << got.fault.fault;
    EXPECT_EQ(got.draws, draws);
    // Unknown columns do not refuse a file but must be reported by their names as the header
    // spells them, in the order in which they stand.
    EXPECT_EQ(got.ignoredColumns, c.ignored);
    EXPECT_EQ(got.newestFirst, c.newestFirst);
    EXPECT_EQ(got.dateOrder, c.dateOrder);
  }
}

// The refusals that belong to those shapes, and the bounds of any text. Line k + 1 holds draw k.
TEST(HistoryCsvRead, RefusesTheFaultsOfOtherShapesByLineAndReason) {
  const auto draws = MadeUpHistory(400);
  // Builds a file that is numbered by its dates alone, with draw k at index k. The edit is copied
  // into the returned function because that runs after this call has ended.
  auto dated = [&](const std::function<void(std::vector<std::string>&)>& edit) {
    return [&, edit] {
      std::vector<std::string> l{"date,n1,n2,n3,n4,n5"};
      for (std::size_t i = 0; i < draws.size(); ++i)
        l.push_back(ShapedLine(static_cast<int>(i) + 1, draws[i], "tn", ','));
      edit(l);
      return Join(l);
    };
  };
  // Draw 10's line with another date in front of its numbers.
  auto on = [&](std::vector<std::string>& l, std::size_t at, const std::string& date) {
    // Replaces everything before the first comma, which works because the date is the first column
    // in the files made by dated. The numbers of that line stay good.
    l[at] = date + l[at].substr(l[at].find(','));
  };
  auto text = [](std::string t) { return [t] { return t; }; };
  // The lines of a shaped file with its dates written in another form, then edited.
  auto reshaped = [&](std::string header, std::string columns, std::string form,
                      std::function<void(std::vector<std::string>&)> edit) {
    // The strings and the edit are parameters and must be copied, as they are gone when the
    // returned function runs. The draws live as long as the test and are taken by reference.
    return [=, &draws] {
      std::vector<std::string> l = SplitLines(Redated(
          Shaped(draws, header, columns, header.find(';') != std::string::npos ? ';' : ','), form));
      // The edit comes after the dates were rewritten, so a date it puts in stays exactly as
      // typed.
      edit(l);
      return Join(l);
    };
  };
  // Draw 400 on line 2 down to draw 1 on line 401, edited.
  auto newestFirst = [&](std::function<void(std::vector<std::string>&)> edit) {
    return [=, &draws] {
      auto l = Lines(draws);
      std::reverse(l.begin() + 1, l.end());
      edit(l);
      return Join(l);
    };
  };
  std::string tooLong = "1,6,7,9,11,15";  // a good draw line but one byte past the bound
  // The same kind of padding stopped at exactly the bound is accepted in a later test, so the
  // length alone is what gets this line refused.
  tooLong.resize(MaxCsvLineBytes + 1, ' ');
  struct Case {
    const char* name;
    std::function<std::string()> text;
    int line;
    std::string fault;
    // When a row names an order, it is binding: ISO dates that would be read without it are
    // refused under DateOrder::Mdy, and the message names the option.
    HistoryCsvOptions options{};
  };
  // In the single numbers field a dash separates, so "-6 7 9 11 15" counts six pieces and not a
  // negative number. 4294967396 is 2^32 + 100 and would turn into 100 if cut to 32 bits, so the
  // message has to show it as written. The field with control bytes is given the length 24, the 20
  // bytes of the header line and 4 more, because it holds a NUL that would otherwise end the
  // string.
  const Case cases[] = {
      {"a Saturday", dated([&](auto& l) { on(l, 10, "1997-07-26"); }), 11,
       "1997-07-26 is a Saturday: draws fall Monday to Friday"},
      {"a Sunday", dated([&](auto& l) { on(l, 200, "1994-01-30"); }), 201,
       "1994-01-30 is a Sunday: draws fall Monday to Friday"},
      {"a Tuesday while there were three draws a week",
       dated([&](auto& l) { on(l, 3, "1993-05-04"); }), 4,
       "1993-05-04 is a Tuesday: draws fall on Monday, Wednesday and Friday until 1994-01-24"},
      {"before the first draw", dated([&](auto& l) { on(l, 1, "1993-04-27"); }), 2,
       "1993-04-27 is before the first draw, 1993-04-28"},
      {"after the last draw a history holds", dated([&](auto& l) { on(l, 5, "2200-01-01"); }), 6,
       "2200-01-01 is after draw 32767, the last a history holds, " + DateOf(32766)},
      {"a day that does not exist", dated([&](auto& l) { on(l, 5, "1993-02-30"); }), 6,
       "the date \"1993-02-30\" is not a date yyyy-mm-dd"},
      {"a date written another way", dated([&](auto& l) { on(l, 5, "05/05/1993"); }), 6,
       "the date \"05/05/1993\" is not written as the dates before it (\"1993-04-28\")"},
      {"an empty date", dated([&](auto& l) { on(l, 5, ""); }), 6, "the date is empty"},
      {"a draw day left out", dated([&](auto& l) { l.erase(l.begin() + 10); }), 11,
       "draw 10 of " + DateOf(9) + " is missing: found " + DateOf(10) + ", the date of draw 11"},
      {"three draw days left out", dated([&](auto& l) { l.erase(l.begin() + 10, l.begin() + 13); }),
       11,
       "draws 10 to 12 (" + DateOf(9) + " to " + DateOf(11) + ") are missing: found " + DateOf(12) +
           ", the date of draw 13"},
      {"a date twice", dated([&](auto& l) { l.insert(l.begin() + 11, l[10]); }), 12,
       "draw 10 of " + DateOf(9) + " appears twice (also on line 11)"},
      {"a date out of order", dated([&](auto& l) { on(l, 30, DateOf(4)); }), 31,
       DateOf(4) + ", the date of draw 5, is out of order: draw 30 of " + DateOf(29) +
           " comes next"},
      {"four numbers in the one field", text("date,numbers\n1993-04-28,6 7 9 11\n"), 2,
       "the numbers \"6 7 9 11\" are 4, expected 5"},
      {"six numbers in the one field", text("date,numbers\n1993-04-28,6-7-9-11-15-16\n"), 2,
       "the numbers \"6-7-9-11-15-16\" are 6, expected 5"},
      {"a word among them", text("date;numbers\n1993-04-28;6-7-x-11-15\n"), 2,
       "n3 is \"x\", not a whole number"},
      {"two dashes together", text("date;numbers\n1993-04-28;6-7--11-15\n"), 2, "n3 is empty"},
      {"a dash at the end", text("date;numbers\n1993-04-28;6-7-9-11-\n"), 2, "n5 is empty"},
      {"a sign in the one field", text("date;numbers\n1993-04-28;-6 7 9 11 15\n"), 2,
       "the numbers \"-6 7 9 11 15\" are 6, expected 5"},
      {"a comma and a dash together", text("date;numbers\n1993-04-28;6,-7,9,11,15\n"), 2,
       "the numbers \"6,-7,9,11,15\" are 6, expected 5"},
      {"a repeat in the one field", text("date,numbers\n1993-04-28,6 7 9 7 15\n"), 2,
       "the number 7 appears twice (n2 and n4)"},
      {"a comma line under a semicolon header",
       text("draw;date;n1;n2;n3;n4;n5\n1,1993-04-28,6,8,14,22,26\n"), 2,
       "1 field, expected 7: draw;date;n1;n2;n3;n4;n5 (separated by semicolons)"},
      {"a number column misspelt", text("date,n1,n2,n3,n4,n6\n"), 1,
       "the first line is not a header: no column for n5, and \"n6\" is not a column name (the "
       "columns are draw, date, n1 to n5 or numbers, with commas, semicolons or tabs between "
       "them)"},
      {"a date in no shape of date", dated([&](auto& l) { on(l, 1, "April 28"); }), 2,
       "the date \"April 28\" is not a date yyyy-mm-dd, mm/dd/yyyy or dd/mm/yyyy"},
      {"month first, then day first",
       reshaped("date,n1,n2,n3,n4,n5", "tn", "mdy/",
                [](auto& l) { l[1] = "28/04/1993" + l[1].substr(l[1].find(',')); }),
       2, "the date \"28/04/1993\" is no day of the calendar read as mm/dd/yyyy"},
      {"day first, then a date past day 12 of a month",
       reshaped("date,n1,n2,n3,n4,n5", "tn", "dmy.",
                [](auto& l) { l[20] = "05.13.1993" + l[20].substr(l[20].find(',')); }),
       21, "the date \"05.13.1993\" is no day of the calendar read as dd/mm/yyyy"},
      {"a separator changing among the dates",
       reshaped("date;numbers", "tf", "dmy.",
                [](auto& l) { l[7] = "10/05/1993" + l[7].substr(l[7].find(';')); }),
       8, "the date \"10/05/1993\" is not written as the dates before it (\"28.04.1993\")"},
      {"US dates under --date-format dmy",
       reshaped("date,n1,n2,n3,n4,n5", "tn", "mdy/", [](auto&) {}),
       2,
       "the date \"04/28/1993\" is no day of the calendar read as dd/mm/yyyy",
       {DateOrder::Dmy}},
      {"ISO dates under --date-format mdy",
       dated([](auto&) {}),
       2,
       "the date \"1993-04-28\" is not a date mm/dd/yyyy (--date-format mdy)",
       {DateOrder::Mdy}},
      {"newest first with a draw left out", newestFirst([](auto& l) { l.erase(l.begin() + 391); }),
       391, "draw 10 is missing: found draw 11 where draw 10 belongs (the file runs newest first)"},
      {"newest first without the oldest draw", newestFirst([](auto& l) { l.pop_back(); }), 400,
       "draw 1 is missing: found draw 2 where draw 1 belongs; import --append adds draws after the "
       "stored ones (the file runs newest first)"},
      {"newest first with a draw out of place",
       newestFirst([](auto& l) { std::swap(l[100], l[101]); }), 102,
       "draw 300 is missing: found draw 301 where draw 300 belongs (the file runs newest first)"},
      {"a gap before a line of its own fault", dated([&](auto& l) {
         l.erase(l.begin() + 10);
         l[50] = DateOf(50) + ",1,2,3,4,4";
       }),
       11,
       "draw 10 of " + DateOf(9) + " is missing: found " + DateOf(10) + ", the date of draw 11"},
      {"newest first, a line of its own fault further down", newestFirst([&](auto& l) {
         // Index 50 is draw 401 - 50 = 351, so number and date are right and only the repeated 4
         // is wrong. The fault of a single line is reported with its own place in the file, also
         // when the file runs newest first.
         l[50] = DrawLine(351, {1, 2, 3, 4, 4});
       }),
       51, "the number 4 appears twice (n4 and n5)"},
      {"a trailing separator with a field after it",
       text("draw,n1,n2,n3,n4,n5,\n1,6,7,9,11,15,0\n"), 2,
       "7 fields, expected 6: draw,n1,n2,n3,n4,n5"},
      {"neither a draw nor a date column", text("n1;n2;n3;n4;n5\n"), 1,
       "the first line is not a header: it needs a draw or a date column (the columns are draw, "
       "date, n1 to n5 or numbers, with commas, semicolons or tabs between them)"},
      {"a number column missing", text("draw,date,n1,n2,n3,n5\n"), 1,
       "the first line is not a header: no column for n4 (the columns are draw, date, n1 to n5 or "
       "numbers, with commas, semicolons or tabs between them)"},
      {"the draw twice under two names", text("Draw,No,numbers\n"), 1,
       "the first line is not a header: the columns \"Draw\" and \"No\" are the same"},
      {"the numbers both ways", text("date,numbers,n1\n"), 1,
       "the first line is not a header: the numbers are both in one column and in n1 to n5"},
      {"a draw number past int, as written", text("draw,n1,n2,n3,n4,n5\n4294967396,1,2,3,4,5\n"), 2,
       "draw 4294967396 is past draw 32767, the last a history holds: draw 1 comes next"},
      {"a number past int, as written", text("draw,n1,n2,n3,n4,n5\n1,4294967396,2,3,4,5\n"), 2,
       "n1 is 4294967396, outside 1..26"},
      {"a long number, shortened",
       text("draw,n1,n2,n3,n4,n5\n1,2,3,4,5,123456789012345678901234\n"), 2,
       "n5 is 12345678901234567..., outside 1..26"},
      {"control bytes and bad UTF-8 in a field",
       text(std::string("draw,n1,n2,n3,n4,n5\n\x01\xFF\0x", 24) + ",1,2,3,4,5\n"), 2,
       "the draw number is \"\\x01\\xFF\\x00x\", not a whole number"},
      {"a line one byte too long", text("draw,n1,n2,n3,n4,n5\n" + tooLong + "\n"), 2,
       "the line is longer than 4096 bytes"},
      {"NUL bytes without a line end", text("draw,n1,n2,n3,n4,n5\n" + std::string(100000, '\0')), 2,
       "the line is longer than 4096 bytes"},
      {"blank lines past the bound", text("draw,n1,n2,n3,n4,n5\n" + std::string(MaxCsvLines, '\n')),
       MaxCsvLines + 1, "more than 65536 lines: a history holds at most 32767 draws and a header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryCsvParse got = ParseHistoryCsv(c.text(), c.options);
    EXPECT_FALSE(got.ok());
    EXPECT_EQ(got.fault.line, c.line);
    EXPECT_EQ(got.fault.fault, c.fault);
    EXPECT_TRUE(got.draws.empty());
  }
}

// An addition to a stored history: draws numbered or dated, overlapping the stored ones or not,
// newest first too, and the dates of a few draws that only the calendar tells apart.
TEST(HistoryCsvAppend, ContinuesTheStoredDrawsOrSaysWhereNot) {
  const auto stored = MadeUpHistory(400);
  // The test relies on this history starting with the same 400 draws as the stored one. The
  // overlapping parts then agree with what is stored, and a successful append ends up equal to it.
  const auto longer = MadeUpHistory(410);
  // Draws first..last of `longer` as a file of the given shape.
  auto part = [&](int first, int last, const std::string& header, const std::string& columns) {
    // first and last are draw numbers from 1, both included, and last may be at most 410. Part 395
    // to 410 shares draws 395 to 400 with the stored ones, which is the overlap of 6 expected
    // below; from 390 it is 11, from 399 it is 2.
    std::string text = header + "\n";
    for (int k = first; k <= last; ++k)
      text += ShapedLine(k, longer[std::size_t(k - 1)], columns, ',') + "\n";
    return text;
  };
  // Three draws in one month on days 1..12 that are not the month: 03/06 and the like, which
  // read day first would fall months apart.
  int low = 400;
  // Looks for the place instead of fixing it. Index 400 is Friday 1995-02-24; the search moves
  // past 3 March, where day and month are equal, and stops at index 406 with 6, 7 and 8 March.
  // Read day first these would be 3 June, 3 July and 3 August, which do not follow one another as
  // draws.
  while (true) {
    bool fits = true;
    for (int k = low; k < low + 3; ++k) {
      const DrawDate d = DateOfDraw(static_cast<std::int16_t>(k));
      fits = fits && d.Day <= 12 && d.Day != d.Month && d.Month == DateOfDraw(low).Month;
    }
    if (fits) break;
    ++low;
  }
  // Holds the draws at indexes 0 to low - 1, so the three dated lines continue it without a gap or
  // an overlap.
  const auto lowStored = MadeUpHistory(low);
  std::string lowDays = "date,numbers\n";
  // k is an index here, as DateOf and NthDraw take it; ShapedLine wants the draw number, hence k +
  // 1.
  for (int k = low; k < low + 3; ++k)
    lowDays += Redated(DateOf(k), "mdy/") + "," + ShapedLine(k + 1, NthDraw(k), "f", ',') + "\n";
  // One draw whose date, read either way, is a draw day of the history or the next one.
  int both = 400;
  std::string bothWays;
  for (;; ++both) {
    const DrawDate d = DateOfDraw(static_cast<std::int16_t>(both));
    // A day above 12 cannot be a month, and with day and month equal both readings give the same
    // date. Neither leaves a choice open.
    if (d.Day > 12 || d.Day == d.Month) continue;
    std::string why;
    const auto swapped =
        DrawIndexOn(CalendarDay{d.Year, d.Day, d.Month}, MaxHistoryDraws - 1, &why);
    // The history stored for this case has draws 0 to both - 1, so the swapped date must be one of
    // those or the next. Index 403, 1995-03-01, fits: "03/01/1995" is the next draw read month
    // first and the stored draw of 3 January read day first. The calendar cannot decide between
    // them.
    if (!swapped || *swapped > both) continue;
    bothWays = Redated(DateOf(both), "mdy/");
    break;
  }

  struct Case {
    const char* name;
    std::vector<DrawRecord> stored;
    std::string text;
    HistoryCsvOptions options;  // appendTo set from stored
    int line;                   // 0: accepted
    std::string fault;
    std::vector<DrawRecord> draws{};
    int overlap = 0;
  };
  std::string changed = part(396, 410, "draw,n1,n2,n3,n4,n5", "dn");
  const std::string line398 = "398," + ShapedLine(398, longer[397], "n", ',');
  changed.replace(changed.find(line398), line398.size(), "398,1,2,3,4,5");
  auto reversedPart = [](const std::string& text) {
    auto l = SplitLines(text);
    std::reverse(l.begin() + 1, l.end());
    return Join(l);
  };
  // An accepted row gives the whole history after the append and the number of draws that were
  // already stored. For a refused row these stay at their defaults, as only the line and the
  // message count.
  const Case cases[] = {
      {"overlapping by numbers",
       stored,
       part(395, 410, "draw,date,n1,n2,n3,n4,n5", "dtn"),
       {},
       0,
       "",
       longer,
       6},
      {"right after the last",
       stored,
       part(401, 410, "draw,n1,n2,n3,n4,n5", "dn"),
       {},
       0,
       "",
       longer,
       0},
      {"by dates, overlapping",
       stored,
       part(390, 410, "date,n1,n2,n3,n4,n5", "tn"),
       {},
       0,
       "",
       longer,
       11},
      {"newest first",
       stored,
       reversedPart(part(399, 410, "draw,n1,n2,n3,n4,n5", "dn")),
       {},
       0,
       "",
       longer,
       2},
      {"month-first dates only the calendar tells apart",
       lowStored,
       lowDays,
       {},
       0,
       "",
       MadeUpHistory(low + 3),
       0},
      {"a gap after the stored draws",
       stored,
       part(403, 410, "draw,n1,n2,n3,n4,n5", "dn"),
       {},
       2,
       "draws 401 to 402 are missing: found draw 403 where draw 401 belongs"},
      {"a gap by dates",
       stored,
       part(402, 410, "date,n1,n2,n3,n4,n5", "tn"),
       {},
       2,
       "draw 401 of " + DateOf(400) + " is missing: found " + DateOf(401) +
           ", the date of draw 402"},
      {"a gap inside",
       stored,
       [&] {
         auto l = SplitLines(part(395, 410, "draw,n1,n2,n3,n4,n5", "dn"));
         l.erase(l.begin() + 9);  // draw 403
         return Join(l);
       }(),
       {},
       10,
       "draw 403 is missing: found draw 404 where draw 403 belongs"},
      {"an overlapping draw that differs",
       stored,
       changed,
       {},
       4,
       "draw 398 is 1 2 3 4 5 here but " +
           [&] {
             std::string t;
             // Builds the stored numbers the way the message lists them, with a blank between them
             // and none in front of the first.
             for (auto n : stored[397]) t += (t.empty() ? "" : " ") + std::to_string(n);
             return t;
           }() +
           " in the history"},
      {"dates that read both ways",
       MadeUpHistory(both),
       "date,numbers\n" + bothWays + ",1 2 3 4 5\n",
       {},
       2,
       "the dates read both as mm/dd/yyyy and as dd/mm/yyyy (" + bothWays +
           "): say which with --date-format mdy or --date-format dmy"},
      {"the same with --date-format mdy",
       MadeUpHistory(both),
       "date,numbers\n" + bothWays + "," + ShapedLine(1, NthDraw(both), "f", ',') + "\n",
       {DateOrder::Mdy},
       0,
       "",
       MadeUpHistory(both + 1),
       0},
      {"a header alone", stored, "draw,n1,n2,n3,n4,n5\n", {}, 2, "the file holds no draws"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryCsvOptions options = c.options;
    // Tells the reader how many draws are stored, so that a file may begin after draw 1 and its
    // first new draw is known: with 400 stored, a file starting at 403 lacks 401 and 402.
    options.appendTo = static_cast<int>(c.stored.size());
    const HistoryCsvParse read = ParseHistoryCsv(c.text, options);
    HistoryCsvFault fault = read.fault;
    HistoryAppend appended;
    // An addition can be refused in two steps: by the reader for the text itself, or by
    // AppendToHistory when it is set against the stored draws. The second runs only if the first
    // passed, and the table does not say which of them found the fault.
    if (read.ok()) {
      appended = AppendToHistory(c.stored, read);
      fault = appended.fault;
    }
    EXPECT_EQ(fault.line, c.line);
    EXPECT_EQ(fault.fault, c.fault);
    if (c.line == 0) {
      EXPECT_EQ(appended.draws, c.draws);
      EXPECT_EQ(appended.overlap, c.overlap);
      // Draws in the overlap are not counted as added: 395 to 410 is 16 draws, of which 6 are
      // stored already and 410 - 400 = 10 are new.
      EXPECT_EQ(appended.added, static_cast<int>(c.draws.size() - c.stored.size()));
    } else {
      EXPECT_TRUE(appended.draws.empty());
    }
  }
}

// At the bound itself a line is still read: a draw line padded with spaces to exactly 4096 bytes.
TEST(HistoryCsvRead, ALineOfExactlyTheBoundIsRead) {
  auto lines = Lines(MadeUpHistory(312), false);
  // lines[1] is draw 1. Join puts the LF behind the padding, so the bound counts the line without
  // its end.
  lines[1].resize(MaxCsvLineBytes, ' ');
  const HistoryCsvParse got = ParseHistoryCsv(Join(lines));
  EXPECT_TRUE(got.ok()) << "line " << got.fault.line << ": " << got.fault.fault;
}

// Fed in pieces of any size the text reads as it does whole, also where a piece ends between the
// CR and LF of a line end or inside the byte order mark; after a refusal it asks for no more.
TEST(HistoryCsvRead, PiecesReadAsTheWholeText) {
  const auto draws = MadeUpHistory(320, 3);
  const std::string texts[] = {
      "\xEF\xBB\xBF" + Join(Lines(draws), "\r\n"),
      Shaped(draws, "date;numbers", "tf", ';', " ", "\r"),
      Join(Lines(draws)) + "x,1,2\n" + Join(Lines(draws)),
  };
  for (const std::string& text : texts) {
    const HistoryCsvParse whole = ParseHistoryCsv(text);
    // With pieces of one byte there is a cut at every possible place; 2 and 7 shift the cuts
    // against the lines, and 4096 is the size of the longest line allowed.
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}}) {
      SCOPED_TRACE(piece);
      HistoryCsvReader reader;
      // substr shortens the last piece to what is left. Once Feed returns false the loop stops,
      // and Finish still has to hand out the fault found by then.
      for (std::size_t at = 0; at < text.size(); at += piece)
        if (!reader.Feed(std::string_view(text).substr(at, piece))) break;
      const HistoryCsvParse got = reader.Finish();
      EXPECT_EQ(got.fault.line, whole.fault.line);
      EXPECT_EQ(got.fault.fault, whole.fault.fault);
      EXPECT_EQ(got.draws, whole.draws);
    }
  }
  HistoryCsvReader reader;
  EXPECT_TRUE(reader.Feed("draw,n1,n2,n3,n4,n5\n"));
  // The line is refused as soon as it passes the bound, without waiting for its end, so an endless
  // line cannot pile up in memory.
  EXPECT_FALSE(reader.Feed(std::string(MaxCsvLineBytes + 1, '7')));
  EXPECT_FALSE(reader.Feed("\n"));
  EXPECT_EQ(reader.Finish().fault.line, 2);
}

TEST(HistoryCsvShownField, ShortAndPrintable) {
  // Twenty characters are shown whole; from 21 on, 17 are kept and three dots added, which makes
  // 20 again. An escape counts with its full width: four of "\\x01" take 16, and a fifth would
  // pass 17. The string with a NUL is given its length, as it would otherwise end there. The
  // zero-width space and the 7 are two literals because \x8B7 would be read as one escape.
  const std::pair<std::string, std::string> cases[] = {
      {"two", "two"},
      {"12345678901234567890", "12345678901234567890"},
      {"123456789012345678901", "12345678901234567..."},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\r", "tab\\x09here\\x0D"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},       // UTF-8 stays
      {"\xC3(", "\\xC3("},                  // a lead byte without its follower
      {"\xE0\x80\x80", "\\xE0\\x80\\x80"},  // an overlong form
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"\x7F", "\\x7F"},
      {"12\xEF\xBB\xBF", "12\\uFEFF"},  // a byte-order mark in mid-file is shown, not hidden
      {"\xE2\x80\x8B"
       "7",
       "\\u200B7"},                                          // so is a zero-width space
      {std::string(30, '\x01'), "\\x01\\x01\\x01\\x01..."},  // escapes are never cut in half
      {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
       "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
       "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC",
       "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
       "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
       "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC..."},  // 21 characters, cut by characters, not bytes
  };
  for (const auto& [field, shown] : cases) EXPECT_EQ(ShownField(field), shown);
}

TEST(HistoryCsvRead, ALoneCarriageReturnInsideALineIsNotALineEnd) {
  auto lines = Lines(MadeUpHistory(312));
  std::string text = Join(lines);
  // Finds the LF that ends draw 2's line; the 3 and the comma right behind it keep draws such as
  // 13 or 30 from matching.
  const std::size_t third = text.find("\n3,");
  text[third] = '\r';  // an old Mac line end between draws 2 and 3 joins them into one line
  const HistoryCsvParse got = ParseHistoryCsv(text);
  EXPECT_FALSE(got.ok());
  EXPECT_EQ(got.fault.line, 3);
}

}  // namespace
