// An SQLite VFS over "unix" whose file writes, syncs or truncates fail on purpose, for store tests.
#pragma once

namespace fault_vfs {

// The VFS name to hand to the store (StoreOptions::vfs). Registers it on first use.
const char* Name();

// Delete removes the file and then fails: a folder sync that failed after the name was gone, as
// when a commit's journal is deleted and the folder cannot be synced.
enum class Call { Write, Sync, Truncate, Delete };

struct Plan {
  Call call = Call::Write;
  int failAt = 0;           // the call (counted from 1 since Arm) that fails; 0 fails none
  int code = 0;             // the SQLite result code it returns instead of doing the work
  bool persistent = false;  // also fail every later call of that kind (a disk that stays full)
};

// Starts counting calls of plan.call on every file opened through the VFS.
void Arm(const Plan& plan);
// Stops failing; counts stay readable.
void Disarm();
// Calls of the armed kind seen since Arm, and how many of them were failed.
int Calls();
int Failures();

}  // namespace fault_vfs
