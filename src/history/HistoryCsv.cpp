// Writing the draw history as CSV and reading it back, refusing the first line that is not right.
#include "history/HistoryCsv.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "history/DrawDays.h"

namespace {

// Turns a list of draws into CSV text and parses such text back, naming the line and cause of the
// first fault. Feed takes bytes in chunks cut at any point, finds the line ends and passes
// complete lines to EndLine, which gives the first non-blank one to ReadHeader and later ones to
// ReadDraw. ReadHeader settles the separator and column positions that ReadDraw relies on. The
// draws gathered so far tell which draw must come next, so lines have to arrive in order without
// gaps. Finish comes last: it handles an unended final line, checks the minimum length and moves
// the result out of the reader.
constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr int FirstNumber = 1;
constexpr int LastNumber = 26;
// The limit for a field quoted in a message, counting the "..." of a cut one but not the quotes
// around it.
constexpr std::size_t ShownChars = 20;
// A draw number longer than this is past every history; the value is not needed exactly.
constexpr std::size_t LongestNumber = 18;

// A tab counts as blank unless it is the separator: trimming it then would swallow the empty
// fields at the ends of a line.
std::string_view Trim(std::string_view s, char separator) {
  auto blank = [separator](char c) { return c == ' ' || (c == '\t' && separator != '\t'); };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string SeparatorName(char separator) {
  switch (separator) {
    case ';': return "semicolons";
    case '\t': return "tabs";
    default: return "commas";
  }
}

// The fields of one line: separated by `separator`, each plain or in double quotes ("" stands for
// one quote inside), spaces around them dropped. nullopt with *why set when the quotes do not
// close.
std::optional<std::vector<std::string>> SplitFields(std::string_view line, char separator,
                                                    std::string* why) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && (line[i] == ' ' || (line[i] == '\t' && separator != '\t'))) ++i;
  };
  // Each pass reads one field and the separator after it, so the result has one field even for an
  // empty line. The line "6, 7," gives "6", "7" and an empty third field.
  while (true) {
    skipBlanks();
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          // A doubled quote is content, so this must be tested before the quote is taken as the
          // closing one: "a""b" in quotes reads as a"b.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        field += line[i++];
      }
      if (!closed) {
        *why = "a quoted field has no closing quote";
        return std::nullopt;
      }
      skipBlanks();
      // After a closing quote only blanks and the separator may follow. The field is not in the
      // list yet, hence the size plus one in the message.
      if (i < line.size() && line[i] != separator) {
        *why = "text follows the closing quote of field " + std::to_string(fields.size() + 1);
        return std::nullopt;
      }
    } else {
      // A plain field runs to the next separator; a quote in the middle of it is ordinary text,
      // since only a leading quote opens a quoted field.
      const std::size_t next = line.find(separator, i);
      const std::size_t end = next == std::string_view::npos ? line.size() : next;
      field = std::string(Trim(line.substr(i, end - i), separator));
      i = end;
    }
    fields.push_back(std::move(field));
    if (i >= line.size()) break;
    ++i;  // the separator; one at the very end leaves one more, empty field
    if (i == line.size()) {
      fields.emplace_back();
      break;
    }
  }
  return fields;
}

std::string Quoted(std::string_view field) {
  return "\"" + ShownField(field) + "\"";
}

// The length of the UTF-8 sequence at s[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  // Lead bytes C0 and C1 could only start overlong forms and 80 to BF only continue a sequence, so
  // these fall through to 0, as do F5 and above.
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) low = 0xA0;   // no overlong form
    if (b == 0xED) high = 0x9F;  // no surrogate
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    // The same two limits for four bytes: below F0 90 the form is overlong, and above F4 8F the
    // value lies past U+10FFFF, the end of Unicode.
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
  }
  return n;
}

// Decimal digits and nothing else. The value saturates: only its size matters past the longest
// history, and the messages quote the digits as written.
std::optional<std::int64_t> WholeNumber(std::string_view field) {
  if (field.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    // Capping after every digit keeps the product far inside 64 bits however long the field is.
    // Once at INT32_MAX the value stays there: 99999999999 gives 2147483647. Leading zeros are
    // accepted, so "007" is 7.
    value = std::min<std::int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return value;
}

// Why a number field is not a whole number.
std::string NotAWholeNumber(const std::string& name, std::string_view field) {
  if (field.empty()) return name + " is empty";
  return name + " is " + Quoted(field) + ", not a whole number";
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// What a header name stands for: a Column and, for the numbers one by one, which (1..5).
enum class Column { Unknown, Draw, Date, Numbers, Number };

std::pair<Column, int> ColumnOf(std::string_view name) {
  // Case, spaces and the marks _ - . are dropped before comparing, so "Draw No." becomes "drawno"
  // and "N-1" becomes "n1".
  std::string key;
  for (char c : Lower(name))
    if (c != ' ' && c != '_' && c != '-' && c != '.') key += c;
  for (const char* n : {"draw", "number", "no", "nr", "drawno", "drawnr", "drawnumber", "#"})
    if (key == n) return {Column::Draw, 0};
  for (const char* n : {"date", "drawdate"})
    if (key == n) return {Column::Date, 0};
  for (const char* n : {"numbers", "balls", "winningnumbers"})
    if (key == n) return {Column::Numbers, 0};
  for (std::string_view prefix : {"n", "ball", "number", "num"}) {
    // The key must be exactly one digit longer than the prefix, so "number3" is the third number
    // while "n12" and "n6" stay unknown. A bare "number" was already taken as the draw number
    // above.
    if (key.size() == prefix.size() + 1 && key.starts_with(prefix) && key.back() >= '1' &&
        key.back() <= '5') {
      return {Column::Number, key.back() - '0'};
    }
  }
  return {Column::Unknown, 0};
}

// index counts from 0, one less than the draw number: draw 7 has index 6. It must fit in 16 bits,
// as the cast would change a larger one.
std::string DrawDayText(int index) {
  return IsoDateText(DateOfDraw(static_cast<std::int16_t>(index)));
}

// "draw 7" or "draw 7 of 1993-05-12" when the file numbers its draws by date.
std::string DrawName(int number, bool byDate) {
  std::string name = "draw " + std::to_string(number);
  if (byDate) name += " of " + DrawDayText(number - 1);
  return name;
}

}  // namespace

namespace {

// The code point of one whole UTF-8 sequence.
unsigned CodePoint(std::string_view utf8) {
  const auto b = static_cast<unsigned char>(utf8[0]);
  unsigned point = utf8.size() == 2 ? b & 0x1Fu : utf8.size() == 3 ? b & 0x0Fu : b & 0x07u;
  for (std::size_t k = 1; k < utf8.size(); ++k)
    point = point << 6 | (static_cast<unsigned char>(utf8[k]) & 0x3Fu);
  return point;
}

// Characters that take no room on a terminal: a byte-order mark in mid-file, zero-width spaces
// and joiners, direction marks, line and paragraph separators. Shown as \uXXXX so a message
// never quotes what looks like nothing.
bool IsInvisible(unsigned point) {
  return point == 0xFEFF || (point >= 0x200B && point <= 0x200F) || point == 0x2028 ||
         point == 0x2029 || point == 0x2060;
}

// How many characters one shown part takes: an escape its whole length, anything else one.
std::size_t EscapeWidth(const std::string& part) {
  return part.size() >= 4 && part.front() == '\\' ? part.size() : 1;
}

}  // namespace

std::string ShownField(std::string_view field) {
  std::vector<std::string> parts;  // one per character as shown
  for (std::size_t i = 0; i < field.size();) {
    const auto b = static_cast<unsigned char>(field[i]);
    if (b >= 0x20 && b < 0x7F) {
      parts.emplace_back(1, field[i++]);
    } else if (const std::size_t n = b >= 0x80 ? Utf8Length(field, i) : 0; n > 0) {
      if (const unsigned point = CodePoint(field.substr(i, n)); IsInvisible(point)) {
        char code[12];
        std::snprintf(code, sizeof code, "\\u%04X", point);
        parts.emplace_back(code);
      } else {
        parts.emplace_back(field.substr(i, n));
      }
      i += n;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      parts.emplace_back(hex);
      ++i;
    }
    if (parts.size() > ShownChars) break;  // enough to know it is cut
  }
  std::size_t chars = 0;
  for (const auto& p : parts) chars += EscapeWidth(p);
  std::string out;
  if (chars <= ShownChars && parts.size() <= ShownChars) {
    for (const auto& p : parts) out += p;
    return out;
  }
  // Cut whole characters (never half an escape) to leave room for the "...".
  std::size_t used = 0;
  for (const auto& p : parts) {
    const std::size_t width = EscapeWidth(p);
    if (used + width > ShownChars - 3) break;
    out += p;
    used += width;
  }
  return out + "...";
}

// Zero-padded to a fixed width. ReadDraw compares a date column with this text character by
// character, so a change of format here also changes which files are accepted.
std::string IsoDateText(const DrawDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return text;
}

std::string WriteHistoryCsv(const std::vector<DrawRecord>& draws) {
  std::string out(HistoryCsvHeader);
  out += '\n';
  // 32 bytes hold a line with a five-digit draw number: 5 for it, 1 comma, 10 for the date, 15 for
  // five two-digit numbers with their commas, 1 line end.
  out.reserve(draws.size() * 32 + out.size());
  for (std::size_t i = 0; i < draws.size(); ++i) {
    out += std::to_string(i + 1);
    out += ',';
    out += IsoDateText(DateOfDraw(static_cast<std::int16_t>(i)));
    for (std::uint8_t n : draws[i]) {
      out += ',';
      out += std::to_string(n);
    }
    out += '\n';
  }
  return out;
}

// Drops the draws read so far, so a refused file yields a fault and no partial history. Returns
// false for callers to pass straight on, which stops the reading.
bool HistoryCsvReader::Refuse(int line, std::string fault) {
  result_.draws.clear();
  result_.fault = {line, std::move(fault)};
  return false;
}

bool HistoryCsvReader::Append(char c) {
  // The first line may carry the byte order mark besides its bytes.
  const std::size_t limit = MaxCsvLineBytes + (lineNumber_ == 0 ? Bom.size() : 0);
  // Checked before the byte is added, so a file without line ends cannot grow the buffer past the
  // limit. lineNumber_ counts finished lines, so the one being gathered is the next.
  if (line_.size() >= limit) {
    return Refuse(lineNumber_ + 1,
                  "the line is longer than " + std::to_string(MaxCsvLineBytes) + " bytes");
  }
  line_ += c;
  return true;
}

bool HistoryCsvReader::Feed(std::string_view bytes) {
  if (!result_.ok()) return false;
  for (const char c : bytes) {
    // The CR may be the last byte of a chunk, so the decision waits for the next byte, in this
    // call or a later one. In "a\r\nb" the LF belongs to the same line end and is consumed; in
    // "a\rb" the b goes on to the tests below and starts the next line.
    if (pendingCr_) {  // the first line end was a CR: CRLF or CR alone decides for the file
      pendingCr_ = false;
      lineEnds_ = c == '\n' ? LineEnds::Lf : LineEnds::Cr;
      if (!EndLine()) return false;
      if (c == '\n') continue;
    }
    // The first line end fixes the style for the whole file. From then on a stray CR inside a line
    // of an LF file, or an LF in a CR file, is added to the line as content.
    if (c == '\n' && lineEnds_ != LineEnds::Cr) {
      lineEnds_ = LineEnds::Lf;
      if (line_.ends_with('\r')) line_.pop_back();
      if (!EndLine()) return false;
    } else if (c == '\r' && lineEnds_ == LineEnds::Cr) {
      if (!EndLine()) return false;
    } else if (c == '\r' && lineEnds_ == LineEnds::Unknown) {
      pendingCr_ = true;
    } else if (!Append(c)) {
      return false;
    }
  }
  return true;
}

bool HistoryCsvReader::EndLine() {
  ++lineNumber_;
  // Blank lines count towards this limit too, so a file of nothing but line ends is also stopped.
  if (lineNumber_ > MaxCsvLines) {
    return Refuse(lineNumber_, "more than " + std::to_string(MaxCsvLines) +
                                   " lines: a history holds at most " +
                                   std::to_string(MaxHistoryDraws) + " draws and a header");
  }
  std::string_view line = line_;
  if (lineNumber_ == 1 && line.starts_with(Bom)) line.remove_prefix(Bom.size());
  bool ok = true;
  // Blank lines are skipped but keep their number, even ahead of the header. Passing '\n' as the
  // separator makes Trim treat tabs as blank, so a line of tabs alone is skipped in a
  // tab-separated file as well.
  if (!Trim(line, '\n').empty()) ok = headerSeen_ ? ReadDraw(line) : ReadHeader(line);
  // Only now, since line is a view into this buffer while it is being read.
  line_.clear();
  return ok;
}

namespace {

constexpr std::string_view NotAHeader = "the first line is not a header: ";
constexpr std::string_view KnownColumns =
    " (the columns are draw, date, n1 to n5 or numbers, with commas, semicolons or tabs "
    "between them)";

}  // namespace

bool HistoryCsvReader::ReadHeader(std::string_view line) {
  const std::string notAHeader(NotAHeader);
  // The separator that splits the header into the most names.
  Layout best;
  std::vector<std::string> names;
  for (const char separator : {',', ';', '\t'}) {
    std::string why;
    const auto fields = SplitFields(line, separator, &why);
    if (!fields) return Refuse(lineNumber_, notAHeader + why);
    if (fields->size() > names.size()) {
      names = *fields;
      best.separator = separator;
    }
  }
  // A separator at the end of the line leaves no column.
  if (names.size() > 1 && names.back().empty()) names.pop_back();
  std::vector<std::string> unknown;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const auto [column, which] = ColumnOf(names[k]);
    int* slot = nullptr;
    switch (column) {
      case Column::Unknown: unknown.push_back(names[k]); break;
      case Column::Draw: slot = &best.draw; break;
      case Column::Date: slot = &best.date; break;
      case Column::Numbers: slot = &best.numbers; break;
      case Column::Number: slot = &best.number[std::size_t(which - 1)]; break;
    }
    if (slot != nullptr && *slot >= 0) {
      return Refuse(lineNumber_, notAHeader + "the columns " + Quoted(names[std::size_t(*slot)]) +
                                     " and " + Quoted(names[k]) + " are the same");
    }
    if (slot != nullptr) *slot = static_cast<int>(k);
    best.names +=
        (k ? std::string(1, best.separator == '\t' ? ' ' : best.separator) : "") + Lower(names[k]);
  }
  if (!HasTheColumnsItNeeds(best, names, unknown)) return false;
  best.columns = names.size();
  layout_ = best;
  result_.ignoredColumns = std::move(unknown);
  headerSeen_ = true;
  return true;
}

// A header names at least one known column, the five numbers in one way, and a draw or a date.
bool HistoryCsvReader::HasTheColumnsItNeeds(const Layout& best,
                                            const std::vector<std::string>& names,
                                            const std::vector<std::string>& unknown) {
  const std::string notAHeader(NotAHeader), known(KnownColumns);
  // A line without one known name is no header at all (a file that starts with its draws).
  const std::string firstUnknown =
      unknown.empty() ? std::string() : Quoted(unknown.front()) + " is not a column name";
  if (unknown.size() == names.size()) return Refuse(lineNumber_, notAHeader + firstUnknown + known);
  const std::string andUnknown = unknown.empty() ? std::string() : ", and " + firstUnknown;
  const int given = static_cast<int>(
      std::count_if(best.number.begin(), best.number.end(), [](int c) { return c >= 0; }));
  if (best.numbers >= 0 && given > 0)
    return Refuse(lineNumber_, notAHeader + "the numbers are both in one column and in n1 to n5");
  if (best.numbers < 0 && given < 5) {
    std::string missing;
    for (std::size_t j = 0; j < 5; ++j)
      if (best.number[j] < 0) missing += (missing.empty() ? "n" : ", n") + std::to_string(j + 1);
    return Refuse(lineNumber_, notAHeader + "no column for " + missing + andUnknown + known);
  }
  if (best.draw < 0 && best.date < 0)
    return Refuse(lineNumber_,
                  notAHeader + "it needs a draw or a date column" + andUnknown + known);
  return true;
}

namespace {

// Which shape of date the text is: year first with dashes, or the year last after two parts
// apart by one of / . - (the same both times). The parts as written.
std::optional<std::array<int, 3>> DateParts(std::string_view text, bool yearFirst,
                                            char* between = nullptr) {
  std::array<int, 3> parts{};
  std::size_t i = 0;
  char apart = 0;
  for (std::size_t p = 0; p < 3; ++p) {
    const bool year = yearFirst ? p == 0 : p == 2;
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 4) {
      parts[p] = parts[p] * 10 + (text[i] - '0');
      ++i;
    }
    const std::size_t length = i - start;
    if (year ? length != 4 : length < 1 || length > 2) return std::nullopt;
    if (p == 2) break;
    if (i == text.size()) return std::nullopt;
    const char c = text[i];
    if (yearFirst ? c != '-' : c != '/' && c != '.' && c != '-') return std::nullopt;
    if (apart != 0 && c != apart) return std::nullopt;
    apart = c;
    ++i;
  }
  if (i != text.size()) return std::nullopt;
  if (between != nullptr) *between = apart;
  return parts;
}

}  // namespace

bool HistoryCsvReader::ReadDate(std::string_view field, Row& row) {
  if (field.empty()) {
    if (layout_.draw < 0) return Refuse(lineNumber_, "the date is empty");
    return true;
  }
  row.dateText = std::string(field);
  const DateOrder given = options_.dateOrder;
  if (dateShape_ == DateShape::Unknown) {
    if (given == DateOrder::Ymd || (given == DateOrder::Unknown && DateParts(field, true)))
      dateShape_ = DateShape::YearFirst;
    else if (given != DateOrder::Unknown || DateParts(field, false))
      dateShape_ = DateShape::YearLast;
    if (dateShape_ == DateShape::Unknown) {
      return Refuse(lineNumber_, "the date " + Quoted(field) +
                                     " is not a date yyyy-mm-dd, mm/dd/yyyy or dd/mm/yyyy");
    }
    firstDate_ = ShownField(field);
  }
  const bool yearFirst = dateShape_ == DateShape::YearFirst;
  char apart = 0;
  const auto parts = DateParts(field, yearFirst, &apart);
  if (parts && dateApart_ == 0) dateApart_ = apart;
  if (!parts || apart != dateApart_) {
    if (given != DateOrder::Unknown && !parts) {
      return Refuse(lineNumber_, "the date " + Quoted(field) + " is not a date " +
                                     DateOrderText(given) + " (--date-format " +
                                     (given == DateOrder::Ymd   ? "ymd"
                                      : given == DateOrder::Mdy ? "mdy"
                                                                : "dmy") +
                                     ")");
    }
    return Refuse(lineNumber_, "the date " + Quoted(field) +
                                   " is not written as the dates before it (\"" + firstDate_ +
                                   "\")");
  }
  if (yearFirst && !ParseIsoDay(field)) {
    return Refuse(lineNumber_, "the date " + Quoted(field) + " is not a date yyyy-mm-dd");
  }
  row.dateParts = *parts;
  return true;
}

namespace {

// The numbers of one field apart by spaces, by one dash or comma, or both: "6 7 9", "6-7-9",
// "6, 7, 9". A dash or comma at the end leaves an empty number.
std::vector<std::string_view> NumbersOfOneField(std::string_view all) {
  std::vector<std::string_view> written;
  auto apart = [](char c) { return c == ' ' || c == '-' || c == ','; };
  std::size_t i = 0;
  while (true) {
    const std::size_t start = i;
    while (i < all.size() && !apart(all[i])) ++i;
    written.push_back(all.substr(start, i - start));
    if (i == all.size()) break;
    while (i < all.size() && all[i] == ' ') ++i;
    if (i < all.size() && all[i] != ' ' && apart(all[i])) ++i;  // one dash or comma
    while (i < all.size() && all[i] == ' ') ++i;
    if (i == all.size()) {
      written.emplace_back();
      break;
    }
  }
  return written;
}

}  // namespace

bool HistoryCsvReader::ReadDraw(std::string_view line) {
  std::string why;
  auto split = SplitFields(line, layout_.separator, &why);
  if (!split) return Refuse(lineNumber_, why);
  std::vector<std::string>& fields = *split;
  if (!HasItsFields(fields)) return false;
  Row row;
  row.line = lineNumber_;
  if (layout_.draw >= 0 && !ReadDrawNumber(fields[std::size_t(layout_.draw)], row)) return false;
  if (layout_.date >= 0 && !ReadDate(fields[std::size_t(layout_.date)], row)) return false;
  if (!ReadNumbers(fields, row)) return false;
  rows_.push_back(std::move(row));
  return true;
}

// The header's count of fields (a separator at the end of the line leaves no field), and room
// for one more draw.
bool HistoryCsvReader::HasItsFields(std::vector<std::string>& fields) {
  const Layout& l = layout_;
  if (fields.size() == l.columns + 1 && fields.back().empty()) fields.pop_back();
  if (fields.size() != l.columns) {
    std::string fault = std::to_string(fields.size()) + " field" + (fields.size() == 1 ? "" : "s") +
                        ", expected " + std::to_string(l.columns) + ": " + l.names;
    if (l.separator != ',') fault += " (separated by " + SeparatorName(l.separator) + ")";
    return Refuse(lineNumber_, fault);
  }
  if (rows_.size() >= static_cast<std::size_t>(MaxHistoryDraws) + 1) {
    return Refuse(lineNumber_, "draw " + std::to_string(MaxHistoryDraws + 1) +
                                   " is one too many: a history holds at most " +
                                   std::to_string(MaxHistoryDraws) + " draws");
  }
  return true;
}

bool HistoryCsvReader::ReadDrawNumber(const std::string& field, Row& row) {
  const auto number = WholeNumber(field);
  if (!number) return Refuse(lineNumber_, NotAWholeNumber("the draw number", field));
  row.draw = field.size() > LongestNumber ? INT32_MAX : *number;
  // Enough of it for the messages, which cut a long field anyway: a row stays small.
  row.drawText = field.substr(0, ShownChars + 4);
  return true;
}

// The five numbers as written, from their own columns or from the one field: each a whole
// number in 1..26, none twice.
bool HistoryCsvReader::ReadNumbers(const std::vector<std::string>& fields, Row& row) {
  std::vector<std::string_view> written;
  if (layout_.numbers >= 0) {
    const std::string& all = fields[std::size_t(layout_.numbers)];
    written = NumbersOfOneField(all);
    if (written.size() != 5) {
      return Refuse(lineNumber_, "the numbers " + Quoted(all) + " are " +
                                     std::to_string(written.size()) + ", expected 5");
    }
  } else {
    for (int column : layout_.number) written.push_back(fields[std::size_t(column)]);
  }
  DrawRecord& record = row.numbers;
  for (std::size_t j = 0; j < record.size(); ++j) {
    const std::string name = "n" + std::to_string(j + 1);
    const auto number = WholeNumber(written[j]);
    if (!number) return Refuse(lineNumber_, NotAWholeNumber(name, written[j]));
    if (*number < FirstNumber || *number > LastNumber) {
      return Refuse(lineNumber_, name + " is " + ShownField(written[j]) + ", outside 1..26");
    }
    record[j] = static_cast<std::uint8_t>(*number);
    for (std::size_t i = 0; i < j; ++i) {
      if (record[i] == record[j]) {
        return Refuse(lineNumber_, "the number " + std::to_string(*number) + " appears twice (n" +
                                       std::to_string(i + 1) + " and " + name + ")");
      }
    }
  }
  return true;
}

namespace {

using Row = HistoryCsvReader::Row;

// The day a date stands for in a reading; nullopt when it is no day of the calendar.
std::optional<CalendarDay> DayOf(const Row& row, DateOrder order) {
  const auto& p = row.dateParts;
  CalendarDay day;
  switch (order) {
    case DateOrder::Mdy: day = {p[2], p[0], p[1]}; break;
    case DateOrder::Dmy: day = {p[2], p[1], p[0]}; break;
    default: day = {p[0], p[1], p[2]}; break;
  }
  if (day.Month < 1 || day.Month > 12 || day.Day < 1 || day.Day > 31) return std::nullopt;
  return ParseIsoDay(IsoDayText(day));
}

struct Settled {
  std::vector<DrawRecord> draws;
  std::vector<int> lines;
  int firstDraw = 1;
  bool newestFirst = false;
  HistoryCsvFault fault;
};

// The draws of the rows in the order they run, under one reading of the dates, or the first fault
// of that order. `whole`: the rows are the whole text (else a part before a line's fault, which
// a newest-first text may start anywhere).
Settled SettleRows(const std::vector<Row>& rows, bool byDate, DateOrder order, int appendTo,
                   bool whole) {
  Settled out;
  auto refuse = [&](int line, std::string fault) {
    if (out.newestFirst) fault += " (the file runs newest first)";
    out.draws.clear();
    out.lines.clear();
    out.fault = {line, std::move(fault)};
    return out;
  };
  auto dayText = [](const Row& r) { return ShownField(r.dateText); };
  auto invalidDay = [&](const Row& r) {
    return "the date " + Quoted(r.dateText) + " is no day of the calendar read as " +
           DateOrderText(order);
  };

  // Newest first: the first draw after the second and after the last.
  auto key = [&](const Row& r) -> std::optional<std::int64_t> {
    if (!byDate) return r.draw;
    const auto day = DayOf(r, order);
    if (!day) return std::nullopt;
    return std::int64_t{day->Year} * 10000 + day->Month * 100 + day->Day;
  };
  if (rows.size() >= 2) {
    const auto first = key(rows.front()), second = key(rows[1]), last = key(rows.back());
    out.newestFirst = first && second && last && *first > *second && *first > *last;
  }

  std::int64_t expected = 0;
  int previousLine = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Row& r = rows[out.newestFirst ? rows.size() - 1 - k : k];
    std::string why;
    // The draw this line holds: from its number, or from its date by the calendar.
    std::int64_t draw = 0;
    std::string found;  // the line's draw as the messages name it
    if (!byDate) {
      draw = r.draw;
      found = "draw " + ShownField(r.drawText);
    } else {
      const auto day = DayOf(r, order);
      if (!day) return refuse(r.line, invalidDay(r));
      const auto index = DrawIndexOn(*day, MaxHistoryDraws - 1, &why);
      if (!index) return refuse(r.line, why);
      draw = *index + 1;
      found = dayText(r) + ", the date of draw " + std::to_string(draw);
    }
    if (k == 0) {
      // An addition starts at any stored draw or the next; a newest-first part anywhere.
      const bool free = (appendTo > 0 || (out.newestFirst && !whole)) && draw >= 1 &&
                        draw <= (appendTo > 0 ? appendTo + 1 : MaxHistoryDraws);
      expected = free ? draw : appendTo + 1;
      out.firstDraw = static_cast<int>(expected);
    }
    if (expected > MaxHistoryDraws) {
      return refuse(r.line, "draw " + std::to_string(expected) +
                                " is one too many: a history holds at most " +
                                std::to_string(MaxHistoryDraws) + " draws");
    }
    if (!byDate && draw > MaxHistoryDraws) {
      return refuse(r.line, found + " is past draw " + std::to_string(MaxHistoryDraws) +
                                ", the last a history holds: draw " + std::to_string(expected) +
                                " comes next");
    }
    if (draw != expected) {
      const std::string next = DrawName(static_cast<int>(expected), byDate);
      if (draw == expected - 1 && draw >= 1 && k > 0) {
        return refuse(r.line, DrawName(static_cast<int>(draw), byDate) +
                                  " appears twice (also on line " + std::to_string(previousLine) +
                                  ")");
      }
      if (draw > expected) {
        const std::string missing =
            draw == expected + 1
                ? next + " is missing"
                : "draws " + std::to_string(expected) + " to " + std::to_string(draw - 1) +
                      (byDate ? " (" + DrawDayText(static_cast<int>(expected - 1)) + " to " +
                                    DrawDayText(static_cast<int>(draw - 2)) + ")"
                              : std::string()) +
                      " are missing";
        const std::string where =
            byDate ? found : found + " where draw " + std::to_string(expected) + " belongs";
        // A file of the newest draws alone is an addition.
        const std::string addition =
            k == 0 && appendTo == 0 ? "; import --append adds draws after the stored ones" : "";
        return refuse(r.line, missing + ": found " + where + addition);
      }
      return refuse(r.line,
                    found + (byDate ? ", is" : " is") + " out of order: " + next + " comes next");
    }
    const int index = static_cast<int>(expected - 1);
    if (!byDate && !r.dateText.empty()) {
      const auto day = DayOf(r, order);
      const std::string right = DrawDayText(index);
      if (!day || IsoDayText(*day) != right) {
        return refuse(r.line, "the date " + Quoted(r.dateText) + " is not the date of draw " +
                                  std::to_string(expected) + ", " + right);
      }
    }
    out.draws.push_back(r.numbers);
    out.lines.push_back(r.line);
    previousLine = r.line;
    ++expected;
  }
  return out;
}

// Of the two readings of dates that end in the year, month first (0) and day first (1): the one
// that fits; with neither, the one more of the dates fit, whose fault is reported. When both fit
// but some date reads as two different days, `ambiguous` is set to its row.
std::size_t PickDateReading(const std::vector<Row>& rows, const std::vector<Settled>& settled,
                            const Row** ambiguous) {
  const bool m = settled[0].fault.line == 0, d = settled[1].fault.line == 0;
  // Both readings fit: the same days unless some date has two different parts.
  const auto differs = std::find_if(rows.begin(), rows.end(), [](const Row& r) {
    return !r.dateText.empty() && r.dateParts[0] != r.dateParts[1];
  });
  if (m && d && differs != rows.end()) {
    *ambiguous = &*differs;
    return 0;
  }
  if (m != d) return m ? 0 : 1;
  if (m) return 0;
  const auto fitting = [&](DateOrder order) {
    return std::count_if(rows.begin(), rows.end(), [&](const Row& r) {
      return !r.dateText.empty() && DayOf(r, order).has_value();
    });
  };
  return fitting(DateOrder::Dmy) > fitting(DateOrder::Mdy) ? 1 : 0;
}

}  // namespace

std::string DateOrderText(DateOrder order) {
  switch (order) {
    case DateOrder::Ymd: return "yyyy-mm-dd";
    case DateOrder::Mdy: return "mm/dd/yyyy";
    case DateOrder::Dmy: return "dd/mm/yyyy";
    case DateOrder::Unknown: break;
  }
  return "yyyy-mm-dd, mm/dd/yyyy or dd/mm/yyyy";
}

// A CR at the very end, or a last line without a line end, still ends its line.
void HistoryCsvReader::EndLastLine() {
  if (!result_.ok()) return;
  if (pendingCr_) {
    pendingCr_ = false;
    EndLine();
  }
  if (result_.ok() && !line_.empty()) EndLine();
}

HistoryCsvParse HistoryCsvReader::Finish() {
  EndLastLine();
  const bool whole = result_.ok();
  if (whole && !headerSeen_) {
    Refuse(1,
           "the file is empty: a history starts with the header " + std::string(HistoryCsvHeader));
    return std::move(result_);
  }

  // The order of the rows read so far. When a line was refused, a fault of the order on a line
  // before it comes first.
  const bool byDate = layout_.draw < 0;
  std::vector<DateOrder> readings{DateOrder::Ymd};
  if (dateShape_ == DateShape::YearLast) {
    readings = options_.dateOrder != DateOrder::Unknown
                   ? std::vector<DateOrder>{options_.dateOrder}
                   : std::vector<DateOrder>{DateOrder::Mdy, DateOrder::Dmy};
  }
  std::vector<Settled> settled;
  for (DateOrder order : readings)
    settled.push_back(SettleRows(rows_, byDate, order, options_.appendTo, whole));
  std::size_t pick = 0;
  if (settled.size() == 2) {
    const Row* ambiguous = nullptr;
    pick = PickDateReading(rows_, settled, &ambiguous);
    if (ambiguous != nullptr) {
      if (!whole) return std::move(result_);
      Refuse(ambiguous->line, "the dates read both as mm/dd/yyyy and as dd/mm/yyyy (" +
                                  ShownField(ambiguous->dateText) +
                                  "): say which with --date-format mdy or --date-format dmy");
      return std::move(result_);
    }
  }
  Settled& s = settled[pick];
  if (s.fault.line != 0 && (whole || s.fault.line < result_.fault.line)) {
    Refuse(s.fault.line, std::move(s.fault.fault));
    return std::move(result_);
  }
  if (!whole) return std::move(result_);

  const std::size_t n = s.draws.size();
  if (options_.appendTo == 0 && static_cast<int>(n) < MinHistoryDraws) {
    // A short history is reported where its next draw was due: the line after the last.
    Refuse(lineNumber_ + 1, "the file ends after " + std::to_string(n) + " draw" +
                                (n == 1 ? "" : "s") + ": a history holds at least " +
                                std::to_string(MinHistoryDraws));
    return std::move(result_);
  }
  if (n == 0) {
    Refuse(lineNumber_ + 1, "the file holds no draws");
    return std::move(result_);
  }
  result_.draws = std::move(s.draws);
  result_.lines = std::move(s.lines);
  result_.firstDraw = s.firstDraw;
  result_.newestFirst = s.newestFirst;
  result_.dateOrder = dateShape_ == DateShape::Unknown ? DateOrder::Unknown : readings[pick];
  return std::move(result_);
}

HistoryCsvParse ParseHistoryCsv(std::string_view text, HistoryCsvOptions options) {
  HistoryCsvReader reader(options);
  reader.Feed(text);
  return reader.Finish();
}

HistoryAppend AppendToHistory(const std::vector<DrawRecord>& stored, const HistoryCsvParse& text) {
  HistoryAppend out;
  out.draws = stored;
  auto sorted = [](DrawRecord d) {
    std::sort(d.begin(), d.end());
    return d;
  };
  auto shown = [](const DrawRecord& d) {
    std::string t;
    for (auto n : d) t += (t.empty() ? "" : " ") + std::to_string(n);
    return t;
  };
  for (std::size_t i = 0; i < text.draws.size(); ++i) {
    const std::size_t number = static_cast<std::size_t>(text.firstDraw) + i;
    if (number <= stored.size()) {
      const DrawRecord& have = stored[number - 1];
      if (sorted(have) != sorted(text.draws[i])) {
        out.draws.clear();
        out.fault = {text.lines[i], "draw " + std::to_string(number) + " is " +
                                        shown(text.draws[i]) + " here but " + shown(have) +
                                        " in the history"};
        return out;
      }
      ++out.overlap;
    } else {
      out.draws.push_back(text.draws[i]);
      ++out.added;
    }
  }
  return out;
}
