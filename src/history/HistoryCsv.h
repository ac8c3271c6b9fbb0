// The draw history as CSV text: writing it, and reading it back with every check of a history.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "history/DrawCalendar.h"
#include "history/DrawHistory.h"

// The header line WriteHistoryCsv writes.
inline constexpr std::string_view HistoryCsvHeader = "draw,date,n1,n2,n3,n4,n5";

// A history fills the ring at least once, and TotalDraws is a signed 16-bit count.
constexpr int MinHistoryDraws = RingDrawSlots;  // 312
constexpr int MaxHistoryDraws = MaxTotalDraws;  // 32767

// The bounds of a text read as a history, so that no input can take unbounded memory or time: a
// line (without its line end) holds at most MaxCsvLineBytes, and the text at most MaxCsvLines
// lines, blank ones included (the header and every draw twice over).
constexpr std::size_t MaxCsvLineBytes = 4096;
constexpr int MaxCsvLines = 2 * (MaxHistoryDraws + 1);

// "1993-04-28".
std::string IsoDateText(const DrawDate& date);

// The header, then one line per draw (oldest first): draw number, the date of the draw (IsoDateText
// of DateOfDraw) and the five numbers in stored order, each line ending in LF.
std::string WriteHistoryCsv(const std::vector<DrawRecord>& draws);

// Where and why a text is not a history.
struct HistoryCsvFault {
  int line = 0;       // 1-based line of the text
  std::string fault;  // what is wrong there, for "line N: fault"
};

struct HistoryCsvParse {
  std::vector<DrawRecord> draws;  // oldest first; empty when refused
  HistoryCsvFault fault;          // line 0 when the text was accepted
  bool ok() const { return fault.line == 0; }
};

// Reads a history as it arrives, a piece at a time, in bounded memory. Accepted: an optional UTF-8
// byte order mark; LF, CRLF or (judged by the first line end) CR-only line ends; a header line
// naming the columns, its names in any case, separated by commas, semicolons or tabs (found from
// the header; the lines use the same); fields in double quotes; spaces around fields; blank lines.
// Columns, in any order: the draw number (draw, number, no, nr), the date (date, yyyy-mm-dd), and
// the five numbers either as n1..n5 (or ball1..ball5, number1..number5) or in one field (numbers,
// balls) as "6 7 9 11 15" or "6-7-9-11-15". The draw or the date may be left out, not both. Draws
// run 1..N in order, no gap or repeat: from the draw column, or from the dates by the draw
// calendar when there is none; a date beside a draw number is either empty or that draw's date.
// Five distinct numbers 1..26 per draw, 312 to 32767 draws. The first fault ends the reading.
class HistoryCsvReader {
 public:
  // The next bytes of the text. False once the text is refused: the rest need not be read.
  bool Feed(std::string_view bytes);
  // After the last bytes: the draws, or the fault that refused the text.
  HistoryCsvParse Finish();

 private:
  enum class LineEnds { Unknown, Lf, Cr };
  // Where each column's value is; -1 where the header has no such column.
  struct Layout {
    char separator = ',';
    std::size_t columns = 0;
    int draw = -1;
    int date = -1;
    int numbers = -1;                               // the five in one field
    std::array<int, 5> number{-1, -1, -1, -1, -1};  // n1..n5
    std::string names;                              // the header's names as the messages list them
  };

  bool Append(char c);
  bool EndLine();
  bool ReadHeader(std::string_view line);
  bool ReadDraw(std::string_view line);
  bool Refuse(int line, std::string fault);

  LineEnds lineEnds_ = LineEnds::Unknown;
  bool pendingCr_ = false;  // a CR seen before the first line end, its LF not yet known
  std::string line_;        // the line being read
  int lineNumber_ = 0;      // of the last whole line
  bool headerSeen_ = false;
  Layout layout_;
  int previousLine_ = 0;  // the line of the draw before, for a repeat
  HistoryCsvParse result_;
};

// The whole text through a HistoryCsvReader.
HistoryCsvParse ParseHistoryCsv(std::string_view text);

// A field as the messages quote it: at most 20 characters (a longer one is cut and ends in "..."),
// control bytes, NUL and bytes that are not UTF-8 written as \xNN, characters that show as
// nothing (a byte-order mark in mid-file, zero-width spaces) as \uXXXX.
std::string ShownField(std::string_view field);
