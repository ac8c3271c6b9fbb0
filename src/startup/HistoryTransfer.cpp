// Import, export and restore of the user's history in the tool's words.
#include "startup/HistoryTransfer.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

#include "history/DrawCalendar.h"
#include "history/DrawHistory.h"
#include "history/HistoryBackup.h"
#include "history/HistoryCsv.h"
#include "history/HistoryStore.h"
#include "startup/DataPaths.h"

namespace {

// The leading newline puts the sentence on a line of its own below the reason. Every failing
// return of ImportHistoryCsv ends with it, so a new one should too.
const std::string NotImported = std::string("\n") + NothingImported;

// A change's words with what the user should still know after them.
std::string WithWarning(std::string said, const std::string& warning) {
  // A warning goes with a change that was made, so it is appended to the success text and never
  // turns the result into a failure.
  if (!warning.empty()) said += "\n" + WarningLine(warning);
  return said;
}

// The CSV a piece at a time, as the tool reads it; nullopt when the file cannot be read.
std::optional<HistoryCsvParse> ReadCsv(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  HistoryCsvReader reader;
  char buffer[65536];
  while (in) {
    // The last read usually comes up short and sets the stream's fail bit, yet gcount still holds
    // its bytes. They are fed before the loop tests the stream again: 70000 bytes arrive as 65536,
    // then 4464.
    in.read(buffer, sizeof buffer);
    const auto n = static_cast<std::size_t>(in.gcount());
    // When Feed returns false the rest of the file is left unread, and Finish still supplies the
    // result, fault included.
    if (n == 0 || !reader.Feed(std::string_view(buffer, n))) break;
  }
  // Only bad() marks a read error here; fail() is also set by an ordinary end of file and would
  // reject files read to their end.
  if (in.bad()) return std::nullopt;
  return reader.Finish();
}

}  // namespace

std::string DrawSpan(const std::vector<DrawRecord>& draws) {
  const int last = static_cast<int>(draws.size());
  // Draw numbers start at 1 but DateOfDraw counts from 0, so 1029 draws end at index 1028. The
  // dates follow from the count alone; the records' contents are not looked at.
  return std::to_string(last) + " draws, draw 1 on " + IsoDateText(DateOfDraw(0)) + " to draw " +
         std::to_string(last) + " on " +
         IsoDateText(DateOfDraw(static_cast<std::int16_t>(last - 1)));
}

std::string ImportedLine(const std::string& verb, const std::string& what, const std::string& path,
                         const HistoryCsvParse& parsed) {
  return verb + " " + what + " into " + path + ImportShapeNotes(parsed);
}

std::string RestoredLine(const std::vector<DrawRecord>& draws, const std::string& name,
                         const std::string& path) {
  return "restored " + DrawSpan(draws) + " from " + name + " into " + path;
}

std::string WarningLine(const std::string& warning) {
  return "warning: " + warning;
}

std::string ImportShapeNotes(const HistoryCsvParse& parsed) {
  // Each note brings its own "; ", so the result can be appended directly to a finished line, and
  // nothing is added when no note applies.
  std::string notes;
  if (!parsed.ignoredColumns.empty()) {
    notes += "; ignored columns: ";
    for (std::size_t i = 0; i < parsed.ignoredColumns.size(); ++i)
      notes += (i ? ", " : "") + ShownField(parsed.ignoredColumns[i]);
  }
  if (parsed.newestFirst) notes += "; the file runs newest first and was read oldest first";
  if (parsed.dateOrder == DateOrder::Mdy || parsed.dateOrder == DateOrder::Dmy)
    notes += "; dates read as " + DateOrderText(parsed.dateOrder);
  return notes;
}

std::string ImportUndoLine(const std::string& path, bool hadFile) {
  if (!hadFile) {
    return "There was no history file before it; removing " + path +
           " undoes this import (quintara then shows its built-in draws).";
  }
  const std::vector<BackupEntry> backups = ListBackups(path);
  // Call this after the history has been replaced: the front entry is announced as backup 1, the
  // one just made. With no backup listed, the empty result makes the caller drop the line.
  if (backups.empty()) return {};
  return "The history before it is kept as backup 1, " + backups.front().path +
         "; quintara-history restore --backup 1 undoes this import.";
}

TransferResult ImportHistoryCsv(const std::string& csvPath, const std::string& name) {
  const std::optional<HistoryCsvParse> parsed = ReadCsv(csvPath);
  if (!parsed) return {false, "cannot read " + name + NotImported};
  if (!parsed->ok()) {
    return {false, name + ": line " + std::to_string(parsed->fault.line) + ": " +
                       parsed->fault.fault + NotImported};
  }
  const std::string path = DefaultHistoryPath(ProcessEnv);
  if (path.empty()) return {false, std::string(NoHomeFolderMessage) + NotImported};
  // Read before the replacement, because its state later tells whether a file existed. A missing
  // file is no obstacle; a refused one stops the import before anything is written.
  const HistoryFileContents current = ReadHistoryFile(path);
  if (current.state == HistoryFileState::Refused) {
    return {false, current.message + LeftForImport + NotImported};
  }
  const SaveResult saved = ReplaceHistory(path, parsed->draws);
  if (!saved.saved) return {false, saved.message + NotImported};
  std::string said = ImportedLine("imported", DrawSpan(parsed->draws), path, *parsed);
  if (const std::string undo = ImportUndoLine(path, current.state == HistoryFileState::Valid);
      !undo.empty())
    said += "\n" + undo;
  return {true, WithWarning(said, saved.warning)};
}

std::string ExportHistoryCsv() {
  return WriteHistoryCsv(ArchiveDraws());
}

TransferResult RestoreHistoryFile(const std::string& file, const std::string& name) {
  const std::string path = DefaultHistoryPath(ProcessEnv);
  if (path.empty()) return {false, NoHomeFolderMessage};
  if (std::string why = RefuseWritingHistory(path, file); !why.empty()) return {false, why};
  const HistoryFileContents wanted = ReadHistoryFile(file);
  if (wanted.state == HistoryFileState::Missing) return {false, "there is no file " + name};
  if (wanted.state == HistoryFileState::Refused) {
    std::string message = wanted.message;
    // The reader's message names the path it was given; the first mention is swapped for the name
    // the user knows.
    if (const std::size_t at = message.find(file); at != std::string::npos)
      message.replace(at, file.size(), name);
    return {false, message + NotRestored};
  }
  const HistoryFileContents current = ReadHistoryFile(path);
  if (current.state == HistoryFileState::Refused) {
    return {false, current.message + LeftForSalvage};
  }
  // RestoreHistory works from the file itself; the draws read above serve only the checks and the
  // closing line.
  const SaveResult restored = RestoreHistory(path, file);
  if (!restored.saved) return {false, restored.message};
  return {true, WithWarning(RestoredLine(wanted.draws, name, path), restored.warning)};
}
