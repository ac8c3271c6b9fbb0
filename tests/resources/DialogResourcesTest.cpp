// Tests of the dialog resources: captions, sizes, texts in order, About, and the help commands.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "resources/DialogResources.h"
#include "resources/PictureResources.h"

namespace {

// Keeps the expected help dialogs in one table and checks the dialog resources against it: lookup
// by name, choice by menu command, and the contents found. The table feeds the parameterised
// tests, one run for each row, and also the checks of the command list and of the full set of
// names. Adding, removing or renaming a help dialog therefore means changing a row here too.
// About, the spelling of names and the column layout of one help dialog have tests of their own.
struct ExpectedHelp {
  // The menu command that opens the dialog; it must stand at the same position in HelpCommands().
  int command;
  std::string_view askedAs;  // the name the windows ask for
  std::string_view name;     // the resource's own name
  std::string_view caption;
  // Compared with the resource's numbers as stored, with no conversion to pixels.
  int width, height;
  // These are views of string literals, so they stay valid for the whole run. A row of columns
  // contributes one entry for each cell, and the OK button contributes none.
  std::vector<std::string_view> texts;  // top to bottom, columns left to right
};

// The order matters: the command list is compared with these rows index by index. The a and b
// variants follow their parent, and their command is the parent's with a 1 or 2 appended: 113,
// then 1131 and 1132. For them the name asked for has a small letter and the resource's own name a
// capital, as in DIALOG_5a and DIALOG_5A, so finding them depends on a lookup that ignores case.
const std::vector<ExpectedHelp> kHelp = {
    {109,
     "DIALOG_1",
     "DIALOG_1",
     "Frequency Analyses Help",
     164,
     43,
     {"Analyze how many Times Numbers were drawn during Indicated Number of Draws."}},
    {110,
     "DIALOG_2",
     "DIALOG_2",
     "Regression Analyses Help",
     255,
     163,
     {"Analyze Frequency and Regression of Drawings during Indicated Number of Draws.",
      "Colored Text show Regression Factor, Correlation Coefficient, and Frequency (Expected "
      "Frequency in Brackets) of Drawing for Indicated Number.",
      "Each Color is attributed to a Particular Number of Draws.",
      "Positive Regression Factor means Increasing the Number Drawing Frequency during Tested "
      "Number of Draws, Negative means Decreasing.",
      "Correlation Coefficient indicates how Closely the Line of Regression is Related to Actual "
      "Increasing or Decreasing of Drawing Frequency. In Brackets Correlation Coefficient shown in "
      "Percents. The Best Possible Correlation = 1 or -1 (100 %).",
      "Graphic Representation of Regression for Particular Number of Draws is shown on Graph as a "
      "Colored Line. Vertical Lines show Actual Drawings.",
      "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to "
      "Test' Menu."}},
    {111,
     "DIALOG_3",
     "DIALOG_3",
     "Conjunction Analyses Help",
     182,
     69,
     {"Analyze how many Times Numbers were drawn with Particular Number during Indicated Number of "
      "Draws.",
      "Select Number to test by Clicking the Left Mouse Button over the Number or Vertical Line on "
      "Graph for that Number."}},
    {112,
     "DIALOG_4",
     "DIALOG_4",
     "'OVERDUE' Chart Analyses Help",
     186,
     86,
     {"Analyze which Numbers are 'OVERDUE' for Drawing and Should be drawn in Near Future, if "
      "there is a Tendency for the Frequencies to become 'Equal'.",
      "Numbers are rated from 0 to 10, 0 meaning very 'HOT' Number, drawn very Often Recently, and "
      "10 meaning very 'COLD' Number, 'OVERDUE' for Drawing(?)."}},
    {113,
     "DIALOG_5",
     "DIALOG_5",
     "Frequency Chart Help",
     187,
     52,
     {"Analyze Number of Times Numbers were drawn from Wednesday April 28, 1993 to Selected Date.",
      "First select End-Date for the Chart, then View the Chart."}},
    {1131,
     "DIALOG_5a",
     "DIALOG_5A",
     "Frequency Chart - Select Date Help",
     191,
     149,
     {"Analyze Number of Times Numbers were drawn from Wednesday April 28, 1993 to Selected Date.",
      "First select End-Date for the Chart.", "To select Date:",
      "Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 Draws "
      "Back or Forward, or/and",
      "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw "
      "Ahead,8 Draws Ahead, to First Entered Draw (Wednesday April 28, 1993), or to Last Entered "
      "Draw.",
      "When Date is selected click on 'View Chart' Button to View the Chart."}},
    {1132,
     "DIALOG_5b",
     "DIALOG_5B",
     "Frequency Chart Help",
     181,
     42,
     {"Analyze Number of Times Numbers were drawn from Wednesday April 28, 1993 to Selected "
      "Date."}},
    {114,
     "DIALOG_6",
     "DIALOG_6",
     "'PATTERNS' Analyses Help",
     197,
     86,
     {"Analyze 'Patterns' composed from Past 312 Draws.",
      "Each Small Vertical Magenta Line represents one Draw of a Number. Numbers are each in One "
      "Row of Magenta Lines. Indicated Number is Highlighted with Yellow Color.",
      "To change Indicated Number click the Left Mouse Button over the Row or Draw of Interest."}},
    {115,
     "DIALOG_7",
     "DIALOG_7",
     "Enter New or Change Old Data Help",
     132,
     74,
     {"Entering Numbers of New Draw or Changing Number(s) of Old Data.",
      "First Select Date for Input, then Enter New or Change Old Number(s), and Finally Save the "
      "Input."}},
    {1151,
     "DIALOG_7a",
     "DIALOG_7A",
     "Enter New or Change Old Data - Select Date Help",
     207,
     112,
     {"Enter New or Change Old Number(s) (up to 312 Draws Back).", "First select Date for Changes.",
      "To select Date:",
      "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw "
      "Ahead, 8 Draws Ahead, or to Last Entered Draw.",
      "When Date is selected click on 'Enter/Change Data' Button to do the Input."}},
    {1152,
     "DIALOG_7b",
     "DIALOG_7B",
     "Enter New or Change Old Data Help",
     234,
     130,
     {"Enter New or Change Old Numbers for Selected Date.",
      "New Numbers: to enter Number click Left Mouse Button over Number. Selected Number will be "
      "inside Red Rectangle.",
      "Old Numbers: to change Regular Number First deselect Unwanted Number by clicking Left Mouse "
      "Button over the Number. Red Rectangle should disappear. Select New Number by Clicking Left "
      "Mouse Button over Desired Number.",
      "Selected Number will be Inside a Red Rectangle.",
      "When done, and Input is Valid, Message: 'Data is VALID and CAN be Saved' appears. Now, save "
      "New Input by Clicking 'Save New Data and Exit' (top) Button. To abandon Entering just Click "
      "'Exit without Saving' Button."}},
    {116,
     "DIALOG_8",
     "DIALOG_8",
     "Archives and Trend Graph Help",
     149,
     63,
     {"Analyze Frequency Trend Graph of Number Drawing from Selected Date.",
      "First select Start-Date for Graph, then View the Graph."}},
    {1161,
     "DIALOG_8a",
     "DIALOG_8A",
     "Archives and Trend Graph - Select Date Help",
     190,
     151,
     {"Analyze Frequency Trend of Numbers Drawing from Selected Date.",
      "First select Start-Date for the Graph.", "To select Date:",
      "Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 Draws "
      "Back or Forward, or/and",
      "Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw "
      "Ahead, 8 Draws Ahead, to First Entered Draw (Wednesday April 28, 1993), or to the Last "
      "Entered Draw.",
      "When Date is Selected click on 'View Graph' Button to View the Graph."}},
    {1162,
     "DIALOG_8b",
     "DIALOG_8B",
     "Trend Graph Help",
     169,
     102,
     {"Graph shows Frequency Trend of Number Drawing between two Indicated Dates.",
      "When Red Line goes Up, it means the Frequency of Drawing a Particular Number was "
      "Increasing, when it goes Down, Frequency was Decreasing.",
      "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to "
      "Test' Menu."}},
    {117,
     "DIALOG_9",
     "DIALOG_9",
     "Skipping Habit Table Help",
     217,
     117,
     {"Analyze Skipping Habit of Drawing of Particular Number during Indicated Number of Draws.",
      "Select Number of Draws from 'Draws to Test' Pop-Up Menu.",
      "Possible Selections:", "1. Past 312 Draws", "2. Past 156 Draws", "3. Past 78 Draws",
      "4. Past 39 Draws", "5. Past 20 Draws", "6. Since Wednesday April 28, 1993",
      "To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to "
      "Test' Menu."}},
    {118,
     "DIALOG_0",
     "DIALOG_0",
     "Random Number Generator Help",
     163,
     61,
     {"Generate a Set of 5 Random Numbers.",
      "To generate New Set of Random Numbers click on 'Generate New Random Numbers' Button."}},
};

// Names the case in failure messages.
void PrintTo(const ExpectedHelp& c, std::ostream* os) {
  *os << c.name;
}

// Has no state of its own; GetParam gives the row of kHelp that a run is about.
class EveryHelpDialog : public testing::TestWithParam<ExpectedHelp> {};

TEST_P(EveryHelpDialog, HasItsCaptionSizeAndTextsInOrder) {
  const ExpectedHelp& expected = GetParam();
  // Looks the dialog up by the spelling the windows use; the check of its own name below then
  // shows which resource that reached.
  const DialogResource* dialog = FindDialogResource(expected.askedAs);
  // Must stop the test, because the lines below dereference the pointer.
  ASSERT_NE(dialog, nullptr) << expected.askedAs;
  EXPECT_EQ(dialog->name, expected.name);
  EXPECT_EQ(dialog->caption, expected.caption);
  EXPECT_EQ(dialog->width, expected.width);
  EXPECT_EQ(dialog->height, expected.height);
  // Compares the whole list at once, so a missing, extra, split or reordered text fails as well as
  // a changed word.
  EXPECT_EQ(DialogTexts(*dialog), expected.texts);
}

TEST_P(EveryHelpDialog, EndsInItsOnlyButtonOkWithIdOne) {
  // Uses the resource's own spelling here, so both spellings in the row are tried across the
  // tests.
  const DialogResource* dialog = FindDialogResource(GetParam().name);
  ASSERT_NE(dialog, nullptr);
  // Calling back() on an empty list would be undefined, so this has to be an assertion that stops
  // the test.
  ASSERT_FALSE(dialog->items.empty());
  const DialogItemResource& last = dialog->items.back();
  EXPECT_EQ(last.kind, DialogItemKind::Button);
  EXPECT_EQ(last.text, "OK");
  EXPECT_EQ(last.id, DialogOkId);
  // Pins the constant itself; the line above compares the button with that constant and would
  // still pass if both changed together.
  EXPECT_EQ(DialogOkId, 1);
  // Stops before the last item, which is the button checked above. Any other button earlier in the
  // list fails here, and that is what makes OK the only one.
  for (std::size_t i = 0; i + 1 < dialog->items.size(); ++i) {
    const DialogItemKind kind = dialog->items[i].kind;
    // Help texts are wrapped left-aligned; only the list of choices is laid out in columns.
    EXPECT_TRUE(kind == DialogItemKind::Text || kind == DialogItemKind::Columns) << i;
  }
}

TEST_P(EveryHelpDialog, IsOpenedByItsHelpCommand) {
  const ExpectedHelp& expected = GetParam();
  // This comparison respects case: command 1131 must give "DIALOG_5a", the spelling asked for, and
  // not "DIALOG_5A".
  EXPECT_EQ(DialogForCommand(expected.command), expected.askedAs);
}

INSTANTIATE_TEST_SUITE_P(DialogResources, EveryHelpDialog, testing::ValuesIn(kHelp),
                         [](const testing::TestParamInfo<ExpectedHelp>& info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // needs each name to be unique; the resource names meet both rules. A
                           // failing run then ends in /DIALOG_5A instead of a bare index.
                           return std::string(info.param.name);
                         });

TEST(DialogResources, HelpCommandTableListsTheSixteenCommandsInOrder) {
  const std::vector<DialogCommand>& table = HelpCommands();
  // Equal sizes are asserted first because the loop uses one index for both lists.
  ASSERT_EQ(table.size(), kHelp.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].command, kHelp[i].command) << i;
    EXPECT_EQ(table[i].dialog, kHelp[i].askedAs) << i;
    // A command whose dialog name finds no resource would have nothing to open.
    EXPECT_NE(FindDialogResource(table[i].dialog), nullptr) << table[i].dialog;
  }
}

TEST(DialogResources, OnlyHelpCommandsAndAboutOpenADialog) {
  // The command gives "About", while the resource calls itself "ABOUT"; opening it relies on the
  // lookup ignoring case.
  EXPECT_EQ(DialogForCommand(AboutCommand), "About");
  EXPECT_EQ(AboutCommand, 12);
  // Many of these are close neighbours of valid commands, which would catch a range test that is
  // too wide: 108 and 119 enclose 109 to 118, 1130 and 1133 enclose 1131 and 1132, and 11 and 13
  // enclose About. An empty name means that no dialog opens.
  for (int command : {0, 1, 11, 13, 101, 108, 119, 130, 1130, 1133, 1150, 1153, 1163, 601, 11115}) {
    EXPECT_TRUE(DialogForCommand(command).empty()) << command;
  }
}

TEST(DialogResources, HoldsEveryHelpDialogAndAboutUnderDistinctNames) {
  std::set<std::string> names;
  for (const DialogResource& dialog : DialogResources()) {
    std::string lower(dialog.name);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, and plain char may be signed.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // insert reports false for a name already present. Names are lowered first because two that
    // differ only in case would be the same name to the lookup.
    EXPECT_TRUE(names.insert(lower).second) << dialog.name;
  }
  // These two have no row in kHelp, so they are added by hand.
  std::set<std::string> expected = {"about", "keys"};  // keys: the keyboard help
  for (const ExpectedHelp& help : kHelp) {
    std::string lower(help.name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    expected.insert(lower);
  }
  // Equal sets rule out both a missing dialog and an extra one: the sixteen help dialogs and the
  // two named above.
  EXPECT_EQ(names, expected);
}

// One lookup: the spelling asked for and the own name of the dialog it should reach.
struct NameCase {
  std::string_view asked;
  std::string_view found;  // empty: no such dialog
};

TEST(DialogResources, MatchesNamesWithoutRegardToCase) {
  // Letter case is the only freedom allowed. A bare prefix such as "DIALOG_" finds nothing, nor
  // does a name with a space after it, nor "DIALOG_10", although it begins with the valid name
  // "DIALOG_1".
  const NameCase cases[] = {
      {"DIALOG_5a", "DIALOG_5A"},
      {"dialog_5A", "DIALOG_5A"},
      {"Dialog_8b", "DIALOG_8B"},
      {"DIALOG_0", "DIALOG_0"},
      {"dialog_9", "DIALOG_9"},
      {"About", "ABOUT"},
      {"ABOUT", "ABOUT"},
      {"about", "ABOUT"},
      {"DIALOG_10", ""},
      {"DIALOG_5C", ""},
      {"DIALOG_", ""},
      {"DIALOG_1 ", ""},
      {"About ", ""},
      {"", ""},
      {"menum", ""},
  };
  for (const NameCase& c : cases) {
    const DialogResource* dialog = FindDialogResource(c.asked);
    if (c.found.empty()) {
      EXPECT_EQ(dialog, nullptr) << '"' << c.asked << '"';
    } else {
      // A null pointer must stop the test here, since the next line reads through it.
      ASSERT_NE(dialog, nullptr) << c.asked;
      EXPECT_EQ(dialog->name, c.found) << c.asked;
    }
  }
}

// The six choices stand in three aligned columns: "Possible Selections:" with 1 and 2, then 3 to
// 5, then 6 alone, each column starting at the same place on every line.
TEST(DialogResources, SkippingHabitHelpListsTheChoicesInThreeColumns) {
  const DialogResource* dialog = FindDialogResource("DIALOG_9");
  ASSERT_NE(dialog, nullptr);
  // Holds pointers to the dialog's own items, not copies, so that their positions can be checked
  // by address at the end.
  std::vector<const DialogItemResource*> rows;
  for (const DialogItemResource& item : dialog->items)
    if (item.kind == DialogItemKind::Columns) rows.push_back(&item);
  // The row and cell counts are asserted before any indexing. Three, three and one make seven
  // cells: the heading and the six choices.
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_EQ(rows[0]->cells.size(), 3u);
  ASSERT_EQ(rows[1]->cells.size(), 3u);
  ASSERT_EQ(rows[2]->cells.size(), 1u);
  EXPECT_EQ(rows[0]->cells[0].text, "Possible Selections:");
  EXPECT_EQ(rows[0]->cells[1].text, "1. Past 312 Draws");
  EXPECT_EQ(rows[0]->cells[2].text, "2. Past 156 Draws");
  EXPECT_EQ(rows[1]->cells[0].text, "3. Past 78 Draws");
  EXPECT_EQ(rows[2]->cells[0].text, "6. Since Wednesday April 28, 1993");
  for (const DialogItemResource* row : rows) EXPECT_EQ(row->cells[0].x, 0);
  // The third row has a single cell, so the second and third columns can be compared between the
  // first two rows only.
  for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(rows[0]->cells[c].x, rows[1]->cells[c].x) << c;
  // Equal starts alone would also hold if all columns lay on top of each other; this and the next
  // line require each to begin further right.
  EXPECT_LT(rows[0]->cells[0].x, rows[0]->cells[1].x);
  EXPECT_LT(rows[0]->cells[1].x, rows[0]->cells[2].x);
  // The last column keeps at least a third of the line for its texts.
  EXPECT_LE(rows[0]->cells[2].x, dialog->width * 2 / 3);
  // The columns come between the two texts above them and the last one.
  ASSERT_GE(dialog->items.size(), 7u);
  EXPECT_EQ(dialog->items[1].kind, DialogItemKind::Text);
  // Comparing addresses proves the position and not just equal content. Items 2 to 4 are the rows,
  // which leaves the closing text and the OK button after them.
  EXPECT_EQ(&dialog->items[2], rows[0]);
  EXPECT_EQ(&dialog->items[4], rows[2]);
}

TEST(DialogResources, AboutShowsTitleVersionIconAndPlatformInsideAFrame) {
  const DialogResource* about = FindDialogResource("About");
  ASSERT_NE(about, nullptr);
  // The space at the end belongs to the stored caption, and the comparison is exact.
  EXPECT_EQ(about->caption, "About ");
  EXPECT_EQ(about->width, 141);
  EXPECT_EQ(about->height, 145);
  EXPECT_EQ(about->font, "System");
  EXPECT_EQ(about->fontPoints, 10);
  // At the top level there are only the frame and the button; the texts and the icon are children
  // of the frame.
  ASSERT_EQ(about->items.size(), 2u);

  const DialogItemResource& frame = about->items[0];
  EXPECT_EQ(frame.kind, DialogItemKind::Frame);
  ASSERT_EQ(frame.children.size(), 4u);
  EXPECT_EQ(frame.children[0].kind, DialogItemKind::CentredText);
  EXPECT_EQ(frame.children[0].text, "Quintara Lottery Analyzer");
  EXPECT_EQ(frame.children[1].kind, DialogItemKind::CentredText);
  // Checked only for not being empty, so a change of this text needs no change here.
  EXPECT_FALSE(frame.children[1].text.empty());
  EXPECT_EQ(frame.children[2].kind, DialogItemKind::Icon);
  EXPECT_EQ(frame.children[2].text, "QT");
  // For an icon item the text is not shown wording but the name of a pixel map, so that map has to
  // exist.
  EXPECT_NE(FindPixelMap(frame.children[2].text), nullptr);
  EXPECT_EQ(frame.children[3].kind, DialogItemKind::CentredText);
  EXPECT_EQ(frame.children[3].text, "for MS-Windows 3.0 and Up");

  const DialogItemResource& ok = about->items[1];
  EXPECT_EQ(ok.kind, DialogItemKind::Button);
  EXPECT_EQ(ok.text, "OK");
  EXPECT_EQ(ok.id, DialogOkId);

  // Three texts from two top-level items show that DialogTexts goes into the frame's children. It
  // passes over the icon, so the last text, texts[2], is the frame's child 3.
  const std::vector<std::string_view> texts = DialogTexts(*about);
  ASSERT_EQ(texts.size(), 3u);  // the icon and the button are no texts
  EXPECT_EQ(texts[0], "Quintara Lottery Analyzer");
  EXPECT_EQ(texts[2], "for MS-Windows 3.0 and Up");
}

}  // namespace
