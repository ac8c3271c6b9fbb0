// Ctrl+C and Ctrl+S: the screen's figures as the history tool's CSV, the frame as a PNG file.
#include "program/FigureExport.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "app/MainWindow.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "archive/DateSelection.h"
#include "canvas/Png.h"
#include "entry/EntryData.h"
#include "framework/Desktop.h"
#include "framework/Dialog.h"
#include "history/DrawHistory.h"
#include "history/HistoryCsv.h"
#include "program/Reports.h"

namespace {

// The export's header and its line for the draw at this archive index with these numbers.
std::string DrawLineCsv(int index, const std::uint8_t* numbers) {
  std::string out(HistoryCsvHeader);
  // The archive index counts from 0 and the written draw number from 1, so index 0 is draw 1.
  out += '\n' + std::to_string(index + 1) + ',' +
         IsoDateText(DateOfDraw(static_cast<std::int16_t>(index)));
  for (int k = 0; k < 5; ++k) out += ',' + std::to_string(numbers[k]);
  return out + '\n';
}

// The slot test must come before the range test, which would also catch index == TotalDraws and
// give the header alone.
std::string StoredDrawCsv(int index) {
  // The entry calendar's slot after the newest draw: its number and date, no numbers yet.
  if (index == TotalDraws) {
    // Five commas leave five empty number fields, so the line has as many columns as one from
    // DrawLineCsv.
    return std::string(HistoryCsvHeader) + '\n' + std::to_string(index + 1) + ',' +
           IsoDateText(DateOfDraw(static_cast<std::int16_t>(index))) + ",,,,,\n";
  }
  // Guards the table read below. With an empty archive the main window asks for index -1 and gets
  // just the header.
  if (index < 0 || index >= TotalDraws) return std::string(HistoryCsvHeader) + '\n';
  return DrawLineCsv(index, &ArchiveTable[static_cast<std::size_t>(index) * DrawBytes]);
}

// Patterns' whole picture: the indicated number beside each of the last 312 draws, oldest first.
std::string PatternsCsv() {
  std::string out = "number," + std::string(HistoryCsvHeader) + '\n';
  const std::string number = std::to_string(TestedNumber) + ',';
  // With 312 slots, 1000 draws start at index 688; with 100 draws the difference is negative and
  // max starts at 0.
  for (int index = std::max(0, TotalDraws - RingDrawSlots); index < TotalDraws; ++index) {
    const std::string line =
        DrawLineCsv(index, &ArchiveTable[static_cast<std::size_t>(index) * DrawBytes]);
    // DrawLineCsv puts the header before its line, so everything through the first newline is cut
    // off; the line keeps its own newline.
    out += number + line.substr(line.find('\n') + 1);
  }
  return out;
}

}  // namespace

// Only the screen is passed in; the draw count, tested number and calendar position are read from
// shared values at the moment of the call.
std::string ScreenFiguresCsv(ScreenId screenState) {
  switch (screenState) {
    case ss_FrequencyAnalyzer: return ReportCsvWithContext(FrequencyReport(DrawsToTest));
    case ss_RegressionAnalyzer: return ReportCsvWithContext(RegressionReport(TestedNumber));
    case ss_ConjunctionAnalyzer:
      return ReportCsvWithContext(ConjunctionReport(DrawsToTest, TestedNumber));
    case ss_OverdueChart: return ReportCsvWithContext(OverdueReport());
    case ss_Patterns: return PatternsCsv();
    case ss_SkippingHabitTable: return ReportCsvWithContext(SkipReport(DrawsToTest, TestedNumber));
    case ss_RandomNumbersGenerator: return ReportCsvWithContext(ShownRandomReport());
    case ss_FrequencyChart: return ReportCsvWithContext(FrequencyChartReport(CalendarIndex + 1));
    case ss_TrendGraph: return ReportCsvWithContext(TrendReport(TestedNumber, CalendarIndex + 1));
    case ss_FrequencyChartSelect:
    case ss_EntryDateSelect:
    case ss_TrendGraphSelect: return StoredDrawCsv(CalendarIndex);
    case ss_EnterNewData: {
      std::uint8_t numbers[5];
      // Elements 1 to 5 of EntryNumbers are used, so EntryNumbers[1] becomes numbers[0].
      for (int k = 0; k < 5; ++k) numbers[k] = EntryNumbers[static_cast<std::size_t>(k + 1)];
      return DrawLineCsv(CalendarIndex, numbers);
    }
    // Without a default case, compilers can warn when a new ScreenId is not handled here.
    case ss_MainWindow: break;
  }
  return StoredDrawCsv(TotalDraws - 1);  // the main window
}

// Tries the environment variable, then user-dirs.dirs, then an existing Pictures folder in the
// home, then the home itself. The result is empty when none applies, and the folder returned need
// not exist.
std::filesystem::path PicturesFolder(const EnvReader& env) {
  namespace fs = std::filesystem;
  const char* home = env("HOME");
  const std::string homeText = home != nullptr ? home : "";
  // A relative path is passed over, here and for XDG_CONFIG_HOME, so the result does not depend on
  // the working directory.
  if (const char* dir = env("XDG_PICTURES_DIR"); dir != nullptr && dir[0] == '/') return dir;
  fs::path config;
  if (const char* c = env("XDG_CONFIG_HOME"); c != nullptr && c[0] == '/')
    config = c;
  else if (!homeText.empty())
    config = fs::path(homeText) / ".config";
  if (!config.empty()) {
    // A missing file needs no check: the first getline fails and the search goes on below.
    std::ifstream dirs(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
      const std::string key = "XDG_PICTURES_DIR=\"";
      // The size test keeps the opening quote from also counting as the closing one when nothing
      // follows it.
      if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
      std::string value = line.substr(key.size(), line.size() - key.size() - 1);
      if (value.starts_with("$HOME")) {
        if (homeText.empty()) break;
        // 5 is the length of "$HOME": with home /home/me, "$HOME/Pics" becomes /home/me/Pics.
        value = homeText + value.substr(5);
      }
      if (!value.empty() && value[0] == '/') return value;
    }
  }
  if (homeText.empty()) return {};
  std::error_code ec;
  const fs::path pictures = fs::path(homeText) / "Pictures";
  // The error_code overload does not throw, so a folder that cannot be examined counts as absent.
  if (fs::is_directory(pictures, ec)) return pictures;
  return homeText;
}

// Letters and digits are lowercased and each run of other characters becomes one dash, with none
// at either end: "Skips (10)" gives "skips-10".
std::string PictureFileName(const std::string& windowTitle, std::time_t when) {
  std::string screen;
  for (char c : windowTitle == MainWindowTitle ? std::string("main") : windowTitle) {
    // The cast matters because isalnum is undefined for negative char values, which bytes beyond
    // ASCII can have.
    if (std::isalnum(static_cast<unsigned char>(c)) != 0)
      screen += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else if (!screen.empty() && screen.back() != '-')
      screen += '-';
  }
  while (!screen.empty() && screen.back() == '-') screen.pop_back();
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return "quintara-" + screen + "-" + stamp + ".png";
}

namespace {

void CopyFigures(TMainWindow& window) {
  Desktop* desktop = window.GetDesktop();
  if (desktop != nullptr) desktop->CopyText(ScreenFiguresCsv(ScreenState));
}

// The static inside the function is built on first use, so SetPictureSaver can assign through the
// reference at any time. It stays empty until then.
PictureSaver& Saver() {
  static PictureSaver saver;
  return saver;
}

void SavePicture(TMainWindow& window) {
  Desktop* desktop = window.GetDesktop();
  if (desktop == nullptr) return;
  desktop->RunUntilIdle();
  // The frame is copied before any message box opens, so no box of this function appears in the
  // picture.
  const Surface frame = desktop->Frame();
  // An installed saver replaces the whole folder and file path below, and the text it returns is
  // shown to the user.
  if (Saver()) {
    MessageBox(&window, "Save Picture",
               Saver()(frame, PictureFileName(window.Title(), std::time(nullptr))));
    return;
  }
  const std::filesystem::path folder =
      PicturesFolder([](const char* name) { return std::getenv(name); });
  if (folder.empty()) {
    MessageBox(&window, "Save Picture", "The picture was not saved: there is no home folder.");
    return;
  }
  // A pictures folder named but not made yet is made, as other programs do on their first save.
  std::error_code made;
  // create_directories also returns false without an error when the folder already exists, so the
  // error code has the last word.
  if (!std::filesystem::exists(folder, made) &&
      !std::filesystem::create_directories(folder, made) && made) {
    MessageBox(&window, "Save Picture",
               "The picture was not saved: " + folder.string() + ": " + made.message());
    return;
  }
  if (access(folder.c_str(), W_OK) != 0) {
    MessageBox(&window, "Save Picture",
               "The picture was not saved: " + folder.string() + ": " + std::strerror(errno));
    return;
  }
  // Two saves within one second keep both pictures: the second gets "-2" before ".png". The file
  // is made new, so nothing already at a name (a link put there, say) is written through.
  const std::string name = PictureFileName(window.Title(), std::time(nullptr));
  std::filesystem::path path = folder / name;
  int error = WriteNewPng(frame, path.string());
  // Only a taken name is retried, with suffixes up to "-99". If that is taken too, EEXIST remains
  // and is reported below.
  for (int k = 2; error == EEXIST && k < 100; ++k) {
    // Dropping the 4 characters of ".png" from the original name each time gives "-3" after "-2",
    // not "-2-3".
    path = folder / (name.substr(0, name.size() - 4) + "-" + std::to_string(k) + ".png");
    error = WriteNewPng(frame, path.string());
  }
  if (error != 0) {
    MessageBox(&window, "Save Picture",
               "The picture was not saved: " + path.string() +
                   " could not be written: " + std::strerror(error) + ".");
    return;
  }
  MessageBox(&window, "Save Picture", "The picture is saved as " + path.string());
}

}  // namespace

// Replaces any earlier saver; an empty one brings back writing to the pictures folder.
void SetPictureSaver(PictureSaver saver) {
  Saver() = std::move(saver);
}

// The handlers capture nothing and get their window with each command, so no object has to outlive
// the registration.
void InstallFigureExport() {
  RegisterCommandHandler(cm_CopyFigures, cm_CopyFigures,
                         [](TMainWindow& window, int) { CopyFigures(window); });
  RegisterCommandHandler(cm_SavePicture, cm_SavePicture,
                         [](TMainWindow& window, int) { SavePicture(window); });
}
