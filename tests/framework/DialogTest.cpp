// Modal dialogs: templates and their layout, centring, taking all input, closing and repaint.
#include "FrameworkTestWindows.h"
#include "canvas/Font.h"
#include "framework/HeadlessDriver.h"
#include "framework/WindowFrame.h"

namespace {

// The expected widths come from TextWidth itself, so these cases hold for whatever metrics the
// font has. The limit is inclusive: a line exactly as wide as the limit stays whole, and one pixel
// less pushes "Times" to the next line, which in turn pushes "drawn" to a third.
TEST(WrapText, BreaksBetweenWordsWithinTheWidth) {
  const std::string text = "Analyze how many Times Numbers were drawn";
  const int width = TextWidth("Analyze how many Times");
  EXPECT_EQ(WrapText(text, width),
            (std::vector<std::string>{"Analyze how many Times", "Numbers were drawn"}));
  EXPECT_EQ(WrapText(text, width - 1),
            (std::vector<std::string>{"Analyze how many", "Times Numbers were", "drawn"}));
  // A word wider than the line is broken: after a '/' where one fits, else where it must.
  // (Digits are all one width.)
  EXPECT_EQ(WrapText("12345", TextWidth("12")), (std::vector<std::string>{"12", "34", "5"}));
  // "2345" does not fit beside "1" nor on a line of its own, so it is cut after three digits. The
  // leftover "5" is not left alone: the next word still joins its line.
  EXPECT_EQ(WrapText("1 2345 6", TextWidth("123")), (std::vector<std::string>{"1", "234", "5 6"}));
  // One pixel short of the whole word, the break goes after the slash, although a forced break
  // would have fitted more digits on the first line.
  EXPECT_EQ(WrapText("1/2345678", TextWidth("1/2345678") - 1),
            (std::vector<std::string>{"1/", "2345678"}));
  // Each line takes at least one character even when none fits, so wrapping always ends. Here that
  // gives 11 lines for 11 letters.
  EXPECT_EQ(WrapText("Unbreakable", 1).size(), std::string("Unbreakable").size());
  // Empty text gives one empty line, not an empty list.
  EXPECT_EQ(WrapText("", 100), std::vector<std::string>{""});
}

// Puts a screen with one button over the main window, so that a test can tell whether input or a
// repaint gets past the dialog to what lies beneath.
class Dialogs : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    screen = OpenScreen(main, "Screen");
    screen->AddButton(1003, "Button", 10, 10, 100, 30);
    // The first paint must have happened before the counters are cleared, or it would be counted
    // among the repaints that the tests expect from closing a dialog or popup.
    desktop.RunUntilIdle();
    screen->paints = 0;
    journal.clear();
  }
  // Gives null when ExecDialog refuses. Otherwise the pending painting is done first, so the
  // caller can read frame pixels at once. The dialog was handed over to the framework, so the
  // pointer must not be used after the dialog closes.
  TDialog* Open(const char* name) {
    if (!ExecDialog(std::make_unique<TDialog>(screen, name))) return nullptr;
    desktop.RunUntilIdle();
    return desktop.Dialog();
  }
  TBaseWindow* screen = nullptr;
};

TEST_F(Dialogs, OpensCentredWithItsCaptionTextAndOkButton) {
  // The fixture's provider knows only "DIALOG_1" and compares exactly, so this spelling also
  // checks that the lookup ignores case.
  TDialog* dialog = Open("Dialog_1");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(desktop.Focus(), dialog);
  // A dialog takes the focus but does not count as the top window; that remains the screen below
  // it.
  EXPECT_EQ(desktop.TopWindow(), screen);
  EXPECT_EQ(dialog->Client().Width(), 300);  // 150 x 60 dialog units
  EXPECT_EQ(dialog->Client().Height(), 120);

  const Rect r = dialog->FrameRect();
  EXPECT_EQ(r.left, FrameWidth - r.right);  // centred
  // An odd number of spare rows cannot be split evenly, hence the one pixel of tolerance.
  EXPECT_LE(std::abs(r.top - (FrameHeight - r.bottom)), 1);
  EXPECT_EQ(FrameAt(r.left, r.top + 30), Black);
  EXPECT_EQ(FrameAt(dialog->CaptionArea().left + 40, dialog->CaptionArea().top + 1), Navy);
  EXPECT_EQ(FrameAt(40, 2), White) << "the screen's caption is inactive beneath the dialog";

  ASSERT_EQ(dialog->Texts().size(), 1u);
  EXPECT_EQ(dialog->Texts()[0].text, "Some help text.");
  EXPECT_TRUE(dialog->Fits());
  const TButton* ok = dialog->FindButton(IDOK);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->Caption(), "OK");
  // Equal space to the left and right means the button is centred in the client area.
  EXPECT_EQ(ok->Bounds().left, dialog->Client().Width() - ok->Bounds().right);
  EXPECT_LT(ok->Bounds().bottom, dialog->Client().Height());
  // Text positions are relative to the dialog's client area, so the client origin is added to find
  // them in the frame. One row is scanned over 40 pixels because which of them a glyph inks
  // depends on the font.
  const Point text = dialog->Texts()[0].at;
  const Point origin = dialog->ClientOrigin();
  bool inked = false;
  for (int x = 0; x < 40; ++x)
    inked = inked || FrameAt(origin.x + text.x + x, origin.y + text.y + 5) == Black;
  EXPECT_TRUE(inked) << "the text is drawn in the dialog";
}

// The provider has no such template, so ExecDialog reports failure and the focus stays where it
// was.
TEST_F(Dialogs, MissingResourceOpensNothing) {
  EXPECT_EQ(Open("DIALOG_2"), nullptr);
  EXPECT_EQ(desktop.Focus(), screen);
}

TEST_F(Dialogs, TakesAllInputWhileOpen) {
  ASSERT_NE(Open("DIALOG_1"), nullptr);
  // The driver refuses each step while the dialog is open. The raw events below then check that
  // the desktop itself holds input back, not just the driver.
  EXPECT_FALSE(Drive(desktop).PressButton(1003));
  EXPECT_FALSE(Drive(desktop).ChooseMenuItem(601));
  EXPECT_FALSE(Drive(desktop).Click({300, 300}));
  // With the client origin at (1,39), this frame point is client (59,26), well inside the button
  // at 10..110 by 10..40.
  desktop.Dispatch(MouseDown{{60, 65}});  // the screen's button, by hand
  desktop.Dispatch(MouseUp{{60, 65}});
  desktop.Dispatch(MouseDown{{20, 30}});  // its menu bar
  EXPECT_TRUE(desktop.Popups().empty());
  // A press that got through would have left a "base button 1003" entry here.
  EXPECT_TRUE(journal.empty());
  EXPECT_NE(desktop.Dialog(), nullptr);
}

// The ways to dismiss a dialog. OkStep goes through the driver, the others through raw mouse and
// key events. A new value also needs a name below, a case in the test and a place in the
// instantiation list.
enum class CloseBy { OkStep, OkClick, Enter, Escape, SystemMenu };

const char* CloseByName(CloseBy way) {
  switch (way) {
    case CloseBy::OkStep: return "OkStep";
    case CloseBy::OkClick: return "OkClick";
    case CloseBy::Enter: return "Enter";
    case CloseBy::Escape: return "Escape";
    case CloseBy::SystemMenu: return "SystemMenu";
  }
  // Reached only by a value outside the enum; it gives every path a return value.
  return "?";
}
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// CloseBy for failures to show the name.
void PrintTo(CloseBy way, std::ostream* os) {
  *os << CloseByName(way);
}

class DialogClosing : public Dialogs, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(DialogClosing, ClosesAndTheScreenBeneathRepaintsWhatItCovered) {
  TDialog* dialog = Open("DIALOG_1");
  ASSERT_NE(dialog, nullptr);
  // Taken before closing, because the dialog may no longer be read afterwards.
  const Rect covered = dialog->FrameRect();
  switch (GetParam()) {
    case CloseBy::OkStep: EXPECT_TRUE(Drive(desktop).PressOk()); break;
    case CloseBy::OkClick: {
      // Button bounds are relative to the client area while mouse events carry frame coordinates,
      // so the client origin is added, plus 5 to land inside the edge.
      const Rect ok = dialog->FindButton(IDOK)->Bounds();
      const Point at{dialog->ClientOrigin().x + ok.left + 5, dialog->ClientOrigin().y + ok.top + 5};
      desktop.Dispatch(MouseDown{at});
      desktop.Dispatch(MouseUp{at});
      break;
    }
    case CloseBy::Enter: desktop.Dispatch(KeyDown{Key::Enter}); break;
    case CloseBy::Escape: desktop.Dispatch(KeyDown{Key::Escape}); break;
    // One press and release does it all: pressing the system box opens the menu, and releasing
    // over an item chooses it. This dialog's menu has Close as its first item.
    case CloseBy::SystemMenu: {
      const Rect box = SystemBoxRect(dialog->CaptionArea());
      desktop.Dispatch(MouseDown{{box.left + 5, box.top + 5}});
      // Stops here if no menu opened, since the next line reads the first popup.
      ASSERT_EQ(desktop.Popups().size(), 1u);
      const Rect close = PopupItemRect(desktop.Popups()[0].rect, 0);
      desktop.Dispatch(MouseUp{{close.left + 5, close.top + 5}});
      break;
    }
  }
  // Dialog and focus change at once, while the repaint waits until the desktop is run to idle.
  EXPECT_EQ(desktop.Dialog(), nullptr);
  EXPECT_EQ(desktop.Focus(), screen);
  desktop.RunUntilIdle();
  EXPECT_EQ(screen->paints, 1);
  // The area handed to Paint is in client coordinates, so the frame rectangle is shifted by the
  // client origin (1,39). It must be exactly what the dialog covered, not the whole client area.
  EXPECT_EQ(screen->lastArea,
            (Rect{covered.left - 1, covered.top - 39, covered.right - 1, covered.bottom - 39}));
  EXPECT_FALSE(Drive(desktop).PressOk()) << "no dialog left to press OK on";
  // The same button that was refused while a dialog was open answers again.
  EXPECT_TRUE(Drive(desktop).PressButton(1003));
}

INSTANTIATE_TEST_SUITE_P(Ways, DialogClosing,
                         ::testing::Values(CloseBy::OkStep, CloseBy::OkClick, CloseBy::Enter,
                                           CloseBy::Escape, CloseBy::SystemMenu),
                         [](const auto& info) { return std::string(CloseByName(info.param)); });

// The dialog's system menu reaches past a dialog this small, over the screen beneath it.
TEST_F(Dialogs, APopupClosedOverTheDialogRepaintsTheScreenBeneathIt) {
  // At two pixels per dialog unit the client area is only 40 by 20 pixels. The template is passed
  // directly, so no resource is needed.
  ASSERT_TRUE(ExecDialog(std::make_unique<TDialog>(screen, DialogTemplate{"Tiny", 20, 10, {}})));
  desktop.RunUntilIdle();
  TDialog* dialog = desktop.Dialog();
  ASSERT_NE(dialog, nullptr);
  screen->paintColour = Cyan;  // a repaint shows, the first paint was Green

  const Rect box = SystemBoxRect(dialog->CaptionArea());
  desktop.Dispatch(MouseDown{{box.left + 5, box.top + 5}});
  ASSERT_EQ(desktop.Popups().size(), 1u);
  const Rect popup = desktop.Popups()[0].rect;
  // If the popup lay wholly inside the dialog, the loop below would skip every pixel and prove
  // nothing.
  ASSERT_FALSE(Intersect(popup, dialog->FrameRect()) == popup) << "the popup sticks out";
  // Escape goes to the open popup first; the dialog stays, as checked below.
  desktop.Dispatch(KeyDown{Key::Escape});
  ASSERT_TRUE(desktop.Popups().empty());
  desktop.RunUntilIdle();

  EXPECT_EQ(desktop.Dialog(), dialog);
  EXPECT_EQ(screen->paints, 1);
  const Surface& after = desktop.Frame();
  for (int y = popup.top; y < popup.bottom; ++y) {
    for (int x = popup.left; x < popup.right; ++x) {
      // These pixels belong to the dialog, which stands above the screen.
      if (dialog->FrameRect().Contains({x, y})) continue;
      ASSERT_EQ(after.At(x, y), Cyan) << "repainted at " << x << "," << y;
    }
  }
}

// With neither dialog nor popup open, the keys are dropped: they send the screen no message and do
// not close it.
TEST_F(Dialogs, KeysWithoutADialogDoNothing) {
  desktop.Dispatch(KeyDown{Key::Enter});
  desktop.Dispatch(KeyDown{Key::Escape});
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(desktop.Focus(), screen);
}

TEST_F(Dialogs, FramedCentredPictureAndColumnLayout) {
  Surface icon(32, 32, Red);
  DialogTemplate t{"About ",
                   141,
                   145,
                   {DialogFrame({DialogCentredText("Title Line"), DialogPicture(icon),
                                 DialogCentredText("last")}),
                    DialogColumns({{0, "Choices:"}, {30, "1. One"}, {80, "2. Two"}})}};
  ASSERT_TRUE(ExecDialog(std::make_unique<TDialog>(screen, std::move(t))));
  desktop.RunUntilIdle();
  const TDialog* dialog = desktop.Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Title(), "About ");
  // Two centred texts and three columns, in template order. The picture is not a text and takes no
  // index.
  ASSERT_EQ(dialog->Texts().size(), 5u);
  const int width = dialog->Client().Width();

  const auto& title = dialog->Texts()[0];
  // Halving the text and client widths may round, so one pixel either way is accepted.
  EXPECT_NEAR(title.at.x + TextWidth(title.text) / 2.0, width / 2.0, 1.0);
  // The picture centred between the two texts, as drawn.
  const Surface& client = dialog->Client();
  const int pictureTop = title.at.y + FontCellHeight + 4;
  EXPECT_EQ(client.At(width / 2, pictureTop + 16), Red);
  // The 32 pixels run from width / 2 - 16 to width / 2 + 15. At a width of 282 that is 125 to 156,
  // so the pixels at 124 and 157 must not be red.
  EXPECT_EQ(client.At(width / 2 - 16, pictureTop), Red);
  EXPECT_NE(client.At(width / 2 - 17, pictureTop), Red);
  EXPECT_NE(client.At(width / 2 + 16, pictureTop), Red);
  EXPECT_GE(dialog->Texts()[1].at.y, pictureTop + 32);

  // A black frame around the three, the columns below it at their dialog-unit stops.
  EXPECT_EQ(client.At(8, title.at.y - 2), Black);
  // The right side mirrors the left one: both lines stand 8 pixels in from the client edge.
  EXPECT_EQ(client.At(width - 9, dialog->Texts()[1].at.y), Black);
  const int rowY = dialog->Texts()[2].at.y;
  EXPECT_GT(rowY, dialog->Texts()[1].at.y + FontCellHeight);
  EXPECT_EQ(dialog->Texts()[2].at.x, 8);
  // Stops of 30 and 80 units become 60 and 160 pixels, counted from the 8 pixel margin, so the
  // columns start at x 8, 68 and 168.
  EXPECT_EQ(dialog->Texts()[3].at, (Point{8 + 60, rowY}));
  EXPECT_EQ(dialog->Texts()[4].at, (Point{8 + 160, rowY}));
  EXPECT_TRUE(dialog->Fits());
}

TEST_F(Dialogs, LastFrameFillsTheRoomAboveTheButtonWithItsItemsSpreadEvenly) {
  DialogTemplate t{
      "About ",
      141,
      145,
      {DialogFrame({DialogCentredText("A"), DialogCentredText("B"), DialogCentredText("C")})}};
  // Layout is complete once the dialog is constructed, so it can be measured without being opened.
  TDialog dialog(screen, std::move(t));
  ASSERT_EQ(dialog.Texts().size(), 3u);
  const int okTop = dialog.FindButton(IDOK)->Bounds().top;
  EXPECT_LT(dialog.ContentBottom(), okTop);
  EXPECT_GT(dialog.ContentBottom(), okTop - 16) << "the frame reaches down to the button row";
  const int frameTop = 4;
  const int gapAbove = dialog.Texts()[0].at.y - frameTop;
  // Each gap runs from the bottom of one text cell to the top of the next, so the cell height is
  // taken off. Three texts leave four gaps, two of them against the frame.
  const int gapBetween = dialog.Texts()[1].at.y - (dialog.Texts()[0].at.y + FontCellHeight);
  const int gapBelow = dialog.ContentBottom() - (dialog.Texts()[2].at.y + FontCellHeight);
  // A large gap tells spreading from plain stacking, which could also have equal gaps. The 2
  // pixels of tolerance below absorb the remainder of the division.
  EXPECT_GT(gapBetween, 40);
  EXPECT_NEAR(gapAbove, gapBetween, 2);
  EXPECT_NEAR(gapBelow, gapBetween, 2);
  EXPECT_TRUE(dialog.Fits());
}

// The client area is 120 by 60 pixels here. Too much content does not make construction fail; Fits
// reports it.
TEST_F(Dialogs, TooMuchTextDoesNotFit) {
  DialogTemplate t{"Small", 60, 30, {DialogText("Far too much text for a dialog this small.")}};
  TDialog dialog(screen, std::move(t));
  EXPECT_FALSE(dialog.Fits());
}

TEST_F(Dialogs, MessageBoxShowsTheTextAndClosesWithOk) {
  const std::string text = "The draw could not be saved: the history file is not writable.";
  ASSERT_TRUE(MessageBox(screen, "Save", text));
  desktop.RunUntilIdle();
  const TDialog* box = desktop.Dialog();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Title(), "Save");
  std::string shown;
  // Wrapping drops the space at each line break, so joining the lines with one space must give
  // back the original text.
  for (const auto& line : box->Texts()) shown += (shown.empty() ? "" : " ") + line.text;
  EXPECT_EQ(shown, text);
  EXPECT_TRUE(box->Fits());
  EXPECT_LE(box->FrameRect().right, FrameWidth);
  EXPECT_TRUE(Drive(desktop).PressOk());
  EXPECT_EQ(desktop.Dialog(), nullptr);
}

// A message naming a very long data path stays inside its dialog and the frame: the path is
// broken over lines, and a text too long even for that is shortened in the middle.
TEST_F(Dialogs, AMessageWithALongPathStaysInsideItsDialog) {
  // The piece is 22 characters long, so the loop stops after 24 of them, at 528 characters. No
  // space occurs in the path, so it can only be broken inside.
  std::string path;
  while (path.size() < 512) path += "/very-long-folder-name";
  const std::string wrapped = "The draw was not saved: history file " + path + ": the disk is full";
  std::string huge = "Refused:";
  // Twelve paths, each after a space, make over 6300 characters, too many to show in full.
  for (int i = 0; i < 12; ++i) huge += " " + path;
  for (const std::string& text : {wrapped, huge}) {
    // Names the failing text by its length, as the text itself would swamp the output.
    SCOPED_TRACE(text.size());
    ASSERT_TRUE(MessageBox(screen, "Save", text));
    desktop.RunUntilIdle();
    const TDialog* box = desktop.Dialog();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Fits());
    const Rect r = box->FrameRect();
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, FrameWidth);
    EXPECT_LE(r.bottom, FrameHeight);
    std::string shown;
    for (const auto& line : box->Texts()) {
      EXPECT_LE(TextWidth(line.text), line.width) << line.text;
      // Joined without a separator, so a path broken across lines comes back whole. Spaces dropped
      // at line ends stay lost, which is why the checks below look for parts and not for the full
      // text.
      shown += line.text;
    }
    if (text == wrapped) {
      // Every character is still there, the path unbroken but for the line ends.
      EXPECT_NE(shown.find(path + ":"), std::string::npos) << shown;
    } else {
      EXPECT_NE(shown.find("..."), std::string::npos) << shown;
      // The start of the message survives the shortening. No space follows the colon because the
      // path began a new line there.
      EXPECT_TRUE(shown.starts_with("Refused:/very-long")) << shown;
    }
    // Each round closes its own box, so the next message opens over the bare screen again.
    EXPECT_TRUE(Drive(desktop).PressOk());
  }
}

}  // namespace
