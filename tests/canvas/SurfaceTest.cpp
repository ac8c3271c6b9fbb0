// Surface pixels and rectangle arithmetic: bounds, clipping of fills and copies.
#include <gtest/gtest.h>

#include <vector>

#include "Pixels.h"
#include "canvas/Surface.h"

namespace {

TEST(Rect, IntersectAndUnion) {
  EXPECT_EQ(Intersect({0, 0, 10, 10}, {5, 3, 20, 8}), (Rect{5, 3, 10, 8}));
  EXPECT_TRUE(Intersect({0, 0, 10, 10}, {10, 0, 20, 10}).Empty());  // touching edges share nothing
  EXPECT_EQ(Union({0, 0, 2, 2}, {5, 6, 7, 9}), (Rect{0, 0, 7, 9}));
  EXPECT_EQ(Union({}, {5, 6, 7, 9}), (Rect{5, 6, 7, 9}));
  EXPECT_EQ(Union({1, 1, 3, 3}, {4, 4, 4, 9}), (Rect{1, 1, 3, 3}));  // an empty side is ignored
  EXPECT_FALSE((Rect{0, 0, 4, 4}).Contains({4, 0}));
  EXPECT_TRUE((Rect{0, 0, 4, 4}).Contains({3, 3}));
}

TEST(Surface, OutOfRangeReadsBlackAndWritesAreDropped) {
  Surface s(4, 3, Sentinel);
  const Surface before = s;
  for (Point p : {Point{-1, 0}, Point{4, 0}, Point{0, -1}, Point{0, 3}}) {
    EXPECT_EQ(s.At(p.x, p.y), Black) << p;
    s.Set(p.x, p.y, Red);
  }
  EXPECT_TRUE(Changed(before, s).empty());
  s.Set(3, 2, Red);
  EXPECT_EQ(s.At(3, 2), Red);
}

TEST(Surface, FillRectIsClippedToTheSurface) {
  Surface s(5, 5, Sentinel);
  s.FillRect({-3, 3, 2, 9}, Blue);
  EXPECT_EQ(OfColour(s, Blue), RectPixels({0, 3, 2, 5}));
}

TEST(Surface, BlitCopiesAndClips) {
  Surface src(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      src.Set(x, y, Colour{std::uint8_t(x * 50), std::uint8_t(y * 70), 9});
  Surface dst(4, 4, Sentinel);
  dst.Blit(src, 2, -1);  // only the lower row's first two pixels land
  EXPECT_EQ(Changed(Surface(4, 4, Sentinel), dst), (PixelSet{{2, 0}, {3, 0}}));
  EXPECT_EQ(dst.At(2, 0), src.At(0, 1));
  EXPECT_EQ(dst.At(3, 0), src.At(1, 1));
}

// An owed fill and then the first thing done to the surface give what the fill done at once
// and then that thing give: whatever the first fill covers of the owed area, or reads of it.
// Full-width blocks of 2^18 pixels and more take the string-store path: the same pixels as a
// plain loop, the rows around them untouched, whether the block ends on a row's end or not.
TEST(Surface, LargeBlockFillsAreThePlainFill) {
  constexpr int Width = 1024, Height = 300;
  const auto pattern = [] {
    Surface s(Width, Height);
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) s.Set(x, y, (x + 3 * y) % 7 ? Grey : Sentinel);
    return s;
  };
  // 255 rows stay below the block size, 256 are exactly it, 290 are past it.
  for (const Rect r : {Rect{0, 3, Width, 258}, Rect{0, 3, Width, 259}, Rect{0, 5, Width, 295}}) {
    Surface filled = pattern(), plain = pattern();
    filled.FillRect(r, Blue);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) plain.Set(x, y, Blue);
    EXPECT_EQ(Changed(plain, filled), PixelSet{}) << r.Height() << " rows";
  }
}

TEST(Surface, AnOwedFillLooksDoneToEveryLaterCall) {
  const Rect owed{2, 3, 14, 11};
  const Rect fills[] = {{0, 0, 16, 12}, {2, 3, 14, 11}, {3, 4, 13, 10},  {-4, 5, 8, 7},
                        {9, -2, 20, 6}, {5, 8, 11, 30}, {12, 1, 15, 12}, {0, 0, 2, 3},
                        {6, 6, 7, 7},   {-3, -3, 40, 4}};
  const auto pattern = [] {
    Surface s(16, 12);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) s.Set(x, y, (x * 7 + y) % 5 ? Grey : Sentinel);
    return s;
  };
  // A fill of the owed colour itself too: inside the owed area it is the owed fill.
  for (const Colour c : {Red, Blue}) {
    for (const Rect r : fills) {
      Surface now = pattern(), later = pattern();
      now.FillRect(owed, Blue);
      later.OweFill(owed, Blue);
      now.FillRect(r, c);
      later.FillRect(r, c);
      EXPECT_EQ(Changed(now, later), PixelSet{}) << r.left << "," << r.top << "," << r.right << ","
                                                 << r.bottom << (c == Red ? " red" : "");
    }
  }
  // A band of one row copied down, and then a fill of the owed colour below it, which must still
  // find the owed rows there.
  for (const Rect r : fills) {
    std::vector<Colour> row(static_cast<std::size_t>(r.Width()));
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = i % 2 ? Red : Navy;
    Surface now = pattern(), later = pattern();
    now.FillRect(owed, Blue);
    later.OweFill(owed, Blue);
    for (Surface* s : {&now, &later}) {
      s->FillWithRow(r, row.data());
      s->FillRect({0, 9, 16, 12}, Blue);
    }
    EXPECT_EQ(Changed(now, later), PixelSet{})
        << "band " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  // A row copied onto the rows of a band: the source row in the owed area, above it or below the
  // band, the band as wide as the surface or not, then the same fill below.
  struct Repeat {
    int from;
    Rect band;
  };
  for (const Repeat& c :
       {Repeat{4, {0, 5, 16, 10}}, Repeat{3, {2, 4, 14, 8}}, Repeat{0, {0, 1, 16, 12}},
        Repeat{11, {0, 0, 16, 3}}, Repeat{6, {5, 8, 9, 12}}, Repeat{1, {0, 2, 16, 4}}}) {
    Surface now = pattern(), later = pattern();
    now.FillRect(owed, Blue);
    later.OweFill(owed, Blue);
    for (Surface* s : {&now, &later}) {
      s->RepeatRow(c.from, c.band);
      s->FillRect({0, 9, 16, 12}, Blue);
    }
    EXPECT_EQ(Changed(now, later), PixelSet{})
        << "row " << c.from << " onto " << c.band.left << "," << c.band.top << "," << c.band.right
        << "," << c.band.bottom;
  }
  Surface done = pattern();
  done.FillRect(owed, Blue);
  {
    Surface s = pattern();
    s.OweFill(owed, Blue);
    EXPECT_EQ(s.At(2, 3), Blue);
    EXPECT_EQ(Changed(done, s), PixelSet{});
  }
  {
    Surface s = pattern(), copy(16, 12, Red);
    s.OweFill(owed, Blue);
    copy.Blit(s, 0, 0);  // read as a source
    EXPECT_EQ(Changed(done, copy), PixelSet{});
  }
  {
    Surface s = pattern(), expected = done;
    s.OweFill(owed, Blue);
    s.Set(5, 5, Red);  // a single pixel inside the owed area
    s.Row(4)[3] = Red;
    expected.Set(5, 5, Red);
    expected.Set(3, 4, Red);
    EXPECT_EQ(Changed(expected, s), PixelSet{});
  }
  {
    Surface s = pattern(), expected = done;
    s.OweFill(owed, Blue);
    s.OweFill({0, 0, 4, 4}, Red);  // the first is done before the second is owed
    expected.FillRect({0, 0, 4, 4}, Red);
    EXPECT_EQ(Changed(expected, s), PixelSet{});
  }
  {
    Surface s = pattern(), expected = pattern();
    s.OweFill(owed, Blue);
    s.OweFill({1, 1, 15, 12}, Red);  // covers the first, which then never shows
    expected.FillRect({1, 1, 15, 12}, Red);
    EXPECT_EQ(Changed(expected, s), PixelSet{});
  }
}

}  // namespace
