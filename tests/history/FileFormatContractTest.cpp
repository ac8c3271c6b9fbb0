// The history file's format as the tests write it out on their own, against the store; and the
// identity check's verdict on each user_version.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "history/HistoryFile.h"
#include "history/HistoryStore.h"
#include "history/StoreTestSupport.h"

using namespace store_test;
using history_file::FormatAge;

namespace {

class FileFormatContractTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadBuiltInHistory(); }
  void TearDown() override { LoadBuiltInHistory(); }

  ScratchFolder scratch;
  std::string path = scratch / "history.sqlite3";
};

TEST_F(FileFormatContractTest, TheStoreWritesAndReadsTheFormatWrittenOutInTheTests) {
  const std::vector<DrawRecord> draws = MadeUpHistory(400, 3000);
  const SaveResult saved = ReplaceHistory(path, draws);
  ASSERT_TRUE(saved.saved) << saved.message;
  EXPECT_EQ(RawInt(path, "PRAGMA application_id"), HistoryApplicationId);
  EXPECT_EQ(RawInt(path, "PRAGMA user_version"), HistoryFormatVersion);
  EXPECT_EQ(RawTexts(path, "SELECT type || ' ' || name || ': ' || sql FROM sqlite_schema"),
            std::vector<std::string>{std::string("table draws: ") + DrawsTable});

  WriteRawHistory(path, MadeUpHistory(312, 9000));
  const HistoryFileContents read = ReadHistoryFile(path);
  ASSERT_EQ(read.state, HistoryFileState::Valid) << read.message;
  EXPECT_EQ(read.draws, MadeUpHistory(312, 9000));
}

// An older format is fabricated by listing a user_version as known: the check then lets such a
// file through, telling it from a current one, where an unlisted older number is refused.
TEST_F(FileFormatContractTest, UserVersionsAreCurrentKnownOlderNewerOrUnknown) {
  struct Case {
    int userVersion;
    std::vector<int> knownOlder;
    FormatAge age;
    const char* fault;  // what the refusal says; "" when the file passes
  };
  const Case cases[] = {
      {HistoryFormatVersion, {}, FormatAge::Current, ""},
      {HistoryFormatVersion, {0}, FormatAge::Current, ""},
      {0, {}, FormatAge::Unknown, "the file has the unknown file format 0 (user_version)"},
      {0, {0}, FormatAge::KnownOlder, ""},
      {-7, {-7, 0}, FormatAge::KnownOlder, ""},
      {-7, {0}, FormatAge::Unknown, "the file has the unknown file format -7 (user_version)"},
      {2,
       {},
       FormatAge::Newer,
       "newer version of the program (file format 2; this version "
       "reads format 1)"},
      {2, {0, 2}, FormatAge::Newer, "newer version of the program (file format 2;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "user_version " << c.userVersion << ", "
                                    << c.knownOlder.size() << " known older formats");
    WriteRawHistory(path, MadeUpHistory(312), HistoryApplicationId, c.userVersion);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto age = static_cast<FormatAge>(-1);  // none of the four: the check must set it
    const history_file::Fault fault = history_file::CheckIdentity(db, &age, c.knownOlder);
    sqlite3_close(db);
    EXPECT_EQ(age, c.age);
    EXPECT_EQ(fault.code, SQLITE_OK);
    if (*c.fault == '\0') {
      EXPECT_FALSE(fault) << fault.text;
    } else {
      EXPECT_NE(fault.text.find(c.fault), std::string::npos) << fault.text;
    }
  }
}

}  // namespace
