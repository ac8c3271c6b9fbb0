// The real quintara-history on a private data and runtime folder: export, import, check, reports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analyses/CraftedHistory.h"
#include "app/RandomSource.h"
#include "cli/ToolRuns.h"
#include "e2e/Process.h"
#include "history/DrawHistory.h"
#include "history/HistoryCsv.h"
#include "program/Reports.h"
#include "startup/InstanceLock.h"

namespace {

using namespace std::chrono_literals;

std::string ToolPath() {
  return std::string(QUINTARA_BINARY_DIR) + "/tools/quintara-history";
}

// Binary mode keeps "\r\n" pairs and a byte order mark as they are given. The unnamed stream is
// destroyed at the end of the statement, so the file is flushed and closed before a tool run can
// open it.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Googletest builds a new fixture for each test, so a test starts with its own scratch folders and
// a run counter of 0. There is no history file until a test imports or writes one.
class HistoryTool : public ::testing::Test {
 protected:
  // Some tests call LoadHistory, which changes the history inside this test process, not in the
  // tool. Putting the built-in draws back keeps that change from reaching the next test in the
  // same process.
  void TearDown() override { LoadBuiltInHistory(); }

  // Runs the tool to its end in the scratch environment and returns its exit status and both
  // output streams. The counter gives each run its own pair of files, out0 and err0, then out1 and
  // err1, so a later run does not overwrite an earlier one's output.
  Outcome Run(const std::vector<std::string>& args) {
    const std::string n = std::to_string(runs_++);
    return RunToEnd(ToolPath(), args, scratch_.Environment(), scratch_.Path("out" + n),
                    scratch_.Path("err" + n));
  }

  // Where the tool keeps its history under the scratch environment. The tests use this path to
  // look at the file directly, without going through the tool.
  std::filesystem::path History() const {
    return scratch_.Path("data") / "quintara" / "history.sqlite3";
  }
  // An absent file is nullopt and an empty one is an empty string. Comparing two results therefore
  // also notices a file that was created or removed, not just one whose contents changed.
  std::optional<std::string> HistoryBytes() const {
    if (!std::filesystem::exists(History())) return std::nullopt;
    return e2e::ReadText(History());
  }
  // Returns the path as a string, ready to be a tool argument. Using a name again replaces the
  // earlier contents, which loops over several bad inputs rely on.
  std::string File(const std::string& name, const std::string& text) {
    WriteText(scratch_.Path(name), text);
    return scratch_.Path(name).string();
  }

  e2e::Scratch scratch_;
  int runs_ = 0;
};

TEST_F(HistoryTool, ExportWithoutAFileIsTheBuiltInHistoryAndWritesNothing) {
  const Outcome o = Run({"export"});
  ASSERT_EQ(o.status, "exit 0") << o.err;
  EXPECT_TRUE(
      o.out.starts_with("draw,date,n1,n2,n3,n4,n5\n1,1993-04-28,6,8,14,22,26\n"
                        "2,1993-04-30,1,10,18,21,22\n"));
  EXPECT_TRUE(o.out.ends_with("\n1028,1997-07-22,5,9,11,18,22\n1029,1997-07-23,6,7,9,11,15\n"));
  // One header line and 1029 draws make 1030 line ends, so the last draw must end with a newline
  // too.
  EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1030);
  EXPECT_EQ(o.err, "");
  // Even the folder must be absent: reading the built-in history may not prepare a place for a
  // file.
  EXPECT_FALSE(std::filesystem::exists(scratch_.Path("data") / "quintara"));
}

TEST_F(HistoryTool, ExportEditImportCheckAndExportAgain) {
  const std::string csv = scratch_.Path("history.csv").string();
  ASSERT_EQ(Run({"export", csv}).status, "exit 0");
  std::string text = e2e::ReadText(csv);
  ASSERT_EQ(text, Run({"export"}).out);
  // Change the newest draw and add the next one, as a user would in an editor.
  const std::size_t last = text.rfind("1029,");
  // Everything from the start of the last line is cut off and two lines are put in its place. The
  // changed draw begins with 26, out of ascending order, so the later comparison with a new export
  // also shows that the order within a draw survives storage.
  text = text.substr(0, last) + "1029,1997-07-23,26,1,2,3,4\n1030,1997-07-24,5,6,7,8,9\n";
  WriteText(csv, text);

  const Outcome imported = Run({"import", csv});
  ASSERT_EQ(imported.status, "exit 0") << imported.err;
  EXPECT_NE(imported.out.find("imported 1030 draws"), std::string::npos) << imported.out;
  const Outcome checked = Run({"check"});
  EXPECT_EQ(checked.status, "exit 0") << checked.err;
  EXPECT_EQ(checked.out, History().string() +
                             ": sound: 1030 draws, draw 1 on 1993-04-28 to draw 1030 on "
                             "1997-07-24\n");
  // The edited text must come back byte for byte, which covers the header, the dates, the number
  // order and the final newline together.
  EXPECT_EQ(Run({"export"}).out, text);

  // Exporting over a file replaces it whole and leaves nothing beside it.
  WriteText(csv, "old contents");
  ASSERT_EQ(Run({"export", csv}).status, "exit 0");
  EXPECT_EQ(e2e::ReadText(csv), text);
  // A temporary file left by the replacement would lie in the same folder as the export, with
  // ".tmp-" in its name.
  for (const auto& entry : std::filesystem::directory_iterator(scratch_.Path("")))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(HistoryTool, CheckWithoutAFileSaysTheBuiltInDrawsAreUsed) {
  const Outcome o = Run({"check"});
  EXPECT_EQ(o.status, "exit 0");
  EXPECT_EQ(o.out, "no history file at " + History().string() +
                       ": quintara uses its built-in 1029 draws, draw 1 on 1993-04-28 to draw "
                       "1029 on 1997-07-23\n");
}

TEST_F(HistoryTool, ABadFileIsRefusedByLineAndLeavesTheHistoryByteForByte) {
  // The built-in draws serve as the valid file. Each bad case below differs from it in one line,
  // apart from the empty one, so the reported line can be tied to that change.
  const std::string good = Run({"export"}).out;
  ASSERT_EQ(Run({"import", File("good.csv", good)}).status, "exit 0");
  const std::optional<std::string> before = HistoryBytes();
  ASSERT_TRUE(before.has_value());

  auto replaceLine = [&](int line, const std::string& with) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Text after the last newline would be dropped here. The export ends with a newline, so no
    // draw is lost.
    for (std::size_t end; (end = good.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(good.substr(start, end - start));
    lines[static_cast<std::size_t>(line - 1)] = with;
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // what stderr must hold
  };
  const Case cases[] = {
      {"a 27", replaceLine(11, "10,1993-05-19,1,2,3,4,27"), "line 11: n5 is 27, outside 1..26"},
      {"a repeat", replaceLine(11, "10,1993-05-19,1,2,3,4,1"),
       "line 11: the number 1 appears twice (n1 and n5)"},
      {"a gap", replaceLine(11, "11,1993-05-21,1,2,3,4,5"), "line 11: draw 10 is missing"},
      {"a wrong date", replaceLine(11, "10,1993-05-20,1,2,3,4,5"),
       "line 11: the date \"1993-05-20\" is not the date of draw 10, 1993-05-19"},
      {"text", replaceLine(3, "2,1993-04-30,1,2,3,4,five"),
       "line 3: n5 is \"five\", not a whole number"},
      {"an empty file", "", "line 1: the file is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = File("bad.csv", c.text);
    // The empty string stands for a real import and is not passed on as an argument. A dry run
    // must give the same refusal and the same closing line as the import it stands for.
    for (const char* dry : {"", "--dry-run"}) {
      std::vector<std::string> args{"import", file};
      if (*dry) args.push_back(dry);
      const Outcome o = Run(args);
      EXPECT_EQ(o.status, "exit 2");
      EXPECT_NE(o.err.find(file + ": " + c.message), std::string::npos) << o.err;
      EXPECT_TRUE(o.err.ends_with("\nNothing was imported; the history is unchanged.\n")) << o.err;
      // Checked after every run, so a change made by one case cannot be hidden by a later one.
      EXPECT_EQ(HistoryBytes(), before);
    }
  }
  // SQLite keeps its rollback journal beside the database under this suffix. One left behind would
  // mean that a refused import had begun a transaction and not finished it.
  EXPECT_FALSE(std::filesystem::exists(History().string() + "-journal"));
}

TEST_F(HistoryTool, ABadFileWithNoHistoryYetCreatesNone) {
  const Outcome o = Run({"import", File("short.csv", CsvOf(crafted::Background(311, 26)))});
  EXPECT_EQ(o.status, "exit 2");
  EXPECT_NE(o.err.find("line 313: the file ends after 311 draws"), std::string::npos) << o.err;
  EXPECT_FALSE(HistoryBytes().has_value());
}

TEST_F(HistoryTool, CrlfAndAByteOrderMarkImportAndADryRunWritesNothing) {
  // These three bytes are the UTF-8 byte order mark. It stands before the header, so the header is
  // recognised only if the reader skips it.
  std::string text = "\xEF\xBB\xBF";
  // The loop holds a reference to a member of the returned Outcome, which keeps the whole
  // temporary alive until the loop ends. Each line feed becomes a carriage return and a line feed;
  // other characters are copied as they are.
  for (char c : Run({"export"}).out) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string file = File("windows.csv", text);
  // The dry run has to come before the real import: with no history file yet, the check below can
  // tell that it wrote none.
  const Outcome dry = Run({"import", file, "--dry-run"});
  EXPECT_EQ(dry.status, "exit 0") << dry.err;
  EXPECT_NE(dry.out.find("1029 draws"), std::string::npos) << dry.out;
  EXPECT_FALSE(HistoryBytes().has_value());
  EXPECT_EQ(Run({"import", file}).status, "exit 0");
  EXPECT_EQ(Run({"check"}).status, "exit 0");
}

TEST_F(HistoryTool, AFileQuintaraWouldRefuseIsReportedAndLeftAlone) {
  // The tool has not run yet, so its data folder must be made here before a foreign file can be
  // put in the history's place.
  std::filesystem::create_directories(History().parent_path());
  WriteText(History(), "this is not a history file, but it is somebody's file\n");
  const std::optional<std::string> before = HistoryBytes();
  const Outcome check = Run({"check"});
  EXPECT_EQ(check.status, "exit 2");
  EXPECT_NE(check.err.find(History().string()), std::string::npos) << check.err;
  EXPECT_EQ(Run({"export"}).status, "exit 2");
  EXPECT_EQ(Run({"report", "overdue"}).status, "exit 2");
  // This CSV is acceptable in itself, so the two refusals below come from the file standing where
  // the history belongs. The dry run is refused as well, which shows that it looks at the existing
  // history and not just at the CSV.
  const std::string good = File("good.csv", CsvOf(crafted::Background(400, 26)));
  EXPECT_EQ(Run({"import", good}).status, "exit 2");
  EXPECT_EQ(Run({"import", good, "--dry-run"}).status, "exit 2");
  EXPECT_EQ(HistoryBytes(), before);
}

// Another process holds the instance lock, as a running quintara does.
class LockHolder {
 public:
  // The child takes the lock and reports over the ready pipe with one byte; the parent ends it by
  // closing the release pipe. The constructor returns after that report, so there is no moment
  // when a test runs before the lock is taken. If a pipe or the fork fails, Held() is false and
  // Release() has no child to wait for.
  explicit LockHolder(const std::filesystem::path& lockFile, const char* holder = "quintara") {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      // The child must give up its own copy of the write end. With it open, the read below would
      // not see end of file when the parent closes its copy, and the child would wait for ever.
      close(release[1]);
      InstanceLock lock({lockFile}, holder);
      const char held = lock.Acquire() == LockOutcome::Acquired && lock.Held() ? 'y' : 'n';
      (void)!write(ready[1], &held, 1);
      char c;
      // No byte is ever sent through this pipe. The read blocks while the parent's end is open and
      // returns 0 once it is closed, which also happens if the test process dies, so the child
      // does not outlive it.
      while (read(release[0], &c, 1) > 0) {
      }  // until the parent closes its end
      // _exit runs no destructors and no exit handlers. The child is a copy of the test process,
      // so an ordinary exit could write buffered test output twice. The lock ends with the
      // process, not through its destructor.
      _exit(0);
    }
    // Without this close the parent would itself keep the pipe open for writing, and the read
    // below would hang if the child died before reporting.
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char held = 'n';
    // Blocks until the child has reported. End of file without a byte, as after a failed fork or
    // an early death of the child, counts as not held.
    held_ = read(ready[0], &held, 1) == 1 && held == 'y';
    close(ready[0]);
  }
  ~LockHolder() { Release(); }
  bool Held() const { return held_; }
  // The close must come before the wait, because the child ends only when its pipe does; the other
  // way round both would wait for ever. After the wait the child is gone and its lock with it.
  // Resetting both fields makes a second call, such as the destructor's after an explicit release,
  // do nothing.
  void Release() {
    if (release_ >= 0) close(release_);
    release_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  // The parent's write end of the release pipe, owned by this object; -1 when there is none or it
  // has been closed.
  int release_ = -1;
  bool held_ = false;
};

TEST_F(HistoryTool, ImportIsRefusedWhileQuintaraHoldsTheInstanceLock) {
  const std::string good = File("good.csv", CsvOf(crafted::Background(400, 26)));
  LockHolder quintara(scratch_.Path("data") / "quintara" / "quintara.lock");
  // Without this check a lock that could not be taken would show up further down as a tool that
  // ignores locks.
  ASSERT_TRUE(quintara.Held());
  const Outcome o = Run({"import", good});
  EXPECT_EQ(o.status, "exit 1");
  EXPECT_EQ(o.err,
            "quintara-history: quintara is running; close it first\n"
            "Nothing was imported; the history is unchanged.\n");
  EXPECT_FALSE(HistoryBytes().has_value());
  // Reading goes on while it runs.
  EXPECT_EQ(Run({"check"}).status, "exit 0");
  // A dry run writes nothing and so is allowed beside a running program, just as reading is.
  EXPECT_EQ(Run({"import", good, "--dry-run"}).status, "exit 0");

  quintara.Release();
  // The same file goes in once the lock is free, so the refusal above was due to the lock and not
  // to the CSV.
  EXPECT_EQ(Run({"import", good}).status, "exit 0");
  EXPECT_TRUE(HistoryBytes().has_value());
}

// Each report of the tool is the report the program's module makes for the same history.
TEST_F(HistoryTool, ReportsOfTheImportedHistory) {
  auto draws = crafted::Background(400, 26);
  crafted::PlaceAt(draws, 150, 26);
  crafted::PlaceAtRow(draws, 305, 26);
  ASSERT_EQ(Run({"import", File("h.csv", CsvOf(draws))}).status, "exit 0");
  // The tool has its history on disk, while the report functions called below use the one loaded
  // in this process. Both must hold the same draws before the expected reports are built, which
  // happens as the table of cases is initialised.
  ASSERT_TRUE(LoadHistory(draws));
  struct Case {
    std::vector<std::string> args;
    Report expected;
  };
  // 3,723,456 milliseconds after midnight is 01:02:03.456, and the tool's --clock takes the same
  // moment in seconds, 3723.456. The random report is made while this clock is in place; the empty
  // function then removes it.
  SetTimeOfDayClock([] { return std::int64_t{3'723'456}; });
  const Report random = RandomReport();
  SetTimeOfDayClock({});
  // The functions do not share one argument order: the window comes first in ConjunctionReport and
  // SkipReport, the number in TrendReport. The cases without options pin the defaults: window 1
  // for frequency and skips, and for freqchart the last of the 400 draws.
  const Case cases[] = {
      {{"frequency", "--window", "4"}, FrequencyReport(4)},
      {{"frequency"}, FrequencyReport(1)},
      {{"regression", "--number", "26"}, RegressionReport(26)},
      {{"conjunction", "--number=26", "--window", "5"}, ConjunctionReport(5, 26)},
      {{"overdue"}, OverdueReport()},
      {{"skips", "--window", "6", "--number", "26"}, SkipReport(6, 26)},
      {{"skips", "--number", "3"}, SkipReport(1, 3)},
      {{"freqchart", "--to", "151"}, FrequencyChartReport(151)},
      {{"freqchart"}, FrequencyChartReport(400)},
      {{"trend", "--number", "26", "--from", "140"}, TrendReport(26, 140)},
      {{"random", "--clock", "3723.456"}, random},
      {{"random", "--clock", "3723.4569"}, random},  // past the millisecond: dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    std::vector<std::string> args{"report"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome csv = Run(args);
    EXPECT_EQ(csv.status, "exit 0") << csv.err;
    EXPECT_EQ(csv.out, ReportCsv(c.expected));
    // The same arguments run again with --json added at the end, so both formats are checked
    // against one expected report.
    args.push_back("--json");
    EXPECT_EQ(Run(args).out, ReportJson(c.expected));
  }
}

// report all: every report for every window and number, each as the tool writes it alone.
TEST_F(HistoryTool, ReportAllIsEverySingleReportInOneRun) {
  auto draws = crafted::Background(400, 26);
  crafted::PlaceAt(draws, 150, 26);
  crafted::PlaceAtRow(draws, 305, 26);
  crafted::PlaceAtRow(draws, 312, 26);
  ASSERT_EQ(Run({"import", File("h.csv", CsvOf(draws))}).status, "exit 0");
  ASSERT_TRUE(LoadHistory(draws));
  // Pairs the text of each heading with its report, in the order the tool must print them, since
  // the whole output is compared as one string. The loops below add 5 + 26 + 130 + 1 + 156 + 1 +
  // 26 = 345 entries.
  std::vector<std::pair<std::string, Report>> expected;
  // The number option stands before the window option in the headings, so loops that need both
  // append the window to this text.
  auto numbered = [](const std::string& name, int n) {
    return name + " --number " + std::to_string(n);
  };
  for (int w = 1; w <= 5; ++w)
    expected.emplace_back("frequency --window " + std::to_string(w), FrequencyReport(w));
  for (int n = 1; n <= 26; ++n)
    expected.emplace_back(numbered("regression", n), RegressionReport(n));
  // The window is the outer loop: all 26 numbers for window 1 come first, then all for window 2.
  // Swapping the loops would give the same reports in an order that no longer matches.
  for (int w = 1; w <= 5; ++w)
    for (int n = 1; n <= 26; ++n)
      expected.emplace_back(numbered("conjunction", n) + " --window " + std::to_string(w),
                            ConjunctionReport(w, n));
  expected.emplace_back("overdue", OverdueReport());
  // Skips go up to window 6, one more than frequency and conjunction.
  for (int w = 1; w <= 6; ++w)
    for (int n = 1; n <= 26; ++n)
      expected.emplace_back(numbered("skips", n) + " --window " + std::to_string(w),
                            SkipReport(w, n));
  expected.emplace_back("freqchart", FrequencyChartReport(400));
  for (int n = 1; n <= 26; ++n) expected.emplace_back(numbered("trend", n), TrendReport(n, 1));
  auto csvOf = [](const std::vector<std::pair<std::string, Report>>& reports) {
    std::string text;
    for (const auto& [command, report] : reports)
      text += "# report " + command + "\n" + ReportCsv(report);
    return text;
  };
  auto jsonOf = [](const std::vector<std::pair<std::string, Report>>& reports) {
    std::string text = "{\"report\":\"all\",\"reports\":[";
    for (std::size_t i = 0; i < reports.size(); ++i) {
      const std::string one = ReportJson(reports[i].second);
      // The last character of each report, its line end, is dropped so that the objects can stand
      // in one array. Commas go between entries and a single newline closes the whole text.
      text += (i ? "," : "") + one.substr(0, one.size() - 1);
    }
    return text + "]}\n";
  };

  const Outcome csv = Run({"report", "all"});
  ASSERT_EQ(csv.status, "exit 0") << csv.err;
  EXPECT_EQ(csv.out, csvOf(expected));
  EXPECT_EQ(Run({"report", "all", "--json"}).out, jsonOf(expected));

  // Each section is what the tool writes for its options alone: the first of every report.
  std::string previous;
  // Walks from heading to heading. `at` moves to the next heading at the end of the body, and the
  // last section is the one with no heading after it.
  for (std::size_t at = csv.out.find("# report "); at != std::string::npos;) {
    const std::size_t line = csv.out.find('\n', at);
    const std::size_t next = csv.out.find("# report ", line);
    // 9 is the length of "# report ", so the heading "# report frequency --window 1" yields
    // "frequency --window 1", which is also what a user would type after report.
    const std::string command = csv.out.substr(at + 9, line - at - 9);
    const std::string name = command.substr(0, command.find(' '));
    // Sections with the same name are adjacent, so comparing with the previous name picks the
    // first of each. The tool is started seven times here instead of 345.
    if (name != previous) {
      SCOPED_TRACE(command);
      std::vector<std::string> args{"report"};
      // Splits the command at its spaces. When no space is left, substr takes the rest and `from`
      // becomes npos, which ends the loop.
      for (std::size_t from = 0; from != std::string::npos;) {
        const std::size_t space = command.find(' ', from);
        args.push_back(command.substr(from, space == std::string::npos ? space : space - from));
        from = space == std::string::npos ? space : space + 1;
      }
      // The section's body starts after the heading's newline and ends just before the next
      // heading, or at the end of the output for the last one. The heading itself is left out,
      // since a single report prints none.
      EXPECT_EQ(Run(args).out,
                csv.out.substr(line + 1, next == std::string::npos ? next : next - line - 1));
      previous = name;
    }
    at = next;
  }

  // A random set only for a fixed clock, last.
  SetTimeOfDayClock([] { return std::int64_t{3'723'456}; });
  expected.emplace_back("random", RandomReport());
  SetTimeOfDayClock({});
  const Outcome clocked = Run({"report", "all", "--clock", "3723.456"});
  EXPECT_EQ(clocked.out, csvOf(expected));
  EXPECT_EQ(Run({"report", "all", "--json", "--clock=3723.456"}).out, jsonOf(expected));
  // The whole set already covers every window, so an option that picks one is a usage error.
  EXPECT_EQ(Run({"report", "all", "--window", "2"}).status, "exit 2");
}

// Feeds a FIFO from a thread as a pipe would: `chunk` up to `repeats` times, until the reader
// closes its end. Counts what the reader let it write.
class FifoFeeder {
 public:
  FifoFeeder(std::filesystem::path fifo, std::string chunk, std::size_t repeats)
      : fifo_(std::move(fifo)) {
    // The FIFO must exist before the thread and the tool try to open it. EXPECT is used because
    // the ASSERT macros return from the function, which a constructor does not allow.
    EXPECT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
    // The thread holds a pointer to this object, which must therefore stay in place until the
    // thread is joined. The chunk is moved into the thread and belongs to it alone.
    thread_ = std::thread([this, chunk = std::move(chunk), repeats] {
      const int fd = open(fifo_.c_str(), O_WRONLY);  // waits for the reader
      if (fd >= 0) {
        for (std::size_t i = 0; i < repeats && !stop_; ++i) {
          const ssize_t n = write(fd, chunk.data(), chunk.size());
          if (n <= 0) break;  // EPIPE: the reader is gone
          // Counts what the pipe accepted. A write that is cut short because the reader leaves
          // adds just the bytes that went in.
          written_ += static_cast<std::size_t>(n);
        }
        // Closing the write end is what gives the reader its end of file; without it, an import of
        // a good file would wait for more.
        close(fd);
      }
      // Set on each way out, a failed open included, because Finish() loops until it sees this.
      done_ = true;
    });
  }
  // Once the reader is done: a writer still waiting for a reader is let go, and one that began a
  // write just before (the pipe full, and this end now a reader) is drained until it sees stop_.
  std::size_t Finish() {
    // Set before the FIFO is opened below: a writer let go by that open then finds stop_ already
    // true and writes nothing.
    stop_ = true;
    // A non-blocking open for reading returns at once even with no writer, and it completes an
    // open that is still waiting on the other side.
    const int unblock = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    char sink[65536];
    while (!done_) {
      // A read gives 0 when no writer is left and fails when the pipe is empty. Either way the
      // loop sleeps for a millisecond instead of spinning.
      if (unblock < 0 || read(unblock, sink, sizeof sink) <= 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread_.join();
    // Closed after the join. Closing earlier could take away the last reader under a write in
    // progress, and SIGPIPE would end the test process wherever it is not ignored.
    if (unblock >= 0) close(unblock);
    // The count includes bytes that were still in the pipe or were drained here, so it can be
    // somewhat more than the tool itself read.
    return written_;
  }
  ~FifoFeeder() {
    // Destroying a thread that is still joinable ends the program, so a test that leaves its scope
    // without calling Finish() is covered here.
    if (thread_.joinable()) Finish();
  }

 private:
  std::filesystem::path fifo_;
  // Started in the constructor's body and not in the initialiser list: the flags below are
  // declared after it and must be initialised before the thread reads them.
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> written_{0};
  std::atomic<bool> done_{false};
};

// Endless or huge input ends at the first bound, read piece by piece: the import stops reading
// there (a hang fails by the wait's own time-out).
TEST_F(HistoryTool, BoundlessInputEndsAtItsBoundsAndAPipeWorks) {
  const Outcome zero = Run({"import", "/dev/zero"});
  EXPECT_EQ(zero.status, "exit 2");
  EXPECT_EQ(zero.err,
            "quintara-history: /dev/zero: line 1: the line is longer than 4096 bytes\n"
            "Nothing was imported; the history is unchanged.\n");

  // A FIFO holding a good file imports like the file.
  const auto draws = crafted::Background(400, 26);
  {
    FifoFeeder feeder(scratch_.Path("good.fifo"), CsvOf(draws), 1);
    const Outcome o = Run({"import", scratch_.Path("good.fifo").string()});
    EXPECT_EQ(o.status, "exit 0") << o.err;
    // The reader has to take the file to its end: every byte was written and the writer was not
    // cut off.
    EXPECT_EQ(feeder.Finish(), CsvOf(draws).size());
    EXPECT_EQ(Run({"export"}).out, WriteHistoryCsv(draws));
  }
  // A 100 MB line through a FIFO: refused at line 1, after little more than the bound was read.
  const auto ignored = signal(SIGPIPE, SIG_IGN);  // the feeder's writes fail instead
  {
    const std::string fifo = scratch_.Path("line.fifo").string();
    // A chunk is 1 << 20 = 1,048,576 bytes with no line end, and the 100 of them form one line of
    // 104,857,600 bytes. A count below that total shows that the tool stopped before the end.
    FifoFeeder feeder(fifo, std::string(1 << 20, '7'), 100);
    const Outcome o = Run({"import", "--dry-run", fifo});
    const std::size_t written = feeder.Finish();
    EXPECT_EQ(o.status, "exit 2");
    EXPECT_NE(o.err.find(fifo + ": line 1: the line is longer than 4096 bytes"), std::string::npos)
        << o.err;
    EXPECT_LT(written, std::size_t{100} << 20);
  }
  // Blank lines without end through a FIFO stop at the line bound.
  {
    const std::string fifo = scratch_.Path("blank.fifo").string();
    // The 20-byte header goes out with each chunk, so all 100 chunks would come to 100 * (20 +
    // 65,536) = 6,555,600 bytes. That is above the bound of 6,553,600 checked below, so a tool
    // that read everything would fail the test.
    FifoFeeder feeder(fifo, "draw,n1,n2,n3,n4,n5\n" + std::string(1 << 16, '\n'), 100);
    const Outcome o = Run({"import", fifo});
    const std::size_t written = feeder.Finish();
    EXPECT_EQ(o.status, "exit 2");
    // The error names the first line past the limit, so a file of exactly MaxCsvLines lines is not
    // refused on this ground.
    EXPECT_NE(o.err.find(": line " + std::to_string(MaxCsvLines + 1) + ": more than"),
              std::string::npos)
        << o.err;
    EXPECT_LT(written, std::size_t{100} << 16);
  }
  // The earlier handling of SIGPIPE is put back for the tests that follow in this process.
  signal(SIGPIPE, ignored);
  // The 400 draws from the good FIFO are still stored, so neither the dry run nor the refused
  // import touched them.
  EXPECT_EQ(Run({"export"}).out, WriteHistoryCsv(draws));
}

// A file of dates and numbers, as draw files are, imports with the draw numbers of its dates.
TEST_F(HistoryTool, ADateAndNumbersFileImportsAndEndsOptionsAtDoubleDash) {
  const auto draws = crafted::Background(350, 11);
  std::string text = "Date;Numbers\r\n";
  for (std::size_t i = 0; i < draws.size(); ++i) {
    // DateOfDraw counts from 0, so index 0 gives the date of draw 1. The file carries no draw
    // numbers at all; the tool has to find them from these dates.
    text += IsoDateText(DateOfDraw(static_cast<std::int16_t>(i))) + ";";
    for (std::size_t k = 0; k < 5; ++k) text += (k ? "-" : "") + std::to_string(draws[i][k]);
    text += "\r\n";
  }
  // A name that starts with a dash is a file after --, run in the file's folder.
  File("-draws.csv", text);
  // The folder and the tool's path reach the script as $0 and $1 and are quoted there, so spaces
  // in them do no harm. The arguments are pasted in unquoted for the shell to split. With exec the
  // tool takes the shell's place, so the status is the tool's own.
  auto inScratch = [&](const std::string& arguments) {
    e2e::Child child(
        "/bin/sh",
        {"-c", "cd \"$0\" && exec \"$1\" " + arguments, scratch_.Path("").string(), ToolPath()},
        scratch_.Environment(), scratch_.Path("sh.out"), scratch_.Path("sh.err"));
    const std::optional<int> status = child.Wait(120s);
    return status ? e2e::DescribeStatus(*status) : "running";
  };
  // Without "--" the same name is read as an option and refused, although the file exists in the
  // current folder.
  EXPECT_EQ(inScratch("import -draws.csv"), "exit 2");
  EXPECT_NE(e2e::ReadText(scratch_.Path("sh.err")).find("unknown option -draws.csv"),
            std::string::npos);
  ASSERT_EQ(inScratch("import -- -draws.csv"), "exit 0") << e2e::ReadText(scratch_.Path("sh.err"));
  EXPECT_EQ(Run({"export"}).out, WriteHistoryCsv(draws));
  ASSERT_EQ(inScratch("export -- -out.csv"), "exit 0");
  EXPECT_EQ(e2e::ReadText(scratch_.Path("-out.csv")), WriteHistoryCsv(draws));

  std::string saturday = text;
  saturday.replace(saturday.find("1993-05-03"), 10, "1997-07-26");
  const Outcome bad = Run({"import", File("saturday.csv", saturday)});
  EXPECT_EQ(bad.status, "exit 2");
  EXPECT_NE(bad.err.find("line 4: 1997-07-26 is a Saturday: draws fall Monday to Friday"),
            std::string::npos)
      << bad.err;
}

// A website's file of recent draws, added after the stored ones: the overlap must agree, a gap
// or a difference is refused, and every finished import names its backup and its undo.
TEST_F(HistoryTool, AppendAddsRecentDrawsAndEveryImportSaysHowToUndoIt) {
  const auto draws = crafted::Background(420, 5);
  // Draws 1 to 400 are stored first. Those from 401 on are what the append below can add, and the
  // last ones of the 400 serve as its overlap.
  const std::vector<DrawRecord> first(draws.begin(), draws.begin() + 400);
  const Outcome made = Run({"import", File("first.csv", CsvOf(first))});
  ASSERT_EQ(made.status, "exit 0") << made.err;
  // The first import has nothing to back up, so the undo it names is removing the file, not a
  // restore.
  EXPECT_NE(made.out.find("There was no history file before it; removing " + History().string() +
                          " undoes this import"),
            std::string::npos)
      << made.out;
  // Draws from..to, newest first, day-first dates, a column it does not know.
  auto recent = [&](int from, int to, std::vector<DrawRecord> of = {}) {
    if (of.empty()) of = draws;
    std::string text = "Date;Numbers;Jackpot;\n";
    for (int k = to; k >= from; --k) {
      const DrawDate d = DateOfDraw(static_cast<std::int16_t>(k - 1));
      // The date takes ten characters and a terminating zero, which fits in 16.
      char date[16];
      std::snprintf(date, sizeof date, "%02d.%02d.%04d", d.Day, d.Month, d.Year);
      text += std::string(date) + ";";
      for (std::size_t j = 0; j < 5; ++j)
        text += (j ? " " : "") + std::to_string(of[std::size_t(k - 1)][j]);
      text += ";1000;\n";
    }
    return text;
  };
  const std::optional<std::string> before = HistoryBytes();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;  // in stderr, before the closing line
  };
  // The first three cases are readable files that do not fit the stored draws, the fourth is no
  // CSV at all, and the last fails on its option: x.csv is not created here, and a missing file
  // would give status 1, not 2.
  const Case refused[] = {
      {"a whole import of recent draws",
       {"import", File("r.csv", recent(396, 410))},
       "draws 1 to 395 (1993-04-28 to "},
      {"a gap after the stored draws",
       {"import", "--append", File("g.csv", recent(403, 410))},
       "line 9: draws 401 to 402 ("},
      {"a stored draw that differs",
       {"import", "--append",
        File("d.csv",
             [&] {
               // A copy is changed, so `draws` keeps the true values for the other cases and for
               // the append that must succeed.
               auto changed = draws;
               changed[395] = {1, 2, 3, 4, 5};  // draw 396, on the last line
               return recent(396, 410, changed);
             }())},
       "line 16: draw 396 is 1 2 3 4 5 here but"},
      {"a history file to import",
       {"import", History().string()},
       ": this is a history file: did you mean restore?"},
      {"a date order it does not know",
       {"import", "--date-format", "ddmm", "x.csv"},
       "--date-format ddmm: expected mdy, dmy or ymd"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.status, "exit 2");
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    EXPECT_TRUE(o.err.ends_with("\nNothing was imported; the history is unchanged.\n")) << o.err;
    EXPECT_EQ(HistoryBytes(), before);
  }
  const Outcome csvRestore = Run({"restore", File("h.csv", CsvOf(first))});
  EXPECT_EQ(csvRestore.status, "exit 2");
  EXPECT_NE(csvRestore.err.find(": this is a CSV: did you mean import?"), std::string::npos)
      << csvRestore.err;

  // The file holds draws 396 to 410. The first five agree with what is stored and are passed over,
  // and the remaining ten, 401 to 410, are added.
  const Outcome added = Run({"import", "--append", File("a.csv", recent(396, 410))});
  ASSERT_EQ(added.status, "exit 0") << added.err;
  EXPECT_TRUE(added.out.starts_with("appended 10 draws (draws 401 to 410, up to ")) << added.out;
  EXPECT_NE(added.out.find("after 5 already stored into " + History().string() +
                           "; ignored columns: Jackpot; the file runs newest first and was read "
                           "oldest first; dates read as dd/mm/yyyy\n"
                           "The history before it is kept as backup 1, "),
            std::string::npos)
      << added.out;
  EXPECT_NE(added.out.find("; quintara-history restore --backup 1 undoes this import.\n"),
            std::string::npos);
  EXPECT_EQ(Run({"export"}).out,
            WriteHistoryCsv(std::vector<DrawRecord>(draws.begin(), draws.begin() + 410)));
  // Again: nothing new, nothing written.
  const std::optional<std::string> appended = HistoryBytes();
  // The file from the append above is still in the scratch folder. Having nothing to add counts as
  // success, and the history's bytes stay the same.
  const Outcome again = Run({"import", "--append", scratch_.Path("a.csv").string()});
  EXPECT_EQ(again.status, "exit 0") << again.err;
  EXPECT_NE(again.out.find("draws 396 to 410, all stored already: nothing to add"),
            std::string::npos)
      << again.out;
  EXPECT_EQ(HistoryBytes(), appended);
  // The undo the import named.
  ASSERT_EQ(Run({"restore", "--backup", "1"}).status, "exit 0");
  // All ten appended draws are gone and the first 400 are back, so the backup held the state from
  // just before the append.
  EXPECT_EQ(Run({"export"}).out, WriteHistoryCsv(first));
}

// An export never lands on the history file or its journal, by whatever path it is named, and a
// failed export leaves the old file as it was.
TEST_F(HistoryTool, AnExportOntoTheHistoryIsRefusedAndAFailedOneLeavesTheOldFile) {
  ASSERT_EQ(Run({"import", File("h.csv", CsvOf(crafted::Background(400, 26)))}).status, "exit 0");
  const std::optional<std::string> before = HistoryBytes();
  const std::filesystem::path history = History();
  const std::string journal = history.string() + "-journal";
  std::filesystem::create_symlink(history, scratch_.Path("link.csv"));
  // The journal does not exist at this point, so this link leads to nothing. Writing through it
  // would create a file that SQLite takes for the history's journal.
  std::filesystem::create_symlink(journal, scratch_.Path("journal-link.csv"));
  // A hard link is a second name for the same file. Comparing paths, even resolved ones, cannot
  // reveal that; the identity of the file itself has to be compared.
  std::filesystem::create_hard_link(history, scratch_.Path("hard.csv"));
  // This folder must exist, because the system resolves ".." in the path below by going through
  // it.
  std::filesystem::create_directories(scratch_.Path("elsewhere"));
  const std::string dotted =
      (scratch_.Path("elsewhere") / ".." / "data" / "quintara" / "." / "history.sqlite3").string();
  for (const std::string& target :
       {history.string(), journal, scratch_.Path("link.csv").string(),
        scratch_.Path("journal-link.csv").string(), scratch_.Path("hard.csv").string(), dotted}) {
    SCOPED_TRACE(target);
    const Outcome o = Run({"export", target});
    EXPECT_EQ(o.status, "exit 2");
    EXPECT_NE(o.err.find(": the export is not written onto it"), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(HistoryBytes(), before);
    // Checked for each target, since the journal's own path and the link to it would both create
    // this file if the export went ahead.
    EXPECT_FALSE(std::filesystem::exists(journal));
  }
  EXPECT_EQ(Run({"check"}).status, "exit 0");

  // Through a symlink to a CSV the CSV is replaced and the link stays a link.
  const std::string old = File("old.csv", "old\n");
  std::filesystem::create_symlink(old, scratch_.Path("to-old.csv"));
  EXPECT_EQ(Run({"export", scratch_.Path("to-old.csv").string()}).status, "exit 0");
  // A replacement by rename at the link's own path would turn the link into a plain file; the tool
  // has to replace the file it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(scratch_.Path("to-old.csv")));
  EXPECT_EQ(e2e::ReadText(old), Run({"export"}).out);

  // An export cut off by the file size limit leaves the old file whole.
  const std::string keep = File("keep.csv", "the old export\n");
  // The limit is set inside the shell, so it holds for the tool and not for the test process. One
  // block is 512 or 1024 bytes depending on the shell, while 400 draws take more than 9,000, so
  // the write is certain to break off partway.
  e2e::Child limited(
      "/bin/sh", {"-c", "ulimit -f 1 && exec \"$0\" export \"$1\"", ToolPath(), keep},
      scratch_.Environment(), scratch_.Path("limited.out"), scratch_.Path("limited.err"));
  ASSERT_TRUE(limited.Started());
  const std::optional<int> status = limited.Wait(120s);
  ASSERT_TRUE(status.has_value());
  // The exact ending is left open: going over the limit can kill the process with SIGXFSZ or, if
  // that signal is ignored, make the write fail.
  EXPECT_NE(e2e::DescribeStatus(*status), "exit 0");
  EXPECT_EQ(e2e::ReadText(keep), "the old export\n");
}

TEST_F(HistoryTool, AMistypedCommandOrReportNamesTheNearestOne) {
  // The pairs cover swapped, missing and wrongly capitalised letters, in commands, in report names
  // and after help. The last two resemble nothing known, so their messages go straight to the
  // "(see" hint with no suggestion.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"report", "frequncy"}, "no report named frequncy: did you mean 'frequency'?"},
      {{"report", "Trend"}, "no report named Trend: did you mean 'trend'?"},
      {{"report", "skip"}, "no report named skip: did you mean 'skips'?"},
      {{"report", "regresion"}, "no report named regresion: did you mean 'regression'?"},
      {{"imoprt"}, "no command named imoprt: did you mean 'import'?"},
      {{"exprot", "x.csv"}, "no command named exprot: did you mean 'export'?"},
      {{"help", "chek"}, "no command named chek: did you mean 'check'?"},
      {{"salvgae", "x.csv"}, "no command named salvgae: did you mean 'salvage'?"},
      {{"help", "restor"}, "no command named restor: did you mean 'restore'?"},
      {{"frobnicate"}, "no command named frobnicate (see"},
      {{"report", "lottery"}, "no report named lottery (see"},
  };
  for (const auto& [args, message] : cases) {
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, "exit 2");
    EXPECT_TRUE(o.err.starts_with("quintara-history: " + message)) << o.err;
  }
}

TEST_F(HistoryTool, UsageErrorsExitTwoAndEveryCommandHasHelp) {
  // Several values lie just outside their range: window 6 for frequency and 7 for skips, number
  // 27, draw 1030 where the built-in history ends at 1029, and clock 86400, the first second after
  // the day's end.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"frobnicate"},
      {"export", "a.csv", "b.csv"},
      {"import"},
      {"check", "extra"},
      {"report"},
      {"report", "lottery"},
      {"report", "frequency", "--window", "6"},
      {"report", "frequency", "--window"},
      {"report", "skips", "--window", "7"},
      {"report", "regression", "--number", "27"},
      {"report", "regression", "--number", "x"},
      {"report", "overdue", "--number", "3"},
      {"report", "freqchart", "--to", "1030"},
      {"report", "trend", "--from", "0"},
      {"report", "random", "--clock", "86400"},
  };
  for (const auto& args : bad) {
    const Outcome o = Run(args);
    // Joins the arguments so that a failure shows which command line caused it.
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_EQ(o.status, "exit 2") << line;
    EXPECT_TRUE(o.err.starts_with("quintara-history: ")) << line << o.err;
    // Usage errors go to stderr alone, so a caller that redirects stdout to a file gets no message
    // mixed into its data.
    EXPECT_EQ(o.out, "") << line;
  }
  for (const char* command : {"export", "import", "check", "report"}) {
    const Outcome o = Run({command, "--help"});
    EXPECT_EQ(o.status, "exit 0");
    EXPECT_TRUE(o.out.starts_with(std::string("usage: quintara-history ") + command)) << o.out;
    EXPECT_EQ(Run({"help", command}).out, o.out);
  }
  EXPECT_TRUE(Run({"--help"}).out.starts_with("usage: quintara-history COMMAND"));
  // None of these runs, failed or helpful, may leave a history file behind.
  EXPECT_FALSE(HistoryBytes().has_value());
}

TEST_F(HistoryTool, AnExportThatCannotBeWrittenIsAnIoError) {
  const Outcome o = Run({"export", scratch_.Path("no-such-folder/h.csv").string()});
  EXPECT_EQ(o.status, "exit 1");
  EXPECT_NE(o.err.find("cannot create"), std::string::npos) << o.err;
  // The target is an existing folder. The export has to fail without removing or replacing it.
  const Outcome folder = Run({"export", scratch_.Path("data").string()});
  EXPECT_EQ(folder.status, "exit 1");
  EXPECT_TRUE(std::filesystem::is_directory(scratch_.Path("data")));
  // On Linux a write to this device fails for lack of space, which stands in for a full disk.
  // Systems without it skip this part.
  if (std::filesystem::is_character_file("/dev/full")) {  // a device that is always full
    const Outcome full = Run({"export", "/dev/full"});
    EXPECT_EQ(full.status, "exit 1");
    EXPECT_NE(full.err.find("cannot write /dev/full"), std::string::npos) << full.err;
  }
  // A file that cannot be opened gives status 1, as the failed exports do; status 2 is for wrong
  // usage and for contents that are refused.
  const Outcome missing = Run({"import", scratch_.Path("absent.csv").string()});
  EXPECT_EQ(missing.status, "exit 1");
}

}  // namespace
