// The focus ring's Tab order over a window's buttons, disabled and covered ones among them.
#include <gtest/gtest.h>

#include <vector>

#include "framework/Button.h"
#include "framework/FocusRing.h"
#include "framework/Window.h"

namespace {

// Ids of the buttons the steps reach, in order (0 where nothing has the focus).
std::vector<int> Walk(FocusRing& ring, const TWindow& window, const std::vector<int>& steps) {
  std::vector<int> reached;
  for (int step : steps) {
    ring.Move(&window, step);
    const TButton* b = ring.Button(&window);
    reached.push_back(b != nullptr ? b->Id() : 0);
  }
  return reached;
}

TEST(FocusRing, TabPassesDisabledAndCoveredButtonsBothWays) {
  TWindow window(nullptr, "buttons");
  window.AddButton(1, "first", 10, 10, 60, 20);
  window.AddButton(2, "off", 80, 10, 60, 20)->Enable(false);
  window.AddButton(3, "covered", 150, 10, 60, 20);
  window.AddButton(4, "over it", 140, 5, 80, 30);  // created later: stands above 3
  window.AddButton(5, "last", 230, 10, 60, 20);
  // 2 is disabled; 3's centre is under 4, so a click there would reach 4, and so does Tab.
  const struct {
    std::vector<int> steps;
    std::vector<int> reached;
  } cases[] = {
      {{1, 1, 1, 1}, {1, 4, 5, 1}},
      {{-1, -1, -1, -1}, {5, 4, 1, 5}},
      {{1, 1, -1, -1}, {1, 4, 1, 5}},
  };
  for (const auto& c : cases) {
    FocusRing ring;
    EXPECT_FALSE(ring.MarkShown(&window));
    EXPECT_EQ(Walk(ring, window, c.steps), c.reached);
    EXPECT_TRUE(ring.MarkShown(&window));
    EXPECT_EQ(ring.Button(nullptr), nullptr);  // another window has no focus of this one's
  }

  TWindow none(nullptr, "all off");
  none.AddButton(1, "off", 10, 10, 60, 20)->Enable(false);
  FocusRing ring;
  EXPECT_EQ(Walk(ring, none, {1, -1}), (std::vector<int>{0, 0}));
  EXPECT_FALSE(ring.MarkShown(&none));
}

}  // namespace
