// Message tables and command routing: own table first, inheritance, focus routing, synchronous
// sends.
#include "FrameworkTestWindows.h"

namespace {

struct DispatchCase {
  const char* name;
  bool ownTable;  // dispatch to a window whose class has its own table
  Message message;
  const char* expected;  // journal entry, or "" when the message must be ignored
};

void PrintTo(const DispatchCase& c, std::ostream* os) {
  *os << c.name;
}

class MessageTableCases : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(MessageTableCases, FindsOwnBindingFirstThenInherited) {
  const DispatchCase& c = GetParam();
  Journal journal;
  TBaseWindow base(nullptr, "W", journal);
  TOwnTableWindow own(nullptr, "W", journal);
  TWindow& window = c.ownTable ? static_cast<TWindow&>(own) : base;

  const bool handled = window.Dispatch(c.message);

  if (std::string(c.expected).empty()) {
    EXPECT_FALSE(handled);
    EXPECT_TRUE(journal.empty());
  } else {
    EXPECT_TRUE(handled);
    EXPECT_EQ(journal, Journal{c.expected});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bindings, MessageTableCases,
    ::testing::Values(
        DispatchCase{
            "OwnOverridesInherited", true, {MessageKind::Button, 1000, {}}, "W own button 1000"},
        DispatchCase{
            "BaseKeepsItsBinding", false, {MessageKind::Button, 1000, {}}, "W base button 1000"},
        DispatchCase{
            "InheritedRangeStillUsed", true, {MessageKind::Button, 1009, {}}, "W base button 1009"},
        DispatchCase{
            "InheritedCommandRange", true, {MessageKind::Command, 626, {}}, "W base command 626"},
        DispatchCase{"IdPastTheRangeIgnored", true, {MessageKind::Button, 1011, {}}, ""},
        DispatchCase{"ButtonIdIsNotACommand", false, {MessageKind::Command, 1000, {}}, ""},
        DispatchCase{"CommandIdIsNotAButton", false, {MessageKind::Button, 601, {}}, ""},
        DispatchCase{"NoClickBindingInBase", false, {MessageKind::LButtonDown, 0, {5, 5}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageTable, LButtonDownCarriesTheClientPoint) {
  Journal journal;
  TOwnTableWindow window(nullptr, "W", journal);
  EXPECT_TRUE(window.Dispatch({MessageKind::LButtonDown, 0, {17, 230}}));
  EXPECT_EQ(window.clicks, (std::vector<Point>{{17, 230}}));
}

class CommandRouting : public DesktopTest {};

TEST_F(CommandRouting, MenuChoiceAndSentCommandReachTheFocusScreen) {
  OpenScreen(main, "Screen");
  ASSERT_TRUE(desktop.ChooseMenuItem(602));
  SendMessage(main, WM_COMMAND, 605, 0);
  EXPECT_EQ(journal, (Journal{"Screen base command 602", "Screen base command 605"}));
}

TEST_F(CommandRouting, WithoutAScreenTheMainWindowHandlesIt) {
  SendMessage(main, WM_COMMAND, 605, 0);
  EXPECT_EQ(journal, Journal{"Main base command 605"});
}

TEST_F(CommandRouting, WalksUpFromAFocusWindowWithoutABinding) {
  TBaseWindow* screen = OpenScreen(main, "Screen");
  // A window with the empty table on top: the command goes on to its parent, the screen.
  OpenWindow(std::make_unique<TWindow>(screen, "Plain"));
  SendMessage(main, WM_COMMAND, 605, 0);
  EXPECT_EQ(journal, Journal{"Screen base command 605"});
}

TEST_F(CommandRouting, SendMessageHasRunTheHandlerWhenItReturns) {
  OpenScreen(main, "Screen");
  SendMessage(main, WM_COMMAND, 700, 0);  // its handler sends 600 in turn
  EXPECT_EQ(journal,
            (Journal{"Screen sends 600", "Screen base command 600", "Screen send returned"}));
}

TEST_F(CommandRouting, ButtonPressGoesToTheButtonsOwnWindow) {
  TOwnTableWindow* screen = OpenScreen<TOwnTableWindow>(main, "Screen");
  screen->AddButton(1000, "Save", 10, 10, 100, 30);
  screen->AddButton(1004, "Other", 10, 50, 100, 30);
  ASSERT_TRUE(desktop.PressButton(1000));
  ASSERT_TRUE(desktop.PressButton(1004));
  EXPECT_EQ(journal, (Journal{"Screen own button 1000", "Screen base button 1004"}));
  EXPECT_FALSE(desktop.PressButton(1005));  // no such button on the top window
}

TEST_F(CommandRouting, ClickInTheClientAreaIsALButtonDownInClientCoordinates) {
  TOwnTableWindow* screen = OpenScreen<TOwnTableWindow>(main, "Screen");
  ASSERT_TRUE(desktop.Click({75, 143}));
  desktop.Dispatch(MouseDown{{1 + 637, 39 + 439}});
  desktop.Dispatch(MouseUp{{1 + 637, 39 + 439}});
  EXPECT_EQ(screen->clicks, (std::vector<Point>{{75, 143}, {637, 439}}));
  EXPECT_FALSE(desktop.Click({638, 0}));  // outside the client area
}

TEST_F(CommandRouting, HandlerMayCloseItsOwnWindow) {
  TBaseWindow* screen = OpenScreen(main, "Screen");
  SendMessage(screen, WM_COMMAND, 500, 0);
  EXPECT_EQ(desktop.TopWindow(), main);
  EXPECT_EQ(journal, Journal{"Screen destroyed"});
}

TEST_F(CommandRouting, ClosingTheMainWindowDestroysTheScreensAboveItFirst) {
  TBaseWindow* screen = OpenScreen(main, "Screen");
  OpenScreen(screen, "Chart");
  main->CloseWindow();
  EXPECT_EQ(desktop.MainWindow(), nullptr);
  EXPECT_EQ(journal, (Journal{"Chart destroyed", "Screen destroyed", "Main destroyed"}));
}

}  // namespace
