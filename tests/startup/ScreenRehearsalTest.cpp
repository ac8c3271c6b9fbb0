// The rehearsal of the screens: every screen reached as a user reaches it, each with its help,
// and the program back on its main window at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "startup/ScreenRehearsal.h"

namespace {

TEST(ScreenRehearsalTest, VisitsEveryScreenWithItsHelpAndEndsOnTheMainWindow) {
  ScreenRehearsal rehearsal;
  int steps = 0;
  while (rehearsal.Step()) ASSERT_LT(++steps, 100) << "the rehearsal does not end";
  EXPECT_FALSE(rehearsal.Step());
  EXPECT_EQ(ScreenState, ss_MainWindow);

  // The main window's screens in the order of their buttons, each followed by the screen behind
  // it when it is a date selection.
  std::vector<std::string> screens;
  for (const ScreenRegistration& screen : RegisteredScreens()) {
    if (screen.button == 0) continue;
    screens.push_back(screen.title);
    if (const ScreenRegistration* next = FollowOnScreenOf(screen.state))
      screens.push_back(next->title);
  }
  ASSERT_EQ(screens.size(), 13u);
  EXPECT_EQ(steps, 10);

  // What was shown: each of those, then at least one help dialog over it.
  const std::vector<std::string>& shown = rehearsal.Shown();
  std::vector<std::string> shownScreens;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    if (std::find(screens.begin(), screens.end(), shown[k]) == screens.end()) continue;
    shownScreens.push_back(shown[k]);
    ASSERT_LT(k + 1, shown.size()) << shown[k] << " is shown last, without its help";
    EXPECT_EQ(std::count(screens.begin(), screens.end(), shown[k + 1]), 0)
        << shown[k] << " is shown without its help";
  }
  EXPECT_EQ(shownScreens, screens);
}

}  // namespace
