// Ctrl+C and Ctrl+S: the figures each screen copies, the pictures folder, the saved PNG.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/RandomNumbers.h"
#include "archive/DateSelection.h"
#include "canvas/Png.h"
#include "framework/Dialog.h"
#include "history/HistoryCsv.h"
#include "program/FigureExport.h"
#include "program/Reports.h"
#include "support/ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

// The draws straight from the table's bytes, apart from the program's own readers.
std::vector<DrawRecord> TableBytesAsDraws() {
  // Draw i starts at byte i * DrawBytes and its numbers are the first five bytes there.
  std::vector<DrawRecord> draws(static_cast<std::size_t>(TotalDraws));
  for (std::size_t i = 0; i < draws.size(); ++i)
    for (std::size_t k = 0; k < 5; ++k) draws[i][k] = ArchiveTable[i * DrawBytes + k];
  return draws;
}

class FigureExportTest : public ProgramTest {
 protected:
  // The copied text is read only after the desktop is idle, when the key has been handled.
  std::string CopyWithKeys() {
    desktop().Dispatch(KeyDown{Key::Char, KeyCtrl, 'c'});
    desktop().RunUntilIdle();
    return desktop().CopiedText();
  }
};

// The report's CSV with its JSON facts in front of every line: the JSON's keys (one a column has
// already named "tested_...") and values, null as an empty field.
std::string WithJsonFacts(const Report& report) {
  const std::string json = ReportJson(report);
  // The scan starts after the first comma, so the JSON's first member is left out, and stops where
  // the rows begin.
  const std::size_t from = json.find(',') + 1, to = json.find(",\"rows\":");
  std::string names, values;
  std::size_t at = from;
  while (at < to) {
    const std::size_t colon = json.find("\":", at);
    // A value ends at the next comma followed by a quote, so a comma inside a value does not cut
    // it unless a quote follows. For the last fact that place is the start of the rows, which
    // moves at past to and ends the loop.
    const std::size_t end = std::min(json.find(",\"", colon), to);
    // at stands on the key's opening quote. In "draws":312 the closing quote is at 6, so the key
    // is the 5 characters from 1 and the value starts at 8. A value in quotes keeps them.
    std::string key = json.substr(at + 1, colon - at - 1);
    std::string value = json.substr(colon + 2, end - colon - 2);
    for (const std::string& column : report.columns)
      if (column == key) key = "tested_" + key;
    names += key + ",";
    values += (value == "null" ? "" : value) + ",";
    at = end + 1;
  }
  const std::string csv = ReportCsv(report);
  std::string out;
  // Relies on a newline after every CSV line, the last one too: end is one past it, where the next
  // line starts.
  for (std::size_t line = 0; line < csv.size();) {
    const std::size_t end = csv.find('\n', line) + 1;
    // Names and values both end in a comma, so they join straight onto the header or the row.
    out += (line == 0 ? names : values) + csv.substr(line, end - line);
    line = end;
  }
  return out;
}

TEST_F(FigureExportTest, EachScreenCopiesItsReportWithItsContext) {
  struct Case {
    // Pressed in order from the main window: 1001 opens the regression screen on number 1 and two
    // presses of 1016 bring it to 3, the number given to RegressionReport.
    std::vector<int> buttons;
    // A function and not a ready report, so that it is built after the buttons have been pressed.
    Report (*report)();
    const char* context;  // the header's first columns
  } const cases[] = {
      {{1000, 718}, [] { return FrequencyReport(2); }, "window,draws,number,count"},
      {{1001, 1016, 1016}, [] { return RegressionReport(3); }, "number,window,draws,"},
      {{1002}, [] { return ConjunctionReport(1, 1); }, "window,draws,tested_number,drawn,number"},
      {{1003}, [] { return OverdueReport(); }, "shift,highest,scale,number"},
      {{1008, 1016}, [] { return SkipReport(1, 2); }, "window,draws,number,running_skip,skip"},
      {{1004, 1021, 1020}, [] { return FrequencyChartReport(TotalDraws - 1); }, "from,from_date"},
      {{1007, 1022, 1020}, [] { return TrendReport(1, 2); }, "number,from,to,draws,start_y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.context);
    // Without a fresh start a case would look for its first button on the screen the last case
    // left open.
    Restart();
    for (int id : c.buttons) Press(id);
    const std::string copied = CopyWithKeys();
    // The expected text below comes from the report code itself, so the leading columns are also
    // checked against names written out here.
    EXPECT_TRUE(copied.starts_with(c.context)) << copied.substr(0, 80);
    EXPECT_EQ(copied, WithJsonFacts(c.report()));
  }
}

TEST_F(FigureExportTest, TheRandomNumbersCopiedAreTheOnesShown) {
  Press(1009);
  const std::string copied = CopyWithKeys();
  // A copy is sorted, which leaves the program's own numbers in their order for the second copy
  // below. Slot 0 is therefore the smallest number.
  std::array<std::uint8_t, 5> shown = RandomNumbers;
  std::sort(shown.begin(), shown.end());
  std::string expected = "slot,number\n";
  for (int i = 0; i < 5; ++i)
    expected += std::to_string(i) + "," + std::to_string(shown[static_cast<std::size_t>(i)]) + "\n";
  EXPECT_EQ(copied, expected);
  EXPECT_EQ(CopyWithKeys(), copied) << "copying picks no new numbers";
}

TEST_F(FigureExportTest, TheMainWindowAndTheCalendarsCopyOneDrawAsTheExportWritesIt) {
  const std::string export_ = WriteHistoryCsv(TableBytesAsDraws());
  const auto lineOf = [&](int draw) {
    std::size_t at = 0;
    for (int k = 0; k < draw; ++k) at = export_.find('\n', at) + 1;
    return std::string(HistoryCsvHeader) + "\n" +
           export_.substr(at, export_.find('\n', at) + 1 - at);
  };
  EXPECT_EQ(CopyWithKeys(), lineOf(TotalDraws));
  Press(1007);  // the trend graph's selection starts on the first draw
  Press(1022);
  // Button 1022 moved the selection one draw on from the first.
  EXPECT_EQ(CopyWithKeys(), lineOf(2));
  // The entry calendar's slot after the newest draw: a header and its line, with no numbers.
  Restart();
  Press(1006);
  Press(1022);
  ASSERT_EQ(EntryRow, NewDrawRow);
  // DateOfDraw counts from 0 and the printed number from 1, so the same draw is TotalDraws in one
  // and TotalDraws + 1 in the other. The five commas after the date stand before five empty number
  // fields.
  EXPECT_EQ(CopyWithKeys(), std::string(HistoryCsvHeader) + "\n" + std::to_string(TotalDraws + 1) +
                                "," + IsoDateText(DateOfDraw(TotalDraws)) + ",,,,,\n");
}

TEST_F(FigureExportTest, PatternsCopiesTheIndicatedNumberBesideEachOfTheLast312Draws) {
  const std::string export_ = WriteHistoryCsv(TableBytesAsDraws());
  Press(1005);
  // The bands are 12 pixels high from y 34, so that of 7 starts six bands down at 106, and 109 is
  // inside it.
  ClickAt(100, 34 + 12 * 6 + 3);  // the band of 7
  ASSERT_EQ(TestedNumber, 7);
  std::string expected = "number," + std::string(HistoryCsvHeader) + "\n";
  std::size_t at = 0;
  // Passes TotalDraws - 311 lines: with 1000 draws that is the header and 688 older draws, leaving
  // 312.
  for (int k = 0; k <= TotalDraws - 312; ++k) at = export_.find('\n', at) + 1;  // header, older
  for (; at < export_.size(); at = export_.find('\n', at) + 1)
    expected += "7," + export_.substr(at, export_.find('\n', at) + 1 - at);
  const std::string copied = CopyWithKeys();
  // The header and 312 draws.
  EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 313);
  EXPECT_EQ(copied, expected);
}

TEST(PicturesFolder, FromTheEnvironmentUserDirsOrHome) {
  const fs::path base = fs::path(testing::TempDir()) / "pictures-folder-test";
  // Leftovers of an interrupted run would change which folders exist.
  fs::remove_all(base);
  fs::create_directories(base / "home");
  fs::create_directories(base / "config");
  std::map<std::string, std::string> env;
  // Captures the map by reference, so the entries added below are seen by the next call, and the
  // process environment stays out of the test. A missing name gives null, as getenv does.
  const EnvReader read = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  const std::string home = (base / "home").string();
  EXPECT_EQ(PicturesFolder(read), fs::path()) << "no HOME at all";
  // From here on the steps build on one another: the sources added earlier stay in place, which
  // shows which one wins.
  env["HOME"] = home;
  EXPECT_EQ(PicturesFolder(read), fs::path(home)) << "no Pictures folder: the home folder";
  fs::create_directories(base / "home" / "Pictures");
  EXPECT_EQ(PicturesFolder(read), fs::path(home) / "Pictures");
  env["XDG_CONFIG_HOME"] = (base / "config").string();
  // The comment and the desktop entry must be passed over and $HOME replaced. Bilder is never
  // created, so a configured folder is returned whether or not it exists. The temporary stream
  // closes at the end of the statement, before the file is read.
  std::ofstream(base / "config" / "user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(PicturesFolder(read), fs::path(home + "/Bilder"));
  // Opening the stream again empties the file, so only the new entry counts.
  std::ofstream(base / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/shots\"\n";
  EXPECT_EQ(PicturesFolder(read), fs::path("/srv/shots"));
  std::ofstream(base / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"relative\"\n";
  EXPECT_EQ(PicturesFolder(read), fs::path(home) / "Pictures") << "a relative path is ignored";
  // The variable wins over the file, which still holds its relative entry.
  env["XDG_PICTURES_DIR"] = "/from/env";
  EXPECT_EQ(PicturesFolder(read), fs::path("/from/env"));
  fs::remove_all(base);
}

TEST(PictureFileName, ScreenFromTheTitleAndTheLocalTime) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 11 is December.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 24;
  t.tm_hour = 15;
  t.tm_min = 3;
  t.tm_sec = 9;
  // Lets mktime work out daylight saving. It reads the fields as local time and the name is
  // written in local time, so the expected text holds in any time zone.
  t.tm_isdst = -1;
  const std::time_t when = std::mktime(&t);
  EXPECT_EQ(PictureFileName("Regression Analyzer", when),
            "quintara-regression-analyzer-20261224-150309.png");
  // The quotes are dropped, not turned into hyphens.
  EXPECT_EQ(PictureFileName("'OVERDUE' Chart", when), "quintara-overdue-chart-20261224-150309.png");
  // The main window's title gives "main" instead of its words.
  EXPECT_EQ(PictureFileName("Quintara Lottery Analyzer", when),
            "quintara-main-20261224-150309.png");
}

TEST_F(FigureExportTest, CtrlSSavesTheFrameAndSaysWhere) {
  const fs::path folder = fs::path(testing::TempDir()) / "ctrl-s-test";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The key press goes through the program itself, so the real environment is set here and unset
  // at the end.
  setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
  Press(1003);
  // Taken before the key, so the comparison below also shows that the message dialog is not in the
  // picture.
  const Surface before = Frame();
  desktop().Dispatch(KeyDown{Key::Char, KeyCtrl, 's'});
  desktop().RunUntilIdle();
  std::vector<fs::path> saved;
  for (const auto& e : fs::directory_iterator(folder)) saved.push_back(e.path());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(saved[0].filename().string().starts_with("quintara-overdue-chart-"));
  const auto png = ReadPng(saved[0].string());
  ASSERT_TRUE(png);
  EXPECT_TRUE(png->Pixels() == before.Pixels());
  ASSERT_NE(desktop().Dialog(), nullptr);
  EXPECT_NE(desktop().Dialog()->Texts().front().text.find("The picture is saved"),
            std::string::npos);
  Ok();
  // Saving again keeps the first picture.
  desktop().Dispatch(KeyDown{Key::Char, KeyCtrl, 's'});
  desktop().RunUntilIdle();
  Ok();
  // Names go down to the second, so two saves within one second need different names to leave two
  // files.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);

  // A folder not made yet is made, two levels deep, and holds the picture.
  setenv("XDG_PICTURES_DIR", (folder / "missing" / "shots").c_str(), 1);
  desktop().Dispatch(KeyDown{Key::Char, KeyCtrl, 's'});
  desktop().RunUntilIdle();
  Ok();
  ASSERT_TRUE(fs::is_directory(folder / "missing" / "shots"));
  EXPECT_EQ(
      std::distance(fs::directory_iterator(folder / "missing" / "shots"), fs::directory_iterator()),
      1);

  // One that cannot be made (a file stands in its way): nothing saved, and the message says why.
  std::ofstream(folder / "a-file") << "x";
  // A folder cannot be made beneath a regular file; the system's words for that error are looked
  // for below.
  setenv("XDG_PICTURES_DIR", (folder / "a-file" / "shots").c_str(), 1);
  desktop().Dispatch(KeyDown{Key::Char, KeyCtrl, 's'});
  desktop().RunUntilIdle();
  ASSERT_NE(desktop().Dialog(), nullptr);
  std::string said;
  // The message may be wrapped over several texts, so they are joined before the search.
  for (const auto& t : desktop().Dialog()->Texts()) said += t.text + " ";
  EXPECT_NE(said.find("The picture was not saved"), std::string::npos) << said;
  EXPECT_NE(said.find("Not a directory"), std::string::npos) << said;
  unsetenv("XDG_PICTURES_DIR");
  fs::remove_all(folder);
}

// A link put at the predictable name beforehand is never written through: the picture takes the
// next name and the place the link points to stays empty.
TEST_F(FigureExportTest, CtrlSNeverWritesThroughALinkAtItsName) {
  const fs::path folder = fs::path(testing::TempDir()) / "ctrl-s-link-test";
  fs::remove_all(folder);
  fs::create_directories(folder);
  setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
  Press(1003);
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now; t <= now + 2; ++t) {  // the save may fall in a later second
    const std::string name = PictureFileName("'OVERDUE' Chart", t);
    ASSERT_TRUE(name.starts_with("quintara-overdue-chart-")) << name;
    // The link's target does not exist, so a write that followed the link would create an
    // "elsewhere-" file, which the loop below looks for.
    fs::create_symlink(folder / ("elsewhere-" + std::to_string(t)), folder / name);
  }
  desktop().Dispatch(KeyDown{Key::Char, KeyCtrl, 's'});
  desktop().RunUntilIdle();
  ASSERT_NE(desktop().Dialog(), nullptr);
  EXPECT_NE(desktop().Dialog()->Texts().front().text.find("The picture is saved"),
            std::string::npos);
  Ok();
  int pictures = 0, links = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    EXPECT_FALSE(e.path().filename().string().starts_with("elsewhere-")) << e.path();
    // symlink_status looks at the link itself; following it would report a missing file.
    if (fs::is_symlink(e.symlink_status())) {
      ++links;
    } else {
      ++pictures;
      EXPECT_TRUE(ReadPng(e.path().string()));
    }
  }
  // One link for each of the three seconds, none replaced by the picture.
  EXPECT_EQ(links, 3);
  EXPECT_EQ(pictures, 1);
  unsetenv("XDG_PICTURES_DIR");
  fs::remove_all(folder);
}

}  // namespace
