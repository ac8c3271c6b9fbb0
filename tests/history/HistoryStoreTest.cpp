// Tests of the history file: its place, loading and refusing files, saving, locks and permissions.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "history/HistoryStore.h"
#include "history/SeedDraws.h"
#include "history/StoreTestSupport.h"

using namespace store_test;

namespace {

// ---- Where the file lives ----

TEST(DefaultHistoryPathTest, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  // An absolute XDG_DATA_HOME wins; unset, empty or relative, it gives way to HOME plus
  // .local/share. A trailing slash is not doubled, so /data/ and /data give the same path, and /
  // gives /quintara/history.sqlite3. With neither variable usable the result is an empty string,
  // not a path under the current folder.
  const Case cases[] = {
      {"/data", "/home/ann", "/data/quintara/history.sqlite3"},
      {"/data/", "/home/ann", "/data/quintara/history.sqlite3"},
      {nullptr, "/home/ann", "/home/ann/.local/share/quintara/history.sqlite3"},
      {"", "/home/ann", "/home/ann/.local/share/quintara/history.sqlite3"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/quintara/history.sqlite3"},
      {nullptr, "/home/ann/", "/home/ann/.local/share/quintara/history.sqlite3"},
      {"/", "/home/ann", "/quintara/history.sqlite3"},
      {"/data", nullptr, "/data/quintara/history.sqlite3"},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    // Unset variables stay out of the map, so the lookup returns nullptr for them, as getenv does.
    // An empty string is a value of its own and has separate rows.
    std::map<std::string, const char*> env;
    if (c.xdg) env["XDG_DATA_HOME"] = c.xdg;
    if (c.home) env["HOME"] = c.home;
    const std::string path = DefaultHistoryPath([&](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second;
    });
    EXPECT_EQ(path, c.expected) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
                                << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

// ---- Fixture: real files in a scratch folder, tables back to the built-in draws after ----

class HistoryStoreTest : public ::testing::Test {
 protected:
  // The tables are global and outlive the fixture: without the reload before and after, a test
  // could see draws left by another.
  void SetUp() override { LoadBuiltInHistory(); }
  void TearDown() override { LoadBuiltInHistory(); }

  // Tables holding a made-up history, so that a refusal that quietly loads the built-in draws
  // shows.
  static void LoadMadeUpHistory() { ASSERT_TRUE(LoadHistory(MadeUpHistory(400, 7000))); }

  // Declared before path, whose initialiser uses it; members are built in the order of their
  // declaration.
  ScratchFolder scratch;
  std::string path = scratch / "history.sqlite3";
};

TEST_F(HistoryStoreTest, NoFileMeansTheBuiltInDrawsAndNothingWritten) {
  const std::string folder = scratch / "data/quintara";
  // With made-up draws in the tables, the comparison with SeedHistory() below passes only if
  // opening a missing file loads the built-in draws itself.
  LoadMadeUpHistory();
  const HistoryOpenResult opened = OpenHistory(folder + "/history.sqlite3");
  EXPECT_EQ(opened.state, HistoryFileState::Missing);
  EXPECT_EQ(MemoryHistory(), SeedHistory());
  EXPECT_EQ(TotalDraws, 1029);
  EXPECT_TRUE(RingMatchesArchive());
  // Looking for a file must not create the folders on its path; that is left to the first save.
  EXPECT_FALSE(Exists(scratch / "data"));
  EXPECT_EQ(Listing(scratch.path()), std::set<std::string>{});
}

TEST_F(HistoryStoreTest, FirstSaveCreatesTheFileWithEveryDrawAndTheFormat) {
  const std::string data = scratch / "data";  // XDG_DATA_HOME that does not exist yet
  const std::string file = DefaultHistoryPath([&](const char* name) {
    return std::string(name) == "XDG_DATA_HOME" ? data.c_str() : nullptr;
  });
  ASSERT_EQ(file, data + "/quintara/history.sqlite3");
  ASSERT_EQ(OpenHistory(file).state, HistoryFileState::Missing);

  const DrawRecord draw{20, 3, 14, 1, 9};  // not ascending: stored as entered
  const SaveResult saved = SaveNewDraw(draw);
  ASSERT_TRUE(saved.saved) << saved.message;

  for (const std::string& folder : {data, data + "/quintara"}) {
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
    // Both new folder levels are open to the owner alone. The mask 07777 takes in the set-id and
    // sticky bits as well, so an extra one of those fails the test too.
    EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
  }
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u) << "readable by others";
  EXPECT_EQ(Listing(data + "/quintara"), std::set<std::string>{"history.sqlite3"});

  EXPECT_EQ(RawInt(file, "PRAGMA application_id"), 0x51544131);
  EXPECT_EQ(RawInt(file, "PRAGMA user_version"), 1);
  // The schema has this one entry and its text equals DrawsTable exactly. The loader refuses extra
  // tables, indexes and other layouts, so anything more created by a save would shut the program
  // out of its own file.
  EXPECT_EQ(RawTexts(file, "SELECT sql FROM sqlite_schema"), std::vector<std::string>{DrawsTable});
  EXPECT_EQ(RawInt(file, "SELECT count(*) FROM draws"), 1030);
  // Together with the count, these bounds rule out a gap: 1030 rows from 1 to 1030 leave no number
  // out as long as none repeats.
  EXPECT_EQ(RawInt(file, "SELECT min(draw) FROM draws"), 1);
  EXPECT_EQ(RawInt(file, "SELECT max(draw) FROM draws"), 1030);
  // Rollback journal, never WAL: file format bytes 18 and 19 are 1.
  const std::string bytes = FileBytes(file).value_or("");
  // The SQLite header fills the first 100 bytes; stopping here on a shorter file keeps the
  // indexing below in bounds.
  ASSERT_GE(bytes.size(), 100u);
  EXPECT_EQ(bytes[18], 1);
  EXPECT_EQ(bytes[19], 1);

  std::vector<DrawRecord> expected = SeedHistory();
  expected.push_back(draw);
  const HistoryFileContents reread = ReadHistoryFile(file);
  ASSERT_EQ(reread.state, HistoryFileState::Valid) << reread.message;
  EXPECT_EQ(reread.draws, expected);
  EXPECT_EQ(RawTexts(file,
                     "SELECT n1 || ',' || n2 || ',' || n3 || ',' || n4 || ',' || n5 "
                     "FROM draws WHERE draw = 1030"),
            std::vector<std::string>{"20,3,14,1,9"});
  EXPECT_EQ(MemoryHistory(), expected);
  EXPECT_EQ(TotalDraws, 1030);
  EXPECT_EQ(RecentRow(312), draw);
}

TEST_F(HistoryStoreTest, ChangedAndNewDrawsSurviveARestart) {
  ASSERT_EQ(OpenHistory(path).state, HistoryFileState::Missing);
  // Row 100 of the recent draws is draw 1029 - 312 + 100 = 817 (archive index 816).
  const DrawRecord changed{26, 1, 13, 2, 25};
  const DrawRecord newest{4, 17, 9, 22, 11};
  const DrawRecord lastChanged{5, 6, 7, 8, 10};
  SaveResult r = SaveChangedDraw(100, changed);
  ASSERT_TRUE(r.saved) << r.message;
  r = SaveNewDraw(newest);
  ASSERT_TRUE(r.saved) << r.message;
  r = SaveChangedDraw(312, lastChanged);  // the draw just added (1030)
  ASSERT_TRUE(r.saved) << r.message;
  // Becomes draw 1031. The same numbers were entered before as draw 1030, but the change to row
  // 312 has replaced those, so 1030 and 1031 now differ and a mix-up between them shows below.
  r = SaveNewDraw(newest);
  ASSERT_TRUE(r.saved) << r.message;
  const Tables before;

  // Restart: fresh tables, then the file.
  LoadBuiltInHistory();
  // Makes sure the change is gone from memory; otherwise the comparisons after OpenHistory() could
  // pass on tables that were not reloaded.
  ASSERT_EQ(ArchiveRow(816), SeedHistory()[816]);
  const HistoryOpenResult opened = OpenHistory(path);
  ASSERT_EQ(opened.state, HistoryFileState::Valid) << opened.message;

  EXPECT_EQ(TotalDraws, 1031);
  EXPECT_EQ(ArchiveRow(816), changed);
  EXPECT_EQ(ArchiveRow(1029), lastChanged);
  EXPECT_EQ(ArchiveRow(1030), newest);
  // RingSlotOfDraw() takes the draw number, counted from 1, while ArchiveRow() counts from 0: draw
  // 817 is archive row 816. RingHead must stand at the slot of the newest draw.
  EXPECT_EQ(RingSlot(RingSlotOfDraw(817)), changed);
  EXPECT_EQ(RingSlot(RingSlotOfDraw(1030)), lastChanged);
  EXPECT_EQ(RingSlot(RingSlotOfDraw(1031)), newest);
  EXPECT_EQ(RingHead, RingSlotOfDraw(1031));
  // Two draws were added, so draw 817 is now RecentDraws row 98.
  EXPECT_EQ(RecentRow(98), changed);
  // With 1031 draws, row = draw - (1031 - 312) = draw - 719, so draw 1030 is row 311 and draw 1031
  // is row 312.
  EXPECT_EQ(RecentRow(311), lastChanged);
  EXPECT_EQ(RecentRow(312), newest);
  EXPECT_TRUE(RingMatchesArchive());
  EXPECT_TRUE(Tables() == before) << "the reloaded tables differ from those before the restart";
  // The neighbours of the changed draw, 816 and 818, catch a change written one row off.
  EXPECT_EQ(ArchiveRow(815), SeedHistory()[815]);
  EXPECT_EQ(ArchiveRow(817), SeedHistory()[817]);
}

TEST_F(HistoryStoreTest, ValidFilesLoadWithoutTheFileChanging) {
  // 312 is the fewest draws a file may hold and 32767 the most; among the refused files below are
  // one with 311 and one with 32768.
  for (const int count : {312, 1029, 32767}) {
    SCOPED_TRACE(count);
    const std::vector<DrawRecord> draws = MadeUpHistory(count, 11);
    std::filesystem::remove(path);
    WriteRawHistory(path, draws);
    const auto bytes = FileBytes(path);
    const auto listing = Listing(scratch.path());

    const HistoryFileContents read = ReadHistoryFile(path);
    ASSERT_EQ(read.state, HistoryFileState::Valid) << read.message;
    EXPECT_EQ(read.draws, draws);

    LoadBuiltInHistory();
    const HistoryOpenResult opened = OpenHistory(path);
    ASSERT_EQ(opened.state, HistoryFileState::Valid) << opened.message;
    EXPECT_EQ(MemoryHistory(), draws);
    EXPECT_EQ(TotalDraws, count);
    EXPECT_EQ(RecentRow(312), draws.back());
    // The recent draws are the last 312, so row 1 is index count - 312: for 1029 draws that is
    // 717, which is draw 718, and for exactly 312 draws it is 0.
    EXPECT_EQ(RecentRow(1), draws[static_cast<std::size_t>(count - 312)]);
    EXPECT_TRUE(RingMatchesArchive());

    EXPECT_EQ(FileBytes(path), bytes);
    EXPECT_EQ(Listing(scratch.path()), listing) << "a journal or other file appeared";
  }
}

// ---- Files that are refused ----

struct RefusedFile {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* fault;  // what the message must say
};

// Starts from 400 valid draws, well inside 312..32767, so that the fault added by the SQL is what
// the loader has to object to. Empty SQL leaves the file valid.
void ValidThen(const std::string& path, const std::string& sql) {
  WriteRawHistory(path, MadeUpHistory(400));
  if (!sql.empty()) RawExec(path, sql);
}

// Overwrites page (counted from 1) of the file with bytes that are no b-tree page.
void OverwritePage(const std::string& path, int page) {
  ValidThen(path, "");
  std::string bytes = FileBytes(path).value_or("");
  // The offsets assume pages of 4096 bytes, SQLite's default size. Page 3 then covers bytes 4096 *
  // 2 = 8192 to 12287; with another page size the damage would fall elsewhere.
  const std::size_t pageSize = 4096;
  ASSERT_GE(bytes.size(), pageSize * static_cast<std::size_t>(page));
  for (std::size_t i = 0; i < pageSize; ++i) {
    bytes[pageSize * static_cast<std::size_t>(page - 1) + i] = static_cast<char>(i * 37 + 11);
  }
  WriteBytes(path, bytes);
}

// Each row makes one kind of file and gives a piece of the message it must bring, so a file
// refused for the wrong reason still fails the test. Several rows lie just beyond a limit: 0 and
// 27 around 1..26, 311 and 32768 around 312..32767.
const RefusedFile RefusedFiles[] = {
    {"zero bytes", [](const std::string& p) { WriteBytes(p, ""); }, "is empty (0 bytes)"},
    {"garbage bytes",
     [](const std::string& p) {
       std::string bytes(8192, '\0');
       // The first byte comes out as 7, while an SQLite database starts with the text "SQLite
       // format 3", so the header is already wrong.
       for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
       WriteBytes(p, bytes);
     },
     "is not an SQLite database"},
    {"a text file",
     [](const std::string& p) { WriteBytes(p, "draw,n1,n2,n3,n4,n5\n1,6,8,14,22,26\n"); },
     "is not an SQLite database"},
    {"a leaf page overwritten", [](const std::string& p) { OverwritePage(p, 3); },
     "integrity check"},
    {"the table's root page overwritten", [](const std::string& p) { OverwritePage(p, 2); },
     "integrity check"},
    {"another application's file",
     [](const std::string& p) {
       // application_id is 0 in a database that does not set it, so an ordinary file of another
       // program is refused by its id, and the message names that rather than the notes table.
       RawExec(p,
               "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
               "INSERT INTO notes (body) VALUES ('milk');");
     },
     "application_id is 0x00000000"},
    {"a draws table under another application id",
     [](const std::string& p) { WriteRawHistory(p, MadeUpHistory(400), 0x12345678); },
     "application_id is 0x12345678"},
    {"a newer user_version", [](const std::string& p) { ValidThen(p, "PRAGMA user_version = 2"); },
     "newer version of the program (file format 2"},
    {"user_version 0", [](const std::string& p) { ValidThen(p, "PRAGMA user_version = 0"); },
     "unknown file format 0"},
    {"an extra table", [](const std::string& p) { ValidThen(p, "CREATE TABLE notes (x)"); },
     "the table \"notes\""},
    {"an index on the draws",
     [](const std::string& p) { ValidThen(p, "CREATE INDEX by_first ON draws (n1)"); },
     "the index \"by_first\""},
    {"a draws table of another shape",
     [](const std::string& p) {
       // 1364476209 is 0x51544131, the id that a real save writes, and the version matches as
       // well. That leaves the layout of the table as the thing to refuse.
       RawExec(p,
               "PRAGMA application_id = 1364476209; PRAGMA user_version = 1;"
               "CREATE TABLE draws (draw INTEGER PRIMARY KEY, n1, n2, n3, n4, n5)");
     },
     "the table \"draws\" is not laid out as in a history file"},
    {"a 0", [](const std::string& p) { ValidThen(p, "UPDATE draws SET n2 = 0 WHERE draw = 17"); },
     "draw 17 has the number 0, outside 1..26"},
    {"a 27", [](const std::string& p) { ValidThen(p, "UPDATE draws SET n5 = 27 WHERE draw = 17"); },
     "draw 17 has the number 27, outside 1..26"},
    {"a negative number",
     [](const std::string& p) { ValidThen(p, "UPDATE draws SET n1 = -3 WHERE draw = 400"); },
     "draw 400 has the number -3, outside 1..26"},
    {"a repeated number",
     [](const std::string& p) {
       // The two 8s are n1 and n3 with a 3 between them, so a check that compared neighbouring
       // columns alone would miss the repeat.
       ValidThen(p, "UPDATE draws SET n1 = 8, n2 = 3, n3 = 8, n4 = 10, n5 = 11 WHERE draw = 5");
     },
     "draw 5 has the number 8 twice"},
    {"a text value",
     [](const std::string& p) { ValidThen(p, "UPDATE draws SET n3 = 'seven' WHERE draw = 40"); },
     "draw 40 holds a text value as n3"},
    {"a real value",
     [](const std::string& p) { ValidThen(p, "UPDATE draws SET n2 = 2.5 WHERE draw = 41"); },
     "draw 41 holds a real value as n2"},
    {"a blob",
     [](const std::string& p) { ValidThen(p, "UPDATE draws SET n4 = x'05' WHERE draw = 2"); },
     "draw 2 holds a blob as n4"},
    {"a gap in the draw numbers",
     [](const std::string& p) { ValidThen(p, "DELETE FROM draws WHERE draw = 100"); },
     "draw 100 is missing (draw 99 is followed by draw 101)"},
    {"no draw 1", [](const std::string& p) { ValidThen(p, "DELETE FROM draws WHERE draw = 1"); },
     "draw 1 is missing (the first draw in the file is 2)"},
    {"311 draws", [](const std::string& p) { ValidThen(p, "DELETE FROM draws WHERE draw > 311"); },
     "holds 311 draws, fewer than the 312"},
    {"no draws", [](const std::string& p) { ValidThen(p, "DELETE FROM draws"); },
     "holds 0 draws, fewer than the 312"},
    {"32768 draws",
     [](const std::string& p) {
       // Counts from 401 to 32768 and so adds 32368 rows to the 400 already there: 32768 draws,
       // one above the limit. The five numbers in each row are valid, which leaves the count as
       // the fault.
       ValidThen(p,
                 "WITH RECURSIVE n(i) AS (SELECT 401 UNION ALL SELECT i + 1 FROM n WHERE i < 32768)"
                 " INSERT INTO draws SELECT i, 1, 2, 3, 4, 5 FROM n");
     },
     "holds 32768 draws, more than the 32767"},
    {"WAL journal mode", [](const std::string& p) { ValidThen(p, "PRAGMA journal_mode = WAL"); },
     "WAL journal mode"},
    {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
     "the path is a folder, not a regular file"},
};

TEST_F(HistoryStoreTest, UntrustedFilesAreRefusedAndLeftAsTheyWere) {
  for (const RefusedFile& c : RefusedFiles) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(path);
    c.make(path);
    const auto bytes = FileBytes(path);
    const auto listing = Listing(scratch.path());
    LoadMadeUpHistory();
    const Tables before;

    const HistoryFileContents read = ReadHistoryFile(path);
    EXPECT_EQ(read.state, HistoryFileState::Refused);
    EXPECT_TRUE(read.draws.empty());
    const HistoryOpenResult opened = OpenHistory(path);
    EXPECT_EQ(opened.state, HistoryFileState::Refused);
    EXPECT_EQ(opened.message.rfind("history file " + path + ": ", 0), 0u) << opened.message;
    EXPECT_NE(opened.message.find(c.fault), std::string::npos) << opened.message;
    EXPECT_EQ(read.message, opened.message);
    EXPECT_TRUE(Tables() == before) << "the tables changed";

    // Such a file is never written over, not even by a save.
    const SaveResult saved = SaveNewDraw({1, 2, 3, 4, 5});
    EXPECT_FALSE(saved.saved);
    EXPECT_EQ(saved.message.rfind("The draw was not saved: history file " + path + ": ", 0), 0u)
        << saved.message;
    EXPECT_TRUE(Tables() == before) << "the tables changed";

    EXPECT_EQ(FileBytes(path), bytes) << "the file changed";
    EXPECT_EQ(Listing(scratch.path()), listing) << "a journal or other file appeared";
  }
}

// ---- Saves that are refused before anything is written ----

TEST_F(HistoryStoreTest, InvalidDrawsAndRowsAreNotSaved) {
  // A valid file is open, so the cases below have to fail on the draw or the row, not on the file.
  WriteRawHistory(path, SeedHistory());
  ASSERT_EQ(OpenHistory(path).state, HistoryFileState::Valid);
  const auto bytes = FileBytes(path);
  const Tables before;
  struct Case {
    const char* name;
    std::function<SaveResult()> save;
    const char* why;
  };
  // The values lie just outside the limits on both sides: numbers 0 and 27 around 1..26, rows 0
  // and 313 around 1..312. The repeated 9 stands first and fourth, so comparing neighbours would
  // not find it.
  const Case cases[] = {
      {"a 0",
       [] {
         return SaveNewDraw({0, 2, 3, 4, 5});
       },
       "the number 0 is outside 1..26"},
      {"a 27",
       [] {
         return SaveChangedDraw(5, {1, 2, 27, 4, 5});
       },
       "the number 27 is outside 1..26"},
      {"a repeat",
       [] {
         return SaveNewDraw({9, 2, 3, 9, 5});
       },
       "the number 9 appears twice"},
      {"row 0",
       [] {
         return SaveChangedDraw(0, {1, 2, 3, 4, 5});
       },
       "row 0"},
      {"row 313",
       [] {
         return SaveChangedDraw(313, {1, 2, 3, 4, 5});
       },
       "row 313"},
  };
  for (const Case& c : cases) {
    const SaveResult r = c.save();
    EXPECT_FALSE(r.saved) << c.name;
    EXPECT_NE(r.message.find("The draw was not saved"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(c.why), std::string::npos) << r.message;
  }
  EXPECT_TRUE(Tables() == before);
  EXPECT_EQ(FileBytes(path), bytes);
}

TEST_F(HistoryStoreTest, TheDrawAfter32767IsRefusedBeforeWriting) {
  const std::vector<DrawRecord> full = MadeUpHistory(32767, 3);
  // ReplaceHistory() fills both the file and the tables and makes path the history file, so
  // SaveNewDraw() works here without an OpenHistory() before it.
  const SaveResult replaced = ReplaceHistory(path, full);
  ASSERT_TRUE(replaced.saved) << replaced.message;
  ASSERT_EQ(TotalDraws, 32767);
  ASSERT_EQ(HistoryFilePath(), path);
  const auto bytes = FileBytes(path);
  const Tables before;

  const SaveResult r = SaveNewDraw({1, 2, 3, 4, 5});
  EXPECT_FALSE(r.saved);
  EXPECT_NE(r.message.find("The draw was not saved"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("32767"), std::string::npos) << r.message;
  EXPECT_TRUE(Tables() == before);
  EXPECT_EQ(FileBytes(path), bytes);

  // The newest draw can still be changed.
  const SaveResult changed = SaveChangedDraw(312, {1, 2, 3, 4, 5});
  ASSERT_TRUE(changed.saved) << changed.message;
  EXPECT_EQ(ReadHistoryFile(path).draws.back(), (DrawRecord{1, 2, 3, 4, 5}));
}

TEST_F(HistoryStoreTest, AFileChangedOrDamagedSinceStartUpIsNotWrittenOver) {
  struct Case {
    const char* name;
    std::function<void()> meddle;
    const char* why;
  };
  // The meddling happens between opening and saving, so a save has to compare the file with the
  // tables again and cannot rely on the check at start-up. The first two files are still valid
  // histories, just not the one in memory.
  const Case cases[] = {
      {"a draw changed by someone else",
       [&] { RawExec(path, "UPDATE draws SET n1 = 26 WHERE draw = 600"); },
       "no longer holds the draws the program shows (draw 600 differs)"},
      {"a draw added by someone else",
       [&] { RawExec(path, "INSERT INTO draws VALUES (1030, 1, 2, 3, 4, 5)"); },
       "it holds 1030 draws, the program 1029"},
      {"damaged", [&] { OverwritePage(path, 3); }, "cannot be trusted"},
      {"replaced by another application's file",
       [&] {
         std::filesystem::remove(path);
         RawExec(path, "CREATE TABLE notes (x)");
       },
       "application_id is 0x00000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path);
    WriteRawHistory(path, SeedHistory());
    LoadMadeUpHistory();
    ASSERT_EQ(OpenHistory(path).state, HistoryFileState::Valid);
    c.meddle();
    const auto bytes = FileBytes(path);
    const Tables before;
    // The braces run both saves, left to right, before the first check in the loop, so the second
    // one meets the file as the first refused save left it.
    for (const SaveResult& r :
         {SaveNewDraw({1, 2, 3, 4, 5}), SaveChangedDraw(1, {1, 2, 3, 4, 5})}) {
      EXPECT_FALSE(r.saved);
      EXPECT_NE(r.message.find("The draw was not saved"), std::string::npos) << r.message;
      EXPECT_NE(r.message.find(c.why), std::string::npos) << r.message;
    }
    EXPECT_TRUE(Tables() == before);
    EXPECT_EQ(FileBytes(path), bytes);
  }
}

TEST_F(HistoryStoreTest, ReplaceHistoryWritesTheWholeHistoryOrNothing) {
  const std::vector<DrawRecord> first = MadeUpHistory(500, 20);
  SaveResult r = ReplaceHistory(path, first);
  ASSERT_TRUE(r.saved) << r.message;
  EXPECT_EQ(MemoryHistory(), first);
  EXPECT_EQ(ReadHistoryFile(path).draws, first);

  // Shorter than the first history, so draws 314 to 500 left behind from it would show as extra
  // rows when the file is read back.
  const std::vector<DrawRecord> second = MadeUpHistory(313, 900);
  r = ReplaceHistory(path, second);
  ASSERT_TRUE(r.saved) << r.message;
  EXPECT_EQ(MemoryHistory(), second);
  EXPECT_EQ(ReadHistoryFile(path).draws, second);
  EXPECT_EQ(RecentRow(312), second.back());

  const auto bytes = FileBytes(path);
  const Tables before;
  std::vector<DrawRecord> bad = MadeUpHistory(400);
  // Index 122 is draw 123, the number the message must give. The draws before it are valid, so a
  // check of the first draw alone would miss it.
  bad[122] = {3, 4, 3, 5, 6};
  struct Case {
    const char* name;
    std::vector<DrawRecord> draws;
    const char* why;
  };
  const Case cases[] = {
      {"too short", MadeUpHistory(311), "not 311"},
      {"a bad draw", bad, "in draw 123 the number 3 appears twice"},
  };
  for (const Case& c : cases) {
    r = ReplaceHistory(path, c.draws);
    EXPECT_FALSE(r.saved) << c.name;
    EXPECT_NE(r.message.find("The history was not replaced"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(c.why), std::string::npos) << r.message;
  }
  EXPECT_TRUE(Tables() == before);
  EXPECT_EQ(FileBytes(path), bytes);

  // A file that fails the checks is not replaced either.
  ValidThen(path, "UPDATE draws SET n1 = 27 WHERE draw = 3");
  const auto damaged = FileBytes(path);
  // The same draws were accepted above, so this refusal comes from the file. The tables still hold
  // the second history.
  r = ReplaceHistory(path, first);
  EXPECT_FALSE(r.saved);
  EXPECT_NE(r.message.find("draw 3 has the number 27"), std::string::npos) << r.message;
  EXPECT_EQ(FileBytes(path), damaged);
  EXPECT_TRUE(Tables() == before);
}

// ---- Another program holding the file ----

class RawConnection {
 public:
  // Opens without SQLITE_OPEN_CREATE, so a missing file is an error and not a new database. EXPECT
  // is used because GoogleTest's fatal ASSERT macros return from the function and cannot be used
  // in a constructor.
  explicit RawConnection(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  }
  // Closing also rolls back a transaction that is still open, so a test that stops early leaves no
  // lock behind.
  ~RawConnection() { sqlite3_close(db_); }
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

// A keeper that answers later, as the page's storage does: the tables change only once it says
// the save is kept, a refused keep leaves them as they were, and nothing else is saved meanwhile.
TEST_F(HistoryStoreTest, ASaveWaitsForItsKeeperAndAFailedKeepChangesNothing) {
  ASSERT_TRUE(ReplaceHistory(path, MadeUpHistory(400, 7000)).saved);
  KeptCall pending;
  SetHistoryKeeper([&](KeptCall kept) { pending = std::move(kept); });
  struct NoKeeperAfter {
    ~NoKeeperAfter() { SetHistoryKeeper(nullptr); }
  } noKeeperAfter;

  for (const std::string failure : {"the quota is used up", ""}) {
    SCOPED_TRACE("keeper's answer: '" + failure + "'");
    const Tables before;
    const std::optional<std::string> bytesBefore = FileBytes(path);
    std::optional<SaveResult> result;
    SaveNewDraw(NthDraw(1), [&](const SaveResult& r) { result = r; });
    ASSERT_TRUE(pending);
    EXPECT_FALSE(result);
    EXPECT_EQ(Tables{}, before) << "the tables changed before the draw was kept";

    std::optional<SaveResult> meanwhile;
    SaveChangedDraw(312, NthDraw(2), [&](const SaveResult& r) { meanwhile = r; });
    ASSERT_TRUE(meanwhile);
    EXPECT_FALSE(meanwhile->saved);
    EXPECT_NE(meanwhile->message.find("the last save is still being kept"), std::string::npos);
    EXPECT_FALSE(ReplaceHistory(path, MadeUpHistory(400)).saved);
    EXPECT_FALSE(SaveNewDraw(NthDraw(3)).saved) << "a save at once cannot wait for a keeper";

    // A failed keep puts the files back as the storage holds them before it answers.
    if (!failure.empty()) WriteBytes(path, *bytesBefore);
    std::exchange(pending, nullptr)(failure);
    ASSERT_TRUE(result);
    if (!failure.empty()) {
      EXPECT_FALSE(result->saved);
      EXPECT_EQ(result->message, "The draw was not saved: history file " + path + ": " + failure);
      EXPECT_EQ(Tables{}, before);
    } else {
      EXPECT_TRUE(result->saved) << result->message;
      EXPECT_EQ(MemoryHistory().size(), 401u);
      EXPECT_EQ(MemoryHistory().back(), NthDraw(1));
    }
  }
  // The file and the tables agree: the next save goes through.
  SetHistoryKeeper(nullptr);
  EXPECT_TRUE(SaveNewDraw(NthDraw(4)).saved);
  EXPECT_EQ(ReadHistoryFile(path).draws, MemoryHistory());
}

TEST_F(HistoryStoreTest, ALockedFileFailsTheSaveQuicklyAndTheSaveWorksOnceFree) {
  WriteRawHistory(path, SeedHistory());
  StoreOptions quick;
  // The single-draw saves take no options of their own, so the timeout given to OpenHistory() has
  // to carry over to them; otherwise they would not give up after about 50 ms.
  quick.busyTimeoutMs = 50;
  ASSERT_EQ(OpenHistory(path, quick).state, HistoryFileState::Valid);
  const Tables before;
  const DrawRecord draw{2, 4, 6, 8, 10};
  {
    RawConnection other(path);
    // In rollback-journal mode an exclusive lock keeps readers out as well as writers, which is
    // why opening the file fails further down and not just the saves.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    const auto bytes = FileBytes(path);
    for (const SaveResult& r : {SaveNewDraw(draw), SaveChangedDraw(7, draw)}) {
      EXPECT_FALSE(r.saved);
      EXPECT_NE(r.message.find("The draw was not saved: history file " + path), std::string::npos)
          << r.message;
      EXPECT_NE(r.message.find("locked by another program"), std::string::npos) << r.message;
    }
    EXPECT_TRUE(Tables() == before);
    // Start-up meets the lock too, and says so instead of waiting for ever.
    const HistoryOpenResult opened = OpenHistory(path, quick);
    EXPECT_EQ(opened.state, HistoryFileState::Refused);
    EXPECT_NE(opened.message.find("locked by another program"), std::string::npos)
        << opened.message;
    EXPECT_TRUE(Tables() == before);
    EXPECT_EQ(FileBytes(path), bytes);
    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
  }
  // The same draw now goes in without another OpenHistory(). Neither the failed saves nor the
  // refused opening in between may leave the store unable to save.
  const SaveResult r = SaveNewDraw(draw);
  ASSERT_TRUE(r.saved) << r.message;
  EXPECT_EQ(ReadHistoryFile(path).draws, MemoryHistory());
  EXPECT_EQ(RecentRow(312), draw);
}

// ---- Permissions (checked as an unprivileged user, since root ignores them) ----

enum ChildStatus {
  // The status comes from the first check that fails, in the order TrySavesAsChild() makes them:
  // the opening, the saves, then the tables.
  ChildOk = 0,
  OpenedWrongly = 10,
  SavedWrongly = 11,
  TablesChanged = 12,
  ReadWrongly = 13,
};

// In the child: opens the history, tries both saves, and checks nothing changed in memory.
int TrySavesAsChild(const std::string& path, HistoryFileState expectedOpen, std::string* text) {
  const HistoryOpenResult opened = OpenHistory(path);
  if (opened.state != expectedOpen) {
    *text = "open: " + opened.message;
    return OpenedWrongly;
  }
  const Tables before;
  // Both saves are tried before either is judged, so the text holds both messages and a failing
  // case shows what each one said.
  const SaveResult added = SaveNewDraw({3, 1, 4, 15, 9});
  const SaveResult changed = SaveChangedDraw(200, {2, 7, 18, 12, 8});
  *text = added.message + "\n" + changed.message;
  if (added.saved || changed.saved) return SavedWrongly;
  if (!(Tables() == before)) return TablesChanged;
  return ChildOk;
}

TEST_F(HistoryStoreTest, ReadOnlyFilesAndFoldersFailTheSaveAndChangeNothing) {
  struct Case {
    const char* name;
    std::string folder;  // made and handed to the unprivileged user
    unsigned folderMode;
    bool withFile;
    unsigned fileMode;
    HistoryFileState expectedOpen;
    const char* why;
  };
  // The second row has a writable file, but SQLite needs a journal beside it and a folder at 0500
  // takes no new entries. The third fails at creating the file, the fourth one step sooner, at
  // making the folder quintara.
  const Case cases[] = {
      {"read-only file", scratch / "a", 0700, true, 0400, HistoryFileState::Valid, "read-only"},
      {"read-only folder, writable file", scratch / "b", 0500, true, 0600, HistoryFileState::Valid,
       "journal"},
      {"read-only folder, no file yet", scratch / "c", 0500, false, 0, HistoryFileState::Missing,
       "cannot create a file in the folder"},
      {"folder that cannot be made", scratch / "d", 0500, false, 0, HistoryFileState::Missing,
       "cannot create the folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(std::filesystem::create_directory(c.folder));
    std::string file = c.folder + "/history.sqlite3";
    // Chosen by the text of the name, so renaming that case without changing this line turns it
    // into a copy of the one before it.
    if (std::string(c.name) == "folder that cannot be made")
      file = c.folder + "/quintara/history.sqlite3";
    if (c.withFile) {
      WriteRawHistory(file, SeedHistory());
      GiveToNobody(file, c.fileMode);
    }
    GiveToNobody(c.folder, c.folderMode);
    const auto bytes = FileBytes(file);
    const auto listing = Listing(c.folder);

    const ChildOutcome child = RunUnprivileged(
        [&](std::string* text) { return TrySavesAsChild(file, c.expectedOpen, text); });
    EXPECT_EQ(child.status, ChildOk) << child.text;
    EXPECT_NE(child.text.find("The draw was not saved: history file " + file), std::string::npos)
        << child.text;
    EXPECT_NE(child.text.find(c.why), std::string::npos) << child.text;
    EXPECT_EQ(FileBytes(file), bytes);
    EXPECT_EQ(Listing(c.folder), listing);
  }
}

}  // namespace
