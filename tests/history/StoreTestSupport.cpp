// Scratch folders, raw SQLite files and an unprivileged child process for the store tests.
#include "history/StoreTestSupport.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "history/FaultVfs.h"
#include "history/HistoryStore.h"
#include "history/SeedDraws.h"

namespace store_test {

namespace {

// Used as both user and group id. GiveToNobody and RunUnprivileged must use the same value, or the
// child would not own the files handed to it.
constexpr uid_t Nobody = 65534;

// The number of ways to pick r of n, and 0 when r is out of range, which also covers a negative n.
int Choose(int n, int r) {
  if (r < 0 || r > n) return 0;
  long long c = 1;
  // The division leaves no remainder, since after step i the value is itself a binomial
  // coefficient. Choose(25, 4) runs 22, 253, 2024, 12650.
  for (int i = 1; i <= r; ++i) c = c * (n - r + i) / i;
  return static_cast<int>(c);
}

// Lets the folder's owner remove everything again, also folders a test made read-only.
void Unlock(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // is_directory follows links, so links are excluded to leave the folders they point to alone.
    // The iterator enters a folder only on its next increment, after the permissions below are
    // added.
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
  }
}

// Creates the file if it is missing. After a failed open the handle is still returned, and the
// caller closes it either way.
sqlite3* OpenRaw(const std::string& path) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  EXPECT_EQ(rc, SQLITE_OK) << path << ": " << sqlite3_errmsg(db);
  return db;
}

}  // namespace

ScratchFolder::ScratchFolder() {
  // mkdtemp fills in the X's in place, so this must be a writable array.
  char name[] = "/tmp/quintara-store-XXXXXX";
  const char* made = ::mkdtemp(name);
  if (!made) ADD_FAILURE() << "mkdtemp failed";
  path_ = made ? made : "/tmp/quintara-store-failed";
  // The unprivileged child must be able to walk through to its own folders.
  ::chmod(path_.c_str(), 0755);
}

ScratchFolder::~ScratchFolder() {
  Unlock(path_);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// An empty file gives an empty string. nullopt means that the file could not be opened or read; a
// folder, for instance, opens but fails on read.
std::optional<std::string> FileBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  ssize_t n;
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0)
    bytes.append(chunk, static_cast<std::size_t>(n));
  ::close(fd);
  if (n < 0) return std::nullopt;
  return bytes;
}

// A failed assertion returns only from this function, so the test itself runs on unless it checks
// HasFatalFailure.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::set<std::string> Listing(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       it != std::filesystem::directory_iterator(); it.increment(ec)) {
    names.insert(it->path().filename().string());
  }
  return names;
}

// Gives the i-th set of five numbers from 1..26 in lexicographic order, so different i give
// different sets. i must lie in 0..65779, as there are C(26, 5) = 65780 sets. NthDraw(0) is 1 2 3
// 4 5 and NthDraw(77) is 1 2 3 7 22.
DrawRecord NthDraw(int i) {
  const int which = i;
  DrawRecord d{};
  int x = 1;
  for (int k = 0; k < 5; ++k) {
    for (;; ++x) {
      // The number of sets that have x at place k after the numbers already chosen. If i is not
      // among them, they are skipped as a block. For i = 77 at k = 3, x = 4, 5 and 6 skip 22, 21
      // and 20 sets, leaving 14, which is below the 19 of x = 7.
      const int after = Choose(26 - x, 4 - k);
      if (i < after) break;
      i -= after;
    }
    d[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(x++);
  }
  // Every third draw is put out of ascending order, so a store that sorted the numbers would be
  // noticed: NthDraw(1) is 6 2 3 4 1.
  if (which % 3 == 1) std::swap(d[0], d[4]);
  return d;
}

// Takes consecutive ranks, so no set repeats within a history, and histories over separate ranges
// share none.
std::vector<DrawRecord> MadeUpHistory(int count, int first) {
  std::vector<DrawRecord> draws;
  for (int i = 0; i < count; ++i) draws.push_back(NthDraw(first + i));
  return draws;
}

std::vector<DrawRecord> SeedHistory() {
  std::vector<DrawRecord> draws(SeedDrawCount);
  for (int i = 0; i < SeedDrawCount; ++i) {
    for (int k = 0; k < 5; ++k) {
      draws[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] =
          SeedArchive[static_cast<std::size_t>(5 * i + k)];
    }
  }
  return draws;
}

std::vector<DrawRecord> MemoryHistory() {
  return ArchiveDraws();
}

DrawRecord RecentRow(int row) {
  const auto& r = RecentDraws[static_cast<std::size_t>(row)];
  return DrawRecord{r[1], r[2], r[3], r[4], r[5]};
}

void WriteRawHistory(const std::string& path, const std::vector<DrawRecord>& draws,
                     int applicationId, int userVersion) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  // A journal left from an earlier file of this name would otherwise be rolled back onto the new
  // one.
  std::filesystem::remove(path + "-journal", ec);
  sqlite3* db = OpenRaw(path);
  std::ostringstream sql;
  sql << "PRAGMA application_id = " << applicationId << "; PRAGMA user_version = " << userVersion
      << "; BEGIN; " << DrawsTable << ";";
  for (std::size_t i = 0; i < draws.size(); ++i) {
    sql << "INSERT INTO draws VALUES (" << i + 1;
    // The cast matters: a std::uint8_t would be streamed as a character, not as digits.
    for (auto n : draws[i]) sql << ", " << static_cast<int>(n);
    sql << ");";
  }
  sql << "COMMIT;";
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

void RawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = OpenRaw(path);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << sql << ": " << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Returns the first column of each row, with SQL NULL as the text "NULL". Opening read-only keeps
// a missing file from being created.
std::vector<std::string> RawTexts(const std::string& path, const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << path << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK)
      << sql << ": " << sqlite3_errmsg(db);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    rows.push_back(text ? text : "NULL");
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// Gives -1 when there is no row. The first value must be numeric text, as std::stoll throws on
// "NULL".
long long RawInt(const std::string& path, const std::string& sql) {
  const auto rows = RawTexts(path, sql);
  return rows.empty() ? -1 : std::stoll(rows.front());
}

bool IsRoot() {
  return ::geteuid() == 0;
}

// Without root the file keeps its owner, which fits RunUnprivileged: its child then runs as that
// same user.
void GiveToNobody(const std::string& path, unsigned mode) {
  if (IsRoot()) {
    ASSERT_EQ(::chown(path.c_str(), Nobody, Nobody), 0) << path;
  }
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// Runs body in a forked child and brings back its text through a pipe. Failed expectations inside
// body are recorded only in the child's memory, so it must report through the text and its exit
// status, of which the low 8 bits survive.
ChildOutcome RunUnprivileged(const std::function<int(std::string*)>& body) {
  int channel[2];
  if (::pipe(channel) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    // Groups go first, because after setuid the process may no longer change them.
    if (IsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 ||
                     ::setuid(Nobody) != 0 || ::geteuid() != Nobody)) {
      ::_exit(125);
    }
    std::string text;
    const int status = body(&text);
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      const ssize_t n = ::write(channel[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(status);  // no exit handlers: they belong to the parent test program
  }
  ::close(channel[1]);
  ChildOutcome outcome;
  char buffer[4096];
  ssize_t n;
  // Read to the end before waiting: a child with more text than the pipe holds would block in
  // write and never exit.
  while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0) {
    outcome.text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) {
    ADD_FAILURE() << "fork or wait failed";
    return outcome;
  }
  // Death by a signal is reported as in a shell, so signal 9 gives 137.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

// Fails the 1st, 2nd, 3rd write and so on of saving draw, until a try leaves both a journal and a
// changed file. The history at path must open as valid. It stays the open one afterwards, so
// callers load another if they need it.
bool LeaveHotJournal(const std::string& path, const DrawRecord& draw) {
  const std::string journal = path + "-journal";
  const std::string baseline = FileBytes(path).value_or("");
  StoreOptions faulty;
  faulty.vfs = fault_vfs::Name();
  for (int n = 1; n <= 100; ++n) {
    // Each try starts from the original bytes, and the journal goes first, or opening the file
    // would roll it back.
    std::filesystem::remove(journal);
    WriteBytes(path, baseline);
    if (OpenHistory(path, faulty).state != HistoryFileState::Valid) return false;
    fault_vfs::Arm({fault_vfs::Call::Write, n, SQLITE_IOERR_WRITE, true});
    const SaveResult r = SaveNewDraw(draw);
    fault_vfs::Disarm();
    if (r.saved) return false;  // no fault point left the file part-written
    if (Exists(journal) && FileBytes(path) != baseline) return true;
  }
  return false;
}

void MakeFifo(const std::string& p) {
  ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
}
void MakeSocket(const std::string& p) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, so that the zeroed address keeps a terminating null after the path.
  ASSERT_LT(p.size(), sizeof address.sun_path);
  p.copy(address.sun_path, p.size());
  // bind creates the socket's file, which stays after the descriptor is closed.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}
void MakeFolder(const std::string& p) {
  ASSERT_TRUE(std::filesystem::create_directory(p));
}
void LinkToNothing(const std::string& p) {
  ASSERT_EQ(::symlink((p + ".gone").c_str(), p.c_str()), 0);
}
// A link stands in for a device here, since creating a device node takes root.
void LinkToNull(const std::string& p) {
  ASSERT_EQ(::symlink("/dev/null", p.c_str()), 0);
}

}  // namespace store_test
