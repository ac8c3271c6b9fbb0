// The real quintara-history on a private data and runtime folder: export, import, check, reports.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "analyses/CraftedHistory.h"
#include "app/RandomSource.h"
#include "e2e/Process.h"
#include "history/DrawHistory.h"
#include "platform/InstanceLock.h"
#include "program/Reports.h"

namespace {

using namespace std::chrono_literals;

std::string ToolPath() {
  return std::string(QUINTARA_BINARY_DIR) + "/tools/quintara-history";
}

struct Outcome {
  std::string status;  // "exit N"
  std::string out, err;
};

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The draws as a CSV without the tool: header and "n,n1,...,n5" lines (no date column).
std::string CsvOf(const std::vector<DrawRecord>& draws) {
  std::string text = "draw,n1,n2,n3,n4,n5\n";
  for (std::size_t i = 0; i < draws.size(); ++i) {
    text += std::to_string(i + 1);
    for (auto n : draws[i]) text += "," + std::to_string(n);
    text += "\n";
  }
  return text;
}

class HistoryTool : public ::testing::Test {
 protected:
  void TearDown() override { LoadBuiltInHistory(); }

  Outcome Run(const std::vector<std::string>& args) {
    const std::string n = std::to_string(runs_++);
    e2e::Child child(ToolPath(), args, scratch_.Environment(), scratch_.Path("out" + n),
                     scratch_.Path("err" + n));
    EXPECT_TRUE(child.Started());
    const std::optional<int> status = child.Wait(120s);
    EXPECT_TRUE(status.has_value()) << "quintara-history did not end";
    return {status ? e2e::DescribeStatus(*status) : "running", child.Out(), child.Err()};
  }

  std::filesystem::path History() const {
    return scratch_.Path("data") / "quintara" / "history.sqlite3";
  }
  std::optional<std::string> HistoryBytes() const {
    if (!std::filesystem::exists(History())) return std::nullopt;
    return e2e::ReadText(History());
  }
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
  EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1030);
  EXPECT_EQ(o.err, "");
  EXPECT_FALSE(std::filesystem::exists(scratch_.Path("data") / "quintara"));
}

TEST_F(HistoryTool, ExportEditImportCheckAndExportAgain) {
  const std::string csv = scratch_.Path("history.csv").string();
  ASSERT_EQ(Run({"export", csv}).status, "exit 0");
  std::string text = e2e::ReadText(csv);
  ASSERT_EQ(text, Run({"export"}).out);
  // Change the newest draw and add the next one, as a user would in an editor.
  const std::size_t last = text.rfind("1029,");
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
  EXPECT_EQ(Run({"export"}).out, text);

  // Exporting over a file replaces it whole and leaves nothing beside it.
  WriteText(csv, "old contents");
  ASSERT_EQ(Run({"export", csv}).status, "exit 0");
  EXPECT_EQ(e2e::ReadText(csv), text);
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
  const std::string good = Run({"export"}).out;
  ASSERT_EQ(Run({"import", File("good.csv", good)}).status, "exit 0");
  const std::optional<std::string> before = HistoryBytes();
  ASSERT_TRUE(before.has_value());

  auto replaceLine = [&](int line, const std::string& with) {
    std::vector<std::string> lines;
    std::size_t start = 0;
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
    for (const char* dry : {"", "--dry-run"}) {
      std::vector<std::string> args{"import", file};
      if (*dry) args.push_back(dry);
      const Outcome o = Run(args);
      EXPECT_EQ(o.status, "exit 2");
      EXPECT_NE(o.err.find(file + ": " + c.message), std::string::npos) << o.err;
      EXPECT_EQ(HistoryBytes(), before);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(History().string() + "-journal"));
}

TEST_F(HistoryTool, ABadFileWithNoHistoryYetCreatesNone) {
  const Outcome o = Run({"import", File("short.csv", CsvOf(crafted::Background(311, 26)))});
  EXPECT_EQ(o.status, "exit 2");
  EXPECT_NE(o.err.find("line 313: the file ends after 311 draws"), std::string::npos) << o.err;
  EXPECT_FALSE(HistoryBytes().has_value());
}

TEST_F(HistoryTool, CrlfAndAByteOrderMarkImportAndADryRunWritesNothing) {
  std::string text = "\xEF\xBB\xBF";
  for (char c : Run({"export"}).out) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string file = File("windows.csv", text);
  const Outcome dry = Run({"import", file, "--dry-run"});
  EXPECT_EQ(dry.status, "exit 0") << dry.err;
  EXPECT_NE(dry.out.find("1029 draws"), std::string::npos) << dry.out;
  EXPECT_FALSE(HistoryBytes().has_value());
  EXPECT_EQ(Run({"import", file}).status, "exit 0");
  EXPECT_EQ(Run({"check"}).status, "exit 0");
}

TEST_F(HistoryTool, AFileQuintaraWouldRefuseIsReportedAndLeftAlone) {
  std::filesystem::create_directories(History().parent_path());
  WriteText(History(), "this is not a history file, but it is somebody's file\n");
  const std::optional<std::string> before = HistoryBytes();
  const Outcome check = Run({"check"});
  EXPECT_EQ(check.status, "exit 2");
  EXPECT_NE(check.err.find(History().string()), std::string::npos) << check.err;
  EXPECT_EQ(Run({"export"}).status, "exit 2");
  EXPECT_EQ(Run({"report", "overdue"}).status, "exit 2");
  const std::string good = File("good.csv", CsvOf(crafted::Background(400, 26)));
  EXPECT_EQ(Run({"import", good}).status, "exit 2");
  EXPECT_EQ(Run({"import", good, "--dry-run"}).status, "exit 2");
  EXPECT_EQ(HistoryBytes(), before);
}

// Another process holds the instance lock, as a running quintara does.
class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& lockFile, const char* holder = "quintara") {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release[1]);
      InstanceLock lock({lockFile}, holder);
      const char held = lock.Acquire() == LockOutcome::Acquired && lock.Held() ? 'y' : 'n';
      (void)!write(ready[1], &held, 1);
      char c;
      while (read(release[0], &c, 1) > 0) {
      }  // until the parent closes its end
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char held = 'n';
    held_ = read(ready[0], &held, 1) == 1 && held == 'y';
    close(ready[0]);
  }
  ~LockHolder() { Release(); }
  bool Held() const { return held_; }
  void Release() {
    if (release_ >= 0) close(release_);
    release_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

TEST_F(HistoryTool, ImportIsRefusedWhileQuintaraHoldsTheInstanceLock) {
  const std::string good = File("good.csv", CsvOf(crafted::Background(400, 26)));
  LockHolder quintara(scratch_.Path("run") / "quintara.lock");
  ASSERT_TRUE(quintara.Held());
  const Outcome o = Run({"import", good});
  EXPECT_EQ(o.status, "exit 1");
  EXPECT_EQ(o.err, "quintara-history: quintara is running; close it first\n");
  EXPECT_FALSE(HistoryBytes().has_value());
  // Reading goes on while it runs.
  EXPECT_EQ(Run({"check"}).status, "exit 0");
  EXPECT_EQ(Run({"import", good, "--dry-run"}).status, "exit 0");

  quintara.Release();
  EXPECT_EQ(Run({"import", good}).status, "exit 0");
  EXPECT_TRUE(HistoryBytes().has_value());
}

// Each report of the tool is the report the program's module makes for the same history.
TEST_F(HistoryTool, ReportsOfTheImportedHistory) {
  auto draws = crafted::Background(400, 26);
  crafted::PlaceAt(draws, 150, 26);
  crafted::PlaceAtRow(draws, 305, 26);
  ASSERT_EQ(Run({"import", File("h.csv", CsvOf(draws))}).status, "exit 0");
  ASSERT_TRUE(LoadHistory(draws));
  struct Case {
    std::vector<std::string> args;
    Report expected;
  };
  SetTimeOfDayClock([] { return std::int64_t{3'723'456}; });
  const Report random = RandomReport();
  SetTimeOfDayClock({});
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    std::vector<std::string> args{"report"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome csv = Run(args);
    EXPECT_EQ(csv.status, "exit 0") << csv.err;
    EXPECT_EQ(csv.out, ReportCsv(c.expected));
    args.push_back("--json");
    EXPECT_EQ(Run(args).out, ReportJson(c.expected));
  }
}

TEST_F(HistoryTool, UsageErrorsExitTwoAndEveryCommandHasHelp) {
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
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_EQ(o.status, "exit 2") << line;
    EXPECT_TRUE(o.err.starts_with("quintara-history: ")) << line << o.err;
    EXPECT_EQ(o.out, "") << line;
  }
  for (const char* command : {"export", "import", "check", "report"}) {
    const Outcome o = Run({command, "--help"});
    EXPECT_EQ(o.status, "exit 0");
    EXPECT_TRUE(o.out.starts_with(std::string("usage: quintara-history ") + command)) << o.out;
    EXPECT_EQ(Run({"help", command}).out, o.out);
  }
  EXPECT_TRUE(Run({"--help"}).out.starts_with("usage: quintara-history COMMAND"));
  EXPECT_FALSE(HistoryBytes().has_value());
}

TEST_F(HistoryTool, AnExportThatCannotBeWrittenIsAnIoError) {
  const Outcome o = Run({"export", scratch_.Path("no-such-folder/h.csv").string()});
  EXPECT_EQ(o.status, "exit 1");
  EXPECT_NE(o.err.find("cannot create"), std::string::npos) << o.err;
  const Outcome folder = Run({"export", scratch_.Path("data").string()});
  EXPECT_EQ(folder.status, "exit 1");
  EXPECT_TRUE(std::filesystem::is_directory(scratch_.Path("data")));
  if (std::filesystem::is_character_file("/dev/full")) {  // a device that is always full
    const Outcome full = Run({"export", "/dev/full"});
    EXPECT_EQ(full.status, "exit 1");
    EXPECT_NE(full.err.find("cannot write /dev/full"), std::string::npos) << full.err;
  }
  const Outcome missing = Run({"import", scratch_.Path("absent.csv").string()});
  EXPECT_EQ(missing.status, "exit 1");
}

}  // namespace
