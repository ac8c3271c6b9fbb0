// Draws in and out of the user's history, in the words quintara-history and the page's controls
// share: the page's import, export and restore, and the lines both end them with.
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

// The words an import or restore ends with, the tool's and the page's.
inline constexpr const char* NothingImported = "Nothing was imported; the history is unchanged.";
inline constexpr const char* LeftForImport =
    "\nIt is left as it is: move it away to import into a new file.";
inline constexpr const char* LeftForSalvage =
    "\nIt is left as it is; salvage reads the draws that can still be read.";
inline constexpr const char* NotRestored = "\nIt cannot be restored; the history is unchanged.";
// "imported 929 draws, ... into PATH; ignored columns: ..." (verb "appended" for an addition).
std::string ImportedLine(const std::string& verb, const std::string& what, const std::string& path,
                         const HistoryCsvParse& parsed);
// "restored 929 draws, ... from NAME into PATH".
std::string RestoredLine(const std::vector<DrawRecord>& draws, const std::string& name,
                         const std::string& path);
// The line the tool prints to standard error for a change made with something still to know.
std::string WarningLine(const std::string& warning);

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
