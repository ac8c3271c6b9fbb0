// The Random Numbers Generator's figures: the set shown in ascending order, each slot's panel.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "analyses/RandomNumbersAnalysis.h"

namespace {

// The input is given unsorted, so 3 lands in slot 0 and 26 in slot 4. Left edges are 18 + 120 *
// slot, and odd slots sit 198 pixels lower.
TEST(RandomNumbersFigures, ShowTheSetAscendingWithEachSlotInItsPanel) {
  const RandomNumbersFigures f = ComputeRandomNumbersFigures({26, 3, 14, 9, 20});
  EXPECT_EQ(f.shown, (std::array<std::uint8_t, 5>{3, 9, 14, 20, 26}));

  struct Case {
    int slot;
    int number;
    Rect panel;
    Colour border, digits;
    std::size_t blocks;  // filled glyph cells, counted on the digit pictures
    Rect firstBlock;
  };
  // The first block is the tens digit's for 26 (480 + 44 = 524) but the units digit's for 14 (240
  // + 87 = 327), because a 1 fills just its middle column.
  for (const Case c : {
           Case{0, 3, {18, 10, 140, 180}, Yellow, Blue, 14, {87, 28, 97, 48}},
           Case{1, 9, {138, 208, 260, 378}, Green, Red, 15, {207, 226, 217, 246}},
           Case{2, 14, {258, 10, 380, 180}, Cyan, Magenta, 7 + 11, {327, 28, 337, 48}},
           Case{4, 26, {498, 10, 620, 180}, Red, Green, 12 + 15, {524, 28, 534, 48}},
       }) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot);
    const RandomNumbersPanel& p = f.panels[static_cast<std::size_t>(c.slot)];
    EXPECT_EQ(p.number, c.number);
    EXPECT_EQ(p.panel, c.panel);
    EXPECT_EQ(p.colour.border, c.border);
    EXPECT_EQ(p.colour.digits, c.digits);
    // Stops here on a wrong count, so front() is not called on an empty vector.
    ASSERT_EQ(p.blocks.size(), c.blocks);
    EXPECT_EQ(p.blocks.front(), c.firstBlock);
  }
}

}  // namespace
