// The help dialogs and the About dialog, with their captions, sizes and texts in order.
#include "resources/DialogResources.h"

#include "resources/ResourceName.h"

namespace {

// Keeps the texts and layout of the help and About boxes as one constant table and finds entries
// in it. The small helpers each make one kind of item, HelpDialog closes a list of them with the
// OK button, and BuildDialogs puts the boxes together once, on the first call of DialogResources.
// A menu command goes through DialogForCommand to a name, and FindDialogResource turns the name
// into a table entry. Names and texts are views of string literals, so they stay valid for the
// whole run; a text built at run time would need storage that lasts as long.
DialogItemResource Text(std::string_view text) {
  return {DialogItemKind::Text, text, 0, {}, {}};
}

// Differs from Text only in its kind, which leaves the centring to whatever lays the dialog out.
DialogItemResource Centred(std::string_view text) {
  return {DialogItemKind::CentredText, text, 0, {}, {}};
}

// The text field holds the name of a picture here, not words to show, which is why CollectTexts
// passes over it.
DialogItemResource Icon(std::string_view name) {
  return {DialogItemKind::Icon, name, 0, {}, {}};
}

// One item is one line of the dialog: each cell pairs a start position with its text, and the
// item's own text stays empty. A table is made of several such items in a row.
DialogItemResource Columns(std::vector<DialogCell> cells) {
  return {DialogItemKind::Columns, {}, 0, std::move(cells), {}};
}

// The framed items are owned by the frame as children instead of standing in the dialog's list, so
// code that walks a dialog has to descend into them.
DialogItemResource Frame(std::vector<DialogItemResource> children) {
  return {DialogItemKind::Frame, {}, 0, {}, std::move(children)};
}

// The only helper here that sets an identifier; the other kinds carry 0.
DialogItemResource OkButton() {
  return {DialogItemKind::Button, "OK", DialogOkId, {}, {}};
}

// Every help dialog ends in the same OK button.
DialogResource HelpDialog(std::string_view name, std::string_view caption, int width, int height,
                          std::vector<DialogItemResource> items) {
  // Comes last so that the button follows the texts in the item order. The callers must not add
  // one themselves, or the box would have two.
  items.push_back(OkButton());
  // The empty value and the 0 stand where the About box has "System" and 10, so help dialogs name
  // neither.
  return {name, caption, width, height, {}, 0, std::move(items)};
}

// The six choices of "Draws to Test" in three columns; the stops leave each column room for
// its longest text within the dialog's 217 units.
constexpr int SecondColumn = 72;
// With starts at 0, 72 and 142 the columns are 72, 70 and 217 - 142 = 75 units wide. The 217 is
// the width given to DIALOG_9, so a change there or a longer choice text means working out these
// stops again.
constexpr int ThirdColumn = 142;
// In the 250 units of the keyboard help this leaves 250 - 72 = 178 for the description of a key.
constexpr int KeyColumn = 72;  // the keyboard help: what a key does

// The heading takes the first cell of the first line, which puts choices 1 and 2 in the second and
// third columns and starts the next line with 3. Choice 6 is alone on its line, so its longer text
// can run on past the stops at 72 and 142.
std::vector<DialogItemResource> PossibleSelections() {
  return {Columns({{0, "Possible Selections:"},
                   {SecondColumn, "1. Past 312 Draws"},
                   {ThirdColumn, "2. Past 156 Draws"}}),
          Columns({{0, "3. Past 78 Draws"},
                   {SecondColumn, "4. Past 39 Draws"},
                   {ThirdColumn, "5. Past 20 Draws"}}),
          Columns({{0, "6. Since Wednesday April 28, 1993"}})};
}

// Puts lists of items one after the other, in the order given. It is needed where a ready-made
// list such as PossibleSelections belongs between single items, because a braced list cannot take
// in the elements of a vector. The parts are copied, since the elements of an initializer_list are
// const.
std::vector<DialogItemResource> Join(std::initializer_list<std::vector<DialogItemResource>> parts) {
  std::vector<DialogItemResource> items;
  for (const auto& part : parts) items.insert(items.end(), part.begin(), part.end());
  return items;
}

// The names are the keys for FindDialogResource, which takes the first match, so each must be
// unique. A name used in HelpCommands must also stay in step with its entry there. Within a dialog
// the order of the items is the reading order that DialogTexts gives back.
std::vector<DialogResource> BuildDialogs() {
  // "KEYS" has no entry in HelpCommands, so DialogForCommand does not lead to it and a caller has
  // to ask for it by name. The About box is written out in full instead of going through
  // HelpDialog, because it fills the two fields that function leaves blank; it therefore adds its
  // own OK button.
  return {
      HelpDialog(
          "DIALOG_1", "Frequency Analyses Help", 164, 43,
          {Text("Analyze how many Times Numbers were drawn during Indicated Number of Draws.")}),
      HelpDialog(
          "DIALOG_2", "Regression Analyses Help", 255, 163,
          {Text("Analyze Frequency and Regression of Drawings during Indicated Number of Draws."),
           Text("Colored Text show Regression Factor, Correlation Coefficient, and Frequency "
                "(Expected Frequency in Brackets) of Drawing for Indicated Number."),
           Text("Each Color is attributed to a Particular Number of Draws."),
           Text("Positive Regression Factor means Increasing the Number Drawing Frequency during "
                "Tested Number of Draws, Negative means Decreasing."),
           Text("Correlation Coefficient indicates how Closely the Line of Regression is Related "
                "to Actual Increasing or Decreasing of Drawing Frequency. In Brackets Correlation "
                "Coefficient shown in Percents. The Best Possible Correlation = 1 or -1 (100 %)."),
           Text("Graphic Representation of Regression for Particular Number of Draws is shown on "
                "Graph as a Colored Line. Vertical Lines show Actual Drawings."),
           Text("To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up "
                "'Number to Test' Menu.")}),
      HelpDialog("DIALOG_3", "Conjunction Analyses Help", 182, 69,
                 {Text("Analyze how many Times Numbers were drawn with Particular Number during "
                       "Indicated Number of Draws."),
                  Text("Select Number to test by Clicking the Left Mouse Button over the Number or "
                       "Vertical Line on Graph for that Number.")}),
      HelpDialog(
          "DIALOG_4", "'OVERDUE' Chart Analyses Help", 186, 86,
          {Text("Analyze which Numbers are 'OVERDUE' for Drawing and Should be drawn in Near "
                "Future, if there is a Tendency for the Frequencies to become 'Equal'."),
           Text("Numbers are rated from 0 to 10, 0 meaning very 'HOT' Number, drawn very Often "
                "Recently, and 10 meaning very 'COLD' Number, 'OVERDUE' for Drawing(?).")}),
      HelpDialog("DIALOG_5", "Frequency Chart Help", 187, 52,
                 {Text("Analyze Number of Times Numbers were drawn from Wednesday April 28, 1993 "
                       "to Selected Date."),
                  Text("First select End-Date for the Chart, then View the Chart.")}),
      HelpDialog("DIALOG_5A", "Frequency Chart - Select Date Help", 191, 149,
                 {Text("Analyze Number of Times Numbers were drawn from Wednesday April 28, 1993 "
                       "to Selected Date."),
                  Text("First select End-Date for the Chart."), Text("To select Date:"),
                  Text("Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, "
                       "or 1000 Draws Back or Forward, or/and"),
                  Text("Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 "
                       "Draws Back, 1 Draw Ahead,8 Draws Ahead, to First Entered Draw (Wednesday "
                       "April 28, 1993), or to Last Entered Draw."),
                  Text("When Date is selected click on 'View Chart' Button to View the Chart.")}),
      HelpDialog("DIALOG_5B", "Frequency Chart Help", 181, 42,
                 {Text("Analyze Number of Times Numbers were drawn from Wednesday April 28, 1993 "
                       "to Selected Date.")}),
      HelpDialog(
          "DIALOG_6", "'PATTERNS' Analyses Help", 197, 86,
          {Text("Analyze 'Patterns' composed from Past 312 Draws."),
           Text(
               "Each Small Vertical Magenta Line represents one Draw of a Number. Numbers are each "
               "in One Row of Magenta Lines. Indicated Number is Highlighted with Yellow Color."),
           Text("To change Indicated Number click the Left Mouse Button over the Row or Draw of "
                "Interest.")}),
      HelpDialog("DIALOG_7", "Enter New or Change Old Data Help", 132, 74,
                 {Text("Entering Numbers of New Draw or Changing Number(s) of Old Data."),
                  Text("First Select Date for Input, then Enter New or Change Old Number(s), and "
                       "Finally Save the Input.")}),
      HelpDialog(
          "DIALOG_7A", "Enter New or Change Old Data - Select Date Help", 207, 112,
          {Text("Enter New or Change Old Number(s) (up to 312 Draws Back)."),
           Text("First select Date for Changes."), Text("To select Date:"),
           Text("Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, "
                "1 Draw Ahead, 8 Draws Ahead, or to Last Entered Draw."),
           Text("When Date is selected click on 'Enter/Change Data' Button to do the Input.")}),
      HelpDialog(
          "DIALOG_7B", "Enter New or Change Old Data Help", 234, 130,
          {Text("Enter New or Change Old Numbers for Selected Date."),
           Text("New Numbers: to enter Number click Left Mouse Button over Number. Selected Number "
                "will be inside Red Rectangle."),
           Text("Old Numbers: to change Regular Number First deselect Unwanted Number by clicking "
                "Left Mouse Button over the Number. Red Rectangle should disappear. Select New "
                "Number by Clicking Left Mouse Button over Desired Number."),
           Text("Selected Number will be Inside a Red Rectangle."),
           Text("When done, and Input is Valid, Message: 'Data is VALID and CAN be Saved' appears. "
                "Now, save New Input by Clicking 'Save New Data and Exit' (top) Button. To abandon "
                "Entering just Click 'Exit without Saving' Button.")}),
      HelpDialog("DIALOG_8", "Archives and Trend Graph Help", 149, 63,
                 {Text("Analyze Frequency Trend Graph of Number Drawing from Selected Date."),
                  Text("First select Start-Date for Graph, then View the Graph.")}),
      HelpDialog("DIALOG_8A", "Archives and Trend Graph - Select Date Help", 190, 151,
                 {Text("Analyze Frequency Trend of Numbers Drawing from Selected Date."),
                  Text("First select Start-Date for the Graph."), Text("To select Date:"),
                  Text("Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, "
                       "or 1000 Draws Back or Forward, or/and"),
                  Text("Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 "
                       "Draws Back, 1 Draw Ahead, 8 Draws Ahead, to First Entered Draw (Wednesday "
                       "April 28, 1993), or to the Last Entered Draw."),
                  Text("When Date is Selected click on 'View Graph' Button to View the Graph.")}),
      HelpDialog(
          "DIALOG_8B", "Trend Graph Help", 169, 102,
          {Text("Graph shows Frequency Trend of Number Drawing between two Indicated Dates."),
           Text("When Red Line goes Up, it means the Frequency of Drawing a Particular Number was "
                "Increasing, when it goes Down, Frequency was Decreasing."),
           Text("To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up "
                "'Number to Test' Menu.")}),
      HelpDialog("DIALOG_9", "Skipping Habit Table Help", 217, 117,
                 Join({{Text("Analyze Skipping Habit of Drawing of Particular Number during "
                             "Indicated Number of Draws."),
                        Text("Select Number of Draws from 'Draws to Test' Pop-Up Menu.")},
                       PossibleSelections(),
                       {Text("To select Number for Testing use: Up/Dn Buttons, or choose a Number "
                             "from Pop-Up 'Number to Test' Menu.")}})),
      HelpDialog("DIALOG_0", "Random Number Generator Help", 163, 61,
                 {Text("Generate a Set of 5 Random Numbers."),
                  Text("To generate New Set of Random Numbers click on 'Generate New Random "
                       "Numbers' Button.")}),
      // F1 on the main window: the keys, two columns a line.
      HelpDialog(
          "KEYS", "Keyboard Help", 250, 190,
          {Columns({{0, "Alt or F10"}, {KeyColumn, "Menu bar: arrows walk it, Enter chooses"}}),
           Columns({{0, "Alt+letter"}, {KeyColumn, "Opens the menu of that letter"}}),
           Columns({{0, "Alt+Space"}, {KeyColumn, "System menu (Minimize, Close)"}}),
           Columns({{0, "Tab, Shift+Tab"}, {KeyColumn, "Focus to the next or last button"}}),
           Columns({{0, "Space, Enter"}, {KeyColumn, "Press the button with the focus"}}),
           Columns({{0, "Esc"}, {KeyColumn, "Exit the screen; close menu or box"}}),
           Columns({{0, "Up, Down, + -"}, {KeyColumn, "Number UP, Number DOWN"}}),
           Columns({{0, "1 to 5"}, {KeyColumn, "312, 156, 78, 39 or 20 Draws"}}),
           Columns({{0, "Left, Right"}, {KeyColumn, "Date: 1 Draw Back, 1 Draw Ahead"}}),
           Columns({{0, "PgUp, PgDn"}, {KeyColumn, "Date: 8 Draws Back, 8 Draws Ahead"}}),
           Columns({{0, "Home, End"}, {KeyColumn, "Date: First Draw, Last Draw"}}),
           Columns({{0, "Enter"}, {KeyColumn, "Date: view or enter the draw"}}),
           Columns({{0, "12 Space"}, {KeyColumn, "New Data: take or drop number 12"}}),
           Columns({{0, "F1"}, {KeyColumn, "Help of the open screen"}}),
           Columns({{0, "Shift+F1"}, {KeyColumn, "This table, from anywhere"}}),
           Columns({{0, "Ctrl+C"}, {KeyColumn, "Copy the figures (CSV)"}}),
           Columns({{0, "Ctrl+S"}, {KeyColumn, "Save a picture of the window"}})}),
      {"ABOUT",
       "About ",
       141,
       145,
       "System",
       10,
       {Frame({Centred("Quintara Lottery Analyzer"), Centred("Version 1.0"), Icon("QT"),
               Centred("for MS-Windows 3.0 and Up")}),
        OkButton()}},
  };
}

// Walks the items depth first and appends to texts without clearing it, which is what lets the
// call for a frame add to the same list as its caller.
void CollectTexts(const std::vector<DialogItemResource>& items,
                  std::vector<std::string_view>& texts) {
  for (const DialogItemResource& item : items) {
    // There is no default case: a new kind of item adds no text until it is given a case here.
    switch (item.kind) {
      case DialogItemKind::Text:
      case DialogItemKind::CentredText: texts.push_back(item.text); break;
      case DialogItemKind::Columns:
        // Cells are taken in stored order and their positions dropped, so a line of the keyboard
        // help gives two entries, the key and then what it does.
        for (const DialogCell& cell : item.cells) texts.push_back(cell.text);
        break;
      // The About box depends on this step: its name, version and platform lines are all inside
      // the frame, and without the descent it would give no texts.
      case DialogItemKind::Frame: CollectTexts(item.children, texts); break;
      // An icon's text is a picture name and a button's is its label, so neither "QT" nor "OK"
      // turns up among the texts.
      case DialogItemKind::Icon:
      case DialogItemKind::Button: break;
    }
  }
}

}  // namespace

// The table is built on the first call and not changed afterwards, so references and pointers into
// it stay good until the program ends. Initialising a local static is safe against several threads
// making that first call.
const std::vector<DialogResource>& DialogResources() {
  static const std::vector<DialogResource> dialogs = BuildDialogs();
  return dialogs;
}

// Gives a pointer into the shared table, which the caller must not delete, or nullptr when no name
// matches.
const DialogResource* FindDialogResource(std::string_view name) {
  for (const DialogResource& dialog : DialogResources()) {
    // The comparison has to disregard case: HelpCommands says "DIALOG_5a" and DialogForCommand
    // "About", where the table has "DIALOG_5A" and "ABOUT". An exact comparison would not find
    // those boxes.
    if (SameResourceName(dialog.name, name)) return &dialog;
  }
  return nullptr;
}

// Leaves out the caption, which is not an item. DIALOG_9 gives 10 texts: two in front, 3 + 3 + 1
// cells of the possible selections and one after them. The views point at the literals, so they do
// not depend on the dialog object passed in.
std::vector<std::string_view> DialogTexts(const DialogResource& dialog) {
  std::vector<std::string_view> texts;
  CollectTexts(dialog.items, texts);
  return texts;
}

// Pairs each help command with the name of its dialog. The four-digit commands are the three-digit
// one with a 1 or 2 added, as 113 for DIALOG_5 leads to 1131 for 5a and 1132 for 5b. A new help
// dialog needs an entry here as well as in BuildDialogs, or its command finds nothing.
const std::vector<DialogCommand>& HelpCommands() {
  // The names are the ones the windows ask for.
  static const std::vector<DialogCommand> commands = {
      {109, "DIALOG_1"},   {110, "DIALOG_2"},   {111, "DIALOG_3"},   {112, "DIALOG_4"},
      {113, "DIALOG_5"},   {1131, "DIALOG_5a"}, {1132, "DIALOG_5b"}, {114, "DIALOG_6"},
      {115, "DIALOG_7"},   {1151, "DIALOG_7a"}, {1152, "DIALOG_7b"}, {116, "DIALOG_8"},
      {1161, "DIALOG_8a"}, {1162, "DIALOG_8b"}, {117, "DIALOG_9"},   {118, "DIALOG_0"},
  };
  return commands;
}

// Gives only the name; the caller looks the dialog up with FindDialogResource, so 1131 becomes
// "DIALOG_5a" and then the entry DIALOG_5A. For a command that opens no dialog the view is empty,
// which lets a caller tell such commands apart.
std::string_view DialogForCommand(int command) {
  // About is tested by itself because HelpCommands lists the help dialogs only.
  if (command == AboutCommand) return "About";
  for (const DialogCommand& entry : HelpCommands()) {
    if (entry.command == command) return entry.dialog;
  }
  return {};
}
