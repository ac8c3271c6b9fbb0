// Tests of the menu resources: every bar's popups, command ids and texts, and lookup by name.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "resources/MenuResources.h"

namespace {

// The tables in this part hold the expected wording and ids of every bar, and the tests walk the
// resources against them. A row of kMenus says which popups a bar has; ExpectPopupContents then
// picks the item list by popup title, and ExpectCommands compares it item by item. Popups shared
// by several bars are therefore written down once, while help and About items stand in each row.
struct Command {
  int id;
  std::string_view text;
};

// One cascading popup inside "Number to Test": its own title and the numbers it offers. The texts
// are compared character for character, so the padding spaces count.
struct ExpectedSubmenu {
  std::string_view text;
  std::vector<Command> items;
};

// The shared popups as each screen must show them.
const std::vector<ExpectedSubmenu> kNumberToTest = {
    {"   1    2    3    4    5    6    7",
     {{601, "1"}, {602, "2"}, {603, "3"}, {604, "4"}, {605, "5"}, {606, "6"}, {607, "7"}}},
    {"   8    9  10  11  12  13  14",
     {{608, "  8"}, {609, "  9"}, {610, "10"}, {611, "11"}, {612, "12"}, {613, "13"}, {614, "14"}}},
    {" 15  16  17  18  19  20  21",
     {{615, "15"}, {616, "16"}, {617, "17"}, {618, "18"}, {619, "19"}, {620, "20"}, {621, "21"}}},
    {" 22  23  24  25  26", {{622, "22"}, {623, "23"}, {624, "24"}, {625, "25"}, {626, "26"}}},
};

// Order matters here as in the other lists, because items are compared by position and not looked
// up by id.
const std::vector<Command> kDrawsToTest = {
    {101, "Past 312 Draws"},  {102, "Past 156 Draws"},  {103, "Past   78 Draws"},
    {104, "Past   39 Draws"}, {105, "Past   20 Draws"}, {106, "Since April 28, 1993"},
};

const std::vector<Command> kGoBack = {
    {301, "  100 Draws"}, {302, "  200 Draws"}, {303, "  500 Draws"}, {304, "1000 Draws"}};
// The texts repeat those of kGoBack, but the ids differ. MENU5 and MENU8 carry both popups, and a
// command id may occur only once in a bar.
const std::vector<Command> kGoForward = {
    {401, "  100 Draws"}, {402, "  200 Draws"}, {403, "  500 Draws"}, {404, "1000 Draws"}};

// One row per bar. The popup titles decide which of the shared lists apply; help is filled in
// every row because every bar ends in a Help popup of its own.
struct ExpectedMenu {
  std::string_view askedAs;  // the name a window asks for
  std::string_view name;
  std::vector<std::string_view> popupTitles;  // left to right, "Help" last
  std::vector<Command> help;
  std::vector<Command> about;  // MENUM only
};

// A new bar needs a row here, or HoldsExactlyTheFourteenMenus fails. The help ids of MENUM are not
// ascending (117, 116, 115, 118); this is the order the items must appear in.
const std::vector<ExpectedMenu> kMenus = {
    {"menum",
     "MENUM",
     {"About", "Help"},
     {{109, "Frequency Analyzer Help"},
      {110, "Regression Analyzer Help"},
      {111, "Conjunction Analyzer Help"},
      {112, "'OVERDUE' Chart Help"},
      {113, "Frequency Chart Help"},
      {114, "'Patterns' Help"},
      {117, "Skipping Habit Table Help"},
      {116, "Archives and Trend Graph Help"},
      {115, "Enter New or Change Old Data Help"},
      {118, "Random Generator Help"}},
     {{12, "About Quintara Lottery Analyzer"}}},
    {"menu1", "MENU1", {"Help"}, {{109, "Frequency Analyzer Help"}}, {}},
    {"menu2", "MENU2", {"Number to Test", "Help"}, {{110, "Regression Analyzer Help"}}, {}},
    {"menu3", "MENU3", {"Help"}, {{111, "Conjunction Analyzer Help"}}, {}},
    {"menu4", "MENU4", {"Help"}, {{112, "'OVERDUE' Chart Help"}}, {}},
    {"menu5",
     "MENU5",
     {"Go Back", "Go Forward", "Help"},
     {{1131, "Frequency Chart - Select Date Help"}},
     {}},
    {"menu6", "MENU6", {"Help"}, {{114, "Patterns Help"}}, {}},
    {"menu7", "MENU7", {"Help"}, {{1151, "Entering New or Changing Old Data Help"}}, {}},
    {"menu8",
     "MENU8",
     {"Go Back", "Go Forward", "Help"},
     {{1161, "Archives and Trend Graph - Select Date Help"}},
     {}},
    {"menu9",
     "MENU9",
     {"Number to Test", "Draws to Test", "Help"},
     {{117, "Skipping Habit Table Help"}},
     {}},
    {"menu0", "MENU0", {"Help"}, {{118, "Random Number Generator Help"}}, {}},
    {"menu_1", "MENU_1", {"Help"}, {{1132, "Frequency Chart Help"}}, {}},
    {"menu_2", "MENU_2", {"Number to Test", "Help"}, {{1162, "Trend Graph Help"}}, {}},
    {"menu_3", "MENU_3", {"Help"}, {{1152, "Enter New or Change Old Data Help"}}, {}},
};

// Checks that a popup holds exactly these command items, in order, with no submenus.
void ExpectCommands(const MenuItemResource& popup, const std::vector<Command>& expected) {
  // A wrong count ends this helper before expected and popup are indexed side by side. It returns
  // only from the helper, so the caller goes on with its next popup.
  ASSERT_EQ(popup.items.size(), expected.size()) << popup.text;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const MenuItemResource& item = popup.items[i];
    EXPECT_FALSE(item.IsPopup()) << popup.text << " item " << i;
    EXPECT_EQ(item.id, expected[i].id) << popup.text << " item " << i;
    EXPECT_EQ(item.text, expected[i].text) << popup.text << " item " << i;
  }
}

// Checks one top-level popup, choosing the expected items by its title. "Number to Test" is the
// one popup with a further level, so its submenus are checked here and only their items go to
// ExpectCommands.
void ExpectPopupContents(const MenuItemResource& popup, const ExpectedMenu& menu) {
  const std::string where = std::string(menu.name) + " / " + std::string(popup.text);
  // Adds the bar and popup to every failure below, including those raised inside ExpectCommands,
  // which knows only the popup text.
  SCOPED_TRACE(where);
  EXPECT_TRUE(popup.IsPopup());
  EXPECT_EQ(popup.id, 0);
  // Compares two truth values, so it fails both for a Help popup not at the right end and for
  // another popup that is.
  EXPECT_EQ(popup.atRightEnd, popup.text == "Help");
  if (popup.text == "Help") {
    ExpectCommands(popup, menu.help);
  } else if (popup.text == "About") {
    ExpectCommands(popup, menu.about);
  } else if (popup.text == "Draws to Test") {
    ExpectCommands(popup, kDrawsToTest);
  } else if (popup.text == "Go Back") {
    ExpectCommands(popup, kGoBack);
  } else if (popup.text == "Go Forward") {
    ExpectCommands(popup, kGoForward);
  } else if (popup.text == "Number to Test") {
    ASSERT_EQ(popup.items.size(), kNumberToTest.size());
    for (std::size_t i = 0; i < kNumberToTest.size(); ++i) {
      const MenuItemResource& submenu = popup.items[i];
      EXPECT_TRUE(submenu.IsPopup()) << i;
      EXPECT_EQ(submenu.text, kNumberToTest[i].text);
      ExpectCommands(submenu, kNumberToTest[i].items);
    }
  } else {
    // A popup with a new title fails here until it gets a branch and an expected list.
    ADD_FAILURE() << "unexpected popup";
  }
}

// Names the case in failure messages.
void PrintTo(const ExpectedMenu& c, std::ostream* os) {
  *os << c.name;
}

class EveryMenu : public testing::TestWithParam<ExpectedMenu> {};

// Looks the bar up by the lower-case spelling but expects the stored upper-case name, so "menu_1"
// must yield MENU_1.
TEST_P(EveryMenu, HasItsPopupsItemsAndTextsInOrder) {
  const ExpectedMenu& expected = GetParam();
  const MenuResource* menu = FindMenuResource(expected.askedAs);
  ASSERT_NE(menu, nullptr) << expected.askedAs;
  EXPECT_EQ(menu->name, expected.name);
  // Must stop the test on a mismatch, since the loop indexes popupTitles by the bar's own popup
  // count.
  ASSERT_EQ(menu->popups.size(), expected.popupTitles.size());
  for (std::size_t i = 0; i < menu->popups.size(); ++i) {
    EXPECT_EQ(menu->popups[i].text, expected.popupTitles[i]) << i;
    ExpectPopupContents(menu->popups[i], expected);
  }
}

TEST_P(EveryMenu, EndsInTheHelpPopupAtTheRightEnd) {
  const MenuResource* menu = FindMenuResource(GetParam().name);
  ASSERT_NE(menu, nullptr);
  // Calling back() on an empty vector is undefined, so an empty bar has to end the test here.
  ASSERT_FALSE(menu->popups.empty());
  EXPECT_EQ(menu->popups.back().text, "Help");
  EXPECT_TRUE(menu->popups.back().atRightEnd);
  // Visits all but the last popup. Writing i + 1 < size instead of i < size - 1 keeps the unsigned
  // arithmetic from wrapping at zero.
  for (std::size_t i = 0; i + 1 < menu->popups.size(); ++i) {
    EXPECT_FALSE(menu->popups[i].atRightEnd) << menu->popups[i].text;
  }
}

// Graying works by command id, so an id must not stand for two items of one bar.
TEST_P(EveryMenu, UsesEachCommandIdOnceAndFindsEveryItemById) {
  const MenuResource* menu = FindMenuResource(GetParam().name);
  ASSERT_NE(menu, nullptr);
  // A multiset keeps repeats, so count() reveals an id used twice; a plain set would hide it.
  std::multiset<int> ids;
  std::vector<const MenuItemResource*> commands;
  // A lambda cannot name itself, so it receives itself as self in order to descend into submenus.
  auto walk = [&](const std::vector<MenuItemResource>& items, auto& self) -> void {
    for (const MenuItemResource& item : items) {
      // Popups are left out of the ids: they all carry id 0 and would count as duplicates.
      if (item.IsPopup()) {
        self(item.items, self);
      } else {
        ids.insert(item.id);
        commands.push_back(&item);
      }
    }
  };
  walk(menu->popups, walk);
  // Runs after the whole walk, because a count is final only then. For MENU9 it covers 26 numbers,
  // 6 draw ranges and 1 help item, 33 commands in all.
  for (const MenuItemResource* item : commands) {
    EXPECT_EQ(ids.count(item->id), 1u) << item->id;
    // Compares addresses, so FindMenuItem must return the very item inside this bar and not an
    // equal one elsewhere.
    EXPECT_EQ(FindMenuItem(*menu, item->id), item) << item->id;
  }
}

INSTANTIATE_TEST_SUITE_P(MenuResources, EveryMenu, testing::ValuesIn(kMenus),
                         [](const testing::TestParamInfo<ExpectedMenu>& info) {
                           // The name becomes part of the test name, which googletest limits to
                           // letters, digits and underscores and requires to be unique.
                           return std::string(info.param.name);
                         });

TEST(MenuResources, HoldsExactlyTheFourteenMenus) {
  std::set<std::string_view> names;
  for (const MenuResource& menu : MenuResources()) names.insert(menu.name);
  std::set<std::string_view> expected;
  for (const ExpectedMenu& menu : kMenus) expected.insert(menu.name);
  EXPECT_EQ(names, expected);
  // The sets above drop duplicates; the size comparison catches a bar that is listed twice.
  EXPECT_EQ(MenuResources().size(), kMenus.size());
}

// The first bar with a given title supplies the reference, and each later popup of that title must
// equal it in full. "Go Back" from MENU5, for example, is what MENU8 is held to.
TEST(MenuResources, SharedPopupsAreTheSameInEveryMenuThatCarriesThem) {
  std::vector<std::pair<std::string_view, const MenuItemResource*>> firstSeen;
  for (const MenuResource& menu : MenuResources()) {
    for (const MenuItemResource& popup : menu.popups) {
      // Help differs from bar to bar and About stands in one bar only, so neither is a shared
      // popup.
      if (popup.text == "Help" || popup.text == "About") continue;
      bool known = false;
      for (const auto& [title, first] : firstSeen) {
        if (title == popup.text) {
          known = true;
          EXPECT_EQ(popup, *first) << menu.name << " / " << popup.text;
        }
      }
      if (!known) firstSeen.emplace_back(popup.text, &popup);
    }
  }
  EXPECT_EQ(firstSeen.size(), 4u);  // Number to Test, Draws to Test, Go Back, Go Forward
}

struct NameCase {
  std::string_view asked;
  std::string_view found;  // empty: no such menu
};

// The misses show that only letter case is forgiven: a prefix ("menu"), a longer name ("menu10")
// and a trailing space ("menum ") all find nothing.
TEST(MenuResources, MatchesNamesWithoutRegardToCase) {
  const NameCase cases[] = {
      {"menum", "MENUM"},   {"MENUM", "MENUM"}, {"MeNuM", "MENUM"}, {"menu_1", "MENU_1"},
      {"Menu_3", "MENU_3"}, {"menu0", "MENU0"}, {"menu9", "MENU9"}, {"menu", ""},
      {"menu10", ""},       {"menu_4", ""},     {"menu_0", ""},     {"", ""},
      {"menum ", ""},       {"menu 1", ""},     {"dialog_1", ""},
  };
  for (const NameCase& c : cases) {
    const MenuResource* menu = FindMenuResource(c.asked);
    if (c.found.empty()) {
      EXPECT_EQ(menu, nullptr) << '"' << c.asked << '"';
    } else {
      ASSERT_NE(menu, nullptr) << c.asked;
      EXPECT_EQ(menu->name, c.found) << c.asked;
    }
  }
}

TEST(MenuResources, FindsItemsInCascadingSubmenusAndNotElsewhere) {
  const MenuResource* menu2 = FindMenuResource("menu2");
  const MenuResource* menu1 = FindMenuResource("menu1");
  ASSERT_NE(menu2, nullptr);
  ASSERT_NE(menu1, nullptr);
  // 617 lies two levels down, in the third submenu of "Number to Test", so the search has to
  // descend through nested popups.
  const MenuItemResource* seventeen = FindMenuItem(*menu2, 617);
  ASSERT_NE(seventeen, nullptr);
  EXPECT_EQ(seventeen->text, "17");
  EXPECT_EQ(FindMenuItem(*menu1, 617), nullptr);
  EXPECT_EQ(FindMenuItem(*menu2, 0), nullptr);  // popups carry no command
  // 109 is a help command of MENUM and MENU1, while MENU2 has 110; the search must stay within the
  // bar it is given.
  EXPECT_EQ(FindMenuItem(*menu2, 109), nullptr);
}

}  // namespace
