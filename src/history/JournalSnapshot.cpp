// A memory-only SQLite VFS in which a copy of a history file and its hot journal is rolled back.
#include "history/JournalSnapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <new>

namespace history_file {

namespace {

using Bytes = std::vector<unsigned char>;
using SharedBytes = std::shared_ptr<Bytes>;

constexpr std::size_t MaxCopyBytes = 64u << 20;  // far above the largest history file
constexpr int StableReadAttempts = 5;
constexpr int SnapshotSectorSize = 4096;  // what the unix VFS reports by default

// The files of one snapshot by name; SQLite reaches it through the VFS's pAppData.
struct SnapshotVfs {
  sqlite3_vfs vfs{};
  sqlite3_vfs* base = nullptr;  // the default VFS, for time, sleep and randomness
  std::string name;
  std::map<std::string, SharedBytes> files;
};

struct MemoryFile {
  sqlite3_file base;
  // SQLite allocates this struct and never runs a destructor on it, so the handle to the bytes is
  // a heap object of its own: made in Open, deleted in Close.
  SharedBytes* bytes;
};

SnapshotVfs* Snapshot(sqlite3_vfs* vfs) {
  return static_cast<SnapshotVfs*>(vfs->pAppData);
}
Bytes& Data(sqlite3_file* file) {
  return **reinterpret_cast<MemoryFile*>(file)->bytes;
}

int Close(sqlite3_file* file) {
  auto* f = reinterpret_cast<MemoryFile*>(file);
  delete f->bytes;
  f->bytes = nullptr;
  return SQLITE_OK;
}

int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  const Bytes& data = Data(file);
  const auto start = static_cast<std::size_t>(offset);
  const auto want = static_cast<std::size_t>(amount);
  const std::size_t have = start < data.size() ? std::min(want, data.size() - start) : 0;
  if (have) std::memcpy(out, data.data() + start, have);
  if (have < want) {
    std::memset(static_cast<unsigned char*>(out) + have, 0, want - have);
    return SQLITE_IOERR_SHORT_READ;
  }
  return SQLITE_OK;
}

int Write(sqlite3_file* file, const void* in, int amount, sqlite3_int64 offset) {
  Bytes& data = Data(file);
  const auto start = static_cast<std::size_t>(offset);
  const auto size = static_cast<std::size_t>(amount);
  if (start + size > MaxCopyBytes) return SQLITE_FULL;
  if (data.size() < start + size) data.resize(start + size);
  std::memcpy(data.data() + start, in, size);
  return SQLITE_OK;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  Bytes& data = Data(file);
  if (static_cast<std::size_t>(size) < data.size()) data.resize(static_cast<std::size_t>(size));
  return SQLITE_OK;
}

int Sync(sqlite3_file*, int) {
  return SQLITE_OK;
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  *size = static_cast<sqlite3_int64>(Data(file).size());
  return SQLITE_OK;
}

// One connection alone uses the snapshot, so every lock is granted.
int Lock(sqlite3_file*, int) {
  return SQLITE_OK;
}
int CheckReservedLock(sqlite3_file*, int* reserved) {
  *reserved = 0;
  return SQLITE_OK;
}
int FileControl(sqlite3_file*, int, void*) {
  return SQLITE_NOTFOUND;
}
int SectorSize(sqlite3_file*) {
  return SnapshotSectorSize;
}
int DeviceCharacteristics(sqlite3_file*) {
  return 0;
}

const sqlite3_io_methods MemoryMethods = {
    .iVersion = 1,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Lock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = nullptr,
    .xShmLock = nullptr,
    .xShmBarrier = nullptr,
    .xShmUnmap = nullptr,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  SnapshotVfs* snapshot = Snapshot(vfs);
  auto* f = reinterpret_cast<MemoryFile*>(file);
  f->base.pMethods = nullptr;
  SharedBytes bytes;
  if (name) {
    auto it = snapshot->files.find(name);
    if (it != snapshot->files.end()) {
      bytes = it->second;
    } else if (flags & SQLITE_OPEN_CREATE) {
      bytes = std::make_shared<Bytes>();
      snapshot->files[name] = bytes;
    } else {
      return SQLITE_CANTOPEN;
    }
  } else {
    bytes = std::make_shared<Bytes>();  // a temporary file nobody else names
  }
  f->bytes = new (std::nothrow) SharedBytes(std::move(bytes));
  if (!f->bytes) return SQLITE_NOMEM;
  f->base.pMethods = &MemoryMethods;
  if (outFlags) *outFlags = flags;
  return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int) {
  return Snapshot(vfs)->files.erase(name) ? SQLITE_OK : SQLITE_IOERR_DELETE_NOENT;
}

int Access(sqlite3_vfs* vfs, const char* name, int, int* result) {
  // Like the unix VFS, an empty file counts as absent, so an empty journal is not hot.
  auto& files = Snapshot(vfs)->files;
  auto it = files.find(name);
  *result = it != files.end() && !it->second->empty();
  return SQLITE_OK;
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  const std::size_t length = std::strlen(name);
  if (length + 1 > static_cast<std::size_t>(size)) return SQLITE_CANTOPEN;
  std::memcpy(out, name, length + 1);
  return SQLITE_OK;
}

int Randomness(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* base = Snapshot(vfs)->base;
  return base->xRandomness(base, size, out);
}
int Sleep(sqlite3_vfs* vfs, int microseconds) {
  sqlite3_vfs* base = Snapshot(vfs)->base;
  return base->xSleep(base, microseconds);
}
int CurrentTime(sqlite3_vfs* vfs, double* now) {
  sqlite3_vfs* base = Snapshot(vfs)->base;
  return base->xCurrentTime(base, now);
}
int GetLastError(sqlite3_vfs*, int, char*) {
  return 0;
}

enum class ReadOutcome { Read, Missing, Failed };

ReadOutcome ReadWhole(const std::string& path, Bytes* out, std::string* error) {
  // Non-blocking and checked before the first read: a FIFO put in the journal's place must not
  // hang the reader.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return ReadOutcome::Missing;
    *error = "cannot read " + path + " (" + std::strerror(errno) + ")";
    return ReadOutcome::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = path + " is not a regular file";
    ::close(fd);
    return ReadOutcome::Failed;
  }
  out->clear();
  unsigned char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = "cannot read " + path + " (" + std::strerror(errno) + ")";
      ::close(fd);
      return ReadOutcome::Failed;
    }
    if (n == 0) break;
    out->insert(out->end(), chunk, chunk + n);
    if (out->size() > MaxCopyBytes) {
      *error = path + " is too large for a history file";
      ::close(fd);
      return ReadOutcome::Failed;
    }
  }
  ::close(fd);
  return ReadOutcome::Read;
}

struct FilePair {
  Bytes database;
  Bytes journal;
  bool hasJournal = false;
  bool operator==(const FilePair&) const = default;
};

bool ReadPair(const std::string& path, const std::string& journalPath, FilePair* pair,
              std::string* error) {
  if (ReadWhole(path, &pair->database, error) != ReadOutcome::Read) {
    if (error->empty()) *error = "cannot read " + path + " (it is gone)";
    return false;
  }
  const ReadOutcome journal = ReadWhole(journalPath, &pair->journal, error);
  if (journal == ReadOutcome::Failed) return false;
  pair->hasJournal = journal == ReadOutcome::Read;
  if (!pair->hasJournal) pair->journal.clear();
  return true;
}

std::atomic<unsigned> SnapshotCount{0};

}  // namespace

Fault CheckCommittedSnapshot(const std::string& path, std::vector<DrawRecord>* draws) {
  return WithCommittedSnapshot(path, [draws](sqlite3* db) { return CheckHistory(db, draws); });
}

Fault WithCommittedSnapshot(const std::string& path, const std::function<Fault(sqlite3*)>& use) {
  const std::string journalPath = path + "-journal";
  const std::string hot = "an unfinished save left the hot journal " + journalPath;
  // Nobody holds a lock while the two are copied, so copy until two reads in a row agree: a
  // save that recovered or rewrote the file meanwhile shows up as a difference.
  FilePair pair, again;
  bool stable = false;
  for (int attempt = 0; attempt < StableReadAttempts && !stable; ++attempt) {
    std::string error;
    if (!ReadPair(path, journalPath, &pair, &error) ||
        !ReadPair(path, journalPath, &again, &error)) {
      return Fault{SQLITE_OK, hot + ", and " + error};
    }
    stable = pair == again;
  }
  if (!stable) return Fault{SQLITE_OK, hot + ", and the two keep changing while they are read"};

  SnapshotVfs snapshot;
  snapshot.base = sqlite3_vfs_find(nullptr);
  snapshot.name = "quintara-snapshot-" + std::to_string(++SnapshotCount);
  snapshot.vfs.iVersion = 1;
  snapshot.vfs.szOsFile = static_cast<int>(sizeof(MemoryFile));
  snapshot.vfs.mxPathname = 512;
  snapshot.vfs.zName = snapshot.name.c_str();
  snapshot.vfs.pAppData = &snapshot;
  snapshot.vfs.xOpen = Open;
  snapshot.vfs.xDelete = Delete;
  snapshot.vfs.xAccess = Access;
  snapshot.vfs.xFullPathname = FullPathname;
  snapshot.vfs.xRandomness = Randomness;
  snapshot.vfs.xSleep = Sleep;
  snapshot.vfs.xCurrentTime = CurrentTime;
  snapshot.vfs.xGetLastError = GetLastError;
  const std::string copyPath = "/snapshot/history.sqlite3";
  snapshot.files[copyPath] = std::make_shared<Bytes>(std::move(pair.database));
  if (pair.hasJournal) {
    snapshot.files[copyPath + "-journal"] = std::make_shared<Bytes>(std::move(pair.journal));
  }
  if (sqlite3_vfs_register(&snapshot.vfs, 0) != SQLITE_OK) {
    return Fault{SQLITE_OK, hot + ", and no memory copy of it could be made"};
  }
  Fault fault;
  {
    Connection copy;
    const int rc = copy.Open(copyPath, SQLITE_OPEN_READWRITE, snapshot.name.c_str());
    if (rc != SQLITE_OK) {
      fault = Fault{rc, SqliteReason(copy.get(), rc, {})};
    } else {
      PrepareReader(copy.get(), StoreOptions{});
      // The first read rolls the copy back to the last committed state.
      fault = use(copy.get());
    }
  }
  sqlite3_vfs_unregister(&snapshot.vfs);
  if (fault.code != SQLITE_OK) {
    fault.text = hot + ", and the committed state cannot be rebuilt: " + fault.text;
  }
  return fault;
}

}  // namespace history_file
