// Draws in and out of the user's history beside the running program, as quintara-history's
// import, export and restore do it, in the same words: for the page's controls.
#pragma once

#include <string>
#include <vector>

#include "history/DrawHistory.h"

struct HistoryCsvParse;

// "1029 draws, draw 1 on 1993-04-28 to draw 1029 on 1997-07-23": how the tool and the page name
// a history of draws (draws 1..n, dated by the draw calendar).
std::string DrawSpan(const std::vector<DrawRecord>& draws);

// What the reader made of a file's shape, for the line that ends a good import: "; ignored
// columns: Jackpot", "; the file runs newest first ...", "; dates read as ..."; empty for none.
std::string ImportShapeNotes(const HistoryCsvParse& parsed);
// The line after a good import that says how to undo it: the backup it made of the history at
// path and the command that restores it, or, when there was no file before, that removing the
// new one does. Empty when neither applies.
std::string ImportUndoLine(const std::string& path, bool hadFile);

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
