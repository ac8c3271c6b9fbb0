// Reading the committed state of a history file that an interrupted save left with a hot journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "history/HistoryFile.h"

namespace history_file {

// A hot journal holds the pages the interrupted transaction overwrote; SQLite rolls it back on
// the next read-write open, which a read-only reader must not do to the user's file. Instead the
// file and its journal are copied into memory, SQLite rolls the copy back there, and the copy is
// checked as CheckHistory does. The files on disk are only read.
Fault CheckCommittedSnapshot(const std::string& path, std::vector<DrawRecord>* draws);

// The same memory copy, rolled back, handed to use (a read-write connection to the copy only).
Fault WithCommittedSnapshot(const std::string& path, const std::function<Fault(sqlite3*)>& use);

}  // namespace history_file
