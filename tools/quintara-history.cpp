// quintara-history: exports, imports and checks the draw history, and prints analysis figures.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/RandomSource.h"
#include "history/DrawCalendar.h"
#include "history/DrawHistory.h"
#include "history/HistoryCsv.h"
#include "history/HistoryStore.h"
#include "platform/DataPaths.h"
#include "platform/InstanceLock.h"
#include "program/Reports.h"

namespace {

constexpr int Done = 0;
constexpr int IoError = 1;
constexpr int BadInput = 2;

constexpr const char* MainUsage =
    "usage: quintara-history COMMAND [ARGUMENTS]\n"
    "The draw history of quintara as CSV, and the figures of its analyses.\n"
    "\n"
    "  export [FILE]            the history as CSV, to FILE or to standard output\n"
    "  import FILE [--dry-run]  replace the history with the draws of a CSV file\n"
    "  check                    check the history file as quintara does when it starts\n"
    "  report NAME [OPTIONS]    the figures of one analysis, as CSV or with --json as JSON\n"
    "  help [COMMAND]           this text, or the help of one command (also COMMAND --help)\n"
    "\n"
    "The history file is $XDG_DATA_HOME/quintara/history.sqlite3 (~/.local/share/quintara/\n"
    "history.sqlite3 when XDG_DATA_HOME is unset). Until there is one, quintara shows its\n"
    "built-in draws, and so does this tool.\n"
    "\n"
    "Exit status: 0 done, 1 an I/O error or quintara running (import), 2 bad input or usage.\n";

constexpr const char* ExportUsage =
    "usage: quintara-history export [FILE]\n"
    "Writes the history (the history file, or the built-in draws when there is none) as CSV to\n"
    "FILE, or to standard output without FILE or with -. The header is\n"
    "  draw,date,n1,n2,n3,n4,n5\n"
    "then one line per draw, oldest first: the draw number from 1, its date (yyyy-mm-dd) and its\n"
    "five numbers in the order they were entered. A history file that fails the start-up check is\n"
    "not exported (exit 2).\n";

constexpr const char* ImportUsage =
    "usage: quintara-history import FILE [--dry-run]\n"
    "Replaces the whole history with the draws of a CSV file (- reads standard input), in the\n"
    "form export writes. The date column may be left out, or a date left empty; a date that is\n"
    "given must be that draw's date. LF or CRLF line ends and a UTF-8 byte order mark are fine.\n"
    "\n"
    "The whole file is checked first: five distinct numbers 1..26 per draw, draws numbered 1..N\n"
    "in order without gaps or repeats, 312 to 32767 draws. On the first bad line it says which\n"
    "line and what is wrong, writes nothing and exits 2. Otherwise the draws replace the history\n"
    "in one transaction: the file then holds either all old or all new draws.\n"
    "\n"
    "  --dry-run  only check; write nothing\n"
    "\n"
    "quintara must not be running (exit 1: \"quintara is running; close it first\"). A history\n"
    "file that fails the start-up check is left as it is (exit 2).\n";

constexpr const char* CheckUsage =
    "usage: quintara-history check\n"
    "Runs the start-up check of quintara on the history file, reading it only, and says what it\n"
    "found. Exit 0 when the file is sound or there is none (quintara then uses its built-in\n"
    "draws), 2 when quintara would refuse it.\n";

constexpr const char* ReportUsage =
    "usage: quintara-history report NAME [OPTIONS] [--json]\n"
    "The figures of one analysis over the history, computed as its screen computes them, as CSV\n"
    "(a header line, then one line per row) or with --json as one JSON object.\n"
    "\n"
    "  frequency   [--window 1..5]              number,count\n"
    "  regression  [--number N]                 one row per window 1..5: window,draws,hits,\n"
    "                                           frequency_percent,slope_per_1000,r,\n"
    "                                           r_squared_percent and the screen's texts\n"
    "  conjunction [--number N] [--window 1..5] number,count,tested\n"
    "  overdue                                  number,raw_score,score,rating (0..10)\n"
    "  skips       [--number N] [--window 1..6] skip,count (skip 99: 99 draws or more)\n"
    "  freqchart   [--to DRAW]                  number,count from draw 1 to DRAW\n"
    "  trend       [--number N] [--from DRAW]   draw,date,y,value for up to 600 draws\n"
    "  random      [--clock SECONDS]            slot,number\n"
    "\n"
    "Windows: 1 the last 312 draws, 2 the last 156, 3 the last 78, 4 the last 39, 5 the last 20,\n"
    "6 (skips) every draw. N is a number 1..26, DRAW a draw number 1..the newest. The defaults "
    "are\n"
    "what the screens open with: window 1, number 1, --to the newest draw, --from draw 1.\n"
    "--clock fixes the time of day (seconds since midnight, to the millisecond) that seeds the\n"
    "random numbers. Empty CSV fields (JSON null) have no value: r without a correlation.\n";

void Print(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
}

int Help(const char* page) {
  std::fputs(page, stdout);
  return Done;
}

int Fail(int status, const std::string& message) {
  Print(stderr, "quintara-history: " + message + "\n");
  return status;
}

int UsageError(const std::string& command, const std::string& message) {
  const std::string help = command.empty() ? "--help" : command + " --help";
  return Fail(BadInput, message + " (see quintara-history " + help + ")");
}

// Writes all of text to the stream and flushes it; false on a write error (a full disk, a
// closed pipe).
bool WriteAll(std::FILE* stream, const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

std::optional<std::string> ReadAll(std::FILE* stream) {
  std::string text;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, n);
  if (std::ferror(stream)) return std::nullopt;
  return text;
}

// Writes text as the file at path. A regular file (or a new one) is written under a temporary
// name beside it and then renamed, so the path never holds half an export, which could import as
// a shorter history; a device or pipe is written directly. Returns why it failed, or nothing.
std::string WriteFileWhole(const std::string& path, const std::string& text) {
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return "cannot open " + path + ": " + std::strerror(errno);
    const bool written = WriteAll(out, text);
    const int error = errno;
    if (std::fclose(out) != 0 || !written) {
      return "cannot write " + path + ": " + std::strerror(error);
    }
    return {};
  }
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return "cannot create " + path + ": " + std::strerror(errno);
  // Keep an existing file's permissions; a new one gets the usual ones for the umask.
  mode_t mode = st.st_mode & 07777;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  std::FILE* out = ::fdopen(fd, "wb");
  bool written = out != nullptr && WriteAll(out, text);
  int error = errno;
  if (out == nullptr) {
    ::close(fd);
  } else if (std::fclose(out) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && std::rename(temp.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(temp.c_str());
    return "cannot write " + path + ": " + std::strerror(error);
  }
  return {};
}

std::string HistoryPath() {
  return DefaultHistoryPath(ProcessEnv);
}

std::vector<DrawRecord> TableDraws() {
  std::vector<DrawRecord> draws;
  for (int i = 0; i < ArchiveDrawCount(); ++i) draws.push_back(ArchiveRow(i));
  return draws;
}

std::string DrawSpan(const std::vector<DrawRecord>& draws) {
  const int last = static_cast<int>(draws.size());
  return std::to_string(last) + " draws, draw 1 on " + IsoDateText(DateOfDraw(0)) + " to draw " +
         std::to_string(last) + " on " +
         IsoDateText(DateOfDraw(static_cast<std::int16_t>(last - 1)));
}

// Loads the history into the tables as quintara would: the file, or the built-in draws without
// one. Returns an exit status when the file cannot be used.
std::optional<int> LoadTables() {
  const std::string path = HistoryPath();
  HistoryFileContents contents = ReadHistoryFile(path);
  switch (contents.state) {
    case HistoryFileState::Missing:
      LoadBuiltInHistory();
      return std::nullopt;
    case HistoryFileState::Valid:
      if (!LoadHistory(contents.draws)) return Fail(BadInput, path + ": the draws do not load");
      return std::nullopt;
    case HistoryFileState::Refused:
      break;
  }
  return Fail(BadInput, contents.message);
}

bool WantsHelp(const std::vector<std::string_view>& args) {
  for (std::string_view a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

int Export(const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return Help(ExportUsage);
  std::optional<std::string> file;
  for (std::string_view a : args) {
    if (a.starts_with("-") && a != "-")
      return UsageError("export", "unknown option " + std::string(a));
    if (file) return UsageError("export", "one FILE at most");
    file = std::string(a);
  }
  if (auto status = LoadTables()) return *status;
  const std::string csv = WriteHistoryCsv(TableDraws());
  if (!file || *file == "-") {
    if (!WriteAll(stdout, csv)) return Fail(IoError, "cannot write to standard output");
    return Done;
  }
  if (const std::string why = WriteFileWhole(*file, csv); !why.empty()) return Fail(IoError, why);
  return Done;
}

int Import(const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return Help(ImportUsage);
  std::optional<std::string> file;
  bool dryRun = false;
  for (std::string_view a : args) {
    if (a == "--dry-run") {
      dryRun = true;
    } else if (a.starts_with("-") && a != "-") {
      return UsageError("import", "unknown option " + std::string(a));
    } else if (file) {
      return UsageError("import", "one FILE only");
    } else {
      file = std::string(a);
    }
  }
  if (!file) return UsageError("import", "the CSV FILE to import is missing");

  const bool fromStdin = *file == "-";
  const std::string name = fromStdin ? "standard input" : *file;
  std::optional<std::string> text;
  if (fromStdin) {
    text = ReadAll(stdin);
  } else if (std::FILE* in = std::fopen(file->c_str(), "rb")) {
    text = ReadAll(in);
    std::fclose(in);
  } else {
    return Fail(IoError, "cannot open " + name + ": " + std::strerror(errno));
  }
  if (!text) return Fail(IoError, "cannot read " + name);

  const HistoryCsvParse parsed = ParseHistoryCsv(*text);
  if (!parsed.ok()) {
    return Fail(BadInput, name + ": line " + std::to_string(parsed.fault.line) + ": " +
                              parsed.fault.fault +
                              "\nNothing was imported; the history is unchanged.");
  }

  const std::string path = HistoryPath();
  if (path.empty())
    return Fail(IoError, "no place for the history file: neither XDG_DATA_HOME nor HOME is set");
  if (dryRun) {
    // The file that would be replaced must pass the start-up check too.
    const HistoryFileContents current = ReadHistoryFile(path);
    if (current.state == HistoryFileState::Refused) {
      return Fail(BadInput, current.message + "\nIt would not be replaced.");
    }
    Print(stdout,
          name + ": " + DrawSpan(parsed.draws) + ": fit to import (dry run, nothing written)\n");
    return Done;
  }

  InstanceLock lock;  // held until the import is over: quintara cannot start meanwhile
  if (!lock.TryAcquire()) return Fail(IoError, "quintara is running; close it first");
  const HistoryFileContents current = ReadHistoryFile(path);
  if (current.state == HistoryFileState::Refused) {
    return Fail(BadInput,
                current.message + "\nIt is left as it is: move it away to import into a new file.");
  }
  const SaveResult saved = ReplaceHistory(path, parsed.draws);
  if (!saved.saved) return Fail(IoError, saved.message);
  Print(stdout, "imported " + DrawSpan(parsed.draws) + " into " + path + "\n");
  return Done;
}

int Check(const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return Help(CheckUsage);
  if (!args.empty()) return UsageError("check", "check takes no arguments");
  const std::string path = HistoryPath();
  const HistoryFileContents contents = ReadHistoryFile(path);
  switch (contents.state) {
    case HistoryFileState::Missing:
      LoadBuiltInHistory();
      Print(
          stdout,
          (path.empty()
               ? std::string("no place for a history file (neither XDG_DATA_HOME nor HOME is set)")
               : "no history file at " + path) +
              ": quintara uses its built-in " + DrawSpan(TableDraws()) + "\n");
      return Done;
    case HistoryFileState::Valid:
      Print(stdout, path + ": sound: " + DrawSpan(contents.draws) + "\n");
      return Done;
    case HistoryFileState::Refused:
      break;
  }
  return Fail(BadInput,
              contents.message + "\nquintara refuses to start with it; it is left as it is.");
}

// Seconds since midnight with up to three decimals, read as text so 0.001 is one millisecond.
std::optional<std::int64_t> ParseClock(std::string_view text) {
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  std::int64_t seconds = 0;
  if (whole.empty() || whole.size() > 5) return std::nullopt;
  for (char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    seconds = seconds * 10 + (c - '0');
  }
  if (seconds >= 86400) return std::nullopt;
  std::int64_t ms = seconds * 1000;
  if (dot != std::string_view::npos) {
    const std::string_view decimals = text.substr(dot + 1);
    if (decimals.empty() || decimals.size() > 3) return std::nullopt;
    std::int64_t scale = 100;
    for (char c : decimals) {
      if (c < '0' || c > '9') return std::nullopt;
      ms += (c - '0') * scale;
      scale /= 10;
    }
  }
  return ms;
}

std::optional<int> ParseWhole(std::string_view text) {
  int value = 0;
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

struct ReportKind {
  std::vector<std::string> options;  // the value options it takes, "--window"...
  int lastWindow = 5;
};

const std::map<std::string, ReportKind>& ReportKinds() {
  static const std::map<std::string, ReportKind> kinds = {
      {"frequency", {{"--window"}}},
      {"regression", {{"--number"}}},
      {"conjunction", {{"--number", "--window"}}},
      {"overdue", {{}}},
      {"skips", {{"--number", "--window"}, 6}},
      {"freqchart", {{"--to"}}},
      {"trend", {{"--number", "--from"}}},
      {"random", {{"--clock"}}},
  };
  return kinds;
}

int RunReport(const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return Help(ReportUsage);
  if (args.empty()) return UsageError("report", "the report NAME is missing");
  const std::string name(args[0]);
  const auto kind = ReportKinds().find(name);
  if (kind == ReportKinds().end()) return UsageError("report", "no report named " + name);

  bool json = false;
  std::map<std::string, std::string> given;
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string option(args[i]);
    if (option == "--json") {
      json = true;
      continue;
    }
    std::optional<std::string> value;
    if (const std::size_t eq = option.find('=');
        option.starts_with("--") && eq != std::string::npos) {
      value = option.substr(eq + 1);
      option.erase(eq);
    }
    const auto& allowed = kind->second.options;
    if (std::find(allowed.begin(), allowed.end(), option) == allowed.end()) {
      return UsageError("report", "report " + name + " takes no " + option);
    }
    if (!value) {
      if (i + 1 == args.size()) return UsageError("report", option + " needs a value");
      value = std::string(args[++i]);
    }
    given[option] = *value;
  }

  if (auto status = LoadTables()) return *status;

  // Each value option with the range it must lie in; the screens' opening selection by default.
  auto option = [&](const std::string& opt, int low, int high, int fallback) -> std::optional<int> {
    const auto it = given.find(opt);
    if (it == given.end()) return fallback;
    const auto v = ParseWhole(it->second);
    if (!v || *v < low || *v > high) return std::nullopt;
    return *v;
  };
  int window = 1, number = 1, to = TotalDraws, from = 1;
  struct Range {
    const char* opt;
    int* into;
    int low, high, fallback;
  };
  const Range ranges[] = {{"--window", &window, 1, kind->second.lastWindow, 1},
                          {"--number", &number, 1, 26, 1},
                          {"--to", &to, 1, TotalDraws, TotalDraws},
                          {"--from", &from, 1, TotalDraws, 1}};
  for (const Range& r : ranges) {
    const auto v = option(r.opt, r.low, r.high, r.fallback);
    if (!v) {
      return UsageError("report", std::string(r.opt) + " " + given[r.opt] + ": expected " +
                                      std::to_string(r.low) + " to " + std::to_string(r.high));
    }
    *r.into = *v;
  }
  if (const auto clock = given.find("--clock"); clock != given.end()) {
    const auto ms = ParseClock(clock->second);
    if (!ms) {
      return UsageError("report", "--clock " + clock->second +
                                      ": expected seconds since midnight, 0 to below 86400");
    }
    SetTimeOfDayClock([reading = *ms] { return reading; });
  }

  Report report;
  if (name == "frequency")
    report = FrequencyReport(window);
  else if (name == "regression")
    report = RegressionReport(number);
  else if (name == "conjunction")
    report = ConjunctionReport(window, number);
  else if (name == "overdue")
    report = OverdueReport();
  else if (name == "skips")
    report = SkipReport(window, number);
  else if (name == "freqchart")
    report = FrequencyChartReport(to);
  else if (name == "trend")
    report = TrendReport(number, from);
  else
    report = RandomReport();

  if (!WriteAll(stdout, json ? ReportJson(report) : ReportCsv(report))) {
    return Fail(IoError, "cannot write to standard output");
  }
  return Done;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return UsageError("", "a COMMAND is missing");
  const std::string_view command = args.front();
  args.erase(args.begin());
  if (command == "--help" || command == "-h") return Help(MainUsage);
  if (command == "--version") {
    std::printf("quintara-history %s\n", QUINTARA_VERSION);
    return Done;
  }
  if (command == "help") {
    if (args.empty()) return Help(MainUsage);
    const std::map<std::string_view, const char*> pages = {{"export", ExportUsage},
                                                           {"import", ImportUsage},
                                                           {"check", CheckUsage},
                                                           {"report", ReportUsage}};
    const auto page = pages.find(args.front());
    if (page == pages.end()) return UsageError("", "no command named " + std::string(args.front()));
    return Help(page->second);
  }
  if (command == "export") return Export(args);
  if (command == "import") return Import(args);
  if (command == "check") return Check(args);
  if (command == "report") return RunReport(args);
  return UsageError("", "no command named " + std::string(command));
}
