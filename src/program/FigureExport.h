// Figures and pictures out of the program: Ctrl+C copies the open screen's figures as CSV, Ctrl+S
// saves the frame as a PNG in the user's pictures folder.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "app/ScreenState.h"
#include "canvas/Surface.h"

// The open screen's figures as the matching `quintara-history report` prints them as CSV, with
// the report's facts in front as columns (ReportCsvWithContext); the main window and the date
// selection screens give one line of `quintara-history export` (the newest draw, or the draw
// under the cursor; the entry calendar's new-draw slot its number and date with no numbers),
// Enter New Data the draw being entered, Patterns the indicated number beside each of the last
// 312 draws.
std::string ScreenFiguresCsv(ScreenId screenState);

// Reads one environment variable; nullptr when unset.
using EnvReader = std::function<const char*(const char* name)>;
// $XDG_PICTURES_DIR from the environment or from user-dirs.dirs ($XDG_CONFIG_HOME, else
// ~/.config), else ~/Pictures when it exists, else the home folder; empty when HOME is unset too.
std::filesystem::path PicturesFolder(const EnvReader& env);
// "quintara-regression-analyzer-20261224-153000.png" for the window title and the local time.
std::string PictureFileName(const std::string& windowTitle, std::time_t when);

// Where Ctrl+S's picture goes when not into the pictures folder (the page: a download under the
// same name); it gives the message box's text. An empty one restores the pictures folder.
using PictureSaver = std::function<std::string(const Surface& frame, const std::string& fileName)>;
void SetPictureSaver(PictureSaver saver);

// Installs the handlers of cm_CopyFigures and cm_SavePicture.
void InstallFigureExport();
