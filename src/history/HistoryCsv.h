// The draw history as CSV text: writing it, and reading it back with every check of a history.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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

// How dates that are not yyyy-mm-dd are read: month first (04/28/1993) or day first
// (28.04.1993, 28/04/1993). Unknown leaves it to the file: a day above 12, or the draw calendar
// agreeing with one reading only.
enum class DateOrder { Unknown, Ymd, Mdy, Dmy };
// "yyyy-mm-dd", "mm/dd/yyyy", "dd/mm/yyyy" (Unknown: the three).
std::string DateOrderText(DateOrder order);

struct HistoryCsvOptions {
  DateOrder dateOrder = DateOrder::Unknown;
  // 0: the text is a whole history, draws 1 to N. Otherwise it adds to a history of this many
  // draws: its first draw may be any stored one or the next, and it may be as short as one draw.
  int appendTo = 0;
};

struct HistoryCsvParse {
  std::vector<DrawRecord> draws;             // oldest first; empty when refused
  int firstDraw = 1;                         // the number of draws[0]
  std::vector<int> lines;                    // the line of the text each draw stands on
  std::vector<std::string> ignoredColumns;   // header names the reader does not know, as written
  bool newestFirst = false;                  // the text ran backwards throughout
  DateOrder dateOrder = DateOrder::Unknown;  // how its dates were read (Unknown: none given)
  HistoryCsvFault fault;                     // line 0 when the text was accepted
  bool ok() const { return fault.line == 0; }
};

// Reads a history as it arrives, a piece at a time, in bounded memory. Accepted: an optional UTF-8
// byte order mark; LF, CRLF or (judged by the first line end) CR-only line ends; a header line
// naming the columns, its names in any case, separated by commas, semicolons or tabs (found from
// the header; the lines use the same); fields in double quotes; spaces around fields; blank lines;
// a separator at the end of every line. Columns, in any order: the draw number (draw, number, no,
// nr), the date (date: yyyy-mm-dd, or mm/dd/yyyy, dd/mm/yyyy, dd.mm.yyyy and the like, see
// DateOrder), and the five numbers either as n1..n5 (or ball1..ball5, number1..number5) or in one
// field (numbers, balls) as "6 7 9 11 15" or "6-7-9-11-15"; other columns are ignored and listed.
// The draw or the date may be left out, not both. Draws run 1..N in order, no gap or repeat
// (oldest first, or newest first throughout): from the draw column, or from the dates by the draw
// calendar when there is none; a date beside a draw number is either empty or that draw's date.
// Five distinct numbers 1..26 per draw, 312 to 32767 draws. The first fault ends the reading.
// A line's own faults are found as it arrives, the order of the draws once the text is whole.
class HistoryCsvReader {
 public:
  explicit HistoryCsvReader(HistoryCsvOptions options = {}) : options_(options) {}
  // The next bytes of the text. False once the text is refused: the rest need not be read.
  bool Feed(std::string_view bytes);
  // After the last bytes: the draws, or the fault that refused the text.
  HistoryCsvParse Finish();

  // One draw line as read, its order not yet checked.
  struct Row {
    int line = 0;
    std::int64_t draw = 0;  // saturated; 0 without a draw column
    std::string drawText;
    std::string dateText;            // empty when none
    std::array<int, 3> dateParts{};  // as written: year, month, day or the two and the year
    DrawRecord numbers{};
  };

 private:
  enum class LineEnds { Unknown, Lf, Cr };
  enum class DateShape { Unknown, YearFirst, YearLast };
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
  void EndLastLine();
  bool ReadHeader(std::string_view line);
  bool HasTheColumnsItNeeds(const Layout& best, const std::vector<std::string>& names,
                            const std::vector<std::string>& unknown);
  bool ReadDraw(std::string_view line);
  // The checks of one draw line, each refusing the line with its fault.
  bool HasItsFields(std::vector<std::string>& fields);
  bool ReadDrawNumber(const std::string& field, Row& row);
  bool ReadDate(std::string_view field, Row& row);
  bool ReadNumbers(const std::vector<std::string>& fields, Row& row);
  bool Refuse(int line, std::string fault);

  HistoryCsvOptions options_;
  LineEnds lineEnds_ = LineEnds::Unknown;
  bool pendingCr_ = false;  // a CR seen before the first line end, its LF not yet known
  std::string line_;        // the line being read
  int lineNumber_ = 0;      // of the last whole line
  bool headerSeen_ = false;
  Layout layout_;
  DateShape dateShape_ = DateShape::Unknown;  // fixed by the first date
  char dateApart_ = 0;                        // what stands between the parts of the first date
  std::string firstDate_;
  std::vector<Row> rows_;
  HistoryCsvParse result_;
};

// The whole text through a HistoryCsvReader.
HistoryCsvParse ParseHistoryCsv(std::string_view text, HistoryCsvOptions options = {});

// A history of `stored` draws continued by a text read with appendTo = stored.size(): the stored
// draws, then the text's draws past them. Every draw of the text that is already stored must be
// the same five numbers (in any order; the stored order stays); a difference is refused, naming
// the draw and its line.
struct HistoryAppend {
  std::vector<DrawRecord> draws;  // empty when refused
  int overlap = 0;                // draws of the text already stored
  int added = 0;
  HistoryCsvFault fault;
  bool ok() const { return fault.line == 0; }
};
HistoryAppend AppendToHistory(const std::vector<DrawRecord>& stored, const HistoryCsvParse& text);

// A field as the messages quote it: at most 20 characters (a longer one is cut and ends in "..."),
// control bytes, NUL and bytes that are not UTF-8 written as \xNN, characters that show as
// nothing (a byte-order mark in mid-file, zero-width spaces) as \uXXXX.
std::string ShownField(std::string_view field);
