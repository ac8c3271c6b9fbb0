// Draws in and out of the user's history beside the running program, as quintara-history's
// import, export and restore do it, in the same words: for the page's controls.
#pragma once

#include <string>

struct TransferResult {
  bool done = false;
  std::string message;  // what was done, or why nothing was
};

// Replaces the history with the draws of the CSV file at csvPath (shown as `name`): the same
// shapes, bounds and refusals as the tool's import, an automatic backup of the old file first.
TransferResult ImportHistoryCsv(const std::string& csvPath, const std::string& name);
// The history in the tables (the user's file, or the built-in draws before there is one) as the
// tool's export writes it.
std::string ExportHistoryCsv();
// Replaces the history with the history file at file (shown as `name`), which must pass every
// start-up check; the current file is kept as an automatic backup.
TransferResult RestoreHistoryFile(const std::string& file, const std::string& name);
