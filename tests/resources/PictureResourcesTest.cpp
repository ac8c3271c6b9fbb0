// Tests of the title picture and the icon: sizes, the 16 colours, the ground, and loading.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "resources/PictureResources.h"

namespace {

// The 16 colours of the classic display, half intensity being 127.
const std::vector<Colour> kSixteenColours = {
    {0, 0, 0},     {127, 0, 0},     {0, 127, 0},     {127, 127, 0},   {0, 0, 127}, {127, 0, 127},
    {0, 127, 127}, {127, 127, 127}, {192, 192, 192}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// Turns a colour into a tuple, which has an ordering, so that colours can be kept and compared in
// a std::set.
auto Key(Colour c) {
  return std::make_tuple(c.r, c.g, c.b);
}

// What a lookup by askedAs must yield. The colour minimum guards against a picture that loads at
// the right size but is nearly blank.
struct ExpectedPicture {
  std::string_view askedAs;
  std::string_view name;
  int width, height;
  int atLeastColours;  // a picture worth the name uses more than the ground and an outline
};

// Each picture appears under two spellings, so every test below also proves that the lookup
// ignores case.
const std::vector<ExpectedPicture> kPictures = {
    {"BITMAP_1", "BITMAP_1", 273, 173, 12},
    {"bitmap_1", "BITMAP_1", 273, 173, 12},
    {"QT", "QT", 32, 32, 5},
    {"qt", "QT", 32, 32, 5},
};

// Names the case in failure messages.
void PrintTo(const ExpectedPicture& c, std::ostream* os) {
  *os << c.askedAs;
}

class EveryPicture : public testing::TestWithParam<ExpectedPicture> {};

// Checks the stored text form before any conversion: one string per pixel row, one character per
// pixel, each character a palette key.
TEST_P(EveryPicture, IsATextMapOfItsSizeInTheSixteenColours) {
  const ExpectedPicture& expected = GetParam();
  const PixelMap* map = FindPixelMap(expected.askedAs);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->name, expected.name);
  EXPECT_EQ(map->width, expected.width);
  EXPECT_EQ(map->height, expected.height);
  ASSERT_EQ(map->rows.size(), static_cast<std::size_t>(expected.height));

  ASSERT_EQ(map->palette.size(), 16u);
  std::set<char> keys;
  std::set<std::tuple<int, int, int>> colours;
  for (const PaletteEntry& entry : map->palette) {
    keys.insert(entry.key);
    colours.insert(Key(entry.colour));
  }
  std::set<std::tuple<int, int, int>> sixteen;
  for (Colour c : kSixteenColours) sixteen.insert(Key(c));
  // With 16 palette entries, 16 different keys mean that no key is repeated, and a colour set
  // equal to the expected one means that each colour occurs exactly once.
  EXPECT_EQ(keys.size(), 16u);
  EXPECT_EQ(colours, sixteen);

  for (std::size_t y = 0; y < map->rows.size(); ++y) {
    ASSERT_EQ(map->rows[y].size(), static_cast<std::size_t>(expected.width)) << "row " << y;
    for (std::size_t x = 0; x < map->rows[y].size(); ++x)
      ASSERT_TRUE(keys.count(map->rows[y][x])) << "pixel " << x << "," << y;
  }
}

TEST_P(EveryPicture, LoadsAsASurfaceOnALightGreyGround) {
  const ExpectedPicture& expected = GetParam();
  const Surface picture = LoadPictureResource(expected.askedAs);
  ASSERT_EQ(picture.Width(), expected.width);
  ASSERT_EQ(picture.Height(), expected.height);
  // The last valid pixel is one less than the size, so the far corner of the 273 by 173 picture is
  // (272,172).
  const int w = expected.width - 1, h = expected.height - 1;
  for (Point corner : {Point{0, 0}, Point{w, 0}, Point{0, h}, Point{w, h}})
    EXPECT_EQ(picture.At(corner.x, corner.y), LightGrey) << corner.x << "," << corner.y;

  std::set<std::tuple<int, int, int>> used;
  for (Colour c : picture.Pixels()) used.insert(Key(c));
  EXPECT_LE(used.size(), 16u);
  EXPECT_GE(static_cast<int>(used.size()), expected.atLeastColours);
}

// Works out each pixel's colour from the palette on its own and compares it with what
// PictureSurface produced.
TEST_P(EveryPicture, SurfaceShowsEveryCharacterInItsPaletteColour) {
  const PixelMap* map = FindPixelMap(GetParam().askedAs);
  ASSERT_NE(map, nullptr);
  const Surface picture = PictureSurface(*map);
  for (int y = 0; y < map->height; ++y)
    for (int x = 0; x < map->width; ++x) {
      const char key = map->rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      // Black is only a starting value. A character without a palette entry would leave it in
      // place and fail, since the conversion paints such pixels LightGrey.
      Colour want = Black;
      for (const PaletteEntry& entry : map->palette)
        if (entry.key == key) want = entry.colour;
      ASSERT_EQ(picture.At(x, y), want) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(PictureResources, EveryPicture, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<ExpectedPicture>& info) {
                           // Uses askedAs, not name: both spellings share one name, and googletest
                           // refuses duplicate test names.
                           return std::string(info.param.askedAs);
                         });

// LightGrey appears in the icon only as ground: every LightGrey pixel is reached from the edge
// through the ground and the shadow on it, and none lies inside the ball.
TEST(PictureResources, IconUsesLightGreyOnlyForItsGround) {
  // Floods the ground inwards from all four edges, then requires every LightGrey pixel to have
  // been reached.
  const Surface icon = LoadPictureResource("QT");
  ASSERT_EQ(icon.Width(), 32);
  ASSERT_EQ(icon.Height(), 32);
  // Grey counts as passable because the shadow lies on the ground and could otherwise cut parts of
  // it off from the edge.
  auto ground = [&](Point p) {
    return icon.At(p.x, p.y) == LightGrey || icon.At(p.x, p.y) == Grey;
  };
  std::vector<Point> todo;
  std::vector<bool> reached(32 * 32, false);
  for (int i = 0; i < 32; ++i)
    for (Point p : {Point{i, 0}, Point{i, 31}, Point{0, i}, Point{31, i}}) todo.push_back(p);
  while (!todo.empty()) {
    const Point p = todo.back();
    todo.pop_back();
    // The bounds test must come first: neighbours are pushed unchecked, and reached and At are
    // indexed right after it.
    if (p.x < 0 || p.y < 0 || p.x >= 32 || p.y >= 32) continue;
    // A point may be pushed several times, corners from the start; skipping reached ones handles
    // each pixel once and lets the loop end.
    if (reached[p.y * 32 + p.x] || !ground(p)) continue;
    reached[p.y * 32 + p.x] = true;
    // Only straight neighbours are followed, so the flood cannot slip diagonally through a thin
    // outline.
    for (Point d : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}})
      todo.push_back({p.x + d.x, p.y + d.y});
  }
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (icon.At(x, y) == LightGrey) {
        EXPECT_TRUE(reached[y * 32 + x]) << x << "," << y;
      }
    }
  }
  // The centre must stay unreached. Had the flood leaked into the ball, light grey pixels inside
  // it would have passed the check above.
  EXPECT_FALSE(reached[16 * 32 + 16]);
}

// An unknown name gives a null map and a surface of 0 by 0, so callers can tell a miss by its
// size.
TEST(PictureResources, AnUnknownNameLoadsNothing) {
  for (std::string_view name : {"", "BITMAP_2", "QT ", "icon", "bitmap"}) {
    EXPECT_EQ(FindPixelMap(name), nullptr) << name;
    const Surface none = LoadPictureResource(name);
    EXPECT_EQ(none.Width(), 0) << name;
    EXPECT_EQ(none.Height(), 0) << name;
  }
}

// A map that breaks its own rules still converts safely: unknown characters and missing
// pixels of a short row come out as the ground.
TEST(PictureResources, ConversionFallsBackToTheGround) {
  constexpr PaletteEntry palette[] = {{'#', {0, 0, 0}}, {'R', {255, 0, 0}}};
  // The map claims 3 by 2 pixels, but '?' has no palette entry and the second row holds one
  // character instead of three.
  constexpr std::string_view rows[] = {"#R?", "R"};
  const PixelMap map{"TEST", 3, 2, palette, rows};
  const Surface s = PictureSurface(map);
  ASSERT_EQ(s.Width(), 3);
  ASSERT_EQ(s.Height(), 2);
  EXPECT_EQ(s.At(0, 0), Black);
  EXPECT_EQ(s.At(1, 0), Red);
  EXPECT_EQ(s.At(2, 0), LightGrey);
  EXPECT_EQ(s.At(0, 1), Red);
  // Row 1 ends after its 'R', so x = 1 and x = 2 have no character and take the ground colour.
  EXPECT_EQ(s.At(1, 1), LightGrey);
  EXPECT_EQ(s.At(2, 1), LightGrey);
}

}  // namespace
