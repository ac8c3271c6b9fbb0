// The menu bars of the main window and of every screen, with their popups and command ids.
#include "resources/MenuResources.h"

#include "resources/ResourceName.h"

namespace {

// Builds the menu bars once, then finds a bar by name and a command by id. Item, Popup and Help
// make the nodes of a tree, shared popups are copied into the bars that need them, and
// MenuResources keeps the result for the rest of the run. A filled item list, not the id, is what
// tells a popup from a command, so a popup must not be given an empty list: it would count as a
// command with id 0.
MenuItemResource Item(int id, std::string_view text) {
  return {id, text, {}, false};
}

MenuItemResource Popup(std::string_view text, std::vector<MenuItemResource> items) {
  return {0, text, std::move(items), false};
}

// Sets atRightEnd, which the other two builders leave false; the bars below place this popup last.
MenuItemResource Help(std::vector<MenuItemResource> items) {
  return {0, "Help", std::move(items), true};
}

// The popups that several screens share are written once here and copied into each bar.

const MenuItemResource& NumberToTest() {
  // The ids are 600 plus the number, so 614 is number 14. The submenus take seven numbers each,
  // except the last, which holds the five from 22 to 26.
  static const MenuItemResource popup =
      Popup("Number to Test",
            {
                Popup("   1    2    3    4    5    6    7",
                      {Item(601, "1"), Item(602, "2"), Item(603, "3"), Item(604, "4"),
                       Item(605, "5"), Item(606, "6"), Item(607, "7")}),
                Popup("   8    9  10  11  12  13  14",
                      {Item(608, "  8"), Item(609, "  9"), Item(610, "10"), Item(611, "11"),
                       Item(612, "12"), Item(613, "13"), Item(614, "14")}),
                Popup(" 15  16  17  18  19  20  21",
                      {Item(615, "15"), Item(616, "16"), Item(617, "17"), Item(618, "18"),
                       Item(619, "19"), Item(620, "20"), Item(621, "21")}),
                Popup(" 22  23  24  25  26", {Item(622, "22"), Item(623, "23"), Item(624, "24"),
                                              Item(625, "25"), Item(626, "26")}),
            });
  return popup;
}

const MenuItemResource& DrawsToTest() {
  static const MenuItemResource popup =
      Popup("Draws to Test", {Item(101, "Past 312 Draws"), Item(102, "Past 156 Draws"),
                              Item(103, "Past   78 Draws"), Item(104, "Past   39 Draws"),
                              Item(105, "Past   20 Draws"), Item(106, "Since April 28, 1993")});
  return popup;
}

// Go Back and Go Forward carry the same texts; only the command ids differ.
std::vector<MenuItemResource> DrawSteps(int firstId) {
  // Takes four consecutive ids from firstId: 301 to 304 for Go Back, 401 to 404 for Go Forward.
  // The 500-draw step is therefore 303 or 403.
  return {Item(firstId, "  100 Draws"), Item(firstId + 1, "  200 Draws"),
          Item(firstId + 2, "  500 Draws"), Item(firstId + 3, "1000 Draws")};
}

const MenuItemResource& GoBack() {
  static const MenuItemResource popup = Popup("Go Back", DrawSteps(301));
  return popup;
}

const MenuItemResource& GoForward() {
  static const MenuItemResource popup = Popup("Go Forward", DrawSteps(401));
  return popup;
}

// An id may stand in more than one bar, as 109 does in MENUM and MENU1, with the same command
// meaning in both.
std::vector<MenuResource> BuildMenus() {
  return {
      {"MENUM",
       {Popup("About", {Item(12, "About Quintara Lottery Analyzer")}),
        Help({Item(109, "Frequency Analyzer Help"), Item(110, "Regression Analyzer Help"),
              Item(111, "Conjunction Analyzer Help"), Item(112, "'OVERDUE' Chart Help"),
              Item(113, "Frequency Chart Help"), Item(114, "'Patterns' Help"),
              Item(117, "Skipping Habit Table Help"), Item(116, "Archives and Trend Graph Help"),
              Item(115, "Enter New or Change Old Data Help"),
              Item(118, "Random Generator Help")})}},
      {"MENU1", {Help({Item(109, "Frequency Analyzer Help")})}},
      {"MENU2", {NumberToTest(), Help({Item(110, "Regression Analyzer Help")})}},
      {"MENU3", {Help({Item(111, "Conjunction Analyzer Help")})}},
      {"MENU4", {Help({Item(112, "'OVERDUE' Chart Help")})}},
      {"MENU5", {GoBack(), GoForward(), Help({Item(1131, "Frequency Chart - Select Date Help")})}},
      {"MENU6", {Help({Item(114, "Patterns Help")})}},
      {"MENU7", {Help({Item(1151, "Entering New or Changing Old Data Help")})}},
      {"MENU8",
       {GoBack(), GoForward(), Help({Item(1161, "Archives and Trend Graph - Select Date Help")})}},
      {"MENU9", {NumberToTest(), DrawsToTest(), Help({Item(117, "Skipping Habit Table Help")})}},
      {"MENU0", {Help({Item(118, "Random Number Generator Help")})}},
      {"MENU_1", {Help({Item(1132, "Frequency Chart Help")})}},
      {"MENU_2", {NumberToTest(), Help({Item(1162, "Trend Graph Help")})}},
      {"MENU_3", {Help({Item(1152, "Enter New or Change Old Data Help")})}},
  };
}

const MenuItemResource* FindIn(const std::vector<MenuItemResource>& items, int id) {
  for (const MenuItemResource& item : items) {
    if (item.IsPopup()) {
      // Searches depth first and returns only on a hit, so a miss in one submenu moves on to the
      // next: 609 in MENU2 is not in the first group and is found in the second.
      if (const MenuItemResource* found = FindIn(item.items, id)) return found;
    } else if (item.id == id) {
      return &item;
    }
  }
  return nullptr;
}

}  // namespace

const std::vector<MenuResource>& MenuResources() {
  // Built on first use and never changed, so the pointers returned by the two lookups below stay
  // valid until exit.
  static const std::vector<MenuResource> menus = BuildMenus();
  return menus;
}

const MenuResource* FindMenuResource(std::string_view name) {
  for (const MenuResource& menu : MenuResources()) {
    if (SameResourceName(menu.name, name)) return &menu;
  }
  return nullptr;
}

const MenuItemResource* FindMenuItem(const MenuResource& menu, int id) {
  return FindIn(menu.popups, id);
}
