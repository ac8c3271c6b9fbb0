// Ctrl+C and Ctrl+S: the screen's figures as the history tool's CSV, the frame as a PNG file.
#include "program/FigureExport.h"

#include <unistd.h>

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
  out += '\n' + std::to_string(index + 1) + ',' +
         IsoDateText(DateOfDraw(static_cast<std::int16_t>(index)));
  for (int k = 0; k < 5; ++k) out += ',' + std::to_string(numbers[k]);
  return out + '\n';
}

std::string StoredDrawCsv(int index) {
  if (index < 0 || index >= TotalDraws) return std::string(HistoryCsvHeader) + '\n';
  return DrawLineCsv(index, &ArchiveTable[static_cast<std::size_t>(index) * DrawBytes]);
}

}  // namespace

std::string ScreenFiguresCsv(int screenState) {
  switch (screenState) {
    case 1: return ReportCsv(FrequencyReport(DrawsToTest));
    case 2: return ReportCsv(RegressionReport(TestedNumber));
    case 3: return ReportCsv(ConjunctionReport(DrawsToTest, TestedNumber));
    case 4: return ReportCsv(OverdueReport());
    case 9: return ReportCsv(SkipReport(DrawsToTest, TestedNumber));
    case 10: return ReportCsv(ShownRandomReport());
    case 11: return ReportCsv(FrequencyChartReport(CalendarIndex + 1));
    case 12: return ReportCsv(TrendReport(TestedNumber, CalendarIndex + 1));
    case 5:
    case 7:
    case 8: return StoredDrawCsv(CalendarIndex);
    case 13: {
      std::uint8_t numbers[5];
      for (int k = 0; k < 5; ++k) numbers[k] = EntryNumbers[static_cast<std::size_t>(k + 1)];
      return DrawLineCsv(CalendarIndex, numbers);
    }
    default: return StoredDrawCsv(TotalDraws - 1);  // the main window and Patterns
  }
}

std::filesystem::path PicturesFolder(const EnvReader& env) {
  namespace fs = std::filesystem;
  const char* home = env("HOME");
  const std::string homeText = home != nullptr ? home : "";
  if (const char* dir = env("XDG_PICTURES_DIR"); dir != nullptr && dir[0] == '/') return dir;
  fs::path config;
  if (const char* c = env("XDG_CONFIG_HOME"); c != nullptr && c[0] == '/')
    config = c;
  else if (!homeText.empty())
    config = fs::path(homeText) / ".config";
  if (!config.empty()) {
    std::ifstream dirs(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
      const std::string key = "XDG_PICTURES_DIR=\"";
      if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
      std::string value = line.substr(key.size(), line.size() - key.size() - 1);
      if (value.starts_with("$HOME")) {
        if (homeText.empty()) break;
        value = homeText + value.substr(5);
      }
      if (!value.empty() && value[0] == '/') return value;
    }
  }
  if (homeText.empty()) return {};
  std::error_code ec;
  const fs::path pictures = fs::path(homeText) / "Pictures";
  if (fs::is_directory(pictures, ec)) return pictures;
  return homeText;
}

std::string PictureFileName(const std::string& windowTitle, std::time_t when) {
  std::string screen;
  for (char c : windowTitle == MainWindowTitle ? std::string("main") : windowTitle) {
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

PictureSaver& Saver() {
  static PictureSaver saver;
  return saver;
}

void SavePicture(TMainWindow& window) {
  Desktop* desktop = window.GetDesktop();
  if (desktop == nullptr) return;
  desktop->RunUntilIdle();
  const Surface frame = desktop->Frame();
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
  if (access(folder.c_str(), W_OK) != 0) {
    MessageBox(&window, "Save Picture",
               "The picture was not saved: " + folder.string() + ": " + std::strerror(errno));
    return;
  }
  // Two saves within one second keep both pictures: the second gets "-2" before ".png".
  const std::string name = PictureFileName(window.Title(), std::time(nullptr));
  std::filesystem::path path = folder / name;
  std::error_code ec;
  for (int k = 2; std::filesystem::exists(path, ec) && k < 100; ++k)
    path = folder / (name.substr(0, name.size() - 4) + "-" + std::to_string(k) + ".png");
  if (!WritePng(frame, path.string())) {
    MessageBox(&window, "Save Picture",
               "The picture was not saved: " + path.string() + " could not be written.");
    return;
  }
  MessageBox(&window, "Save Picture", "The picture is saved as " + path.string());
}

}  // namespace

void SetPictureSaver(PictureSaver saver) {
  Saver() = std::move(saver);
}

void InstallFigureExport() {
  RegisterCommandHandler(cm_CopyFigures, cm_CopyFigures,
                         [](TMainWindow& window, int) { CopyFigures(window); });
  RegisterCommandHandler(cm_SavePicture, cm_SavePicture,
                         [](TMainWindow& window, int) { SavePicture(window); });
}
