// The fault-injecting SQLite VFS: every file method goes to "unix" except the failing call.
#include "history/FaultVfs.h"

#include <sqlite3.h>

#include <cstdlib>

namespace fault_vfs {

namespace {

// One plan and one pair of counters serve every file opened through this VFS, so writes to a
// database and to its journal add up in the same count.
struct State {
  Plan plan;
  bool armed = false;
  int calls = 0;
  int failures = 0;
} Current;

sqlite3_vfs* Unix() {
  static sqlite3_vfs* unix = sqlite3_vfs_find("unix");
  return unix;
}

// Our handle, with the unix file right behind it in the same allocation.
struct FaultFile {
  // Must stay the first member: SQLite hands back a sqlite3_file pointer, and Real() casts it to
  // FaultFile.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
  return reinterpret_cast<FaultFile*>(file)->real;
}

// True when this call of kind is the one to fail.
bool Fails(Call kind) {
  // Calls of another kind, or made while disarmed, leave the counters alone, so failAt counts from
  // 1 among the armed calls of the planned kind. With failAt 3, the third call fails and the
  // fourth goes through; with persistent set, the fourth and later ones fail too. With failAt 0
  // nothing fails, but the calls are still counted.
  if (!Current.armed || Current.plan.call != kind) return false;
  ++Current.calls;
  const bool fail =
      Current.plan.failAt > 0 && (Current.calls == Current.plan.failAt ||
                                  (Current.plan.persistent && Current.calls > Current.plan.failAt));
  if (fail) ++Current.failures;
  return fail;
}

int Close(sqlite3_file* f) {
  return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
  // A failing write returns before the unix file is touched, so none of its bytes arrive.
  if (Fails(Call::Write)) return Current.plan.code;
  return Real(f)->pMethods->xWrite(Real(f), in, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (Fails(Call::Truncate)) return Current.plan.code;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (Fails(Call::Sync)) return Current.plan.code;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

// Version 3 tells SQLite that the shared-memory and fetch methods exist. They forward without
// checking, so the unix file's own table must have them too.
const sqlite3_io_methods Methods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = Fetch,
    .xUnfetch = Unfetch,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  // Cleared first, so that an open that fails before setting it leaves null here, not leftover
  // memory, for the test below.
  f->real->pMethods = nullptr;
  const int rc = Unix()->xOpen(Unix(), name, f->real, flags, outFlags);
  // SQLite calls xClose on a file whose pMethods is set, also after a failed open.
  f->base.pMethods = f->real->pMethods ? &Methods : nullptr;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  // Unlike a failing write, a failing delete has already happened: the file is gone although
  // SQLite is told otherwise. A delete that unix itself refuses is not counted, because Fails() is
  // then never reached.
  const int rc = Unix()->xDelete(Unix(), name, syncDir);
  if (rc == SQLITE_OK && Fails(Call::Delete)) return Current.plan.code;
  return rc;
}

sqlite3_vfs MakeVfs() {
  // The unix VFS methods other than xOpen do not depend on which VFS object calls them.
  sqlite3_vfs vfs = *Unix();
  vfs.zName = "quintara-fault";
  // SQLite allocates this many bytes per file, which must hold our handle and the unix file that
  // Open places behind it.
  vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + Unix()->szOsFile;
  vfs.xOpen = Open;
  vfs.xDelete = Delete;
  vfs.pNext = nullptr;
  return vfs;
}

}  // namespace

const char* Name() {
  // Static because SQLite keeps the pointer after registration.
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs made = MakeVfs();
    return made;
  }();
  static const bool registered = [] {
    // The 0 keeps the default VFS as it is, so a connection has to ask for this one by name.
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) std::abort();
    return true;
  }();
  (void)registered;
  return vfs.zName;
}

void Arm(const Plan& plan) {
  Name();
  // Both counters restart at zero with each plan.
  Current = State{plan, true, 0, 0};
}

void Disarm() {
  // The counters stay readable until the next Arm().
  Current.armed = false;
}
int Calls() {
  return Current.calls;
}
int Failures() {
  return Current.failures;
}

}  // namespace fault_vfs
