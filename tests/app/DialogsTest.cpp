// The help dialogs and About over the main window: captions, sizes, texts, closing, goldens.
#include <string>
#include <string_view>

#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/HeadlessDriver.h"
#include "resources/DialogResources.h"
#include "support/Golden.h"
#include "support/ProgramFixture.h"

namespace {

// Both tests walk the rows in order, so a new row gets all the checks and needs a golden picture
// of its own.
struct DialogCase {
  int command;
  const char* caption;
  int width, height;  // dialog units
  const char* golden;
  bool onMainMenu;  // the others open when the command is sent to the main window
};

const DialogCase Dialogs[] = {
    {109, "Frequency Analyses Help", 164, 43, "app_dialog_1", true},
    {110, "Regression Analyses Help", 255, 163, "app_dialog_2", true},
    {111, "Conjunction Analyses Help", 182, 69, "app_dialog_3", true},
    {112, "'OVERDUE' Chart Analyses Help", 186, 86, "app_dialog_4", true},
    {113, "Frequency Chart Help", 187, 52, "app_dialog_5", true},
    {1131, "Frequency Chart - Select Date Help", 191, 149, "app_dialog_5a", false},
    {1132, "Frequency Chart Help", 181, 42, "app_dialog_5b", false},
    {114, "'PATTERNS' Analyses Help", 197, 86, "app_dialog_6", true},
    {115, "Enter New or Change Old Data Help", 132, 74, "app_dialog_7", true},
    {1151, "Enter New or Change Old Data - Select Date Help", 207, 112, "app_dialog_7a", false},
    {1152, "Enter New or Change Old Data Help", 234, 130, "app_dialog_7b", false},
    {116, "Archives and Trend Graph Help", 149, 63, "app_dialog_8", true},
    {1161, "Archives and Trend Graph - Select Date Help", 190, 151, "app_dialog_8a", false},
    {1162, "Trend Graph Help", 169, 102, "app_dialog_8b", false},
    {117, "Skipping Habit Table Help", 217, 117, "app_dialog_9", true},
    {118, "Random Number Generator Help", 163, 61, "app_dialog_0", true},
    {12, "About ", 141, 145, "app_dialog_about", true},
};

// The words of texts in order, whatever the line breaks.
std::string Words(const std::vector<std::string>& texts) {
  // Leading spaces are dropped, a run of spaces counts as one and the end of a text counts as a
  // space: {"a  b", "c"} and {"a", "b c"} both give "a b c ". Other characters, a newline among
  // them, are kept.
  std::string out;
  for (const std::string& t : texts) {
    for (char c : t) {
      if (c == ' ') {
        if (!out.empty() && out.back() != ' ') out += ' ';
      } else {
        out += c;
      }
    }
    // A text that ends in a space already has its separator, and an empty text adds none.
    if (!out.empty() && out.back() != ' ') out += ' ';
  }
  return out;
}

class DialogsTest : public ProgramTest {
 protected:
  TWindow* Main() { return desktop().MainWindow(); }
  // Leaves the dialog open; the caller closes it before the next row.
  void Open(const DialogCase& c) {
    if (c.onMainMenu) {
      Choose(c.command);
    } else {
      desktop().SendCommand(Main(), c.command);
      desktop().RunUntilIdle();
    }
  }
};

TEST_F(DialogsTest, EachOpensOverTheMainWindowAndOkLeavesItAsItWas) {
  for (const DialogCase& c : Dialogs) {
    SCOPED_TRACE(testing::Message() << "command " << c.command);
    // Copies taken before the dialog opens, to compare pixel by pixel once it has closed.
    const Surface frameBefore = Frame();
    const Surface clientBefore = Main()->Client();
    Open(c);
    TDialog* dialog = desktop().Dialog();
    // A failed ASSERT ends the whole test, the remaining rows included, because the lines below
    // use the pointer.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Title(), c.caption);
    EXPECT_EQ(dialog->Parent(), Main());
    EXPECT_EQ(desktop().Focus(), dialog);
    // A dialog unit is two pixels in both directions here: 164 by 43 units must give a client area
    // of 328 by 86.
    EXPECT_EQ(dialog->ClientBounds(), (Rect{0, 0, 2 * c.width, 2 * c.height}));
    EXPECT_TRUE(dialog->Fits()) << "every text inside the dialog, above its button";
    ASSERT_NE(dialog->FindButton(1), nullptr);
    EXPECT_EQ(dialog->FindButton(1)->Caption(), "OK");

    // The texts as the resource has them, none lost in the wrapping.
    const DialogResource* resource = FindDialogResource(DialogForCommand(c.command));
    ASSERT_NE(resource, nullptr);
    std::vector<std::string> expected, placed;
    for (std::string_view t : DialogTexts(*resource)) expected.emplace_back(t);
    for (const auto& t : dialog->Texts()) placed.push_back(t.text);
    // Wrapping may spread one resource text over several placed lines, so the lists are compared
    // as running words, not entry by entry.
    EXPECT_EQ(Words(placed), Words(expected));

    // Kept now, since the dialog is gone after OK.
    const Rect covered = dialog->FrameRect();
    ASSERT_TRUE(Drive(desktop()).PressOk());
    EXPECT_EQ(desktop().Dialog(), nullptr);
    // The main window repaints what the dialog uncovered.
    const Rect update = Main()->UpdateRect();
    const Point o = Main()->ClientOrigin();
    // The dialog's frame is in screen coordinates and the update rectangle in client coordinates,
    // so the client origin is taken off: a left edge of 100 with the origin at 4 becomes 96.
    EXPECT_EQ(update, (Rect{covered.left - o.x, covered.top - o.y, covered.right - o.x,
                            covered.bottom - o.y}));
    EXPECT_TRUE(Main()->UpdateErases());
    desktop().RunUntilIdle();
    const Surface frameAfter = Frame();
    EXPECT_EQ(frameAfter.Pixels(), frameBefore.Pixels());
    EXPECT_EQ(Main()->Client().Pixels(), clientBefore.Pixels());
    EXPECT_EQ(ScreenState, ss_MainWindow);
  }
}

TEST_F(DialogsTest, Goldens) {
  for (const DialogCase& c : Dialogs) {
    SCOPED_TRACE(testing::Message() << "command " << c.command);
    Open(c);
    ASSERT_NE(desktop().Dialog(), nullptr);
    EXPECT_GOLDEN(Frame(), c.golden);
    // Closed before the next row opens, so a golden shows a single dialog.
    Ok();
  }
}

}  // namespace
