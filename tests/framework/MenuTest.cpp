// Menus: loading by name, graying by id (submenus too), choosing, popups and the bar's look.
#include "FrameworkTestWindows.h"
#include "framework/HeadlessDriver.h"
#include "framework/MenuView.h"

namespace {

// Exercises menus at two levels: plain TMenu values searched and changed by command id, then the
// menus of windows on a headless desktop. The desktop tests send mouse and key events through
// Dispatch, or choose by id through the driver, and read the outcome from the open popups, the
// command journal and the pixels of the composed frame. Popups are listed outermost first, and
// their entries point at the menu's own item vectors. Events use frame coordinates, while windows
// record clicks and paint areas in client coordinates, whose origin is frame point (1, 39).
TEST(MenuData, EnableMenuItemGraysByCommandIdAndReportsThePreviousState) {
  TMenu menu{{MenuPopup("Pick", {MenuPopup("1 2", {MenuItem(601, "1"), MenuItem(602, "2")}),
                                 MenuItem(12, "About")}),
              MenuPopup("Help", {MenuItem(109, "Help")})}};

  EXPECT_EQ(EnableMenuItem(&menu, 602, MF_GRAYED), MF_ENABLED);
  // Graying an item that is already gray still succeeds, and the result is the state before the
  // call, so MF_GRAYED here does not mean a change took place.
  EXPECT_EQ(EnableMenuItem(&menu, 602, MF_GRAYED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(&menu, 12, MF_GRAYED), MF_ENABLED);
  EXPECT_TRUE(menu.items[0].items[0].items[1].grayed);  // inside the cascading submenu
  EXPECT_FALSE(menu.items[0].items[0].items[0].grayed);
  EXPECT_TRUE(menu.items[0].items[1].grayed);

  EXPECT_EQ(EnableMenuItem(&menu, 602, MF_ENABLED), MF_GRAYED);
  EXPECT_FALSE(menu.items[0].items[0].items[1].grayed);

  EXPECT_EQ(EnableMenuItem(&menu, 301, MF_GRAYED), -1);  // not in this menu: no effect
  EXPECT_EQ(EnableMenuItem(nullptr, 12, MF_GRAYED), -1);
  // A path holds one index per level: 602 is items[0].items[0].items[1], hence {0, 0, 1}. An
  // unknown id gives an empty path.
  EXPECT_EQ(MenuItemPath(menu, 602), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(MenuItemPath(menu, 109), (std::vector<int>{1, 0}));
  EXPECT_TRUE(MenuItemPath(menu, 301).empty());
}

class Menus : public DesktopTest {};

TEST_F(Menus, LoadMenuMatchesNamesWithoutRegardToCase) {
  for (const char* name : {"menum", "MENUM", "MeNuM"}) {
    std::unique_ptr<TMenu> menu = LoadMenu(name);
    // Must be an ASSERT, because the next line dereferences the menu.
    ASSERT_NE(menu, nullptr) << name;
    EXPECT_EQ(menu->items.size(), 2u);
  }
  EXPECT_EQ(LoadMenu("menu7"), nullptr);
  // GetMenu hands out a plain pointer to the menu the window owns, so callers must not free it,
  // and changes made through it act on the window's real menu.
  EXPECT_EQ(GetMenu(main), main->Attr.Menu.get());
}

TEST_F(Menus, ChoosingCascadedItemsAndGrayedOnes) {
  OpenScreen(main, "Screen");
  TMenu* menu = GetMenu(desktop.TopWindow());
  EnableMenuItem(menu, 602, MF_GRAYED);

  EXPECT_FALSE(Drive(desktop).ChooseMenuItem(602));  // grayed, inside a submenu
  EXPECT_FALSE(Drive(desktop).ChooseMenuItem(12));   // the main window's item, not on this bar
  EXPECT_TRUE(Drive(desktop).ChooseMenuItem(605));   // second submenu
  EXPECT_TRUE(Drive(desktop).ChooseMenuItem(620));   // the Help popup at the right end
  EnableMenuItem(menu, 602, MF_ENABLED);
  EXPECT_TRUE(Drive(desktop).ChooseMenuItem(602));

  // Entries are in the order of the choices; the two refused ones left no trace.
  EXPECT_EQ(journal, (Journal{"Screen base command 605", "Screen base command 620",
                              "Screen base command 602"}));
  EXPECT_TRUE(desktop.Popups().empty());
}

TEST_F(Menus, PopupOpensUnderItsTitleAndSubmenuBesideItsItem) {
  OpenScreen(main, "Screen");
  const TMenu& menu = *GetMenu(desktop.TopWindow());
  const Rect title = MenuBarLayout(menu)[0];
  // The press alone opens the popup; no MouseUp is sent in this test.
  desktop.Dispatch(MouseDown{{title.left + 3, title.top + 5}});
  ASSERT_EQ(desktop.Popups().size(), 1u);
  const Rect popup = desktop.Popups()[0].rect;
  EXPECT_EQ(popup.left, title.left);
  EXPECT_EQ(popup.top, MenuBarRect.bottom);

  const Rect item = PopupItemRect(popup, 1);
  // Hovering is enough to open the submenu. Its left border shares a pixel column with the popup's
  // right border, since right is exclusive: a popup with right 120 has its last column at 119,
  // where the submenu starts.
  desktop.Dispatch(MouseMove{{item.left + 5, item.top + 5}});
  ASSERT_EQ(desktop.Popups().size(), 2u);
  const Rect sub = desktop.Popups()[1].rect;
  EXPECT_EQ(sub.left, popup.right - 1);
  EXPECT_EQ(sub.top, item.top - 1);
  EXPECT_EQ(FrameAt(sub.left, sub.top + 5), Black);  // drawn over the client
  EXPECT_EQ(FrameAt(sub.left + 3, sub.bottom - 4), White);

  // Back on the first item: its own submenu replaces the other.
  const Rect first = PopupItemRect(popup, 0);
  desktop.Dispatch(MouseMove{{first.left + 5, first.top + 5}});
  ASSERT_EQ(desktop.Popups().size(), 2u);
  // The popup count is 2 before and after the move, so only the address of the item vector shows
  // which submenu is open.
  EXPECT_EQ(desktop.Popups()[1].items, &menu.items[0].items[0].items);
}

TEST_F(Menus, GrayedItemDoesNothingAndAClickOutsideClosesTheMenu) {
  TOwnTableWindow* screen = OpenScreen<TOwnTableWindow>(main, "Screen");
  EnableMenuItem(GetMenu(screen), 620, MF_GRAYED);
  const Rect help = MenuBarLayout(*GetMenu(screen))[1];
  desktop.Dispatch(MouseDown{{help.left + 3, help.top + 5}});
  desktop.Dispatch(MouseUp{{help.left + 3, help.top + 5}});
  ASSERT_EQ(desktop.Popups().size(), 1u);

  const Rect grayed = PopupItemRect(desktop.Popups()[0].rect, 0);
  desktop.Dispatch(MouseDown{{grayed.left + 4, grayed.top + 4}});
  desktop.Dispatch(MouseUp{{grayed.left + 4, grayed.top + 4}});
  // A full click on a grayed item is swallowed: the popup stays open and no command is sent.
  EXPECT_EQ(desktop.Popups().size(), 1u);
  EXPECT_TRUE(journal.empty());

  // This point is below the bar and clear of the Help popup. Passed on to the screen, it would be
  // recorded as client point (99, 261).
  desktop.Dispatch(MouseDown{{100, 300}});
  desktop.Dispatch(MouseUp{{100, 300}});
  EXPECT_TRUE(desktop.Popups().empty());
  EXPECT_TRUE(screen->clicks.empty()) << "the closing click goes no further";
}

TEST_F(Menus, AClickOnTheOpenPopupsTitleClosesItAndOnAnotherTitleSwitches) {
  OpenScreen(main, "Screen");
  const std::vector<Rect> titles = MenuBarLayout(*GetMenu(desktop.TopWindow()));
  // Sends press and release together, so a popup that opened on the press must also survive the
  // release over its own title.
  auto click = [&](Rect title) {
    desktop.Dispatch(MouseDown{{title.left + 3, title.top + 5}});
    desktop.Dispatch(MouseUp{{title.left + 3, title.top + 5}});
  };
  click(titles[0]);
  ASSERT_EQ(desktop.Popups().size(), 1u);
  click(titles[1]);
  ASSERT_EQ(desktop.Popups().size(), 1u);
  // One popup is open both before and after the switch; the address proves that it is now the
  // second title's.
  EXPECT_EQ(desktop.Popups()[0].items, &GetMenu(desktop.TopWindow())->items[1].items);
  click(titles[1]);
  EXPECT_TRUE(desktop.Popups().empty());
  EXPECT_TRUE(journal.empty());
}

TEST_F(Menus, ClosedPopupRepaintsTheScreenBeneathIt) {
  TBaseWindow* screen = OpenScreen(main, "Screen");
  // Uses up the paint owed to the newly opened screen, so that the counter reset below leaves only
  // the repaint caused by closing the popup.
  desktop.RunUntilIdle();
  screen->paints = 0;
  const Rect title = MenuBarLayout(*GetMenu(screen))[0];
  desktop.Dispatch(MouseDown{{title.left + 3, title.top + 5}});
  // Copied while the popup is open, because Escape removes the entry and the expected area is
  // worked out from it.
  const Rect popup = desktop.Popups()[0].rect;
  desktop.Dispatch(KeyDown{Key::Escape});
  EXPECT_TRUE(desktop.Popups().empty());
  desktop.RunUntilIdle();
  EXPECT_EQ(screen->paints, 1);
  // The popup's rectangle moved into client coordinates: 1 off each x and 39 off each y. Its top
  // is the bar's bottom, 39, which becomes 0; a bottom at 100 would become 61.
  EXPECT_EQ(screen->lastArea, (Rect{popup.left - 1, 0, popup.right - 1, popup.bottom - 39}));
}

TEST_F(Menus, BarIsWhiteWithHelpAtTheRightEndAndGrayedTextInGrey) {
  const TMenu& menu = *GetMenu(main);
  const std::vector<Rect> titles = MenuBarLayout(menu);
  EXPECT_EQ(titles[0].left, MenuBarRect.left);
  EXPECT_EQ(titles[1].right, MenuBarRect.right);  // "Help"
  EXPECT_EQ(titles[1].top, 21);
  EXPECT_EQ(titles[1].bottom, 39);

  // Gathers the distinct colours in a rectangle, in the order first met row by row, with right and
  // bottom excluded. Comparing with {White} therefore proves that every pixel is white.
  auto colours = [&](Rect r) {
    std::vector<Colour> seen;
    const Surface& frame = desktop.Frame();
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (std::find(seen.begin(), seen.end(), frame.At(x, y)) == seen.end())
          seen.push_back(frame.At(x, y));
    return seen;
  };
  EXPECT_EQ(colours({titles[0].right, 21, titles[1].left, 39}), std::vector<Colour>{White});
  const std::vector<Colour> help = colours(titles[1]);
  EXPECT_NE(std::find(help.begin(), help.end(), Black), help.end());

  // Grayed before the popup opens, leaving item 0 enabled as the comparison within the same popup.
  EnableMenuItem(GetMenu(main), 110, MF_GRAYED);
  ASSERT_FALSE(Drive(desktop).ChooseMenuItem(110));
  desktop.Dispatch(MouseDown{{titles[1].left + 3, 30}});
  ASSERT_EQ(desktop.Popups().size(), 1u);
  const Rect popup = desktop.Popups()[0].rect;
  EXPECT_LE(popup.right, FrameWidth);  // kept inside the frame
  const std::vector<Colour> enabled = colours(PopupItemRect(popup, 0));
  const std::vector<Colour> grayed = colours(PopupItemRect(popup, 1));
  EXPECT_NE(std::find(enabled.begin(), enabled.end(), Black), enabled.end());
  EXPECT_NE(std::find(grayed.begin(), grayed.end(), Grey), grayed.end());
  // Holds only while PopupItemRect stays inside the popup's black border; a rectangle touching it
  // would pick up Black even for a grayed item.
  EXPECT_EQ(std::find(grayed.begin(), grayed.end(), Black), grayed.end());
}

TEST_F(Menus, MenuChangesShowInTheNextFrameWithoutARepaint) {
  // Samples one pixel row through the first title, fetching layout and frame afresh on each call,
  // so that a later call sees the current menu.
  auto titlePixels = [&] {
    const Rect about = MenuBarLayout(*GetMenu(main))[0];
    std::vector<Colour> px;
    for (int x = about.left; x < about.right; ++x) px.push_back(desktop.Frame().At(x, 28));
    return px;
  };
  const std::vector<Colour> before = titlePixels();
  // Writes the field directly rather than through EnableMenuItem, so nothing is told of the
  // change; the frame has to take the bar from the menu's present state.
  GetMenu(main)->items[0].grayed = true;
  EXPECT_NE(titlePixels(), before);
  EXPECT_FALSE(desktop.HasPendingPaint());
}

}  // namespace
