// The shared start-up: where each start takes its draws from, the history read beside the
// window's opening, and the headless program it gives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ScreenState.h"
#include "archive/DateSelection.h"
#include "framework/Desktop.h"
#include "history/DrawHistory.h"
#include "history/HistoryBackup.h"
#include "history/HistoryStore.h"
#include "startup/DataPaths.h"
#include "startup/ProgramStartup.h"

namespace {

namespace fs = std::filesystem;

// A data home of its own in a temporary folder, set as XDG_DATA_HOME for the test.
class StartupWhileOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quintara-startup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ASSERT_TRUE(MakePrivateFolder(root_ / "quintara"));
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old != nullptr) oldHome_ = old;
    hadHome_ = old != nullptr;
    ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
    LoadBuiltInHistory();
  }
  void TearDown() override {
    if (hadHome_)
      ::setenv("XDG_DATA_HOME", oldHome_.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    LoadBuiltInHistory();
    fs::remove_all(root_);
  }
  fs::path File() const { return root_ / "quintara" / "history.sqlite3"; }
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path root_;
  std::string oldHome_;
  bool hadHome_ = false;
};

std::vector<DrawRecord> Draws(int count) {
  std::vector<DrawRecord> draws;
  for (int i = 0; i < count; ++i)
    draws.push_back({std::uint8_t(i % 22 + 1), std::uint8_t(i % 22 + 2), std::uint8_t(i % 22 + 3),
                     std::uint8_t(i % 22 + 4), std::uint8_t(i % 22 + 5)});
  return draws;
}

TEST_F(StartupWhileOpening, TheFileIsLoadedAndTheWindowSideRuns) {
  ASSERT_TRUE(ReplaceHistory(File().string(), Draws(2000)).saved);
  LoadBuiltInHistory();
  bool opened = false;
  const StartupResult result = PrepareProgramWhile([&] { opened = true; });
  EXPECT_TRUE(result.ok) << result.message;
  EXPECT_TRUE(opened);
  EXPECT_EQ(TotalDraws, 2000);
  EXPECT_EQ(ArchiveDrawCount(), 2000);
}

TEST_F(StartupWhileOpening, ARefusedFileGivesItsMessageAndStaysAsItWas) {
  {
    std::ofstream out(File(), std::ios::binary);
    out << "not a history file at all, and long enough to be looked at";
  }
  const std::string before = Bytes(File());
  bool opened = false;
  const StartupResult result = PrepareProgramWhile([&] { opened = true; });
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("history.sqlite3"), std::string::npos) << result.message;
  EXPECT_TRUE(opened);
  EXPECT_EQ(Bytes(File()), before);
  EXPECT_EQ(TotalDraws, 1029) << "the built-in draws stay";
}

// A window that cannot open is reported after the history has been read, never while the
// reading thread still runs.
TEST_F(StartupWhileOpening, AWindowThatFailsIsReportedOnceTheFileIsRead) {
  ASSERT_TRUE(ReplaceHistory(File().string(), Draws(700)).saved);
  LoadBuiltInHistory();
  EXPECT_THROW(PrepareProgramWhile([] { throw std::runtime_error("no display"); }),
               std::runtime_error);
  EXPECT_EQ(TotalDraws, 700);
}

// Each source of draws, over a data home with or without a history file: what is loaded, or why
// the start is refused, and that the start never makes a file.
TEST_F(StartupWhileOpening, EachStartingHistoryLoadsItsDrawsOrRefuses) {
  enum class FileThere { None, Valid2000, Garbage };
  struct Case {
    const char* name;
    FileThere file;
    bool useOwnPath;  // HistoryFileAt{File()} instead of the source below
    std::optional<StartingHistory> source;
    bool ok;
    int totalDraws;  // after the start; 1029 is the built-in draws
  };
  const Case cases[] = {
      {"built-in, a file there is not read", FileThere::Valid2000, false, BuiltInDraws{}, true,
       1029},
      {"given draws", FileThere::None, false, Draws(700), true, 700},
      {"given draws that do not load", FileThere::None, false, std::vector<DrawRecord>{}, false,
       1029},
      {"a file of the caller's, missing", FileThere::None, true, std::nullopt, true, 1029},
      {"a file of the caller's", FileThere::Valid2000, true, std::nullopt, true, 2000},
      {"a file of the caller's, refused", FileThere::Garbage, true, std::nullopt, false, 1029},
      {"the user's file, missing", FileThere::None, false, UsersHistory{}, true, 1029},
      {"the user's file", FileThere::Valid2000, false, UsersHistory{}, true, 2000},
      {"the user's file, refused", FileThere::Garbage, false, UsersHistory{}, false, 1029},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(File());
    if (c.file == FileThere::Valid2000) {
      ASSERT_TRUE(ReplaceHistory(File().string(), Draws(2000)).saved);
    }
    if (c.file == FileThere::Garbage) {
      std::ofstream out(File(), std::ios::binary);
      out << "not a history file at all, and long enough to be looked at";
    }
    const std::string before = Bytes(File());
    LoadBuiltInHistory();
    const StartingHistory source = c.useOwnPath ? HistoryFileAt{File().string()} : *c.source;
    const StartupResult result = PrepareProgram(source);
    EXPECT_EQ(result.ok, c.ok) << result.message;
    EXPECT_EQ(TotalDraws, c.totalDraws);
    EXPECT_EQ(fs::exists(File()), c.file != FileThere::None) << "a start never makes the file";
    EXPECT_EQ(Bytes(File()), before);
    if (c.file == FileThere::Garbage) {
      EXPECT_NE(result.message.find("history.sqlite3"), std::string::npos) << result.message;
    }
  }
}

// A refused file is no dead end: the message names the newest backup that can be restored, and
// the commands that restore it or save what the damaged file still holds.
TEST_F(StartupWhileOpening, ARefusedFileNamesTheNewestGoodBackupAndTheCommands) {
  auto damage = [&] {
    std::ofstream out(File(), std::ios::binary);
    out << "not a history file at all, and long enough to be looked at";
  };
  damage();
  StartupResult result = PrepareProgram();
  ASSERT_FALSE(result.ok);
  EXPECT_NE(result.message.find("There is no automatic backup of it."), std::string::npos)
      << result.message;
  EXPECT_NE(result.message.find("\n    quintara-history salvage FILE.csv\n"), std::string::npos)
      << result.message;
  EXPECT_EQ(result.message.find("restore --backup"), std::string::npos) << result.message;

  // Each import after the first backs up the file before it: 600 draws, then 700. The newest
  // backup is made unreadable, so the one before it is named, by its number.
  fs::remove(File());
  ASSERT_TRUE(ReplaceHistory(File().string(), Draws(600)).saved);
  ASSERT_TRUE(ReplaceHistory(File().string(), Draws(700)).saved);
  ASSERT_TRUE(ReplaceHistory(File().string(), Draws(800)).saved);
  const std::vector<BackupEntry> backups = ListBackups(File().string());
  ASSERT_EQ(backups.size(), 2u);
  // Cut short after its header: still one of the backups, but one that fails the checks.
  fs::resize_file(backups.front().path, 100);
  damage();
  result = PrepareProgram();
  ASSERT_FALSE(result.ok);
  EXPECT_NE(result.message.find("The newest automatic backup that can be restored"),
            std::string::npos)
      << result.message;
  EXPECT_NE(result.message.find("(600 draws, up to "), std::string::npos) << result.message;
  EXPECT_NE(result.message.find("\n    quintara-history restore --backup 2\n"), std::string::npos)
      << result.message;
  EXPECT_TRUE(result.message.ends_with("\n    quintara-history salvage FILE.csv"))
      << result.message;
}

// With no place for the user's file the start says so before anything else, for both starts.
TEST_F(StartupWhileOpening, NoHomeFolderRefusesTheUsersHistory) {
  const char* home = std::getenv("HOME");
  const std::string oldHome = home ? home : "";
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("HOME");
  const StartupResult prepared = PrepareProgram();
  bool opened = false;
  const StartupResult whileOpening = PrepareProgramWhile([&] { opened = true; });
  const HeadlessProgram headless = StartHeadless(UsersHistory{});
  if (home) ::setenv("HOME", oldHome.c_str(), 1);
  EXPECT_FALSE(prepared.ok);
  EXPECT_EQ(prepared.message, NoHomeFolderMessage);
  EXPECT_FALSE(whileOpening.ok);
  EXPECT_EQ(whileOpening.message, NoHomeFolderMessage);
  EXPECT_FALSE(opened) << "no window opens for a start that cannot go on";
  EXPECT_EQ(headless.app, nullptr);
  EXPECT_EQ(headless.refusal, NoHomeFolderMessage);
}

// A second start in one process begins as a new process does: the selections the last run left
// are back to their first values, and the main window is open and painted.
TEST_F(StartupWhileOpening, AHeadlessStartBeginsWithFreshSelections) {
  HeadlessProgram first = StartHeadless(BuiltInDraws{});
  ASSERT_NE(first.app, nullptr) << first.refusal;
  DrawsToTest = 4;
  CalendarIndex = 900;
  SelectableDraws = 12;
  EntryRow = 7;
  EntryTotal = 3;
  SelectedDateText = "Monday";
  SelectedDateCountText = "draw 900";
  first.app.reset();

  const HeadlessProgram second = StartHeadless(Draws(400));
  ASSERT_NE(second.app, nullptr) << second.refusal;
  EXPECT_EQ(DrawsToTest, 1);
  EXPECT_EQ(CalendarIndex, 0);
  EXPECT_EQ(SelectableDraws, 0);
  EXPECT_EQ(EntryRow, RingDrawSlots);
  EXPECT_EQ(EntryTotal, 0);
  EXPECT_EQ(SelectedDateText, "");
  EXPECT_EQ(SelectedDateCountText, "");
  EXPECT_EQ(TotalDraws, 400);
  EXPECT_EQ(ScreenState, ss_MainWindow);
  Desktop& desktop = second.app->GetDesktop();
  EXPECT_NE(desktop.MainWindow(), nullptr);
  EXPECT_FALSE(desktop.HasPendingPaint()) << "painted before it is handed over";
}

// A refused history gives no program.
TEST_F(StartupWhileOpening, ARefusedHeadlessStartGivesNoProgram) {
  {
    std::ofstream out(File(), std::ios::binary);
    out << "not a history file at all, and long enough to be looked at";
  }
  const HeadlessProgram program = StartHeadless(HistoryFileAt{File().string()});
  EXPECT_EQ(program.app, nullptr);
  EXPECT_NE(program.refusal.find("history.sqlite3"), std::string::npos) << program.refusal;
}

}  // namespace
