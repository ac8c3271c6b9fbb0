// Message tables and command routing: own table first, inheritance, focus routing, synchronous
// sends.
#include <algorithm>

#include "FrameworkTestWindows.h"
#include "framework/HeadlessDriver.h"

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

// Closes itself in a handler and reads its own members afterwards; its destructor says when it
// was freed.
class TSelfClosingWindow : public TBaseWindow {
 public:
  using TBaseWindow::TBaseWindow;
  ~TSelfClosingWindow() override { journal.push_back(Title() + " freed"); }

  const MessageTable& GetMessageTable() const override {
    static const MessageTable table(TBaseWindow::GetMessageTable(),
                                    {OnCommand(501, &TSelfClosingWindow::CloseThenRead)});
    return table;
  }

 private:
  void CloseThenRead() {
    Journal& log = journal;  // outlives the window
    const std::string freed = Title() + " freed";
    CloseWindow();
    if (std::find(log.begin(), log.end(), freed) != log.end()) {
      log.push_back("freed inside its own handler");
      return;  // reading a member now would use freed memory
    }
    log.push_back(Title() + " reads its title after closing");
  }
};

TEST_F(CommandRouting, MenuChoiceAndSentCommandReachTheFocusScreen) {
  OpenScreen(main, "Screen");
  ASSERT_TRUE(Drive(desktop).ChooseMenuItem(602));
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
  // Sent to that window itself, the command stops there unhandled.
  journal.clear();
  SendMessage(desktop.Focus(), WM_COMMAND, 605, 0);
  EXPECT_TRUE(journal.empty()) << journal.front();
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
  ASSERT_TRUE(Drive(desktop).PressButton(1000));
  ASSERT_TRUE(Drive(desktop).PressButton(1004));
  EXPECT_EQ(journal, (Journal{"Screen own button 1000", "Screen base button 1004"}));
  EXPECT_FALSE(Drive(desktop).PressButton(1005));  // no such button on the top window
}

TEST_F(CommandRouting, ClickInTheClientAreaIsALButtonDownInClientCoordinates) {
  TOwnTableWindow* screen = OpenScreen<TOwnTableWindow>(main, "Screen");
  ASSERT_TRUE(Drive(desktop).Click({75, 143}));
  desktop.Dispatch(MouseDown{{1 + 637, 39 + 439}});
  desktop.Dispatch(MouseUp{{1 + 637, 39 + 439}});
  EXPECT_EQ(screen->clicks, (std::vector<Point>{{75, 143}, {637, 439}}));
  EXPECT_FALSE(Drive(desktop).Click({638, 0}));  // outside the client area
}

TEST_F(CommandRouting, HandlerMayCloseItsOwnWindow) {
  TBaseWindow* screen = OpenScreen(main, "Screen");
  SendMessage(screen, WM_COMMAND, 500, 0);
  EXPECT_EQ(desktop.TopWindow(), main);
  EXPECT_EQ(journal, Journal{"Screen destroyed"});

  // The window is freed only once the handler has returned, so it may read its members after.
  journal.clear();
  TSelfClosingWindow* closing = OpenScreen<TSelfClosingWindow>(main, "Closing");
  SendMessage(closing, WM_COMMAND, 501, 0);
  EXPECT_EQ(desktop.TopWindow(), main);
  EXPECT_EQ(journal, (Journal{"Closing destroyed", "Closing reads its title after closing",
                              "Closing freed"}));
}

TEST_F(CommandRouting, ClosingTheMainWindowDestroysTheScreensAboveItFirst) {
  TBaseWindow* screen = OpenScreen(main, "Screen");
  OpenScreen(screen, "Chart");
  main->CloseWindow();
  EXPECT_EQ(desktop.MainWindow(), nullptr);
  EXPECT_EQ(journal, (Journal{"Chart destroyed", "Screen destroyed", "Main destroyed"}));
}

}  // namespace
