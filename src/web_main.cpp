// The page's program: the shared start-up on the browser backend (src/web).
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "app/ClockReading.h"
#include "app/MainWindow.h"
#include "app/QuintaraApp.h"
#include "app/RandomSource.h"
#include "history/HistoryStore.h"
#include "program/FigureExport.h"
#include "resources/PictureResources.h"
#include "startup/HistoryTransfer.h"
#include "startup/ProgramStartup.h"
#include "startup/ScreenRehearsal.h"
#include "web/PageMemory.h"
#include "web/WebLoop.h"
#include "web/WebWindow.h"

namespace {

// The page passes ?clock=S as --clock S, as quintara-snap takes it.
bool ReadArguments(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg != "--clock" || k + 1 >= argc) return false;
    const std::optional<std::int64_t> reading = ParseClockReading(argv[++k]);
    if (!reading) return false;
    SetTimeOfDayClock([ms = *reading] { return ms; });
  }
  return true;
}

// Ctrl+S: the frame as a download, under the name the desktop gives the file.
std::string DownloadPicture(const Surface& frame, const std::string& name) {
  OfferPicture(frame, name);
  return "The picture is offered as the download " + name;
}

// Set once main has started the page's program, which a rehearsal must not disturb.
bool pageStarted = false;

// The save waiting for the browser's storage, and whether the last event started its write.
KeptCall pendingKept;
bool keepStarted = false;

void KeepInBrowser(KeptCall kept) {
  pendingKept = std::move(kept);
  keepStarted = true;
  KeepHistoryFolder();
}

bool StartedKeeping() {
  return std::exchange(keepStarted, false);
}

// The answer to the page's controls: "+" done or "-" refused, then the words.
const char* Answer(const TransferResult& result) {
  static std::string answer;
  answer = (result.done ? "+" : "-") + result.message;
  return answer.c_str();
}

}  // namespace

// The page's controls below the frame (page.js) call these with a file it has put into the
// page's memory and the name the user knows it by.
extern "C" const char* quintara_import(const char* csvPath, const char* name) {
  return Answer(ImportHistoryCsv(csvPath, name));
}
extern "C" const char* quintara_export() {
  static std::string csv;
  csv = ExportHistoryCsv();
  return csv.c_str();
}
// page.js: the write KeepHistoryFolder started is over; `failure` is why it failed (the folder in
// memory then holds again what the storage has), or empty. The save ends, then the frame shows it.
extern "C" void quintara_kept(const char* failure) {
  const std::string why = failure;
  if (KeptCall kept = std::exchange(pendingKept, nullptr))
    kept(why.empty() ? why : "this browser's storage could not keep it: " + why);
  ResumePage();
}
extern "C" const char* quintara_restore(const char* file, const char* name) {
  return Answer(RestoreHistoryFile(file, name));
}

// page.js, in a second instance of the page's program that runs no main: the next screen of the
// rehearsal that has the browser compile the screens' code, while the user has not opened them
// yet; 0 once all are done. Both instances run the same compiled code.
extern "C" int quintara_rehearse() {
  if (pageStarted) return 0;
  static std::optional<ScreenRehearsal> rehearsal;
  if (!rehearsal) {  // the start on its own, so that no step holds the page long
    rehearsal.emplace();
    return 1;
  }
  return rehearsal->Step() ? 1 : 0;
}

// page.js, once the page is idle after the start (web/PageMemory.h).
extern "C" void quintara_touch_memory() {
  TouchUnusedMemory();
}

int main(int argc, char** argv) {
  pageStarted = true;
  WebPlatform platform;
  if (!ReadArguments(argc, argv)) {
    platform.ShowStartupError(MainWindowTitle, std::string("clock: ") + ClockReadingForm);
    return 1;
  }
  // One thread: the history is read before the frame is made.
  const StartupResult startup = PrepareProgram(UsersHistory{});
  if (!startup.ok) {
    std::fprintf(stderr, "quintara: %s\n", startup.message.c_str());
    platform.ShowStartupError(MainWindowTitle, "The program cannot start.\n\n" + startup.message);
    return 1;
  }
  // The page keeps them until it is closed: the browser calls into them after main returns.
  static OpenedWindow opened = platform.OpenWindow();
  auto& window = static_cast<WebWindow&>(*opened.window);
  window.SetIcon(LoadPictureResource("QT"));
  SetPictureSaver(DownloadPicture);
  static TQuintaraApp app;
  // A save writes the folder in memory; it is saved once the browser's storage has it, and the
  // frame that shows it waits for that (quintara_kept).
  SetHistoryKeeper(KeepInBrowser);
  RunPage(app, window, {StartedKeeping, ShowPageEnded});
  return 0;
}
