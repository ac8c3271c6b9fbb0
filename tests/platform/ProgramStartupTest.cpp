// Start-up with the history read beside the window's opening: what each side leaves behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "platform/DataPaths.h"
#include "platform/ProgramStartup.h"

namespace {

namespace fs = std::filesystem;

// A data home of its own in a temporary folder, set as XDG_DATA_HOME for the test.
class StartupWhileOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters inside this string, so it names the real folder only
    // after the call.
    std::string pattern = (fs::temp_directory_path() / "quintara-startup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ASSERT_TRUE(MakePrivateFolder(root_ / "quintara"));
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    if (old != nullptr) oldHome_ = old;
    // Kept apart from the value so that a variable set to an empty string is restored as empty and
    // not removed.
    hadHome_ = old != nullptr;
    ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
    // The draws in memory are global, so each test starts from the built-in ones.
    LoadBuiltInHistory();
  }
  void TearDown() override {
    if (hadHome_)
      ::setenv("XDG_DATA_HOME", oldHome_.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    // Puts the global draws back as well, so that those loaded by one test do not reach the next.
    LoadBuiltInHistory();
    fs::remove_all(root_);
  }
  fs::path File() const { return root_ / "quintara" / "history.sqlite3"; }
  // Reads the whole file unchanged; a file that cannot be opened gives an empty string.
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path root_;
  std::string oldHome_;
  bool hadHome_ = false;
};

// Makes draws of five rising, distinct numbers. The first runs from 1 to 22, so the last is at
// most 26: index 21 gives 22, 23, 24, 25, 26, and index 22 starts again at 1.
std::vector<DrawRecord> Draws(int count) {
  std::vector<DrawRecord> draws;
  for (int i = 0; i < count; ++i)
    draws.push_back({std::uint8_t(i % 22 + 1), std::uint8_t(i % 22 + 2), std::uint8_t(i % 22 + 3),
                     std::uint8_t(i % 22 + 4), std::uint8_t(i % 22 + 5)});
  return draws;
}

TEST_F(StartupWhileOpening, TheFileIsLoadedAndTheWindowSideRuns) {
  ASSERT_TRUE(ReplaceHistory(File().string(), Draws(2000)).saved);
  // With the built-in draws back in memory, the 2000 expected below can only come from start-up
  // reading the file.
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
  // The stream was closed at the end of its block, so its text is in the file before this copy is
  // taken.
  const std::string before = Bytes(File());
  bool opened = false;
  const StartupResult result = PrepareProgramWhile([&] { opened = true; });
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("history.sqlite3"), std::string::npos) << result.message;
  // The window side runs even though the file is refused.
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
  // 700 and not the built-in 1029: the draws read from the file are kept although the call threw.
  EXPECT_EQ(TotalDraws, 700);
}

}  // namespace
