// The padded menu texts line up: a missing digit is padded with two spaces, so with this font's
// metrics the numbers of each column, and "Draws" in the draw menus, end at the same x on every
// row of a popup.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/Font.h"
#include "resources/MenuResources.h"

namespace {

// Where each run of non-space characters of an item's text ends, in pixels from its start.
std::vector<int> WordRightEdges(std::string_view text) {
  std::vector<int> edges;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ' && (i + 1 == text.size() || text[i + 1] == ' '))
      edges.push_back(TextWidth(text.substr(0, i + 1)));
  return edges;
}

const MenuItemResource& PopupOf(std::string_view menu, std::string_view title) {
  const MenuResource* bar = FindMenuResource(menu);
  EXPECT_NE(bar, nullptr) << menu;
  for (const MenuItemResource& popup : bar->popups)
    if (popup.text == title) return popup;
  ADD_FAILURE() << menu << " has no popup " << title;
  static const MenuItemResource none;
  return none;
}

// Column k of every row ends where column k of the first row that has it ends.
void ExpectColumnsLineUp(const std::vector<std::string_view>& rows) {
  std::vector<int> reference;
  for (std::string_view row : rows) {
    const std::vector<int> edges = WordRightEdges(row);
    for (std::size_t k = 0; k < edges.size(); ++k) {
      if (k == reference.size()) reference.push_back(edges[k]);
      EXPECT_EQ(edges[k], reference[k]) << "column " << k + 1 << " of \"" << row << "\"";
    }
  }
}

TEST(MenuAlignment, NumberToTestColumnsLineUpInTheCascadesAndTheirSubmenus) {
  const MenuItemResource& numbers = PopupOf("MENU9", "Number to Test");
  ASSERT_EQ(numbers.items.size(), 4u);
  std::vector<std::string_view> rows;
  for (const MenuItemResource& cascade : numbers.items) {
    SCOPED_TRACE(cascade.text);
    rows.push_back(cascade.text);
    // Each submenu is one column of numbers.
    std::vector<int> ends;
    for (const MenuItemResource& item : cascade.items) ends.push_back(TextWidth(item.text));
    for (int end : ends) EXPECT_EQ(end, ends.front());
  }
  ExpectColumnsLineUp(rows);
  EXPECT_EQ(WordRightEdges(rows[0]).size(), 7u);
}

// "Draws" ends at the same x in every row that holds it.
void ExpectDrawsLinesUp(const MenuItemResource& popup) {
  int end = -1;
  int rows = 0;
  for (const MenuItemResource& item : popup.items) {
    const std::size_t at = item.text.find("Draws");
    if (at == std::string_view::npos) continue;
    ++rows;
    const int right = TextWidth(item.text.substr(0, at + 5));
    if (end < 0) end = right;
    EXPECT_EQ(right, end) << '"' << item.text << '"';
  }
  EXPECT_GE(rows, 4) << popup.text;
}

TEST(MenuAlignment, DrawsEndsAtTheSameXInTheDrawMenus) {
  ExpectDrawsLinesUp(PopupOf("MENU9", "Draws to Test"));
  ExpectDrawsLinesUp(PopupOf("MENU5", "Go Back"));
  ExpectDrawsLinesUp(PopupOf("MENU8", "Go Forward"));
}

}  // namespace
