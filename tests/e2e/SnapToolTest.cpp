// quintara-snap run as a process: its pictures against the desktop in-process, its state lines,
// its clock, and its refusals.
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Process.h"
#include "app/RandomNumbers.h"
#include "app/RandomSource.h"
#include "archive/DateSelection.h"
#include "canvas/Png.h"
#include "entry/EntryData.h"
#include "framework/Dialog.h"
#include "support/ProgramFixture.h"

namespace {

using namespace std::chrono_literals;
using e2e::Scratch;

// out and err stay empty for "not started" and "hung", because RunSnap returns before it reads the
// output files. A test that checks status first therefore never mistakes an empty text for the
// tool's answer.
struct SnapRun {
  std::string status;  // "exit 0", "signal 6", "hung", "not started"
  std::string out, err;
};

// Every run in one scratch folder writes to the same two files, which are truncated at the start
// of the next run, so the texts are read into the result here. On a hang the early return destroys
// child, which kills and reaps the process.
SnapRun RunSnap(const Scratch& scratch, const std::vector<std::string>& args) {
  e2e::Child child(e2e::SnapPath(), args, scratch.Environment(), scratch.Path("snap.out"),
                   scratch.Path("snap.err"));
  if (!child.Started()) return {"not started", "", ""};
  const std::optional<int> status = child.Wait(120s);
  if (!status) return {"hung", "", ""};
  return {e2e::DescribeStatus(*status), child.Out(), child.Err()};
}

// Splits each line at its first '=', so a value may itself contain one: "a=b=c" gives the key a
// and the value b=c. Lines without '=' are skipped, and the last line wins when a name is
// repeated.
std::map<std::string, std::string> StateLines(const std::string& out) {
  std::map<std::string, std::string> state;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) state[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return state;
}

// Numbers joined by commas without a trailing one, the same form as the tool's RandomNumbers line.
// std::to_string promotes the 8-bit value to int, so 7 becomes the digit 7 and not a control
// character.
std::string RandomNumbersText() {
  std::string text;
  for (std::uint8_t n : RandomNumbers) text += (text.empty() ? "" : ",") + std::to_string(n);
  return text;
}

::testing::AssertionResult SamePixels(const Surface& actual, const Surface& expected) {
  // The sizes must agree before the loops, which use the bounds of actual to read both surfaces.
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return ::testing::AssertionFailure()
           << "size " << actual.Width() << "x" << actual.Height() << ", expected "
           << expected.Width() << "x" << expected.Height();
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x)
      if (actual.At(x, y) != expected.At(x, y))
        return ::testing::AssertionFailure() << "first difference at (" << x << "," << y << ")";
  return ::testing::AssertionSuccess();
}

// The snapshot tool beside the same program started in-process with the same clock reading.
class SnapPicture : public ProgramTest {
 protected:
  // The fixture's fixed clock as the tool's --clock argument.
  static std::string ClockArgument() {
    // Whole seconds, a point and the remainder padded to three digits: 45296007 ms becomes
    // "45296.007". Without the padding it would become "45296.7", which is 700 ms past the second
    // instead of 7.
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(FixedClock / 1000),
                  static_cast<long long>(FixedClock % 1000));
    return text;
  }

  // The tool's picture for these options and steps; fails the test when there is none.
  std::optional<Surface> Snap(std::vector<std::string> args) {
    // Several calls in one test share this file name. The old picture is deleted first, so a run
    // that writes nothing cannot pass with the picture of the run before.
    const std::string png = scratch_.Path("snap.png").string();
    std::remove(png.c_str());
    // The fixed options go in front of the test's own, which may end in steps such as "menu:109".
    args.insert(args.begin(), {"--clock", ClockArgument(), "-o", png});
    // Kept in the fixture because the return value carries only the picture; a test that needs the
    // printed state reads last_.out after the call.
    last_ = RunSnap(scratch_, args);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one. Callers check the returned optional themselves.
    EXPECT_EQ(last_.status, "exit 0") << last_.err;
    return ReadPng(png);
  }

  Scratch scratch_;
  SnapRun last_;
};

// Two comparisons with different reach: the first finds a difference between the tool and the
// in-process desktop, the second a change that alters both in the same way.
TEST_F(SnapPicture, MainWindowIsTheComposedFrame) {
  const auto shot = Snap({});
  ASSERT_TRUE(shot.has_value());
  EXPECT_TRUE(SamePixels(*shot, Frame()));
  // The reviewed picture of the main window (its own test keeps it; this one only reads it).
  const auto golden = ReadPng(std::string(QUINTARA_GOLDEN_DIR) + "/app_main_window.png");
  ASSERT_TRUE(golden.has_value()) << "no golden app_main_window.png";
  EXPECT_TRUE(SamePixels(*shot, *golden));
}

TEST_F(SnapPicture, HelpDialogOpensOverTheMainWindowAndOkTakesItAway) {
  // Each call is a new process that starts from the main window, so the steps are given in full
  // every time and nothing carries over from the run before.
  const auto main = Snap({});
  const auto help = Snap({"menu:109"});
  const auto after = Snap({"menu:109", "ok"});
  ASSERT_TRUE(main && help && after);

  // Brings the in-process desktop to the state that the help run ended in, so that Frame() below
  // is its counterpart.
  Choose(109);
  ASSERT_NE(desktop().Dialog(), nullptr);
  EXPECT_EQ(desktop().Dialog()->Title(), "Frequency Analyses Help");
  EXPECT_TRUE(SamePixels(*help, Frame()));
  const Rect caption = desktop().Dialog()->CaptionArea();
  // Counts the caption pixels that differ between the runs with and without the dialog. Matching
  // Frame() alone would also hold if neither side drew the dialog; more than half of the caption
  // must have changed.
  int changed = 0;
  for (int y = caption.top; y < caption.bottom; ++y)
    for (int x = caption.left; x < caption.right; ++x) changed += help->At(x, y) != main->At(x, y);
  EXPECT_GT(changed, caption.Width() * caption.Height() / 2) << "the dialog's caption is not shown";

  EXPECT_TRUE(SamePixels(*after, *main)) << "the main window did not repaint what OK uncovered";
}

TEST_F(SnapPicture, ClientPictureIsTheClientAreaWithButtonsAndDialog) {
  const auto shot = Snap({"--client", "menu:109"});
  ASSERT_TRUE(shot.has_value());
  Choose(109);
  EXPECT_TRUE(SamePixels(*shot, Client()));
}

TEST_F(SnapPicture, KeysAndARestingMouseReachTheProgram) {
  // The keyboard run has to end in the same picture as pressing buttons 1001 and 1016 in-process,
  // so it depends on the tab order and on where the arrow key leads from there.
  const auto byKeys = Snap({"key:Tab", "key:Tab", "key:Space", "key:Up"});
  ASSERT_TRUE(byKeys.has_value());
  Press(1001);
  Press(1016);
  EXPECT_TRUE(SamePixels(*byKeys, Frame()));

  const auto resting = Snap({"button:1001", "button:1016", "hover:300,75"});
  ASSERT_TRUE(resting.has_value());
  // hover takes client coordinates while the desktop takes those of the whole frame. The client
  // area starts at (1, 39), so 300,75 becomes 301,114.
  desktop().Dispatch(MouseMove{{301, 114}});
  // The tick follows the move so that the resting mouse brings up its tooltip. The assertion after
  // it makes sure there is one, otherwise two pictures without a tooltip would match and prove
  // nothing.
  desktop().Dispatch(TimerTick{});
  ASSERT_FALSE(desktop().TooltipText().empty());
  EXPECT_TRUE(SamePixels(*resting, Frame()));
}

TEST_F(SnapPicture, ClicksInsideTheClientAreaReachTheProgram) {
  // The corners of the 638 x 440 client area; on the main window a click changes nothing.
  for (const char* click : {"click:0,0", "click:637,439"}) {
    // Each click gets its own process, and the in-process desktop is never clicked, so Frame()
    // remains the untouched main window for both corners.
    const auto shot = Snap({click});
    ASSERT_TRUE(shot.has_value()) << click;
    EXPECT_TRUE(SamePixels(*shot, Frame())) << click;
  }
}

TEST_F(SnapPicture, StateLinesAreTheProgramStateAfterTheLastStep) {
  ASSERT_TRUE(Snap({"--state", "menu:109", "ok"}).has_value());
  const auto state = StateLines(last_.out);
  // The in-process program has taken no steps, so these are its start values: opening the dialog
  // and closing it with OK must leave all of them unchanged. Comparing whole maps also fails on a
  // missing or an additional state line.
  const std::map<std::string, std::string> expected = {
      {"ScreenState", std::to_string(ScreenNumber(ScreenState))},
      {"TestedNumber", std::to_string(TestedNumber)},
      {"DrawsToTest", std::to_string(DrawsToTest)},
      {"TotalDraws", std::to_string(TotalDraws)},
      {"CalendarIndex", std::to_string(CalendarIndex)},
      {"SelectableDraws", std::to_string(SelectableDraws)},
      {"EntryRow", std::to_string(EntryRow)},
      {"EntryTotal", std::to_string(EntryTotal)},
      {"EntryValid", EntryValid ? "1" : "0"},
      {"RandomNumbers", RandomNumbersText()},
  };
  EXPECT_EQ(state, expected) << last_.out;
  // The built-in history and the main window, whatever the in-process run says.
  EXPECT_EQ(state.at("TotalDraws"), "1029");
  EXPECT_EQ(state.at("ScreenState"), "0");
}

// --clock is read to the millisecond, as text, so that the random numbers of a reading can be
// had again.
struct ClockCase {
  const char* argument;
  // The reading the tool must arrive at. Digits after the third decimal are cut and not rounded:
  // "12.3456" is 12345, where rounding would give 12346.
  std::int64_t milliseconds;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << "--clock " << c.argument;
}

class SnapClock : public ::testing::TestWithParam<ClockCase> {
 protected:
  // The clock is shared by the whole test process, and the function set in the test refers to a
  // local variable of the test body. It has to be taken out here, before a later test reads the
  // time through it.
  void TearDown() override { SetTimeOfDayClock({}); }
  Scratch scratch_;
};

TEST_P(SnapClock, GivesTheRandomNumbersOfThatReading) {
  const ClockCase c = GetParam();
  // The clock must be in place before the numbers are picked, and their text is taken at once as
  // the expected value for the separate process.
  SetTimeOfDayClock([&] { return c.milliseconds; });
  PickRandomNumbers();
  const std::string expected = RandomNumbersText();
  // The second run shows that the same reading gives the same numbers again, not just a match by
  // luck.
  for (int run = 0; run < 2; ++run) {
    const SnapRun snap = RunSnap(
        scratch_, {"--state", "--clock", c.argument, "-o", scratch_.Path("c.png").string()});
    ASSERT_EQ(snap.status, "exit 0") << snap.err;
    EXPECT_EQ(StateLines(snap.out)["RandomNumbers"], expected) << c.argument << " run " << run;
  }
}

// Includes both ends of the day: 0 and 86399.999, its last millisecond.
INSTANTIATE_TEST_SUITE_P(Readings, SnapClock,
                         ::testing::Values(ClockCase{"45296", 45'296'000}, ClockCase{"0", 0},
                                           ClockCase{"0.001", 1}, ClockCase{"12.3456", 12'345},
                                           ClockCase{"86399.999", 86'399'999}));

// A picture that cannot be written says why, as the system words it.
TEST(SnapOutput, APictureThatCannotBeWrittenSaysWhy) {
  Scratch scratch;
  const std::string png = scratch.Path("no/such/folder/x.png").string();
  const SnapRun snap = RunSnap(scratch, {"-o", png});
  EXPECT_EQ(snap.status, "exit 1");
  EXPECT_EQ(snap.err, "quintara-snap: cannot write " + png + ": No such file or directory\n");
}

// Everything that stops the tool before it writes a picture.
struct RefusalCase {
  std::vector<std::string> args;  // after -o FILE
  const char* status;
  // Searched for as a part of stderr, so the wording around it may change without breaking the
  // case.
  const char* message;  // must appear on stderr
};

// Gives a failing case a readable name in the test output, such as "menu:109 ok ok -> exit 2".
void PrintTo(const RefusalCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << arg << " ";
  *os << "-> " << c.status;
}

class SnapRefusal : public ::testing::TestWithParam<RefusalCase> {
 protected:
  Scratch scratch_;
};

TEST_P(SnapRefusal, StopsWithItsStatusAndSaysWhy) {
  const RefusalCase& c = GetParam();
  const std::string png = scratch_.Path("refused.png").string();
  std::vector<std::string> args = {"-o", png};
  // The case's arguments come last, so that a lone "--clock" ends the command line and really has
  // no value after it.
  args.insert(args.end(), c.args.begin(), c.args.end());
  const SnapRun snap = RunSnap(scratch_, args);
  EXPECT_EQ(snap.status, c.status) << snap.err;
  EXPECT_NE(snap.err.find(c.message), std::string::npos) << snap.err;
  EXPECT_FALSE(std::filesystem::exists(png)) << "a refused run left a picture";
}

// These steps are well formed but cannot be carried out in the state they meet. The message counts
// steps from 1: in "menu:109", "ok", "ok" the first ok closes the dialog, and step 3 finds none to
// close.
INSTANTIATE_TEST_SUITE_P(
    Steps, SnapRefusal,
    ::testing::Values(RefusalCase{{"button:4242"}, "exit 2", "step 1 \"button:4242\""},
                      RefusalCase{{"menu:4242"}, "exit 2", "step 1 \"menu:4242\""},
                      RefusalCase{{"ok"}, "exit 2", "step 1 \"ok\""},
                      // While the dialog is open it takes every input.
                      RefusalCase{{"menu:109", "button:1000"}, "exit 2", "step 2 \"button:1000\""},
                      RefusalCase{{"menu:109", "menu:109"}, "exit 2", "step 2 \"menu:109\""},
                      RefusalCase{{"menu:109", "click:5,5"}, "exit 2", "step 2 \"click:5,5\""},
                      RefusalCase{{"menu:109", "ok", "ok"}, "exit 2", "step 3 \"ok\""},
                      // Just outside the 638 x 440 client area.
                      RefusalCase{{"click:638,0"}, "exit 2", "step 1 \"click:638,0\""},
                      RefusalCase{{"click:0,440"}, "exit 2", "step 1 \"click:0,440\""},
                      RefusalCase{{"hover:0,440"}, "exit 2", "step 1 \"hover:0,440\""},
                      // Exit Program ends the program; nothing is left to press.
                      RefusalCase{
                          {"button:1010", "button:1000"}, "exit 2", "step 2 \"button:1000\""},
                      RefusalCase{{"button:1010", "key:Tab"}, "exit 2", "the program has ended"}));

// These steps fail on their form alone, whatever is on the screen: a missing or non-numeric
// number, a missing coordinate, or an unknown word or key.
INSTANTIATE_TEST_SUITE_P(
    Malformed, SnapRefusal,
    ::testing::Values(RefusalCase{{"button:"}, "exit 2", "step 1 \"button:\" is malformed"},
                      RefusalCase{{"menu:12x"}, "exit 2", "\"menu:12x\" is malformed"},
                      RefusalCase{{"button:-1"}, "exit 2", "\"button:-1\" is malformed"},
                      RefusalCase{{"click:3"}, "exit 2", "\"click:3\" is malformed"},
                      RefusalCase{{"click:3,"}, "exit 2", "\"click:3,\" is malformed"},
                      RefusalCase{{"ok:1"}, "exit 2", "\"ok:1\" is malformed"},
                      RefusalCase{{"press:1000"}, "exit 2", "\"press:1000\" is malformed"},
                      RefusalCase{{"key:F11"}, "exit 2", "\"key:F11\" is malformed"},
                      RefusalCase{{"key:ctrl+"}, "exit 2", "\"key:ctrl+\" is malformed"},
                      RefusalCase{{"key:meta+a"}, "exit 2", "\"key:meta+a\" is malformed"},
                      RefusalCase{{"hover:3"}, "exit 2", "\"hover:3\" is malformed"},
                      // Checked before anything runs.
                      RefusalCase{
                          {"menu:109", "ok", "oops"}, "exit 2", "step 3 \"oops\" is malformed"}));

// A clock reading must lie below 86400, the number of seconds in a day, and needs digits after a
// point if it has one.
INSTANTIATE_TEST_SUITE_P(
    Options, SnapRefusal,
    ::testing::Values(RefusalCase{{"--clock", "86400"}, "exit 2", "--clock 86400"},
                      RefusalCase{{"--clock", "-1"}, "exit 2", "--clock -1"},
                      RefusalCase{{"--clock", "1."}, "exit 2", "--clock 1."},
                      RefusalCase{{"--clock", "1.5s"}, "exit 2", "--clock 1.5s"},
                      RefusalCase{{"--clock"}, "exit 2", "--clock needs a value"},
                      RefusalCase{{"--zoom"}, "exit 2", "unknown option --zoom"}));

TEST(SnapOutput, UnwritablePictureIsAnInputOutputError) {
  Scratch scratch;
  // Two different failures: a folder that does not exist, and a path that is itself a folder,
  // since Scratch creates "data".
  for (const std::string& path :
       {scratch.Path("no-such-folder/x.png").string(), scratch.Path("data").string()}) {
    const SnapRun snap = RunSnap(scratch, {"-o", path});
    EXPECT_EQ(snap.status, "exit 1") << path;
    EXPECT_NE(snap.err.find(path), std::string::npos) << snap.err;
  }
}

TEST(SnapOutput, PictureIsRequired) {
  Scratch scratch;
  const SnapRun snap = RunSnap(scratch, {"menu:109"});
  EXPECT_EQ(snap.status, "exit 2");
  EXPECT_NE(snap.err.find("-o FILE.png"), std::string::npos) << snap.err;
}

TEST(SnapOutput, HelpPrintsTheUsage) {
  Scratch scratch;
  const SnapRun snap = RunSnap(scratch, {"--help"});
  EXPECT_EQ(snap.status, "exit 0");
  // rfind with position 0 can only match at the very start, so this checks that the output begins
  // with the usage line.
  EXPECT_EQ(snap.out.rfind("usage: quintara-snap", 0), 0u) << snap.out;
  for (const char* word :
       {"button:ID", "menu:ID", "click:X,Y", "ok", "--client", "--clock", "--state"})
    EXPECT_NE(snap.out.find(word), std::string::npos) << word;
}

}  // namespace

// A history file that fails its check stops the start-up: named on stderr, never written.
TEST(SnapStartup, RefusedHistoryFileEndsTheProgramAndStaysAsItWas) {
  Scratch scratch;
  // Scratch creates only "data", so the program's own folder has to be made before a history file
  // can be placed in it.
  std::filesystem::create_directory(scratch.Path("data/quintara"));
  const std::filesystem::path file = scratch.Path("data/quintara/history.sqlite3");
  const std::string garbage = "this is not a draw history\n";
  { std::ofstream(file, std::ios::binary) << garbage; }
  // The garbage was written in a block of its own, which closes the stream, so the whole text is
  // on disk before the tool starts.
  const SnapRun snap = RunSnap(scratch, {"-o", scratch.Path("x.png").string()});
  EXPECT_EQ(snap.status, "exit 1");
  EXPECT_NE(snap.err.find(file.string()), std::string::npos) << snap.err;
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("x.png")));
  EXPECT_EQ(e2e::ReadText(file), garbage);
  std::set<std::string> names;  // nothing new but the lock, which lives beside the history
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Path("data/quintara")))
    names.insert(entry.path().filename().string());
  // Comparing the full set of names also catches a journal, backup or temporary file left beside
  // the refused history.
  EXPECT_EQ(names, (std::set<std::string>{"history.sqlite3", "quintara.lock"}));
}
