// The history loader's promises checked on one input, shared by the fuzz targets and corpus test.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "history/DrawHistory.h"
#include "history/HistoryStore.h"

namespace loader_checks {

// How the bytes of one input become files for the loader.
enum class InputKind {
  File,     // the bytes are the history file
  Rows,     // the bytes steer the making of a well-formed SQLite history file (see BuildRowsFile)
  Journal,  // two length bytes (little-endian) n, then n bytes of file, the rest its -journal
};

enum class Verdict { Any, Valid, Refused };

// What the input must give; Any when only the general promises apply.
struct Expected {
  Verdict verdict = Verdict::Any;
  std::optional<std::vector<DrawRecord>> draws;  // what a Valid result holds, when known
};

inline constexpr const char* HistoryName = "history.sqlite3";
inline constexpr int HistoryApplicationId = 0x51544131;
inline constexpr int HistoryFormat = 1;
inline constexpr int FewestDraws = 312;
inline constexpr int MostDraws = 32767;
// The draws table as history files declare it, written out here so a drifting loader shows.
inline constexpr const char* DrawsTable =
    "CREATE TABLE draws (draw INTEGER PRIMARY KEY CHECK (draw >= 1), n1 INTEGER NOT NULL, "
    "n2 INTEGER NOT NULL, n3 INTEGER NOT NULL, n4 INTEGER NOT NULL, n5 INTEGER NOT NULL)";

// What a corpus file's name says the loader must make of it: valid-... or refused-....
inline Verdict NamedVerdict(const std::string& name) {
  if (name.rfind("valid-", 0) == 0) return Verdict::Valid;
  if (name.rfind("refused-", 0) == 0) return Verdict::Refused;
  return Verdict::Any;
}

// ---- Files ----

// A folder of its own under $TMPDIR (or /tmp), removed with everything in it when it goes.
class PrivateFolder {
 public:
  PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string name =
        std::string(base && base[0] == '/' ? base : "/tmp") + "/quintara-loader-XXXXXX";
    if (::mkdtemp(name.data())) path_ = name;
  }
  ~PrivateFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::string& path() const { return path_; }  // empty when it could not be made

 private:
  std::string path_;
};

// What a file or folder looked like: a write, truncate or chmod changes the times or the bytes,
// a name made or removed inside a folder changes the folder's times.
struct Look {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
  off_t size = 0;
  long long modified = 0;  // ns
  long long changed = 0;   // ns
  std::optional<std::string> bytes;
  bool operator==(const Look&) const = default;
};

inline long long Nanoseconds(const timespec& t) {
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

inline std::optional<std::string> ReadAll(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  ssize_t n;
  while ((n = ::read(fd, chunk, sizeof chunk)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

inline Look LookAt(const std::string& path, bool withBytes) {
  Look look;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return look;
  look.exists = true;
  look.device = st.st_dev;
  look.inode = st.st_ino;
  look.mode = st.st_mode;
  look.owner = st.st_uid;
  look.group = st.st_gid;
  look.size = st.st_size;
  look.modified = Nanoseconds(st.st_mtim);
  look.changed = Nanoseconds(st.st_ctim);
  if (withBytes) look.bytes = ReadAll(path);
  return look;
}

inline std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(dir);
  }
  return names;
}

inline bool WriteNew(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::close(fd) == 0;
}

// ---- The tables in memory ----

struct Tables {
  std::array<std::uint8_t, RecentRingBytes> ring = RecentRing;
  std::vector<std::uint8_t> archive = ArchiveTable;
  std::int16_t total = TotalDraws;
  std::uint16_t head = RingHead;
  std::uint8_t cycles = RingCycles;
  std::array<std::array<std::uint8_t, 6>, 314> recent = RecentDraws;
  bool operator==(const Tables&) const = default;
};

// Five distinct numbers 1..26, checked here rather than with the store's own IsValidDraw.
inline bool FiveDistinctNumbers(const DrawRecord& draw) {
  for (std::size_t k = 0; k < draw.size(); ++k) {
    if (draw[k] < 1 || draw[k] > 26) return false;
    for (std::size_t j = 0; j < k; ++j)
      if (draw[j] == draw[k]) return false;
  }
  return true;
}

inline std::string VerdictName(Verdict v) {
  switch (v) {
    case Verdict::Valid: return "Valid";
    case Verdict::Refused: return "Refused";
    default: return "Any";
  }
}

inline std::string StateName(HistoryFileState s) {
  switch (s) {
    case HistoryFileState::Missing: return "Missing";
    case HistoryFileState::Valid: return "Valid";
    default: return "Refused";
  }
}

// Whether handing a file to its own owner moves its modification time too, as it does where the
// file system keeps one time for all three (the page's in-memory one) and not on the desktop's.
inline bool ChownMovesModified(const std::string& folder) {
  const std::string probe = folder + "/chown-probe";
  const int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const timespec past[2] = {{1, 0}, {1, 0}};
  struct stat st {};
  const bool moved = ::futimens(fd, past) == 0 && ::fchown(fd, ::geteuid(), ::getegid()) == 0 &&
                     ::fstat(fd, &st) == 0 && st.st_mtim.tv_sec != 1;
  ::close(fd);
  ::unlink(probe.c_str());
  return moved;
}

// ---- The checks ----

// A refusal in the loader's own words: up to SQLite's detail in brackets. On a damaged file that
// detail can differ from one read to the next (which of SQLite's checks trips first depends on
// its state in the process), the loader's words not.
inline std::string LoaderWords(const std::string& message) {
  return message.substr(0, message.find(" ("));
}

// Puts file (and, when given, its journal) into folder as a history file, runs ReadHistoryFile
// and OpenHistory on it, and returns each broken promise on a line of its own; empty when none.
inline std::string CheckLoad(const std::string& folder, const std::string& file,
                             const std::optional<std::string>& journal, const Expected& expected) {
  std::string faults;
  auto fault = [&](const std::string& text) { faults += text + "\n"; };
  if (folder.empty()) return "no private folder\n";
  const std::string path = folder + "/" + HistoryName;
  const std::string journalPath = path + "-journal";
  std::error_code ec;
  for (const std::string& name : Names(folder))
    std::filesystem::remove_all(folder + "/" + name, ec);
  static const bool chownMovesModified = ChownMovesModified(folder);
  if (!WriteNew(path, file) || (journal && !WriteNew(journalPath, *journal))) {
    return "cannot write the input into " + folder + "\n";
  }

  LoadBuiltInHistory();
  const Tables builtIn;
  const Look fileBefore = LookAt(path, true);
  const Look journalBefore = LookAt(journalPath, true);
  const Look folderBefore = LookAt(folder, false);
  const std::set<std::string> namesBefore = Names(folder);
  auto untouched = [&](const char* when) {
    if (!(LookAt(path, true) == fileBefore)) fault(std::string(when) + ": the file was written");
    // Run as root, SQLite hands every journal it opens to the file's owner (fchown), even on a
    // read-only connection; here they have one owner, so that only moves the journal's ctime
    // (and its mtime where the file system keeps one time, once a millisecond has gone by).
    Look journalNow = LookAt(journalPath, true);
    if (journalNow.exists && journalBefore.exists && ::geteuid() == 0) {
      journalNow.changed = journalBefore.changed;
      if (chownMovesModified && journalNow.bytes == journalBefore.bytes)
        journalNow.modified = journalBefore.modified;
    }
    if (!(journalNow == journalBefore))
      fault(std::string(when) + ": the journal was written, made or removed");
    if (Names(folder) != namesBefore) {
      std::string names;
      for (const std::string& n : Names(folder)) names += " " + n;
      fault(std::string(when) + ": the folder holds other files now:" + names);
    } else if (!(LookAt(folder, false) == folderBefore)) {
      fault(std::string(when) + ": a file was made or removed in the folder");
    }
  };

  const HistoryFileContents read = ReadHistoryFile(path);
  untouched("ReadHistoryFile");
  if (!(Tables() == builtIn)) fault("ReadHistoryFile changed the tables");
  const std::string prefix = "history file " + path + ": ";
  switch (read.state) {
    case HistoryFileState::Missing: fault("ReadHistoryFile calls the file missing"); break;
    case HistoryFileState::Refused:
      if (read.message.rfind(prefix, 0) != 0 || read.message.size() <= prefix.size())
        fault("the refusal does not name the file and the fault: \"" + read.message + "\"");
      if (!read.draws.empty()) fault("a refusal came with draws");
      break;
    case HistoryFileState::Valid: {
      const auto count = static_cast<std::ptrdiff_t>(read.draws.size());
      if (count < FewestDraws || count > MostDraws)
        fault("a valid history of " + std::to_string(count) + " draws");
      for (std::size_t i = 0; i < read.draws.size(); ++i) {
        if (!FiveDistinctNumbers(read.draws[i])) {
          fault("valid history with a bad draw " + std::to_string(i + 1));
          break;
        }
      }
      break;
    }
  }
  if (expected.verdict != Verdict::Any) {
    const bool valid = read.state == HistoryFileState::Valid;
    if (valid != (expected.verdict == Verdict::Valid)) {
      fault("expected " + VerdictName(expected.verdict) + ", got " + StateName(read.state) + " " +
            read.message);
    } else if (valid && expected.draws && read.draws != *expected.draws) {
      fault("the draws read are not the draws in the file");
    }
  }

  const HistoryOpenResult opened = OpenHistory(path);
  untouched("OpenHistory");
  if (opened.state != read.state || LoaderWords(opened.message) != LoaderWords(read.message)) {
    fault("OpenHistory (" + StateName(opened.state) + " " + opened.message +
          ") disagrees with ReadHistoryFile (" + StateName(read.state) + " " + read.message + ")");
  }
  if (opened.state == HistoryFileState::Refused && !(Tables() == builtIn))
    fault("a refused file changed the tables");
  if (opened.state == HistoryFileState::Valid && read.state == HistoryFileState::Valid) {
    const int count = static_cast<int>(read.draws.size());
    bool same = ArchiveDrawCount() == count;
    for (int i = 0; same && i < count; ++i)
      same = ArchiveRow(i) == read.draws[static_cast<std::size_t>(i)];
    if (!same) fault("the tables do not hold the draws read");
    if (!RingMatchesArchive()) fault("the ring does not match the archive");
    if (TotalDraws != count) fault("TotalDraws is " + std::to_string(TotalDraws));
    if (count >= RingDrawSlots) {
      for (int r = 1; r <= RingDrawSlots; ++r) {
        const DrawRecord& d = read.draws[static_cast<std::size_t>(count - RingDrawSlots + r - 1)];
        const auto& row = RecentDraws[static_cast<std::size_t>(r)];
        if (DrawRecord{row[1], row[2], row[3], row[4], row[5]} != d) {
          fault("RecentDraws row " + std::to_string(r) + " is not its draw");
          break;
        }
      }
    }
    const auto& blank = RecentDraws[NewDrawRow];
    if (blank[1] || blank[2] || blank[3] || blank[4] || blank[5]) fault("row 313 is not blank");
  }
  LoadBuiltInHistory();
  return faults;
}

// ---- Building a history file from the input ----

// Reads the input front to back; a used-up input reads as zeros.
class InputBytes {
 public:
  InputBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | Byte() << 8); }
  std::uint32_t Long() { return Word() | static_cast<std::uint32_t>(Word()) << 16; }
  std::int64_t Wide() {
    const std::uint64_t low = Long();
    return static_cast<std::int64_t>(low | static_cast<std::uint64_t>(Long()) << 32);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// One value as it is handed to SQLite; the column's integer affinity may still convert it.
struct Value {
  enum class Type { Integer, Real, Text, Blob, Null } type = Type::Integer;
  std::int64_t integer = 0;
  double real = 0;
  std::string text;  // text or blob bytes
};

using Row = std::array<Value, 5>;

// A good draw for each draw number, so only the edits make a file bad.
inline Row PatternRow(std::int64_t drawNumber) {
  const std::int64_t base = (drawNumber % 26 + 26) % 26;
  Row row;
  for (int k = 0; k < 5; ++k)
    row[static_cast<std::size_t>(k)].integer = (base * 7 + 5 * k) % 26 + 1;
  return row;
}

inline std::int64_t SpecialInteger(std::uint8_t which) {
  constexpr std::int64_t values[] = {0,
                                     -1,
                                     27,
                                     255,
                                     256 + 7,
                                     65536 + 3,
                                     2147483647,
                                     2147483648LL,
                                     -2147483648LL,
                                     4294967296LL + 5,
                                     std::numeric_limits<std::int64_t>::max(),
                                     std::numeric_limits<std::int64_t>::min(),
                                     26,
                                     1,
                                     -26,
                                     -255};
  return values[which % (sizeof values / sizeof values[0])];
}

inline Value OtherValue(InputBytes& in) {
  Value v;
  const std::uint8_t kind = in.Byte() % 6;
  const std::uint8_t b = in.Byte();
  switch (kind) {
    case 0:
      v.type = Value::Type::Real;
      v.real = b / 4.0 - 2.0;
      break;
    case 1: {
      constexpr double reals[] = {std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  -0.0,
                                  1e300,
                                  9.223372036854775807e18,
                                  5.0000000001,
                                  26.0};
      v.type = Value::Type::Real;
      v.real = reals[b % (sizeof reals / sizeof reals[0])];
      break;
    }
    case 2: {
      constexpr const char* texts[] = {"",
                                       "seven",
                                       "7",
                                       " 7 ",
                                       "7.0",
                                       "0x7",
                                       "1e1",
                                       "26.5",
                                       "-0",
                                       "+3",
                                       "3abc",
                                       "\xd9\xa7",
                                       "99999999999999999999"};
      v.type = Value::Type::Text;
      v.text = texts[b % (sizeof texts / sizeof texts[0])];
      break;
    }
    case 3:
      v.type = Value::Type::Blob;
      v.text = std::string(b % 3, static_cast<char>(b / 3));
      break;
    default: v.type = Value::Type::Null; break;
  }
  return v;
}

// from + by, held at the ends of the 64-bit range.
inline std::int64_t Moved(std::int64_t from, std::int64_t by) {
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
  if (by > 0 && from > most - by) return most;
  if (by < 0 && from < least - by) return least;
  return from + by;
}

// A draw number near near, or one far outside.
inline std::int64_t DrawNumber(InputBytes& in, std::int64_t near) {
  const std::uint8_t b = in.Byte();
  if (b < 0xF0) return Moved(near, static_cast<std::int8_t>(in.Byte()));
  switch (b & 7) {
    case 0: return 0;
    case 1: return -1;
    case 2: return 32768;
    case 3: return std::numeric_limits<std::int64_t>::max();
    case 4: return std::numeric_limits<std::int64_t>::min();
    case 5: return 1LL << 32;
    default: return 1 + in.Word();
  }
}

struct BuiltFile {
  std::string bytes;
  Expected expected;
  std::string failure;  // why no file could be made (a fault of this harness, not the loader)
};

inline int ExecSql(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

inline bool InsertRows(sqlite3* db, const std::string& table,
                       const std::map<std::int64_t, Row>& rows) {
  sqlite3_stmt* st = nullptr;
  const std::string sql = "INSERT OR IGNORE INTO " + table + " VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  bool ok = true;
  for (const auto& [number, row] : rows) {
    // The strict table keeps out draw numbers below 1 and NULLs (OR IGNORE drops those rows).
    sqlite3_bind_int64(st, 1, number);
    for (int k = 0; k < 5; ++k) {
      const Value& v = row[static_cast<std::size_t>(k)];
      switch (v.type) {
        case Value::Type::Integer: sqlite3_bind_int64(st, k + 2, v.integer); break;
        case Value::Type::Real: sqlite3_bind_double(st, k + 2, v.real); break;
        case Value::Type::Text:
          sqlite3_bind_text(st, k + 2, v.text.data(), static_cast<int>(v.text.size()),
                            SQLITE_TRANSIENT);
          break;
        case Value::Type::Blob:
          sqlite3_bind_blob(st, k + 2, v.text.data(), static_cast<int>(v.text.size()),
                            SQLITE_TRANSIENT);
          break;
        case Value::Type::Null: sqlite3_bind_null(st, k + 2); break;
      }
    }
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) ok = false;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  return ok;
}

// What a loader must make of the draws table in db: the draws when there are 312..32767 of them,
// numbered 1..n, each five distinct integers 1..26; nothing otherwise. Read with typeof, so
// what SQLite's integer affinity made of the values is what counts.
inline std::optional<std::vector<DrawRecord>> GoodDraws(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT draw, typeof(n1), typeof(n2), typeof(n3), typeof(n4), typeof(n5),"
                         " n1, n2, n3, n4, n5 FROM draws ORDER BY draw",
                         -1, &st, nullptr) != SQLITE_OK) {
    return std::nullopt;
  }
  std::vector<DrawRecord> draws;
  bool good = true;
  std::int64_t next = 1;
  int rc;
  while (good && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    good = sqlite3_column_int64(st, 0) == next++;
    DrawRecord d{};
    for (int k = 0; good && k < 5; ++k) {
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1 + k));
      const std::int64_t n = sqlite3_column_int64(st, 6 + k);
      good = type && std::strcmp(type, "integer") == 0 && n >= 1 && n <= 26;
      d[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(good ? n : 0);
    }
    good = good && FiveDistinctNumbers(d);
    draws.push_back(d);
  }
  sqlite3_finalize(st);
  const auto count = static_cast<std::ptrdiff_t>(draws.size());
  if (!good || count < FewestDraws || count > MostDraws) return std::nullopt;
  return draws;
}

// The input, read as: one byte of choices (bits 0-1 header: 3 = application_id and user_version
// from the next 8 bytes; bit 2 a table without constraints whose declaration is then rewritten to
// the history one, which lets NULLs and draw numbers below 1 in; bit 3 one schema object too many,
// chosen by the next byte; bit 4 512-byte pages; bit 5 auto_vacuum; bits 6-7 the size class of
// the count in the next two bytes: 308..315, 0..1023, 312..2359, or 300..323 and, when its low
// byte is 0xFF, 32764..32769), then at most 64 edits of the rows numbered 1..count, each an
// opcode byte (0-7, below), two bytes picking the row, one the column, and the opcode's own.
inline BuiltFile BuildRowsFile(const std::uint8_t* data, std::size_t size) {
  BuiltFile built;
  InputBytes in(data, size);
  const std::uint8_t choices = in.Byte();
  std::int64_t applicationId = HistoryApplicationId;
  std::int64_t userVersion = HistoryFormat;
  if ((choices & 3) == 3) {
    applicationId = static_cast<std::int32_t>(in.Long());
    userVersion = static_cast<std::int32_t>(in.Long());
  }
  const int extra = (choices & 8) ? in.Byte() % 8 : -1;
  // Extras 4 and 5 declare the draws table otherwise; the rewrite would undo that.
  const bool loose = (choices & 4) && extra != 4 && extra != 5;
  const std::uint16_t sizeWord = in.Word();
  std::int64_t count = 0;
  switch (choices >> 6) {
    case 0: count = 308 + sizeWord % 8; break;
    case 1: count = sizeWord % 1024; break;
    case 2: count = 312 + sizeWord % 2048; break;
    default:  // near the most a history holds, but rarely: such a file takes long to make and load
      count = (sizeWord & 0xFF) == 0xFF ? 32764 + (sizeWord >> 8) % 6 : 300 + sizeWord % 24;
      break;
  }

  std::map<std::int64_t, Row> rows;
  for (std::int64_t n = 1; n <= count; ++n) rows.emplace_hint(rows.end(), n, PatternRow(n));
  // The row at or after a draw number picked from the input (the last row when past the end).
  auto pick = [&](std::uint16_t at) -> std::map<std::int64_t, Row>::iterator {
    if (rows.empty()) return rows.end();
    auto it = rows.lower_bound(1 + at % std::max<std::int64_t>(count, 1));
    return it == rows.end() ? std::prev(rows.end()) : it;
  };
  for (int edit = 0; edit < 64 && !in.empty(); ++edit) {
    const std::uint8_t op = in.Byte() % 8;
    auto row = pick(in.Word());
    const std::size_t k = in.Byte() % 5;
    if (row == rows.end()) break;
    switch (op) {
      case 0:  // a small integer, in or just out of range
        row->second[k] = Value{Value::Type::Integer, static_cast<std::int8_t>(in.Byte()), 0, {}};
        break;
      case 1: {  // a wide integer
        const std::uint8_t b = in.Byte();
        row->second[k] =
            Value{Value::Type::Integer, b < 0x80 ? SpecialInteger(b) : in.Wide(), 0, {}};
        break;
      }
      case 2:  // a real, text, blob or NULL
        row->second[k] = OtherValue(in);
        break;
      case 3:  // a gap
        rows.erase(row);
        break;
      case 4: {  // the row under another draw number
        const std::int64_t to = DrawNumber(in, row->first);
        if (!rows.count(to)) {
          Row moved = row->second;
          rows.erase(row);
          rows.emplace(to, moved);
        }
        break;
      }
      case 5: {  // a row more
        const std::int64_t at = DrawNumber(in, count);
        rows.emplace(at, PatternRow(at));
        break;
      }
      case 6:  // one number twice
        row->second[k] = row->second[(k + 1 + in.Byte() % 4) % 5];
        break;
      default: {  // every row from here on a few numbers later
        const std::int64_t by = 1 + in.Byte() % 3;
        std::map<std::int64_t, Row> shifted(rows.begin(), row);
        for (auto it = row; it != rows.end(); ++it)
          shifted.emplace(Moved(it->first, by), it->second);
        rows = std::move(shifted);
        break;
      }
    }
  }

  sqlite3* db = nullptr;
  auto fail = [&](const std::string& what) {
    built.failure = what + ": " + (db ? sqlite3_errmsg(db) : "no connection");
    sqlite3_close(db);
    return built;
  };
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) return fail("open");
  // Page size and auto_vacuum only take before the first write to the header.
  std::string setup;
  if (choices & 16) setup += "PRAGMA page_size = 512;";
  if (choices & 32) setup += "PRAGMA auto_vacuum = FULL;";
  setup += "PRAGMA application_id = " + std::to_string(applicationId) +
           "; PRAGMA user_version = " + std::to_string(userVersion) + ";";
  if (ExecSql(db, setup) != SQLITE_OK) return fail("header");
  const std::string looseTable =
      "CREATE TABLE draws (draw INTEGER PRIMARY KEY, n1 INTEGER, n2 INTEGER, n3 INTEGER, "
      "n4 INTEGER, n5 INTEGER)";
  std::string table = "draws";
  std::string create = loose ? looseTable : DrawsTable;
  if (extra == 4) create = std::string(DrawsTable).replace(18, 2, "(");  // "draws(draw ..."
  if (extra == 5) {
    table = "Draws";
    create = std::string(DrawsTable).replace(13, 5, "Draws");
  }
  if (ExecSql(db, "BEGIN") != SQLITE_OK || ExecSql(db, create) != SQLITE_OK) return fail("table");
  if (!InsertRows(db, table, rows)) return fail("rows");
  if (ExecSql(db, "COMMIT") != SQLITE_OK) return fail("commit");
  const char* extras[] = {
      "CREATE INDEX by_first ON draws (n1)",
      "CREATE TABLE notes (x)",
      "CREATE VIEW recent AS SELECT * FROM draws WHERE draw > 100",
      "CREATE TRIGGER keep BEFORE DELETE ON draws BEGIN SELECT 1; END",
      nullptr,
      nullptr,
      "CREATE INDEX by_last ON draws (n5); ANALYZE",
      "CREATE TABLE notes (x); DROP TABLE notes",  // leaves a free page, and nothing extra
  };
  if (extra >= 0 && extras[extra] && ExecSql(db, extras[extra]) != SQLITE_OK && table == "draws")
    return fail("extra object");
  if (loose) {
    const std::string rewrite = "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = '" +
                                std::string(DrawsTable) +
                                "' WHERE name = 'draws'; PRAGMA writable_schema = OFF;";
    if (ExecSql(db, rewrite) != SQLITE_OK) return fail("rewrite");
  }
  sqlite3_int64 bytes = 0;
  unsigned char* image = sqlite3_serialize(db, "main", &bytes, 0);
  if (!image) return fail("serialize");
  built.bytes.assign(reinterpret_cast<const char*>(image), static_cast<std::size_t>(bytes));
  sqlite3_free(image);
  sqlite3_close(db);

  // The verdict: the header and schema as chosen above, the rows as SQLite stored them, read
  // back from a fresh copy of the file (so the rewritten declaration is the one in force).
  db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) return fail("reopen");
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(built.bytes.size()));
  if (!copy) return fail("copy");
  std::memcpy(copy, built.bytes.data(), built.bytes.size());
  if (sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(built.bytes.size()),
                          static_cast<sqlite3_int64>(built.bytes.size()),
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) !=
      SQLITE_OK) {
    return fail("deserialize");
  }
  const bool rightHeader = applicationId == HistoryApplicationId && userVersion == HistoryFormat;
  const bool rightSchema = extra < 0 || extra == 7;
  std::optional<std::vector<DrawRecord>> draws;
  if (table == "draws") draws = GoodDraws(db);
  sqlite3_close(db);
  if (rightHeader && rightSchema && draws) {
    built.expected = Expected{Verdict::Valid, std::move(*draws)};
  } else {
    built.expected = Expected{Verdict::Refused, {}};
  }
  return built;
}

// Every check for one input of the given kind, in folder. named adds what the input's name says it
// must give (Any when the name says nothing).
inline std::string CheckInput(InputKind kind, const std::string& folder, const std::uint8_t* data,
                              std::size_t size, Verdict named = Verdict::Any) {
  Expected expected{named, {}};
  std::string file;
  std::optional<std::string> journal;
  switch (kind) {
    case InputKind::File: file.assign(reinterpret_cast<const char*>(data), size); break;
    case InputKind::Journal: {
      InputBytes in(data, size);
      const std::size_t split = std::min<std::size_t>(in.Word(), size < 2 ? 0 : size - 2);
      const auto* start = reinterpret_cast<const char*>(data) + std::min<std::size_t>(size, 2);
      file.assign(start, split);
      if (size > 2 + split) journal = std::string(start + split, size - 2 - split);
      break;
    }
    case InputKind::Rows: {
      BuiltFile built = BuildRowsFile(data, size);
      if (!built.failure.empty()) return "the file could not be made (" + built.failure + ")\n";
      file = std::move(built.bytes);
      if (named != Verdict::Any && named != built.expected.verdict)
        return "the input's name says " + VerdictName(named) + ", the file it makes is " +
               VerdictName(built.expected.verdict) + "\n";
      expected = std::move(built.expected);
      break;
    }
  }
  return CheckLoad(folder, file, journal, expected);
}

}  // namespace loader_checks
