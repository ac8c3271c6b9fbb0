// Writing the draw history as CSV and reading it back, refusing the first line that is not right.
#include "history/HistoryCsv.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr int FirstNumber = 1;
constexpr int LastNumber = 26;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The fields of one line: comma-separated, each plain or in double quotes ("" stands for one
// quote inside), spaces around them dropped. nullopt with *why set when the quotes do not close.
std::optional<std::vector<std::string>> SplitFields(std::string_view line, std::string* why) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '"') {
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
      while (i < line.size() && IsBlank(line[i])) ++i;
      if (i < line.size() && line[i] != ',') {
        *why = "text follows the closing quote of field " + std::to_string(fields.size() + 1);
        return std::nullopt;
      }
    } else {
      const std::size_t comma = line.find(',', i);
      const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
      field = std::string(Trim(line.substr(i, end - i)));
      i = end;
    }
    fields.push_back(std::move(field));
    if (i >= line.size()) break;
    ++i;  // the comma; a comma at the very end leaves one more, empty field
    if (i == line.size()) {
      fields.emplace_back();
      break;
    }
  }
  return fields;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A field as the messages quote it: short, so a stray long line does not flood the message.
std::string Quoted(const std::string& field) {
  constexpr std::size_t Shown = 24;
  if (field.size() <= Shown) return "\"" + field + "\"";
  return "\"" + field.substr(0, Shown) + "...\"";
}

// A field of decimal digits and nothing else; a longer one than int holds stays at INT32_MAX.
std::optional<std::int64_t> WholeNumber(const std::string& field) {
  if (field.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = std::min<std::int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return value;
}

// Why a number field is not a whole number; empty when it is one.
std::string NotAWholeNumber(const char* name, const std::string& field) {
  if (field.empty()) return std::string(name) + " is empty";
  return std::string(name) + " is " + Quoted(field) + ", not a whole number";
}

}  // namespace

std::string IsoDateText(const DrawDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
  return text;
}

std::string WriteHistoryCsv(const std::vector<DrawRecord>& draws) {
  std::string out(HistoryCsvHeader);
  out += '\n';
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

HistoryCsvParse ParseHistoryCsv(std::string_view text) {
  HistoryCsvParse result;
  auto refuse = [&](int line, std::string fault) {
    result.draws.clear();
    result.fault = {line, std::move(fault)};
    return result;
  };
  if (text.starts_with(Bom)) text.remove_prefix(Bom.size());

  bool headerSeen = false;
  bool hasDate = false;
  int lineNumber = 0;
  int previousLine = 0;  // the line of the draw before, for a repeat
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (Trim(line).empty()) continue;  // blank lines carry nothing

    std::string why;
    const auto split = SplitFields(line, &why);
    if (!split) return refuse(lineNumber, why);
    const std::vector<std::string>& fields = *split;

    if (!headerSeen) {
      std::string joined;
      for (std::size_t k = 0; k < fields.size(); ++k) joined += (k ? "," : "") + Lower(fields[k]);
      if (joined != HistoryCsvHeader && joined != HistoryCsvHeaderWithoutDate) {
        return refuse(lineNumber, "the first line is not the header " +
                                      std::string(HistoryCsvHeader) +
                                      " (the date column may be left out)");
      }
      headerSeen = true;
      hasDate = joined == HistoryCsvHeader;
      continue;
    }

    const std::size_t columns = hasDate ? 7 : 6;
    if (fields.size() != columns) {
      return refuse(lineNumber,
                    std::to_string(fields.size()) + " field" + (fields.size() == 1 ? "" : "s") +
                        ", expected " + std::to_string(columns) + ": " +
                        std::string(hasDate ? HistoryCsvHeader : HistoryCsvHeaderWithoutDate));
    }
    const std::int64_t expected = static_cast<std::int64_t>(result.draws.size()) + 1;
    if (expected > MaxHistoryDraws) {
      return refuse(lineNumber, "draw " + std::to_string(expected) +
                                    " is one too many: a history holds at most " +
                                    std::to_string(MaxHistoryDraws) + " draws");
    }

    const auto draw = WholeNumber(fields[0]);
    if (!draw) return refuse(lineNumber, NotAWholeNumber("the draw number", fields[0]));
    if (*draw != expected) {
      const std::string found = std::to_string(*draw);
      const std::string next = std::to_string(expected);
      if (*draw == expected - 1 && *draw >= 1) {
        return refuse(lineNumber, "draw " + found + " appears twice (also on line " +
                                      std::to_string(previousLine) + ")");
      }
      if (*draw > expected) {
        const std::string missing =
            *draw == expected + 1
                ? "draw " + next + " is missing"
                : "draws " + next + " to " + std::to_string(*draw - 1) + " are missing";
        return refuse(lineNumber,
                      missing + ": found draw " + found + " where draw " + next + " belongs");
      }
      return refuse(lineNumber, "draw " + found + " is out of order: draw " + next + " comes next");
    }
    const int index = static_cast<int>(expected - 1);

    std::size_t k = 1;
    if (hasDate) {
      const std::string& date = fields[k++];
      if (!date.empty()) {
        const std::string right = IsoDateText(DateOfDraw(static_cast<std::int16_t>(index)));
        if (date != right) {
          return refuse(lineNumber, "the date " + Quoted(date) + " is not the date of draw " +
                                        std::to_string(expected) + ", " + right);
        }
      }
    }

    DrawRecord record{};
    for (std::size_t j = 0; j < record.size(); ++j, ++k) {
      const std::string name = "n" + std::to_string(j + 1);
      const auto number = WholeNumber(fields[k]);
      if (!number) return refuse(lineNumber, NotAWholeNumber(name.c_str(), fields[k]));
      if (*number < FirstNumber || *number > LastNumber) {
        return refuse(lineNumber, name + " is " + fields[k] + ", outside 1..26");
      }
      record[j] = static_cast<std::uint8_t>(*number);
      for (std::size_t i = 0; i < j; ++i) {
        if (record[i] == record[j]) {
          return refuse(lineNumber, "the number " + std::to_string(*number) + " appears twice (n" +
                                        std::to_string(i + 1) + " and " + name + ")");
        }
      }
    }
    result.draws.push_back(record);
    previousLine = lineNumber;
  }

  // A short history is reported where its next draw was due: the line after the last.
  const int endLine = lineNumber + 1;
  if (!headerSeen) {
    return refuse(
        1, "the file is empty: a history starts with the header " + std::string(HistoryCsvHeader));
  }
  if (static_cast<int>(result.draws.size()) < MinHistoryDraws) {
    const std::size_t n = result.draws.size();
    return refuse(endLine, "the file ends after " + std::to_string(n) + " draw" +
                               (n == 1 ? "" : "s") + ": a history holds at least " +
                               std::to_string(MinHistoryDraws));
  }
  return result;
}
