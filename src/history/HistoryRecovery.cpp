// What to say when the history file fails its checks: which backup helps, and which commands.
#include "history/HistoryRecovery.h"

#include <cstdint>
#include <vector>

#include "history/DrawCalendar.h"
#include "history/HistoryBackup.h"
#include "history/HistoryCsv.h"

// Walks the backups of path and builds the text around the first one whose contents are Valid;
// with none, the advice falls back to salvage and import.
std::string RecoveryAdvice(const std::string& path) {
  // Short lines: a message box does not wrap them.
  const std::string salvage = "    quintara-history salvage FILE.csv";
  const std::vector<BackupEntry> backups = ListBackups(path);
  // The text calls the first match the newest, so this relies on ListBackups giving the newest
  // first.
  for (std::size_t i = 0; i < backups.size(); ++i) {
    const HistoryFileContents& c = backups[i].contents;
    // Skipped entries still count in the number printed below: if backups[0] is refused and
    // backups[1] is Valid, the command says --backup 2.
    if (c.state != HistoryFileState::Valid) continue;
    // Draw indexes start at 0, so the last of 312 draws is index 311.
    const int count = static_cast<int>(c.draws.size());
    return "The newest automatic backup that can be restored, from " + backups[i].time + "\n(" +
           std::to_string(count) + " draws, up to " +
           IsoDateText(DateOfDraw(static_cast<std::int16_t>(count - 1))) +
           "), puts the history back as it was then:\n    quintara-history restore --backup " +
           std::to_string(i + 1) + "\nTo keep the draws this file still holds, as CSV:\n" + salvage;
  }
  return std::string(backups.empty() ? "There is no automatic backup of it."
                                     : "None of its automatic backups can be restored.") +
         "\nTo keep the draws it still holds, as CSV:\n" + salvage +
         "\nthen move the file away and import FILE.csv.";
}
