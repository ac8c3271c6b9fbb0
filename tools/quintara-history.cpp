// quintara-history: exports, imports and checks the draw history, and prints analysis figures.
#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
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

#include "app/ClockReading.h"
#include "app/RandomSource.h"
#include "history/DrawCalendar.h"
#include "history/DrawHistory.h"
#include "history/HistoryBackup.h"
#include "history/HistoryCsv.h"
#include "history/HistoryDisk.h"
#include "history/HistoryRecovery.h"
#include "history/HistoryStore.h"
#include "program/Reports.h"
#include "startup/DataPaths.h"
#include "startup/HistoryTransfer.h"
#include "startup/InstanceLock.h"
#include "startup/ProgramStartup.h"

namespace {

// Exit statuses, returned up through the command functions to main. Scripts can tell a failed read
// or write (1) from input or arguments that were refused (2), so a new failure has to pick its
// number by that split.
constexpr int Done = 0;
constexpr int IoError = 1;
constexpr int BadInput = 2;

// Help prints these pages as they stand, with no line end added, so each one closes with its own
// newline. The command list here is written by hand: a command added to the Commands table needs
// its line here too.
constexpr const char* MainUsage =
    "usage: quintara-history COMMAND [ARGUMENTS]\n"
    "The draw history of quintara as CSV, and the figures of its analyses.\n"
    "\n"
    "  export [FILE]            the history as CSV, to FILE or to standard output\n"
    "  import [--dry-run] FILE  replace the history with the draws of a CSV file\n"
    "  import --append FILE     add the draws of a CSV file after the stored ones\n"
    "  check                    check the history file as quintara does when it starts\n"
    "  backup FILE              copy the history file into FILE (also while quintara runs)\n"
    "  restore FILE             replace the history with the one in a backup FILE\n"
    "  restore --backup N       undo: restore the N-th newest automatic backup\n"
    "  backups                  list the automatic backups, newest first\n"
    "  salvage FILE.csv         write every draw still readable from a damaged history file\n"
    "  report NAME [OPTIONS]    the figures of one analysis (or all), as CSV or with --json\n"
    "  help [COMMAND]           this text, or the help of one command (also COMMAND --help)\n"
    "\n"
    "The history file is $XDG_DATA_HOME/quintara/history.sqlite3 (~/.local/share/quintara/\n"
    "history.sqlite3 when XDG_DATA_HOME is unset). Until there is one, quintara shows its\n"
    "built-in draws, and so does this tool.\n"
    "\n"
    "Exit status: 0 done, 1 an I/O error or quintara running (import), 2 bad input or usage.\n";

constexpr const char* ExportUsage =
    "usage: quintara-history export [--] [FILE]\n"
    "Writes the history (the history file, or the built-in draws when there is none) as CSV to\n"
    "FILE, or to standard output without FILE or with -. The header is\n"
    "  draw,date,n1,n2,n3,n4,n5\n"
    "then one line per draw, oldest first: the draw number from 1, its date (yyyy-mm-dd) and its\n"
    "five numbers in the order they were entered. A history file that fails the start-up check is\n"
    "not exported (exit 2), and neither is the history onto itself: FILE may not be the history\n"
    "file or its journal by any name (a symlink, .., a hard link; exit 2). FILE is written\n"
    "under a temporary name and renamed, so a failed export leaves the old FILE as it was.\n"
    "-- ends the options.\n";

// The limits quoted in this page (312 to 32767 draws, 4096 bytes a line, 65536 lines) are plain
// text and not computed from the CSV reader, so a change to the reader's bounds has to be repeated
// here.
constexpr const char* ImportUsage =
    "usage: quintara-history import [--dry-run] [--append] [--date-format ORDER] [--] FILE\n"
    "Replaces the whole history with the draws of a CSV file (- reads standard input; a pipe or\n"
    "FIFO is fine), in the form export writes or as draw files come. The first line names the\n"
    "columns, in any case and order, separated by commas, semicolons or tabs:\n"
    "  draw (or number, no, nr)    the draw number\n"
    "  date                        yyyy-mm-dd, or 04/28/1993, 28.04.1993, 28/04/1993\n"
    "  n1..n5 (or ball1..ball5)    the five numbers, one per column, or\n"
    "  numbers (or balls)          the five in one field: \"6 7 9 11 15\" or \"6-7-9-11-15\"\n"
    "Other columns (a jackpot, the winners) are ignored and named. The draw or the date column\n"
    "may be left out, not both. Without a draw column the draw numbers follow from the dates\n"
    "(Monday, Wednesday and Friday until 1994-01-24, then Monday to Friday); beside a draw number\n"
    "a date may be left empty, and one that is given must be that draw's date. Month-first and\n"
    "day-first dates are told apart by the file (a day above 12, or only one reading falling on\n"
    "the draw days); when it cannot tell, --date-format says. The draws may run oldest first or\n"
    "newest first. LF, CRLF or CR line ends, a UTF-8 byte order mark and a separator at the end\n"
    "of every line are fine.\n"
    "\n"
    "The whole file is checked first: five distinct numbers 1..26 per draw, draws numbered 1..N\n"
    "in order without gaps or repeats, 312 to 32767 draws, lines of at most 4096 bytes and at\n"
    "most 65536 lines. On the first bad line it says which line and what is wrong, stops reading,\n"
    "writes nothing and exits 2. Otherwise the current history is kept as an automatic backup\n"
    "and the draws replace it in one transaction: the file then holds either all old or all new\n"
    "draws. It says which backup it made; quintara-history restore --backup 1 undoes the import.\n"
    "\n"
    "  --dry-run            only check; write nothing\n"
    "  --append             add the file's draws after the stored ones: the file may start at\n"
    "                       any stored draw (each one it repeats must be the stored one) and\n"
    "                       goes on without a gap, by draw number or by date\n"
    "  --date-format ORDER  mdy (04/28/1993), dmy (28.04.1993) or ymd (1993-04-28)\n"
    "  --                   the next argument is FILE, even when it starts with -\n"
    "\n"
    "quintara must not be running (exit 1: \"quintara is running; close it first\"). A history\n"
    "file that fails the start-up check is left as it is (exit 2).\n";

constexpr const char* CheckUsage =
    "usage: quintara-history check\n"
    "Runs the start-up check of quintara on the history file, reading it only, and says what it\n"
    "found. Exit 0 when the file is sound or there is none (quintara then uses its built-in\n"
    "draws), 2 when quintara would refuse it.\n";

// The option ranges in this page are enforced in two places: ReportKinds says which options a
// report takes and how far its windows go, and ReadReportSelection holds the limits for numbers
// and draws. Change the three together.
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
    "  trend       [--number N] [--from DRAW]   draw,date,y,value,scale for up to 600 draws:\n"
    "                                           the pixel row, the running value in pixels and\n"
    "                                           on the graph's scale (+9..-9, 18 pixels a unit)\n"
    "  random      [--clock SECONDS]            slot,number\n"
    "  all         [--clock SECONDS]            every report above in one run: frequency for\n"
    "                                           each window, regression for each number,\n"
    "                                           conjunction and skips for each window and\n"
    "                                           number, overdue, freqchart and trend (each\n"
    "                                           number) at their defaults; random only with\n"
    "                                           --clock. CSV: each report as alone, after a line\n"
    "                                           \"# report NAME OPTIONS\" naming it; JSON:\n"
    "                                           {\"report\":\"all\",\"reports\":[...]}\n"
    "\n"
    "Windows: 1 the last 312 draws, 2 the last 156, 3 the last 78, 4 the last 39, 5 the last 20,\n"
    "6 (skips) every draw. N is a number 1..26, DRAW a draw number 1..the newest. The defaults "
    "are\n"
    "what the screens open with: window 1, number 1, --to the newest draw, --from draw 1.\n"
    "--clock fixes the time of day (seconds since midnight, to the millisecond) that seeds the\n"
    "random numbers. Empty CSV fields (JSON null) have no value: r without a correlation.\n";

constexpr const char* BackupUsage =
    "usage: quintara-history backup FILE\n"
    "Copies the history file into FILE with SQLite's backup API: written beside FILE, synced,\n"
    "checked, then renamed over it, so FILE is never half a copy. It only reads the history file\n"
    "and works while quintara runs. FILE may not be the history file or its journal. Do not\n"
    "copy the file with cp instead: a journal left by a cut-off save would be replayed onto the\n"
    "copy when it is put back.\n";

constexpr const char* RestoreUsage =
    "usage: quintara-history restore FILE\n"
    "       quintara-history restore --backup N\n"
    "Replaces the whole history with the one in FILE, a file written by backup (or a history\n"
    "file) that passes every start-up check, or with the N-th newest automatic backup (1 = the\n"
    "newest; see backups). A journal left beside the history file by a cut-off save is rolled\n"
    "back first, the current history is kept as an automatic backup, then the backup's pages\n"
    "replace the history in one transaction: the file holds either the old or the new history.\n"
    "quintara must not be running (exit 1). A FILE that fails the check, or a history file that\n"
    "does, exits 2 and changes nothing.\n";

constexpr const char* BackupsUsage =
    "usage: quintara-history backups\n"
    "Lists the automatic backups, newest first: its number for restore --backup N, the time it\n"
    "was taken, its draws and its newest draw. One is taken before every import, restore and\n"
    "save that changes a stored draw (not one that adds a draw), into the folder backups/ beside\n"
    "the history file; the ten newest are kept.\n";

constexpr const char* SalvageUsage =
    "usage: quintara-history salvage FILE.csv\n"
    "Reads every draw that can still be read from the history file, even one that fails the\n"
    "start-up check, row by row past damaged pages, and writes them to FILE.csv (- for standard\n"
    "output) as export does, with a line \"# draws A to B are missing\" in place of each gap.\n"
    "Says how many draws were saved and lost. Fill the gaps in, remove those lines, and import\n"
    "it.\n";

// The result of the write is dropped, which suits messages. Output that is the command's actual
// product, such as CSV or figures, goes through WriteAll, where a full disk is noticed.
void Print(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
}

// Returns Done so that a command can answer a help request in one return statement. Help goes to
// standard output, while errors go to standard error.
int Help(const char* page) {
  std::fputs(page, stdout);
  return Done;
}

// Hands the status back, so a caller reports and leaves in one statement. In the helpers that
// return std::optional<int> the status becomes a filled optional, which their callers read as
// "stop with this"; nullopt there means carry on.
int Fail(int status, const std::string& message) {
  Print(stderr, "quintara-history: " + message + "\n");
  return status;
}

// What the user should know of a change that was made all the same.
void Warn(const std::string& warning) {
  // An empty warning means there is nothing to tell, so callers can pass a result's warning on
  // without testing it. The exit status is not touched: the change did happen.
  if (!warning.empty()) Print(stderr, "quintara-history: " + WarningLine(warning) + "\n");
}

// An empty command stands for the program itself. For example, an unknown --foo after export ends
// in "(see quintara-history export --help)", while a missing command ends in "(see
// quintara-history --help)". The status is 2 in both cases.
int UsageError(const std::string& command, const std::string& message) {
  const std::string help = command.empty() ? "--help" : command + " --help";
  return Fail(BadInput, message + " (see quintara-history " + help + ")");
}

// Writes all of text to the stream and flushes it; false on a write error (a full disk, a
// closed pipe).
bool WriteAll(std::FILE* stream, const std::string& text) {
  // fwrite may only fill the stream's buffer, so a full disk can show up no earlier than the
  // flush. The flush is therefore run whatever fwrite returned, and both must succeed.
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

// The first bytes of every SQLite database, and so of a history file or a backup.
constexpr std::string_view SqliteMagic{"SQLite format 3\0", 16};

// Reads the descriptor through the CSV reader a piece at a time, and stops as soon as the reader
// refuses the text: /dev/zero or an endless pipe end at the first bound. nullopt on a read error.
// *history is set when the text is a history file rather than CSV.
std::optional<HistoryCsvParse> ReadHistoryCsv(int fd, const HistoryCsvOptions& options,
                                              bool* history) {
  // The reader keeps its state between pieces, so a line may be split anywhere by the end of a
  // buffer, and a pipe may deliver as little as it likes at a time.
  HistoryCsvReader reader(options);
  char buffer[65536];
  std::string start;  // the first bytes, to know a history file
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal that interrupts the read before any data came is no error; the read is simply tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    const std::string_view piece(buffer, static_cast<std::size_t>(n));
    // The first 16 bytes are gathered across reads, because a pipe may hand over fewer at once. If
    // the first read brings 10 bytes, the next one contributes 6 and the comparison can then
    // succeed. Once 16 are held, this block is skipped.
    if (start.size() < SqliteMagic.size()) {
      start += piece.substr(0, SqliteMagic.size() - start.size());
      if (start == SqliteMagic) {
        *history = true;
        // The parse returned here is an empty placeholder and says nothing about the input. A
        // caller has to look at *history before it looks at the parse.
        return HistoryCsvParse{};
      }
    }
    // A read of 0 bytes is the end of the input. Feed returning false means the reader wants no
    // more, and Finish then supplies the result in either case, fault included.
    if (n == 0 || !reader.Feed(piece)) break;
  }
  return reader.Finish();
}

// Whether the file at path starts as a draw file would: a first line the import takes as its
// header.
bool LooksLikeCsv(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO. This is only a
  // guess for a hint, so it must not hang.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  char buffer[4096];
  ssize_t n = -1;
  // Anything but a regular file leaves n at -1 and so counts as no CSV. One read of up to 4096
  // bytes is enough, since only the first line is wanted.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (n <= 0) return false;
  std::string_view text(buffer, static_cast<std::size_t>(n));
  // Cuts at the first line end of either kind. Without one, find_first_of gives npos and the whole
  // piece is taken as the line.
  text = text.substr(0, text.find_first_of("\r\n"));
  const HistoryCsvParse header = ParseHistoryCsv(std::string(text) + "\n");
  return header.fault.line > 1;
}

// Writes text as the file at path. A regular file (or a new one) is written under a temporary
// name beside it and then renamed, so the path never holds half an export, which could import as
// a shorter history; a device or pipe is written directly. Returns why it failed, or nothing.
std::string WriteFileWhole(const std::string& given, const std::string& text) {
  // Through a symlink the file it points to is replaced, not the link.
  struct stat link {};
  // rename replaces the name it is given, so renaming over a symlink would turn the link into a
  // plain file and leave its target with the old text. Every later step therefore uses the
  // resolved path.
  const std::string path = ::lstat(given.c_str(), &link) == 0 && S_ISLNK(link.st_mode)
                               ? history_file::ResolvedPath(given)
                               : given;
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  // A rename onto a device or a FIFO would put a regular file in its place, so these are opened
  // and written as they are.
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
  // Runs before the new temporary file is made, so that it has only earlier remains to deal with.
  history_file::RemoveLeftovers(path);  // of an earlier export cut off on the way
  history_file::TempFileBeside temp(path);
  if (temp.Error() != 0) return "cannot create " + path + ": " + std::strerror(temp.Error());
  // Keep an existing file's permissions; a new one gets the usual ones for the umask.
  mode_t mode = st.st_mode & 07777;
  if (!exists) {
    // The umask can only be read by setting it, so it is set to 0 and put straight back. With the
    // common mask 022, a new file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(temp.Fd(), mode);
  // fclose closes the descriptor beneath the stream. Working on a duplicate leaves temp's own
  // descriptor open until temp itself is done with it.
  const int fd = ::dup(temp.Fd());  // the stream closes its own; the lock stays with temp
  std::FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  // When fdopen fails it does not take over the duplicate, which would otherwise stay open.
  if (out == nullptr && fd >= 0) ::close(fd);
  bool written = out != nullptr && WriteAll(out, text);
  // Taken at once, before fclose or rename can overwrite errno with the outcome of a later call.
  int error = errno;
  // fclose runs whenever there is a stream, but its error is recorded only if the writing had
  // succeeded. So the message names the first thing that went wrong, not what followed from it.
  if (out != nullptr && std::fclose(out) != 0 && written) {
    written = false;
    error = errno;
  }
  // The old file is replaced only here, after all the text was written and the stream closed
  // without error. Up to this point a failure leaves it as it was.
  if (written && std::rename(temp.Path().c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) return "cannot write " + path + ": " + std::strerror(error);
  // Reached only after the rename, when the temporary name has already become the real one. Every
  // failure returns earlier, without this call.
  temp.Keep();
  return {};
}

// Asks the environment anew on each call. The result may be empty when there is no folder for the
// history, a case most commands turn down before they go on.
std::string HistoryPath() {
  return DefaultHistoryPath(ProcessEnv);
}

// Loads the history into the tables as quintara would: the file, or the built-in draws without
// one. Returns an exit status when the file cannot be used.
std::optional<int> LoadTables() {
  // The loaded draws land in tables shared by the whole program: ArchiveDraws, TotalDraws and the
  // report functions read them from there. Export and RunReport must therefore call this first and
  // stop if it returns a status.
  const std::string path = HistoryPath();
  HistoryFileContents contents = ReadHistoryFile(path);
  switch (contents.state) {
    case HistoryFileState::Missing: LoadBuiltInHistory(); return std::nullopt;
    case HistoryFileState::Valid:
      // A file can pass the check and still be turned down by the tables. That counts as bad input
      // too, and no report is computed.
      if (!LoadHistory(contents.draws)) return Fail(BadInput, path + ": the draws do not load");
      return std::nullopt;
    case HistoryFileState::Refused: break;
  }
  return Fail(BadInput, contents.message);
}

std::string Lowered(std::string_view s) {
  std::string out(s);
  // Changes the letters A to Z only and leaves other bytes alone, so the result does not depend on
  // the locale.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Edits (insert, delete, replace, swap of neighbours) from a to b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the least number of edits that turn the first i letters of a into the first j of b.
  // The extra row and column stand for the empty prefix: reaching it, or starting from it, costs
  // one edit for each letter.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The three ways to the cell: drop a letter of a, add a letter of b, or pair the two
      // letters, which is free when they are equal. All three neighbours are filled already,
      // because rows and columns run upwards.
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // Two neighbours in the wrong order cost one edit instead of two: "reprot" is 1 away from
      // "report". The tests for i > 1 and j > 1 come first, since the indexes are unsigned and i -
      // 2 would wrap round.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// ": did you mean 'frequency'?" for the nearest of the names when it is near enough to be a
// slip: a third of its letters or two, whichever is more, or a name the word begins; else "".
std::string Suggestion(std::string_view word, const std::vector<std::string_view>& names) {
  std::string_view best;
  std::size_t bestDistance = SIZE_MAX;
  for (std::string_view name : names) {
    // A word of two or more letters that begins a name counts as distance 0, so "freq" finds
    // "frequency" although five letters are missing. A single letter fits too many names and goes
    // through the edit distance like any other word.
    const std::size_t distance =
        name.starts_with(word) && word.size() >= 2 ? 0 : EditDistance(Lowered(word), name);
    // Strictly less, so on a tie the earlier name stays. "back" begins both "backup" and
    // "backups", and the command table lists "backup" first, so that is the one offered.
    if (distance < bestDistance) {
      best = name;
      bestDistance = distance;
    }
  }
  // Short names allow 2 edits; "conjunction" with its 11 letters allows 11 / 3 = 3. Without this
  // bound even a quite unrelated word would be given some suggestion.
  if (best.empty() || bestDistance > std::max<std::size_t>(2, best.size() / 3)) return {};
  return ": did you mean '" + std::string(best) + "'?";
}

// Looks through the whole argument list, and each command calls it before it parses anything. So
// help wins over a wrong or unfinished option beside it: "report trend --number --help" prints the
// page and does not complain about a missing value.
bool WantsHelp(const std::vector<std::string_view>& args) {
  for (std::string_view a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

int Export(const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return Help(ExportUsage);
  std::optional<std::string> file;
  bool options = true;
  for (std::string_view a : args) {
    // Only the first -- ends the options. From then on an argument that starts with a dash is
    // taken as FILE, and a lone - still means standard output.
    if (options && a == "--") {
      options = false;
      continue;
    }
    if (options && a.starts_with("-") && a != "-")
      return UsageError("export", "unknown option " + std::string(a));
    if (file) return UsageError("export", "one FILE at most");
    file = std::string(a);
  }
  // Checked before anything is loaded or opened, because writing the export over its own source
  // would destroy the history. Standard output needs no such check, and without a history path
  // there is no file to protect.
  if (file && *file != "-" && !HistoryPath().empty()) {
    if (std::string why = RefuseWritingHistory(HistoryPath(), *file); !why.empty())
      return Fail(BadInput, why + ": the export is not written onto it");
  }
  if (auto status = LoadTables()) return *status;
  // The whole CSV is built in memory first, so a history that cannot be used is found out before
  // FILE is touched.
  const std::string csv = WriteHistoryCsv(ArchiveDraws());
  if (!file || *file == "-") {
    if (!WriteAll(stdout, csv)) return Fail(IoError, "cannot write to standard output");
    return Done;
  }
  if (const std::string why = WriteFileWhole(*file, csv); !why.empty()) return Fail(IoError, why);
  return Done;
}

// What the arguments asked for, filled by ImportWith and only read afterwards. ImportFile works on
// its own copy of csv, because an append has to add the number of stored draws to it.
struct ImportRequest {
  std::string file;
  bool dryRun = false;
  bool append = false;
  HistoryCsvOptions csv;
};

// Declared ahead because ImportWith, which stands above the definition, ends by calling it.
int ImportFile(const ImportRequest& request);

// The import's arguments; every failure from here on is followed by the same closing line.
int ImportWith(const std::vector<std::string_view>& args) {
  std::optional<std::string> file;
  ImportRequest request;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (options && a == "--") {
      options = false;
    } else if (options && a == "--dry-run") {
      request.dryRun = true;
    } else if (options && a == "--append") {
      request.append = true;
    } else if (options && (a == "--date-format" || a.starts_with("--date-format="))) {
      std::string_view order;
      if (a == "--date-format") {
        if (i + 1 == args.size())
          return UsageError("import", "--date-format needs mdy, dmy or ymd");
        // Steps over the value, so that the loop does not take "mdy" for the FILE. The test above
        // makes sure there is a next argument.
        order = args[++i];
      } else {
        order = a.substr(std::string_view("--date-format=").size());
      }
      if (order == "mdy")
        request.csv.dateOrder = DateOrder::Mdy;
      else if (order == "dmy")
        request.csv.dateOrder = DateOrder::Dmy;
      else if (order == "ymd")
        request.csv.dateOrder = DateOrder::Ymd;
      else
        return UsageError("import",
                          "--date-format " + std::string(order) + ": expected mdy, dmy or ymd");
    } else if (options && a.starts_with("-") && a != "-") {
      // Stands after the known options and before the FILE branches. Once options is false this
      // test and the ones above fail, and every remaining argument falls through to FILE.
      return UsageError("import", "unknown option " + std::string(a));
    } else if (file) {
      return UsageError("import", "one FILE only");
    } else {
      file = std::string(a);
    }
  }
  if (!file) return UsageError("import", "the CSV FILE to import is missing");
  request.file = *file;
  return ImportFile(request);
}

int Import(const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return Help(ImportUsage);
  // All ways out of the import, from a bad argument to a failed save, come back through this one
  // call, so the closing line is printed in a single place. Each status other than Done must
  // therefore mean that the history was not replaced.
  const int status = ImportWith(args);
  if (status != Done) Print(stderr, std::string(NothingImported) + "\n");
  return status;
}

// "draws 1030 to 1039" or "draw 1030".
std::string DrawRange(int first, int last) {
  return first == last ? "draw " + std::to_string(first)
                       : "draws " + std::to_string(first) + " to " + std::to_string(last);
}

// The stored draws an addition is checked against: the history file's, or the built-in draws
// without one. A status when the file is refused.
std::optional<int> StoredDrawsForAppend(const std::string& path, std::vector<DrawRecord>& stored) {
  // Read without the instance lock, as the CSV may take long to arrive through a pipe. WriteImport
  // reads the file again under the lock and compares.
  const HistoryFileContents current = ReadHistoryFile(path);
  if (current.state == HistoryFileState::Refused) {
    return Fail(BadInput, current.message + "\nNothing can be added to it.");
  }
  if (current.state == HistoryFileState::Valid) {
    stored = current.draws;
  } else {
    // Loading fills the shared tables and ArchiveDraws reads them back as records. An append
    // without a history file thus starts from the built-in draws, and they are written to the new
    // file along with the added ones.
    LoadBuiltInHistory();
    stored = ArchiveDraws();
  }
  return std::nullopt;
}

// The file, or standard input for "-", read as CSV. A status when it cannot be read, is a
// history file or holds a fault.
std::optional<int> ReadImport(const std::string& file, const std::string& name,
                              const HistoryCsvOptions& options, HistoryCsvParse& parsed) {
  const bool fromStdin = file == "-";
  const int fd = fromStdin ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(IoError, "cannot open " + name + ": " + std::strerror(errno));
  bool historyFile = false;
  std::optional<HistoryCsvParse> read = ReadHistoryCsv(fd, options, &historyFile);
  // Saved before close, which may set errno itself. It is only used when the read failed.
  const int readError = errno;
  if (!fromStdin) ::close(fd);
  if (!read) return Fail(IoError, "cannot read " + name + ": " + std::strerror(readError));
  // Must come before the test of the parse: for a history file ReadHistoryCsv returns an empty
  // parse that says nothing about the input.
  if (historyFile) {
    return Fail(BadInput, name +
                              ": this is a history file: did you mean restore? "
                              "(quintara-history restore " +
                              file + ")");
  }
  if (!read->ok()) {
    return Fail(BadInput,
                name + ": line " + std::to_string(read->fault.line) + ": " + read->fault.fault);
  }
  // Reached only with a parse that has no fault, so callers may rely on its draws. On every
  // earlier return parsed is left untouched.
  parsed = std::move(*read);
  return std::nullopt;
}

// The stored draws with the file's added, and in `what` what that does, for the import's last
// line. A status when the addition does not fit, or Done when there is nothing to add.
std::optional<int> AddToStored(const std::string& name, const std::vector<DrawRecord>& stored,
                               const HistoryCsvParse& parsed, std::vector<DrawRecord>& draws,
                               std::string& what) {
  // Checks the file's draws against the stored ones where they overlap, and joins the two. The
  // fault it reports carries the line of the CSV, just as a parse fault does.
  const HistoryAppend appended = AppendToHistory(stored, parsed);
  if (!appended.ok()) {
    return Fail(BadInput, name + ": line " + std::to_string(appended.fault.line) + ": " +
                              appended.fault.fault);
  }
  // The last draw number in the file: ten draws starting at 1030 end at 1030 + 10 - 1 = 1039.
  const int last = parsed.firstDraw + static_cast<int>(parsed.draws.size()) - 1;
  if (appended.added == 0) {
    Print(stdout, name + ": " + DrawRange(parsed.firstDraw, last) +
                      ", all stored already: nothing to add" + ImportShapeNotes(parsed) + "\n");
    // A filled optional holding 0, not nullopt: the caller returns at once with success, and
    // neither the lock nor the history file is touched.
    return Done;
  }
  draws = appended.draws;
  // draws now holds the stored and the added draws together, so its size is also the newest draw
  // number. With 1029 stored and 10 added the count is 1039, and the added range runs from 1039 -
  // 10 + 1 = 1030 to 1039. DateOfDraw counts from 0, hence the count - 1.
  const int count = static_cast<int>(draws.size());
  what = std::to_string(appended.added) + " draw" + (appended.added == 1 ? "" : "s") + " (" +
         DrawRange(count - appended.added + 1, count) + ", up to " +
         IsoDateText(DateOfDraw(static_cast<std::int16_t>(count - 1))) + ")";
  if (appended.overlap > 0)
    what += " after " + std::to_string(appended.overlap) + " already stored";
  return std::nullopt;
}

// The history replaced by the draws under the instance lock, provided the file is still fit
// and, for an addition, still holds the draws it was checked against.
int WriteImport(const ImportRequest& request, const std::string& path, const std::string& name,
                const std::vector<DrawRecord>& stored, const std::vector<DrawRecord>& draws,
                const std::string& what, const HistoryCsvParse& parsed) {
  // Taken only now, when the CSV is fully read and checked, so a slow or endless input does not
  // keep quintara from starting.
  InstanceLock lock("quintara-history import");  // held until the import is over
  if (lock.Acquire() != LockOutcome::Acquired) return Fail(IoError, LockRefusal(lock));
  // Whatever was read before the lock may be out of date by now, so the state that decides is read
  // again here.
  const HistoryFileContents current = ReadHistoryFile(path);
  if (current.state == HistoryFileState::Refused) {
    return Fail(BadInput, current.message + LeftForImport);
  }
  // The new draws were joined to the earlier reading. If the file holds other draws now, writing
  // the joined list would silently undo whatever changed them. A plain import replaces everything
  // anyway and does not need the comparison.
  if (request.append && current.state == HistoryFileState::Valid && current.draws != stored) {
    return Fail(IoError, path + " changed while " + name + " was read; run the import again");
  }
  // Writes the complete list in both modes: for an append, draws already contains the stored ones
  // in front.
  const SaveResult saved = ReplaceHistory(path, draws);
  if (!saved.saved) return Fail(IoError, saved.message);
  Warn(saved.warning);
  Print(stdout, ImportedLine(request.append ? "appended" : "imported", what, path, parsed) + "\n");
  // The state from before the save is passed on, since a first import has no previous history file
  // to go back to. An empty line means there is nothing to say about undoing.
  if (const std::string undo = ImportUndoLine(path, current.state == HistoryFileState::Valid);
      !undo.empty())
    Print(stdout, undo + "\n");
  return Done;
}

// Runs the import in order: stored draws for an append, then the CSV, then the join, and last
// either the dry-run report or the write. Each helper returns a status to stop with, so nothing is
// written until all the checks have passed.
int ImportFile(const ImportRequest& request) {
  const std::string path = HistoryPath();
  if (path.empty())
    return Fail(IoError, "no place for the history file: neither XDG_DATA_HOME nor HOME is set");
  // An addition needs the stored draws before the file is read: they decide where it may start.
  std::vector<DrawRecord> stored;
  HistoryCsvOptions options = request.csv;
  if (request.append) {
    if (auto status = StoredDrawsForAppend(path, stored)) return *status;
    // Tells the reader how many draws are stored, so that it can accept a file that starts later
    // than draw 1.
    options.appendTo = static_cast<int>(stored.size());
  }
  const std::string name = request.file == "-" ? "standard input" : request.file;
  HistoryCsvParse parsed;
  if (auto status = ReadImport(request.file, name, options, parsed)) return *status;
  // For a plain import these are already the final draws and text. AddToStored replaces both when
  // the file is appended.
  std::vector<DrawRecord> draws = parsed.draws;
  std::string what = DrawSpan(parsed.draws);  // what the import does, for its last line
  if (request.append) {
    if (auto status = AddToStored(name, stored, parsed, draws, what)) return *status;
  }
  if (request.dryRun) {
    // The file that would be replaced must pass the start-up check too.
    const HistoryFileContents current = ReadHistoryFile(path);
    if (current.state == HistoryFileState::Refused) {
      return Fail(BadInput, current.message + "\nIt would not be replaced.");
    }
    // A dry run ends here without having taken the instance lock or written a file; the checks
    // before it are the same ones a real import goes through.
    Print(stdout, name + ": " + what + ": fit to " + (request.append ? "append" : "import") +
                      " (dry run, nothing written)" + ImportShapeNotes(parsed) + "\n");
    return Done;
  }
  return WriteImport(request, path, name, stored, draws, what, parsed);
}

int Check(const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return Help(CheckUsage);
  if (!args.empty()) return UsageError("check", "check takes no arguments");
  const std::string path = HistoryPath();
  if (path.empty()) {
    return Fail(BadInput,
                std::string(NoHomeFolderMessage) + "\nquintara does not start without one.");
  }
  const HistoryFileContents contents = ReadHistoryFile(path);
  switch (contents.state) {
    // No file is a sound state, not an error: the built-in draws are loaded only so that the
    // message can say which span they cover.
    case HistoryFileState::Missing:
      LoadBuiltInHistory();
      Print(stdout, "no history file at " + path + ": quintara uses its built-in " +
                        DrawSpan(ArchiveDraws()) + "\n");
      return Done;
    case HistoryFileState::Valid:
      Print(stdout, path + ": sound: " + DrawSpan(contents.draws) + "\n");
      return Done;
    case HistoryFileState::Refused: break;
  }
  // Only a refused file gets here, since both other states return from the switch. The check reads
  // the file and leaves any repair to the user, so the message ends with advice on how to recover.
  return Fail(BadInput, contents.message +
                            "\nquintara refuses to start with it; it is left as it is.\n" +
                            RecoveryAdvice(path));
}

std::optional<int> ParseWhole(std::string_view text) {
  int value = 0;
  // from_chars accepts a minus sign, so the first character must be a digit: "-5" and "" are
  // refused here. Leading zeros are fine, and "007" gives 7.
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses a number too large for an int, and anything after the digits: "12x" stops at the x, so
  // ptr is short of the end.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The history file as the tools use it, with the exit status when it cannot be used.
std::optional<int> RefuseUnusableHistory(const std::string& path, const std::string& then) {
  // A missing file is let through, because the two callers differ: Backup has nothing to copy and
  // stops, whereas Restore may create the file. The text in then is added only to a refusal and
  // says what that means for the command at hand.
  if (path.empty()) return Fail(BadInput, NoHomeFolderMessage);
  const HistoryFileContents current = ReadHistoryFile(path);
  if (current.state == HistoryFileState::Refused) return Fail(BadInput, current.message + then);
  return std::nullopt;
}

// Copies without the instance lock, so it can run beside quintara. Unlike export it takes no -,
// because the copy is put in place as a file by rename.
int Backup(const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return Help(BackupUsage);
  if (args.size() != 1 || args[0].starts_with("-"))
    return UsageError("backup", "backup takes one FILE");
  const std::string file(args[0]);
  const std::string path = HistoryPath();
  if (auto status = RefuseUnusableHistory(
          path, "\nIt cannot be backed up; salvage reads the draws that can still be read."))
    return *status;
  // Read again for its draws, which the helper above does not hand out; they are needed for the
  // closing message.
  const HistoryFileContents current = ReadHistoryFile(path);
  if (current.state == HistoryFileState::Missing) {
    return Fail(BadInput, "no history file at " + path +
                              " yet: quintara uses its built-in draws, and there is nothing to "
                              "back up");
  }
  // Must precede the copy: FILE is replaced by rename, and if it were the history file or its
  // journal, the very source of the copy would be overwritten.
  if (std::string why = RefuseWritingHistory(path, file); !why.empty()) return Fail(BadInput, why);
  const SaveResult copied = BackUpHistory(path, file);
  if (!copied.saved) return Fail(IoError, copied.message);
  Print(stdout, "backed up " + DrawSpan(current.draws) + " into " + file + "\n");
  return Done;
}

int Restore(const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return Help(RestoreUsage);
  std::optional<int> number;
  std::string file;
  if (args.size() == 2 && args[0] == "--backup") {
    number = ParseWhole(args[1]);
    // Numbers start at 1 as in the list that backups prints. Refusing 0 here also keeps the later
    // index, number - 1, from going below zero.
    if (!number || *number < 1) return UsageError("restore", "--backup needs a number from 1");
  } else if (args.size() == 1 && !args[0].starts_with("-")) {
    file = std::string(args[0]);
  } else {
    return UsageError("restore", "restore takes one FILE, or --backup N");
  }
  const std::string path = HistoryPath();
  if (path.empty()) return Fail(BadInput, NoHomeFolderMessage);
  // Taken before the backups are listed, so that N is looked up and the chosen file restored under
  // the same lock.
  InstanceLock lock("quintara-history restore");  // held until the restore is over
  if (lock.Acquire() != LockOutcome::Acquired) return Fail(IoError, LockRefusal(lock));
  if (number) {
    if (std::string why = BackupFolderFault(path); !why.empty()) return Fail(BadInput, why);
    const std::vector<BackupEntry> backups = ListBackups(path);
    // The number is at least 1 by now, so the cast to an unsigned type keeps its value. With 3
    // backups, 3 is the last one accepted and picks index 2.
    if (static_cast<std::size_t>(*number) > backups.size()) {
      return Fail(BadInput,
                  "there " +
                      (backups.size() == 1 ? std::string("is 1 backup")
                                           : "are " + std::to_string(backups.size()) + " backups") +
                      " in " + BackupFolder(path) + ", no backup " + std::to_string(*number));
    }
    const BackupEntry& chosen = backups[static_cast<std::size_t>(*number - 1)];
    file = chosen.path;
    // Said first: a run cut off after its own backup shifts the numbers, so the next run's
    // "backup 1" may be another file; the time tells.
    Print(stdout, "restoring backup " + std::to_string(*number) + ", taken " + chosen.time + ": " +
                      file + "\n");
  }
  // Applies to a FILE from the command line and to a chosen backup alike. Restoring the history
  // onto itself would make the source and the target the same file.
  if (std::string why = RefuseWritingHistory(path, file); !why.empty()) return Fail(BadInput, why);
  const HistoryFileContents wanted = ReadHistoryFile(file);
  // ReadHistoryFile treats a missing file as a normal state, which is right for the history itself
  // but not for the file to restore from, so it is made an error here.
  if (wanted.state == HistoryFileState::Missing) return Fail(BadInput, "there is no file " + file);
  if (wanted.state == HistoryFileState::Refused) {
    // The mirror image of the hint in ReadImport, where a history file was given to import. The
    // guess is made only after the refusal, so it affects the message and never the decision.
    const std::string hint = LooksLikeCsv(file) ? "\n" + file +
                                                      ": this is a CSV: did you mean import? "
                                                      "(quintara-history import " +
                                                      file + ")"
                                                : std::string();
    return Fail(BadInput, wanted.message + hint + NotRestored);
  }
  // The current history is to be kept as a backup, so a damaged one stops the restore and is left
  // for salvage. A missing one is no obstacle.
  if (auto status = RefuseUnusableHistory(path, LeftForSalvage)) return *status;
  const SaveResult restored = RestoreHistory(path, file);
  if (!restored.saved) return Fail(IoError, restored.message);
  Warn(restored.warning);
  Print(stdout, RestoredLine(wanted.draws, file, path) + "\n");
  return Done;
}

int Backups(const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return Help(BackupsUsage);
  if (!args.empty()) return UsageError("backups", "backups takes no arguments");
  const std::string path = HistoryPath();
  if (path.empty()) return Fail(BadInput, NoHomeFolderMessage);
  // Asked before the listing, so that a fault of the folder is reported as such and is not shown
  // as an empty list.
  if (std::string why = BackupFolderFault(path); !why.empty()) return Fail(BadInput, why);
  const std::vector<BackupEntry> backups = ListBackups(path);
  if (backups.empty()) {
    Print(stdout, "no backups in " + BackupFolder(path) + " yet\n");
    return Done;
  }
  std::string text;
  for (std::size_t i = 0; i < backups.size(); ++i) {
    const BackupEntry& b = backups[i];
    // Restore takes the same list from ListBackups and uses N - 1 as its index, so the number
    // printed has to be the position plus one, with unusable backups counted as well.
    text += std::to_string(i + 1) + "  " + b.time + "  ";
    // back() needs at least one draw, so only contents that passed the check come this way. The
    // size doubles as the newest draw number, and DateOfDraw wants it less one.
    if (b.contents.state == HistoryFileState::Valid) {
      const int count = static_cast<int>(b.contents.draws.size());
      const DrawRecord& newest = b.contents.draws.back();
      text += std::to_string(count) + " draws, newest draw " + std::to_string(count) + " on " +
              IsoDateText(DateOfDraw(static_cast<std::int16_t>(count - 1))) + ":";
      for (auto n : newest) text += " " + std::to_string(n);
    } else {
      // An unusable backup stays in the list with its reason. Leaving it out would shift the
      // numbers of all the older ones against those restore uses.
      text += "cannot be restored: " + b.contents.message;
    }
    text += "  " + b.path + "\n";
  }
  if (!WriteAll(stdout, text)) return Fail(IoError, "cannot write to standard output");
  return Done;
}

int Salvage(const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return Help(SalvageUsage);
  // A lone - is allowed as standard output; every other argument that begins with a dash is taken
  // for a mistyped option.
  if (args.size() != 1 || (args[0].starts_with("-") && args[0] != "-"))
    return UsageError("salvage", "salvage takes one FILE.csv");
  const std::string file(args[0]);
  const std::string path = HistoryPath();
  if (path.empty()) return Fail(BadInput, NoHomeFolderMessage);
  // Works on the file even when the start-up check refuses it, so there is deliberately no call to
  // RefuseUnusableHistory before it. It fails only when nothing could be read.
  const SalvageResult salvaged = SalvageHistory(path);
  if (!salvaged.read) return Fail(BadInput, salvaged.message);
  if (file == "-") {
    if (!WriteAll(stdout, salvaged.csv)) return Fail(IoError, "cannot write to standard output");
  } else {
    // The damaged history is the only source of these draws, so it must not be overwritten with
    // the CSV made from it.
    if (std::string why = RefuseWritingHistory(path, file); !why.empty())
      return Fail(BadInput, why);
    if (const std::string why = WriteFileWhole(file, salvaged.csv); !why.empty())
      return Fail(IoError, why);
  }
  std::string lost;
  // Builds the list with its own lead-in: the gaps 12 to 15 and 40 give ": 12-15, 40", which the
  // message below shows as "(draws: 12-15, 40)". Without gaps the text stays empty and the
  // brackets are left out.
  for (const auto& [first, last] : salvaged.gaps) {
    lost += (lost.empty() ? ": " : ", ") + std::to_string(first) +
            (first == last ? std::string() : "-" + std::to_string(last));
  }
  // Goes to standard error, so that with - the CSV on standard output holds nothing but the CSV.
  Print(stderr, "salvaged " + std::to_string(salvaged.saved) + " draws into " +
                    (file == "-" ? std::string("standard output") : file) + "; lost " +
                    std::to_string(salvaged.lost) + (lost.empty() ? "" : " (draws" + lost + ")") +
                    "\n");
  return Done;
}

struct ReportKind {
  std::vector<std::string> options;  // the value options it takes, "--window"...
  // The highest --window accepted. Only skips raises it, to 6, the window that spans every draw.
  int lastWindow = 5;
};

const std::map<std::string, ReportKind>& ReportKinds() {
  // Built once and returned by reference, which RunReport relies on: it compares an iterator with
  // end() from a second call and keeps views of the keys. A new report needs an entry here, a line
  // in OneReport and its place in EveryReport; --json is not listed, as each report takes it.
  static const std::map<std::string, ReportKind> kinds = {
      {"frequency", {{"--window"}}},
      {"regression", {{"--number"}}},
      {"conjunction", {{"--number", "--window"}}},
      {"overdue", {{}}},
      {"skips", {{"--number", "--window"}, 6}},
      {"freqchart", {{"--to"}}},
      {"trend", {{"--number", "--from"}}},
      {"random", {{"--clock"}}},
      {"all", {{"--clock"}}},
  };
  return kinds;
}

// One report of `report all`: the options that give it alone, and its figures.
struct NamedReport {
  std::string command;  // "frequency --window 1"
  Report report;
};

// Every report for every window and number the screens offer, in the order of the help text;
// the chart and the graph at the screens' opening draws; random only at a fixed clock, so that
// the output is the same for the same history.
std::vector<NamedReport> EveryReport(bool withRandom) {
  // Collects 5 frequency, 26 regression, 5 x 26 = 130 conjunction, 1 overdue, 6 x 26 = 156 skips,
  // 1 freqchart and 26 trend reports: 345, or 346 with random. The history must be loaded
  // beforehand.
  std::vector<NamedReport> all;
  // Takes both by value and moves them on, so the finished rows of a report are not copied once
  // more. The command text is what the CSV prints as the heading, so it has to match the arguments
  // given to the report function beside it.
  auto add = [&](std::string command, Report report) {
    all.push_back(NamedReport{std::move(command), std::move(report)});
  };
  auto numbered = [](const char* name, int number) {
    return std::string(name) + " --number " + std::to_string(number);
  };
  for (int w = 1; w <= 5; ++w) add("frequency --window " + std::to_string(w), FrequencyReport(w));
  for (int n = 1; n <= 26; ++n) add(numbered("regression", n), RegressionReport(n));
  for (int w = 1; w <= 5; ++w) {
    for (int n = 1; n <= 26; ++n) {
      add(numbered("conjunction", n) + " --window " + std::to_string(w), ConjunctionReport(w, n));
    }
  }
  add("overdue", OverdueReport());
  for (int w = 1; w <= 6; ++w) {
    for (int n = 1; n <= 26; ++n) {
      add(numbered("skips", n) + " --window " + std::to_string(w), SkipReport(w, n));
    }
  }
  // TotalDraws is read at this point, after loading, so the chart reaches the newest draw of the
  // history in use and not just of the built-in one.
  add("freqchart", FrequencyChartReport(TotalDraws));
  for (int n = 1; n <= 26; ++n) add(numbered("trend", n), TrendReport(n, 1));
  if (withRandom) add("random", RandomReport());
  return all;
}

// CSV: each report as the single report writes it, after a line "# report NAME OPTIONS" that
// names it. JSON: {"report": "all", "reports": [each single report's object]}.
std::string EveryReportText(const std::vector<NamedReport>& all, bool json) {
  std::string out = json ? "{\"report\":\"all\",\"reports\":[" : "";
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (json) {
      std::string one = ReportJson(all[i].report);
      // ReportJson ends its object with a newline, which would otherwise land in the middle of the
      // array. The newline for the whole text is added once at the end.
      one.pop_back();  // its line end
      out += (i ? "," : "") + one;
    } else {
      out += "# report " + all[i].command + "\n" + ReportCsv(all[i].report);
    }
  }
  return json ? out + "]}\n" : out;
}

// The options after the report's name: --json, and the options it takes with their values
// ("--window 3" or "--window=3"). A status when they are wrong.
std::optional<int> ReadReportOptions(const std::vector<std::string_view>& args,
                                     const std::string& name, const ReportKind& kind, bool& json,
                                     std::map<std::string, std::string>& given) {
  // Starts at 1 because args[0] is the report's name. The values are collected as text only; their
  // ranges are checked later, when the history is loaded.
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string option(args[i]);
    if (option == "--json") {
      json = true;
      continue;
    }
    std::optional<std::string> value;
    // Splits "--window=3" into "--window" and "3". "--window=" gives an empty value, which is not
    // the same as none: it does not take the next argument and is refused later as no number.
    if (const std::size_t eq = option.find('=');
        option.starts_with("--") && eq != std::string::npos) {
      value = option.substr(eq + 1);
      option.erase(eq);
    }
    // Checked before the value is fetched, so an option the report does not know is named as such
    // and not reported as lacking a value. Stray words without dashes end here too.
    if (std::find(kind.options.begin(), kind.options.end(), option) == kind.options.end()) {
      return UsageError("report", "report " + name + " takes no " + option);
    }
    if (!value) {
      if (i + 1 == args.size()) return UsageError("report", option + " needs a value");
      value = std::string(args[++i]);
    }
    // An option given twice keeps its last value.
    given[option] = *value;
  }
  return std::nullopt;
}

// What a report is asked for; the screens' opening selection by default.
struct ReportSelection {
  // The 0 in to is no valid draw; ReadReportSelection puts the newest draw there before anything
  // else uses the selection.
  int window = 1, number = 1, to = 0, from = 1;
};

// Each value option with the range it must lie in, and --clock, which is set at once. The
// history is loaded: the draws bound --to and --from. A status when a value is wrong.
std::optional<int> ReadReportSelection(const std::map<std::string, std::string>& given,
                                       const ReportKind& kind, ReportSelection& selection) {
  // Set first, so that it stands as the default when --to is not given. It is known only after
  // LoadTables, as are the upper limits in the table below.
  selection.to = TotalDraws;
  struct Range {
    const char* opt;
    int* into;
    int low, high;
  };
  const Range ranges[] = {{"--window", &selection.window, 1, kind.lastWindow},
                          {"--number", &selection.number, 1, 26},
                          {"--to", &selection.to, 1, TotalDraws},
                          {"--from", &selection.from, 1, TotalDraws}};
  // One loop checks all the numeric options, and only a value within its range is stored.
  // "--window 6" passes for skips, while for frequency it gives "--window 6: expected 1 to 5".
  // Options the report does not take cannot turn up here, as ReadReportOptions has refused them.
  for (const Range& r : ranges) {
    const auto it = given.find(r.opt);
    if (it == given.end()) continue;
    const auto v = ParseWhole(it->second);
    if (!v || *v < r.low || *v > r.high) {
      return UsageError("report", std::string(r.opt) + " " + it->second + ": expected " +
                                      std::to_string(r.low) + " to " + std::to_string(r.high));
    }
    *r.into = *v;
  }
  if (const auto clock = given.find("--clock"); clock != given.end()) {
    const auto ms = ParseClockReading(clock->second);
    if (!ms) return UsageError("report", "--clock " + clock->second + ": " + ClockReadingForm);
    // From here on the program's clock gives this fixed reading, and so the random report can be
    // repeated. The lambda holds its own copy, as ms is gone when this function returns.
    SetTimeOfDayClock([reading = *ms] { return reading; });
  }
  return std::nullopt;
}

// One report by its name (not "all").
Report OneReport(const std::string& name, const ReportSelection& s) {
  // Hands each report only the parts of the selection it uses; the others keep their defaults and
  // have no effect.
  if (name == "frequency") return FrequencyReport(s.window);
  if (name == "regression") return RegressionReport(s.number);
  if (name == "conjunction") return ConjunctionReport(s.window, s.number);
  if (name == "overdue") return OverdueReport();
  if (name == "skips") return SkipReport(s.window, s.number);
  if (name == "freqchart") return FrequencyChartReport(s.to);
  if (name == "trend") return TrendReport(s.number, s.from);
  // Whatever was not matched above counts as random. RunReport lets only names from ReportKinds
  // through and handles "all" itself, but a new kind without its own line here would print random
  // numbers under its name.
  return RandomReport();
}

int RunReport(const std::vector<std::string_view>& args) {
  if (WantsHelp(args)) return Help(ReportUsage);
  if (args.empty()) return UsageError("report", "the report NAME is missing");
  const std::string name(args[0]);
  const auto kind = ReportKinds().find(name);
  if (kind == ReportKinds().end()) {
    std::vector<std::string_view> names;
    // Views of the map's own keys, which live as long as the program, so no copies are needed.
    // They come in alphabetical order, which settles ties in the suggestion.
    for (const auto& [known, unused] : ReportKinds()) names.push_back(known);
    return UsageError("report", "no report named " + name + Suggestion(name, names));
  }
  bool json = false;
  std::map<std::string, std::string> given;
  // The order of these steps matters: option names are checked first, so a typing slip costs no
  // reading of the history; then the tables are loaded; only then can the values be checked, as
  // --to and --from are bounded by the number of draws.
  if (auto status = ReadReportOptions(args, name, kind->second, json, given)) return *status;
  if (auto status = LoadTables()) return *status;
  ReportSelection selection;
  if (auto status = ReadReportSelection(given, kind->second, selection)) return *status;

  // For all, the presence of --clock decides whether the random report is included, and the clock
  // itself was set just above. The text is complete in memory before the first byte is written.
  const std::string text = name == "all"
                               ? EveryReportText(EveryReport(given.contains("--clock")), json)
                           : json ? ReportJson(OneReport(name, selection))
                                  : ReportCsv(OneReport(name, selection));
  if (!WriteAll(stdout, text)) return Fail(IoError, "cannot write to standard output");
  return Done;
}

}  // namespace

// The commands, for the suggestion after a mistyped one.
// Every command once: its name, its help page and what runs it.
struct Command {
  std::string_view name;
  const char* usage;
  // Gets the arguments after the command's name and returns the exit status of the program.
  int (*run)(const std::vector<std::string_view>&);
};
// main, the help pages and the suggestions all work from this table, so one entry makes a command
// known to each of them. The word help is no entry: main handles it itself, and NoSuchCommand adds
// it to the names by hand.
const Command Commands[] = {
    {"export", ExportUsage, Export},    {"import", ImportUsage, Import},
    {"check", CheckUsage, Check},       {"backup", BackupUsage, Backup},
    {"restore", RestoreUsage, Restore}, {"backups", BackupsUsage, Backups},
    {"salvage", SalvageUsage, Salvage}, {"report", ReportUsage, RunReport},
};

// The pointer leads into the static table and stays good for the whole run; nullptr stands for an
// unknown name. Names must match exactly, as near misses are left to NoSuchCommand.
const Command* FindCommand(std::string_view name) {
  for (const Command& c : Commands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::string NoSuchCommand(std::string_view name) {
  std::vector<std::string_view> names{"help"};
  for (const Command& c : Commands) names.push_back(c.name);
  return "no command named " + std::string(name) + Suggestion(name, names);
}

int main(int argc, char** argv) {
  // A run lasts milliseconds: memory handed back to the kernel and asked for again (SQLite's page
  // cache, the draws) cost more in page faults than reading the history file did.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  // Blocks below 64 MiB come from the heap and not from a mapping of their own, which the kernel
  // would take back at each free. Setting the value also stops glibc from adjusting it by itself.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  // Each growth of the heap asks for 4 MiB more than is needed, so many small allocations lead to
  // few system calls.
  mallopt(M_TOP_PAD, 4 << 20);
  // Switches off SQLite's memory statistics and the bookkeeping they cost on each allocation.
  // SQLite accepts this setting only before it is initialised, so it has to stay ahead of
  // everything that opens a database.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  IgnoreFileSizeSignal();
  // The views point into argv, which lasts until the program ends, so commands may keep them
  // without copying.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return UsageError("", "a COMMAND is missing");
  const std::string_view command = args.front();
  // command is a view of the text in argv and not of the vector's element, so it stays good after
  // the erase. What remains are the command's own arguments.
  args.erase(args.begin());
  if (command == "--help" || command == "-h") return Help(MainUsage);
  if (command == "--version") {
    std::printf("quintara-history %s\n", QUINTARA_VERSION);
    return Done;
  }
  if (command == "help") {
    if (args.empty()) return Help(MainUsage);
    const Command* page = FindCommand(args.front());
    // "help import" shows the same page as "import --help". An unknown name is a usage error with
    // status 2, even though only help was asked for.
    return page ? Help(page->usage) : UsageError("", NoSuchCommand(args.front()));
  }
  const Command* found = FindCommand(command);
  return found ? found->run(args) : UsageError("", NoSuchCommand(command));
}
