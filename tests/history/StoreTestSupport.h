// Helpers for the history store tests: scratch folders, raw file bytes, hand-made SQLite files.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "history/DrawHistory.h"
#include "history/HistoryStore.h"

namespace store_test {

// The file format contract: the history file's header values and its one table, written out
// here apart from the store, so that a store that drifts from the format on disk fails the tests
// (FileFormatContractTest holds the store to it; docs/history-file.md describes it).
inline constexpr const char* DrawsTable =
    "CREATE TABLE draws (draw INTEGER PRIMARY KEY CHECK (draw >= 1), n1 INTEGER NOT NULL, "
    "n2 INTEGER NOT NULL, n3 INTEGER NOT NULL, n4 INTEGER NOT NULL, n5 INTEGER NOT NULL)";
constexpr int HistoryApplicationId = 0x51544131;
constexpr int HistoryFormatVersion = 1;

// A fresh folder under /tmp, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The whole file, or nothing when it cannot be read.
std::optional<std::string> FileBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
// Names in a folder (empty when it does not exist).
std::set<std::string> Listing(const std::string& folder);

// The i-th set of five numbers out of 1..26 in lexicographic order, stored in an order that is
// not always ascending (every third draw reversed), so a store that sorts is caught.
DrawRecord NthDraw(int i);
std::vector<DrawRecord> MadeUpHistory(int count, int first = 0);
// The built-in seed draws, from the seed tables themselves.
std::vector<DrawRecord> SeedHistory();
// What the tables in memory hold, oldest first.
std::vector<DrawRecord> MemoryHistory();
DrawRecord RecentRow(int row);

// Everything the store may change in memory.
struct Tables {
  std::array<std::uint8_t, RecentRingBytes> ring = RecentRing;
  std::vector<std::uint8_t> archive = ArchiveTable;
  std::int16_t total = TotalDraws;
  std::uint16_t head = RingHead;
  std::uint8_t cycles = RingCycles;
  std::array<std::array<std::uint8_t, 6>, 314> recent = RecentDraws;
  bool operator==(const Tables&) const = default;
};

// Writes a new history file (replacing whatever is at path) with plain SQLite calls, independent
// of the store.
void WriteRawHistory(const std::string& path, const std::vector<DrawRecord>& draws,
                     int applicationId = HistoryApplicationId,
                     int userVersion = HistoryFormatVersion);
// Runs SQL on the file with a plain connection; fails the test when SQLite does.
void RawExec(const std::string& path, const std::string& sql);
// One integer from a query on the file, and the rows of a query as text.
long long RawInt(const std::string& path, const std::string& sql);
std::vector<std::string> RawTexts(const std::string& path, const std::string& sql);

// Runs body in a child process, as user and group 65534 (nobody) when this process is root, so
// file permissions apply. The child reports through its exit status (body's return value) and a
// text body fills in. Status 125 means the child could not drop its privileges.
struct ChildOutcome {
  int status = -1;
  std::string text;
};
ChildOutcome RunUnprivileged(const std::function<int(std::string*)>& body);
// Saves draw under lasting write faults from ever later points, each time from the file as it is
// now, until one cuts a commit off with pages of the file already overwritten: then only the hot
// journal left beside it holds the committed draws. False when no fault point did.
bool LeaveHotJournal(const std::string& path, const DrawRecord& draw);

bool IsRoot();
// Hands path to the unprivileged user (when root) and sets its mode.
void GiveToNobody(const std::string& path, unsigned mode);

// Special files where a test wants one, each failing the test when it cannot be made: a FIFO, a
// bound unix socket, a folder, a symbolic link to p.gone (which does not exist), one to /dev/null.
void MakeFifo(const std::string& p);
void MakeSocket(const std::string& p);
void MakeFolder(const std::string& p);
void LinkToNothing(const std::string& p);
void LinkToNull(const std::string& p);

// A draw the user enters, for the saves of the tests.
inline const DrawRecord Entered{21, 4, 16, 9, 2};

// Tests on one history file in a scratch folder, the tables back to the built-in draws after.
class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadBuiltInHistory(); }
  void TearDown() override { LoadBuiltInHistory(); }

  // The history file holding draws, opened as the session's file.
  void Start(const std::vector<DrawRecord>& draws) {
    WriteRawHistory(path, draws);
    const HistoryOpenResult opened = OpenHistory(path);
    ASSERT_EQ(opened.state, HistoryFileState::Valid) << opened.message;
  }
  std::vector<DrawRecord> Stored(const std::string& file) const {
    const HistoryFileContents read = ReadHistoryFile(file);
    EXPECT_EQ(read.state, HistoryFileState::Valid) << read.message;
    return read.draws;
  }

  ScratchFolder scratch;
  std::string path = scratch / "history.sqlite3";
  std::string journal = path + "-journal";
};

}  // namespace store_test
