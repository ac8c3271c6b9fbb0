// The keyboard drives the program as the mouse does: key sequences against the steps they stand
// for, compared by state and by the picture; the focus mark; calendar day clicks and the wheel.
#include <sstream>
#include <string>
#include <vector>

#include "archive/DateSelection.h"
#include "entry/EntryData.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/KeyNames.h"
#include "support/ProgramFixture.h"

namespace {

// The program state the snapshot tool prints, as one comparable text.
std::string State() {
  std::ostringstream s;
  s << "ScreenState=" << ScreenState << " TestedNumber=" << TestedNumber
    << " DrawsToTest=" << DrawsToTest << " TotalDraws=" << TotalDraws
    << " CalendarIndex=" << CalendarIndex << " EntryRow=" << EntryRow << " EntryNumbers=";
  for (int i = 1; i <= 5; ++i) s << int{EntryNumbers[static_cast<std::size_t>(i)]} << ",";
  return s.str();
}

class KeyboardTest : public ProgramTest {
 protected:
  // Steps as quintara-snap writes them: button:ID, menu:ID, click:X,Y, ok, key:NAME, and
  // wheel:STEPS over the middle of the client area.
  void Run(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
      const std::size_t colon = step.find(':');
      const std::string kind = step.substr(0, colon);
      const std::string rest = colon == std::string::npos ? "" : step.substr(colon + 1);
      if (kind == "button") {
        ASSERT_NO_FATAL_FAILURE(Press(std::stoi(rest)));
      } else if (kind == "menu") {
        ASSERT_NO_FATAL_FAILURE(Choose(std::stoi(rest)));
      } else if (kind == "click") {
        const std::size_t comma = rest.find(',');
        ASSERT_NO_FATAL_FAILURE(
            ClickAt(std::stoi(rest.substr(0, comma)), std::stoi(rest.substr(comma + 1))));
      } else if (kind == "ok") {
        ASSERT_NO_FATAL_FAILURE(Ok());
      } else if (kind == "key") {
        const auto key = KeyFromName(rest);
        ASSERT_TRUE(key) << step;
        desktop().Dispatch(*key);
        desktop().Dispatch(KeyUp{key->key});
        desktop().RunUntilIdle();
      } else if (kind == "wheel") {
        desktop().Dispatch(MouseWheel{{320, 240}, std::stoi(rest)});
        desktop().RunUntilIdle();
      } else {
        FAIL() << "unknown step " << step;
      }
    }
  }

  struct Outcome {
    std::string state;
    Surface frame;
    bool running;
  };
  Outcome RunFresh(const std::vector<std::string>& steps) {
    Restart();
    Run(steps);
    const bool running = desktop().MainWindow() != nullptr;
    return {State(), running ? Frame() : Surface(), running};
  }
};

std::string Joined(const std::vector<std::string>& steps) {
  std::string text;
  for (const auto& s : steps) text += s + " ";
  return text;
}

TEST_F(KeyboardTest, KeySequencesDoWhatTheirStepsDo) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> steps;  // what the keys stand for
  } const cases[] = {
      // Buttons in creation order; Tab shows the focus, Space or Enter presses it.
      {{"key:Tab", "key:Tab", "key:Tab", "key:Space"}, {"button:1002"}},
      {{"key:Tab", "key:Tab", "key:Tab", "key:Enter"}, {"button:1002"}},
      {{"key:shift+Tab", "key:shift+Tab", "key:Space"}, {"button:1009"}},
      {{"key:Tab", "key:Tab", "key:shift+Tab", "key:Enter"}, {"button:1000"}},
      // Down the left column, then up the right one from Exit Program.
      {{"key:Tab", "key:Tab", "key:Tab", "key:Tab", "key:Tab", "key:Space"}, {"button:1004"}},
      {{"key:shift+Tab", "key:shift+Tab", "key:shift+Tab", "key:shift+Tab", "key:shift+Tab",
        "key:Space"},
       {"button:1008"}},
      // Menus from the keys.
      {{"key:F10", "key:Enter", "key:Enter"}, {"menu:12"}},
      {{"key:Alt", "key:Down", "key:Enter"}, {"menu:12"}},
      {{"key:F10", "key:Right", "key:Down", "key:Down", "key:Down", "key:Enter"}, {"menu:111"}},
      {{"key:alt+h", "key:Up", "key:Enter"}, {"menu:118"}},
      // A letter only one item begins with chooses it; one several share visits them in turn,
      // as it does the titles (Go Back, Go Forward); a submenu's letter opens it.
      {{"key:alt+h", "key:e"}, {"menu:115"}},
      {{"key:alt+h", "key:f", "key:Enter"}, {"menu:113"}},
      {{"key:alt+h", "key:f", "key:f", "key:Enter"}, {"menu:109"}},
      {{"button:1004", "button:1025", "key:alt+g", "key:alt+g", "key:Enter"},
       {"button:1004", "button:1025", "menu:401"}},
      {{"button:1004", "key:alt+g", "key:g", "key:g", "key:Enter"}, {"button:1004", "menu:301"}},
      {{"button:1004", "key:F10", "key:g", "key:Enter"}, {"button:1004", "menu:301"}},
      {{"button:1008", "key:alt+n", "key:8", "key:9"}, {"button:1008", "menu:609"}},
      {{"button:1001", "key:F10", "key:Right", "key:Down", "key:Enter"},
       {"button:1001", "menu:110"}},
      {{"button:1001", "key:alt+n", "key:Down", "key:Down", "key:Right", "key:Down", "key:Enter"},
       {"button:1001", "menu:616"}},
      {{"button:1001", "key:alt+n", "key:Down", "key:Right", "key:Left", "key:Down", "key:Enter",
        "key:Down", "key:Enter"},
       {"button:1001", "menu:616"}},
      {{"button:1008", "key:F10", "key:Right", "key:Enter", "key:Up", "key:Enter"},
       {"button:1008", "menu:106"}},
      {{"button:1001", "key:F1"}, {"button:1001", "menu:110"}},
      // Screen keys.
      {{"button:1001", "key:Up", "key:+", "key:Up"},
       {"button:1001", "button:1016", "button:1016", "button:1016"}},
      {{"button:1001", "key:Down", "key:-"}, {"button:1001", "button:1015", "button:1015"}},
      {{"button:1001", "key:Escape"}, {"button:1001", "button:1013"}},
      {{"button:1000", "key:3"}, {"button:1000", "button:719"}},
      {{"button:1000", "key:5", "key:1"}, {"button:1000", "button:721", "button:717"}},
      {{"button:1008", "key:Up", "key:-"}, {"button:1008", "button:1016", "button:1015"}},
      {{"button:1009", "key:Escape"}, {"button:1009", "button:1013"}},
      {{"button:1004", "key:Left", "key:PageUp", "key:Right"},
       {"button:1004", "button:1021", "button:1023", "button:1022"}},
      {{"button:1004", "key:Home", "key:PageDown", "key:End"},
       {"button:1004", "button:1025", "button:1024", "button:1026"}},
      {{"button:1007", "key:Right", "key:Enter"}, {"button:1007", "button:1022", "button:1020"}},
      {{"button:1007", "key:Enter", "key:Escape"}, {"button:1007", "button:1020", "button:1017"}},
      {{"button:1004", "key:Enter", "key:Escape", "key:Escape"},
       {"button:1004", "button:1020", "button:1017", "button:1013"}},
      {{"button:1006", "key:Left", "key:Enter", "key:Escape"},
       {"button:1006", "button:1021", "button:1020", "button:1017"}},
      // Typing on Enter New Data toggles numbers as clicks on their cells do.
      {{"button:1006", "key:Enter", "key:6", "key:Space", "key:1", "key:2", "key:,"},
       {"button:1006", "button:1020",
        "click:" + std::to_string((EntryCellOf(6).selectLeft + EntryCellOf(6).selectRight) / 2) +
            "," + std::to_string((EntryCellOf(6).selectTop + EntryCellOf(6).selectBottom) / 2),
        "click:" + std::to_string((EntryCellOf(12).selectLeft + EntryCellOf(12).selectRight) / 2) +
            "," + std::to_string((EntryCellOf(12).selectTop + EntryCellOf(12).selectBottom) / 2)}},
      // Numbers picked on the chart: the keys click the next number's column or band.
      {{"button:1002", "click:303,200", "key:Up"},
       {"button:1002", "click:303,200", "click:325,200"}},
      {{"button:1002", "click:303,200", "key:Down", "key:-"},
       {"button:1002", "click:303,200", "click:281,200", "click:259,200"}},
      {{"button:1002", "click:611,200", "key:+"}, {"button:1002", "click:611,200", "click:61,200"}},
      {{"button:1005", "click:100,172", "key:Up"},
       {"button:1005", "click:100,172", "click:100,184"}},
      {{"button:1005", "click:100,40", "key:Down"},
       {"button:1005", "click:100,40", "click:100,340"}},
      // The Skipping Habit Table's windows by number, as its menu chooses them.
      {{"button:1008", "key:3"}, {"button:1008", "menu:103"}},
      {{"button:1008", "key:2", "key:6"}, {"button:1008", "menu:102", "menu:106"}},
      // Home on the entry calendar: its first row, which 8 Draws Back reaches at last.
      {{"button:1006", "key:Home"},
       [] {
         std::vector<std::string> steps{"button:1006"};
         steps.insert(steps.end(), 39, "button:1023");
         return steps;
       }()},
      // The wheel steps one draw.
      {{"button:1004", "wheel:1", "wheel:2"},
       {"button:1004", "button:1021", "button:1021", "button:1021"}},
      {{"button:1007", "wheel:-1"}, {"button:1007", "button:1022"}},
  };
  for (const Case& c : cases) {
    const Outcome byKeys = RunFresh(c.keys);
    const Outcome bySteps = RunFresh(c.steps);
    ASSERT_TRUE(bySteps.running) << Joined(c.steps);
    // So that an equal picture means something: the last step changes what there is.
    const Outcome beforeLast = RunFresh({c.steps.begin(), c.steps.end() - 1});
    EXPECT_TRUE(bySteps.state != beforeLast.state ||
                bySteps.frame.Pixels() != beforeLast.frame.Pixels())
        << "the last step changes nothing: " << Joined(c.steps);
    EXPECT_EQ(byKeys.state, bySteps.state) << Joined(c.keys);
    EXPECT_TRUE(byKeys.frame.Pixels() == bySteps.frame.Pixels()) << Joined(c.keys);
  }
}

TEST_F(KeyboardTest, KeysWithoutAButtonOrItemChangeNothing) {
  struct Case {
    std::vector<std::string> before;  // where the keys are pressed
    std::vector<std::string> keys;
  } const cases[] = {
      {{}, {"key:Escape"}},  // the main window has no Exit button: Escape does not end the program
      {{}, {"key:Up"}},
      {{}, {"key:3"}},
      {{}, {"key:Enter"}},
      {{}, {"key:Space"}},
      {{}, {"key:alt+q"}},
      {{}, {"key:F10", "key:Escape"}},
      {{}, {"key:Alt", "key:Alt"}},
      {{}, {"key:F10", "key:Down", "key:Escape", "key:Escape"}},
      {{"button:1006", "button:1020"}, {"key:4", "key:Backspace", "key:Space"}},
  };
  for (const Case& c : cases) {
    const Outcome reference = RunFresh(c.before);
    std::vector<std::string> all = c.before;
    all.insert(all.end(), c.keys.begin(), c.keys.end());
    const Outcome byKeys = RunFresh(all);
    ASSERT_TRUE(byKeys.running) << Joined(all);
    EXPECT_EQ(byKeys.state, reference.state) << Joined(all);
    EXPECT_TRUE(byKeys.frame.Pixels() == reference.frame.Pixels()) << Joined(all);
  }
}

TEST_F(KeyboardTest, F1OnTheMainWindowShowsTheKeysAndEscapeClosesThem) {
  const Surface before = Frame();
  Run({"key:F1"});
  const TDialog* dialog = desktop().Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Title(), "Keyboard Help");
  EXPECT_TRUE(dialog->Fits());
  // Every key the table names is one the program takes.
  std::string texts;
  for (const auto& t : dialog->Texts()) texts += t.text + "\n";
  for (const char* key :
       {"F10", "Tab", "Esc", "PgUp", "Home", "Ctrl+C", "Ctrl+S", "F1", "Shift+F1"})
    EXPECT_NE(texts.find(key), std::string::npos) << key;
  Run({"key:Escape"});
  EXPECT_EQ(desktop().Dialog(), nullptr);
  EXPECT_TRUE(Frame().Pixels() == before.Pixels());
}

// A window manager's shortcut (Alt+Tab, Alt+Space) takes the focus between Alt's press and its
// release, or the release itself; the menu bar must not be left selected by it.
TEST_F(KeyboardTest, AltSelectsTheBarOnlyWhenNothingCameBetweenAndFocusLossLetsGo) {
  using Events = std::vector<Event>;
  const FocusChange lost{false}, back{true};
  struct Case {
    const char* name;
    std::vector<std::string> before;
    Events events;
    int bar;     // the bar title selected after them, -1 none
    int popups;  // popups open
  } const cases[] = {
      {"Alt alone", {}, {KeyDown{Key::Alt}, KeyUp{Key::Alt}}, 0, 0},
      {"Alt+Tab", {}, {KeyDown{Key::Alt}, lost, back, KeyUp{Key::Alt}}, -1, 0},
      {"Alt+Tab, the release seen elsewhere", {}, {KeyDown{Key::Alt}, lost, back}, -1, 0},
      {"Alt+Space to the window manager",
       {},
       {KeyDown{Key::Alt}, KeyboardTaken{}, KeyUp{Key::Alt}},
       -1,
       0},
      {"a grab while a menu is open", {"key:alt+h"}, {KeyboardTaken{}}, -1, 0},
      {"the release after the focus went",
       {},
       {KeyDown{Key::Alt}, lost, KeyUp{Key::Alt}, back},
       -1,
       0},
      {"F10, then the focus goes", {}, {KeyDown{Key::F10}, lost, back}, -1, 0},
      {"an open menu, then the focus goes", {"key:alt+h"}, {lost, back}, -1, 0},
      {"an open system menu, then the focus goes", {"key:alt+Space"}, {lost, back}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    const Surface before = Frame();
    Run(c.before);
    for (const Event& e : c.events) desktop().Dispatch(e);
    desktop().RunUntilIdle();
    EXPECT_EQ(desktop().SelectedBarItem(), c.bar);
    EXPECT_EQ(desktop().Popups().size(), static_cast<std::size_t>(c.popups));
    if (c.bar < 0) {
      EXPECT_TRUE(Frame().Pixels() == before.Pixels());
    }
  }
  // With nothing left selected, the wheel and the arrows go to the screen again.
  Restart();
  Run({"button:1004"});
  const int index = CalendarIndex;
  desktop().Dispatch(KeyDown{Key::Alt});
  desktop().Dispatch(FocusChange{false});
  desktop().Dispatch(FocusChange{true});
  desktop().Dispatch(KeyUp{Key::Alt});
  Run({"wheel:1", "key:Left"});
  EXPECT_EQ(CalendarIndex, index - 2);
}

// Shift+F1 shows the table of keys over any screen or dialog, once; F1 stays the screen's help.
TEST_F(KeyboardTest, ShiftF1ShowsTheKeysFromEveryScreenAndDialog) {
  const std::vector<std::vector<std::string>> places = {
      {}, {"button:1001"}, {"button:1006", "button:1020"}, {"button:1001", "key:F1"}, {"key:F1"}};
  for (const auto& place : places) {
    SCOPED_TRACE(Joined(place));
    Restart();
    Run(place);
    const std::size_t windows = desktop().Windows().size();
    const Surface before = Frame();
    Run({"key:shift+F1"});
    ASSERT_NE(desktop().Dialog(), nullptr);
    EXPECT_EQ(desktop().Dialog()->Title(), "Keyboard Help");
    const bool wasTable = !place.empty() && place.back() == "key:F1" && place.size() == 1;
    EXPECT_EQ(desktop().Windows().size(), windows + (wasTable ? 0 : 1));
    Run({"key:Escape"});
    EXPECT_TRUE(Frame().Pixels() == before.Pixels() || wasTable);
  }
  // On a screen F1 is still its own help.
  Restart();
  Run({"button:1001", "key:F1"});
  ASSERT_NE(desktop().Dialog(), nullptr);
  EXPECT_NE(desktop().Dialog()->Title(), "Keyboard Help");
}

TEST_F(KeyboardTest, AltSpaceOpensTheSystemMenuWhoseCloseEndsTheProgram) {
  for (const std::vector<std::string>& keys :
       {std::vector<std::string>{"key:Down", "key:Enter"}, {"key:c"}}) {
    SCOPED_TRACE(Joined(keys));
    Restart();
    Run({"key:alt+Space"});
    ASSERT_EQ(desktop().Popups().size(), 1u);
    Run({"key:ctrl+c"});  // no letter of an item: the menu stays
    ASSERT_EQ(desktop().Popups().size(), 1u);
    Run(keys);
    EXPECT_EQ(desktop().MainWindow(), nullptr);
  }
}

TEST_F(KeyboardTest, MenuKeysWalkTheBarAndSkipGrayedItems) {
  Run({"button:1001", "key:F10"});
  EXPECT_EQ(desktop().SelectedBarItem(), 0);
  EXPECT_TRUE(desktop().Popups().empty());
  Run({"key:Left"});  // wraps round to Help at the right end
  EXPECT_EQ(desktop().SelectedBarItem(), 1);
  Run({"key:Escape"});
  EXPECT_EQ(desktop().SelectedBarItem(), -1);

  // With a screen open the main window's help items are grayed; over them the keys go by.
  Restart();
  TMenu* menu = GetMenu(desktop().MainWindow());
  EnableMenuItem(menu, 110, MF_GRAYED);
  Run({"key:alt+h", "key:Down"});
  ASSERT_EQ(desktop().Popups().size(), 1u);
  EXPECT_EQ(desktop().Popups()[0].hot, 2);  // 109, then past 110 to 111
  Run({"key:Escape"});
  EXPECT_TRUE(desktop().Popups().empty());
  EXPECT_EQ(desktop().SelectedBarItem(), 1);  // back to its title
  Run({"key:Escape"});
  EXPECT_EQ(desktop().SelectedBarItem(), -1);
}

TEST_F(KeyboardTest, FocusMarkShowsOnlyAfterTabAndGoesWithAMousePress) {
  const Surface before = Frame();
  Run({"key:Tab"});
  ASSERT_TRUE(desktop().FocusMarkShown());
  const TButton* focus = desktop().FocusButton();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->Id(), 1000);
  const Rect b = focus->Bounds();
  const Surface& marked = Frame();
  // Dotted: every other pixel of the rectangle 4 px inside the button, and only there.
  const Point o = ClientOrigin;
  EXPECT_EQ(marked.At(o.x + b.left + 4, o.y + b.top + 4), Black);
  EXPECT_EQ(marked.At(o.x + b.left + 5, o.y + b.top + 4), LightGrey);
  EXPECT_EQ(marked.At(o.x + b.left + 6, o.y + b.top + 4), Black);
  for (int y = 0; y < FrameHeight; ++y)
    for (int x = 0; x < FrameWidth; ++x)
      if (!b.Contains({x - o.x, y - o.y})) {
        ASSERT_EQ(marked.At(x, y), before.At(x, y)) << x << "," << y;
      }

  ClickAt(5, 5);  // a press on the bare client area
  EXPECT_FALSE(desktop().FocusMarkShown());
  EXPECT_TRUE(Frame().Pixels() == before.Pixels());
}

// The focus comes back to the button it was on when a dialog or a screen over it closes; leaving a
// screen puts it on the button that opened it, however that was pressed. The mark shows again
// only where it showed before.
TEST_F(KeyboardTest, TheFocusComesBackToItsButton) {
  struct Case {
    std::vector<std::string> steps;
    int focus;  // the button with the focus afterwards
    bool mark;  // its dotted mark shows
  } const cases[] = {
      {{"key:Tab", "key:Tab", "key:Tab", "key:Space", "key:Escape"}, 1002, true},
      {{"key:Tab", "key:Tab", "key:Tab", "key:Enter", "key:Escape"}, 1002, true},
      {{"button:1001", "key:Escape"}, 1001, false},
      {{"button:1001", "key:Escape", "key:Tab"}, 1002, true},  // Tab goes on from the clicked one
      {{"key:Tab", "key:Tab", "key:F1", "key:Escape"}, 1001, true},
      {{"button:1006", "key:Enter", "key:Escape"}, 1020, false},  // opened by Enter's proceed
      {{"button:1006", "key:Tab", "key:Enter", "key:Escape"}, 1020, true},
      // Exit pressed from the keys: the main window's button that opened the screen.
      {{"button:1004", "key:Tab", "key:Tab", "key:Enter"}, 1004, false},
      {{"button:1001", "button:1016", "key:F1", "key:Enter"}, 1016, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Joined(c.steps));
    Restart();
    Run(c.steps);
    const TButton* focus = desktop().FocusButton();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->Id(), c.focus);
    EXPECT_EQ(desktop().FocusMarkShown(), c.mark);
  }
}

TEST_F(KeyboardTest, SpaceHoldsTheFocusedButtonDownAndActsOnRelease) {
  Run({"key:Tab", "key:Tab"});
  desktop().Dispatch(KeyDown{Key::Space});
  desktop().RunUntilIdle();
  const TButton* focus = desktop().FocusButton();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(focus->Pressed());
  EXPECT_EQ(ScreenState, ss_MainWindow);
  desktop().Dispatch(KeyUp{Key::Space});
  desktop().RunUntilIdle();
  EXPECT_EQ(ScreenState, ss_RegressionAnalyzer);  // Regression Analyses
}

TEST_F(KeyboardTest, ACalendarDayWithADrawPicksItAsTheStepsWould) {
  Press(1004);  // the newest draw is picked
  const int newest = CalendarIndex;
  const CalendarFigures f = ComputeCalendarFigures(DateSelectVariant::Chart);
  // The first draw of the month shown, reached by stepping back, against a click on its day.
  int steps = 0;
  while (CalendarIndex - steps - 1 >= 0 &&
         DateOfDraw(static_cast<std::int16_t>(CalendarIndex - steps - 1)).Month == f.date.Month)
    ++steps;
  ASSERT_GT(steps, 0);
  const int day = DateOfDraw(static_cast<std::int16_t>(newest - steps)).Day;
  std::vector<bool> drawDay(32, false);
  for (int k = newest - 31; k <= newest + 31; ++k) {
    const DrawDate d = DateOfDraw(static_cast<std::int16_t>(k));
    if (d.Month == f.date.Month && d.Year == f.date.Year)
      drawDay[static_cast<std::size_t>(d.Day)] = true;
  }
  const CalendarCell* target = nullptr;
  const CalendarCell* noDraw = nullptr;
  for (int i = 1; i <= CalendarRows; ++i)
    for (int j = 1; j <= CalendarColumns; ++j) {
      const CalendarCell& c = f.cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      if (c.day == day) target = &c;
      if (c.day != 0 && !drawDay[static_cast<std::size_t>(c.day)] && noDraw == nullptr) noDraw = &c;
    }
  ASSERT_NE(target, nullptr);
  ASSERT_NE(noDraw, nullptr);

  const Surface before = Frame();
  ClickAt(noDraw->frameLeft + 5, noDraw->frameTop + 5);
  EXPECT_EQ(CalendarIndex, newest);
  EXPECT_TRUE(Frame().Pixels() == before.Pixels());

  ClickAt(target->frameLeft + 5, target->frameTop + 5);
  EXPECT_EQ(CalendarIndex, newest - steps);
  const Surface clicked = Frame();
  Restart();
  Press(1004);
  for (int k = 0; k < steps; ++k) Press(1021);
  EXPECT_TRUE(Frame().Pixels() == clicked.Pixels());
}

TEST(SelectDrawOnDay, KeepsTheStepBoundsAndRefusesOutsideTheSelectionScreens) {
  LoadBuiltInHistory();
  OpenDateSelection(DateSelectVariant::Chart);
  const DrawDate newest = DateOfDraw(CalendarIndex);
  const int last = CalendarIndex;
  EXPECT_FALSE(SelectDrawOnDay(ss_FrequencyChart, newest.Day));  // the follow-on screen is open
  EXPECT_FALSE(SelectDrawOnDay(ss_MainWindow, newest.Day));
  // A scheduled draw after the newest one lies past the bound: the cursor stays on the newest.
  const DrawDate next = DateOfDraw(static_cast<std::int16_t>(last + 1));
  ASSERT_EQ(next.Month, newest.Month) << "the built-in draws end before the month does";
  EXPECT_TRUE(SelectDrawOnDay(ss_FrequencyChartSelect, next.Day));
  EXPECT_EQ(CalendarIndex, last);
  // The entry cursor may reach the draw not stored yet.
  OpenDateSelection(DateSelectVariant::Entry);
  EXPECT_TRUE(SelectDrawOnDay(ss_EntryDateSelect, next.Day));
  EXPECT_EQ(EntryRow, NewDrawRow);
  EXPECT_EQ(CalendarIndex, last + 1);
  EXPECT_TRUE(SelectDrawOnDay(ss_EntryDateSelect, newest.Day));
  EXPECT_EQ(EntryRow, NewDrawRow - 1);
}

}  // namespace
