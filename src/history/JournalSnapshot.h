// Reading the committed state of a history file that an interrupted save left with a hot journal.
#pragma once

#include <string>
#include <vector>

#include "history/HistoryFile.h"

namespace history_file {

// A hot journal holds the pages the interrupted transaction overwrote; SQLite rolls it back on
// the next read-write open, which a read-only reader must not do to the user's file. Instead the
// file and its journal are copied into memory, SQLite rolls the copy back there, and the copy is
// checked as CheckHistory does. The files on disk are only read.
Fault CheckCommittedSnapshot(const std::string& path, std::vector<DrawRecord>* draws);

}  // namespace history_file
