// The shared helpers, drawing-object lifetime, clipping and origin of canvases.
#include <gtest/gtest.h>

#include "Pixels.h"
#include "canvas/Canvas.h"
#include "canvas/Font.h"

namespace {

// Draws through the canvas helpers into a 638 x 440 surface filled with Sentinel, then judges the
// result by the pixels that differ from an untouched copy and by the count of live drawing
// objects. GoogleTest builds a new fixture for each test, so surface, canvas and the starting
// count are fresh. Tests that create pens, brushes, bitmaps or memory canvases must deselect them,
// delete them and bring the count back to where it began. The death tests break these ownership
// rules on purpose and expect the process to abort with a matching message.
class HelpersTest : public ::testing::Test {
 protected:
  // Must be declared before canvas, which is built on it and draws straight into it.
  Surface surface{638, 440, Sentinel};
  const Surface blank{638, 440, Sentinel};
  Canvas canvas{surface};
  // Declared last, so the count is taken once the canvas exists and whatever its construction adds
  // is part of the baseline.
  const int liveBefore = LiveGdiObjects();

  // Helpers must put back exactly what was current and leave nothing behind.
  void ExpectRestored(Pen* pen, Brush* brush, int live, const char* what) {
    // Pointers are compared, so an equal-looking replacement pen or brush does not pass.
    EXPECT_EQ(canvas.pen, pen) << what;
    EXPECT_EQ(canvas.brush, brush) << what;
    EXPECT_EQ(LiveGdiObjects(), live) << what;
  }
};

TEST_F(HelpersTest, FreshCanvasHasStockObjectsAndBlackOnWhiteText) {
  EXPECT_EQ(canvas.pen, GetStockObject(BLACK_PEN));
  EXPECT_EQ(canvas.brush, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(canvas.textColour, Black);
  EXPECT_EQ(canvas.backColour, White);
  EXPECT_EQ(canvas.pen->colour, Black);
  EXPECT_EQ(canvas.pen->width, 1);
  EXPECT_EQ(canvas.brush->colour, White);
  EXPECT_EQ(static_cast<Brush*>(GetStockObject(LTGRAY_BRUSH))->colour, LightGrey);
  // A text drawn before any colour is set comes out black on white.
  TextOut(canvas, 0, 0, "8", 1);
  // The changed area is the whole character cell, because text paints its background as well as
  // its ink.
  EXPECT_EQ(Changed(blank, surface), RectPixels({0, 0, GlyphFor('8').width, FontCellHeight}));
  const PixelSet black = OfColour(surface, Black), white = OfColour(surface, White);
  EXPECT_FALSE(black.empty());
  // Black and white together fill the 8-pixel-wide cell, so no blended edge colour can be present.
  EXPECT_EQ(black.size() + white.size(), static_cast<std::size_t>(8 * FontCellHeight));
}

TEST_F(HelpersTest, HelpersRestoreTheCanvasAndLeaveNoObjects) {
  Bitmap* picture = new Bitmap(Surface(4, 4, Cyan));
  // Read after the picture is made but before the pen and brush, so it is the count to return to
  // once those two are deleted.
  const int withPicture = LiveGdiObjects();
  // First with the stock objects current, then with a pen and brush of the caller's own.
  Pen* callerPen = CreatePen(PS_SOLID, 2, Navy);
  Brush* callerBrush = CreateSolidBrush(Green);
  for (bool own : {false, true}) {
    if (own) {
      SelectObject(canvas, callerPen);
      SelectObject(canvas, callerBrush);
    }
    Pen* pen = canvas.pen;
    Brush* brush = canvas.brush;
    // Taken inside the loop because the caller's pen and brush are already counted here; only a
    // helper's own leftovers would change it.
    const int live = LiveGdiObjects();
    DrawLine(canvas, 1, 1, 50, 9, PS_SOLID, 3, Red);
    ExpectRestored(pen, brush, live, "DrawLine");
    DrawLine(canvas, 1, 1, 50, 9, PS_DOT, 1, Red);
    ExpectRestored(pen, brush, live, "dotted DrawLine");
    DrawPanel(canvas, 1, 1, 100, 100, 3, Red);
    ExpectRestored(pen, brush, live, "DrawPanel");
    DrawFrame(canvas, 1, 1, 100, 100, 2, Red);
    ExpectRestored(pen, brush, live, "DrawFrame");
    DrawBitmap(canvas, 5, 5, picture);
    ExpectRestored(pen, brush, live, "DrawBitmap");
    // The picture must no longer be selected anywhere after DrawBitmap, or the DeleteObject at the
    // end of the test would abort.
    EXPECT_EQ(picture->selections, 0);
  }
  // The stock objects go back in first, since DeleteObject aborts on an object that is still
  // selected.
  SelectObject(canvas, static_cast<Pen*>(GetStockObject(BLACK_PEN)));
  SelectObject(canvas, static_cast<Brush*>(GetStockObject(WHITE_BRUSH)));
  DeleteObject(callerPen);
  DeleteObject(callerBrush);
  EXPECT_EQ(LiveGdiObjects(), withPicture);
  DeleteObject(picture);
  EXPECT_EQ(LiveGdiObjects(), liveBefore);
}

TEST_F(HelpersTest, CreateAndDeleteAreCounted) {
  Pen* pen = CreatePen(PS_SOLID, 1, Red);
  Brush* brush = CreateSolidBrush(Red);
  EXPECT_EQ(LiveGdiObjects(), liveBefore + 2);
  Pen* old = SelectObject(canvas, pen);
  // SelectObject hands back what was current before. Callers keep that pointer to restore it, and
  // the selection count of the new pen goes from 0 to 1 and back.
  EXPECT_EQ(old, GetStockObject(BLACK_PEN));
  EXPECT_EQ(pen->selections, 1);
  EXPECT_EQ(SelectObject(canvas, old), pen);
  EXPECT_EQ(pen->selections, 0);
  DeleteObject(pen);
  DeleteObject(brush);
  EXPECT_EQ(LiveGdiObjects(), liveBefore);
  // A memory canvas counts as one live object too, and is released with DeleteDC rather than
  // DeleteObject.
  Canvas* memory = CreateCompatibleDC(canvas);
  EXPECT_EQ(LiveGdiObjects(), liveBefore + 1);
  DeleteDC(memory);
  EXPECT_EQ(LiveGdiObjects(), liveBefore);
}

TEST_F(HelpersTest, StockObjectsSurviveDeleteObject) {
  // Stock objects are shared and not owned by the caller: deleting one must neither lower the
  // count nor make it unusable, which the rectangle below shows by filling with one.
  GdiObject* stock[] = {GetStockObject(WHITE_BRUSH), GetStockObject(LTGRAY_BRUSH),
                        GetStockObject(BLACK_PEN)};
  for (GdiObject* object : stock) DeleteObject(object);
  EXPECT_EQ(LiveGdiObjects(), liveBefore);
  SelectObject(canvas, static_cast<Brush*>(GetStockObject(LTGRAY_BRUSH)));
  Rectangle(canvas, 0, 0, 4, 4);
  EXPECT_EQ(surface.At(1, 1), LightGrey);
  EXPECT_EQ(surface.At(0, 0), Black);
  SelectObject(canvas, static_cast<Brush*>(GetStockObject(WHITE_BRUSH)));
}

using HelpersDeathTest = HelpersTest;

TEST_F(HelpersDeathTest, MisusingDrawingObjectsAborts) {
  // In this style the test binary is started again for each death check. Objects made inside a
  // checked block exist only in the child process, so the parent's count is unaffected.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Pen* pen = CreatePen(PS_SOLID, 1, Red);
        SelectObject(canvas, pen);
        DeleteObject(pen);
      },
      "still selected");
  EXPECT_DEATH(
      {
        Brush* brush = CreateSolidBrush(Red);
        DeleteObject(brush);
        DeleteObject(brush);
      },
      "does not exist");
  EXPECT_DEATH(
      {
        Pen* pen = CreatePen(PS_SOLID, 1, Red);
        DeleteObject(pen);
        SelectObject(canvas, pen);
      },
      "was deleted");
  // The fixture's canvas draws on a surface it was given, so it must refuse a bitmap; only a
  // canvas from CreateCompatibleDC takes one.
  EXPECT_DEATH(
      {
        Bitmap* bitmap = new Bitmap(Surface(2, 2));
        SelectObject(canvas, bitmap);
      },
      "memory canvas");
  EXPECT_DEATH(
      {
        Bitmap* bitmap = new Bitmap(Surface(2, 2));
        Canvas* memory = CreateCompatibleDC(canvas);
        SelectObject(*memory, bitmap);
        DeleteObject(bitmap);
      },
      "still selected");
}

TEST_F(HelpersTest, DrawFrameDrawsAllCornersAndLeavesTheInside) {
  // Something inside that the frame must not touch.
  surface.FillRect({3, 3, 635, 437}, Cyan);
  // Gives the inside more than one colour, so a frame that refilled it with a single colour would
  // be noticed.
  DrawLine(canvas, 10, 10, 600, 400, PS_SOLID, 1, Navy);
  const Surface before = surface;
  // The path runs through x 1 and 636 and y 1 and 438. A pen three pixels wide adds one on either
  // side, giving columns 0..2 and 635..637 and rows 0..2 and 437..439.
  DrawFrame(canvas, 1, 1, 636, 438, 3, Red);
  const PixelSet frame = Changed(before, surface);
  // Corners of the path with their 3 x 3 stamp.
  for (Point corner : {Point{1, 1}, Point{636, 1}, Point{636, 438}, Point{1, 438}})
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        EXPECT_EQ(surface.At(corner.x + dx, corner.y + dy), Red)
            << corner << " " << dx << "," << dy;
  // Exactly the three-pixel band round the edge of a 638 x 440 client area, nothing inside.
  PixelSet band = RectPixels({0, 0, 638, 440});
  for (const auto& p : RectPixels({3, 3, 635, 437})) band.erase(p);
  EXPECT_EQ(OfColour(surface, Red), band);
  // The comparison above looks at red pixels alone; this one catches a change to any other colour
  // inside the frame.
  for (const auto& [x, y] : frame) EXPECT_FALSE(x >= 3 && x < 635 && y >= 3 && y < 437);
}

TEST_F(HelpersTest, DrawFrameDrawsItsFourLinesInOrder) {
  DrawFrame(canvas, 10, 10, 14, 13, 1, Blue);
  // Each line leaves out its end point, which the next line draws as its start, and the last line
  // returns to the first point. That gives 4 + 3 + 4 + 3 = 14 pixels with no gap at a corner.
  EXPECT_EQ(Changed(blank, surface), (PixelSet{{10, 10},
                                               {11, 10},
                                               {12, 10},
                                               {13, 10},
                                               {14, 10},
                                               {14, 11},
                                               {14, 12},
                                               {14, 13},
                                               {13, 13},
                                               {12, 13},
                                               {11, 13},
                                               {10, 13},
                                               {10, 12},
                                               {10, 11}}));
  EXPECT_EQ(canvas.position, (Point{10, 10}));
}

TEST_F(HelpersTest, DrawPanelReplacesEarlierDrawing) {
  DrawLine(canvas, 0, 30, 200, 30, PS_SOLID, 5, Green);
  DrawLine(canvas, 50, 0, 50, 100, PS_DOT, 1, Magenta);
  // Unusual text colours are set so that a panel that filled with the canvas's background colour
  // instead of LightGrey would fail.
  SetTextColor(canvas, Yellow);
  SetBkColor(canvas, Navy);
  TextOut(canvas, 20, 20, "Overdrawn", 9);
  const Surface before = surface;
  DrawPanel(canvas, 10, 10, 100, 60, 3, Red);
  // Pen path x 10..99, y 10..59, three pixels wide; LightGrey strictly inside it.
  const PixelSet inside = RectPixels({12, 12, 98, 58});
  PixelSet border = RectPixels({9, 9, 101, 61});
  for (const auto& p : inside) border.erase(p);
  EXPECT_EQ(OfColour(surface, LightGrey), inside);
  EXPECT_EQ(OfColour(surface, Red), border);
  for (int y = 0; y < 440; ++y)
    for (int x = 0; x < 638; ++x)
      if (!(x >= 9 && x <= 100 && y >= 9 && y <= 60)) {
        ASSERT_EQ(surface.At(x, y), before.At(x, y)) << x << "," << y;
      }
}

TEST_F(HelpersTest, DrawBitmapPlacesThePictureTopLeftAndReplacesPixels) {
  Surface pixels(5, 3);
  // All 15 pixels get different colours, so a flipped, shifted or transposed copy cannot match.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      pixels.Set(x, y, Colour{std::uint8_t(40 * x), std::uint8_t(80 * y), 7});
  Bitmap* picture = new Bitmap(pixels);
  DrawLine(canvas, 0, 21, 100, 21, PS_SOLID, 1, Red);  // under the picture
  const Surface before = surface;
  DrawBitmap(canvas, 30, 20, picture);
  // Deleted before the pixels are compared: the surface must hold its own copy of them.
  DeleteObject(picture);
  for (int y = 0; y < 440; ++y)
    for (int x = 0; x < 638; ++x) {
      const bool in = x >= 30 && x < 35 && y >= 20 && y < 23;
      ASSERT_EQ(surface.At(x, y), in ? pixels.At(x - 30, y - 20) : before.At(x, y))
          << x << "," << y;
    }
  EXPECT_EQ(LiveGdiObjects(), liveBefore);
}

TEST_F(HelpersTest, BitBltCopiesPartOfAMemoryCanvas) {
  Surface pixels(6, 6, Navy);
  pixels.Set(2, 3, Yellow);
  Bitmap* picture = new Bitmap(pixels);
  Canvas* memory = CreateCompatibleDC(canvas);
  // A new memory canvas has no bitmap yet, so there is no previous one to return.
  EXPECT_EQ(SelectObject(*memory, picture), nullptr);
  BITMAP info;
  GetObject(picture, info);
  EXPECT_EQ(info.bmWidth, 6);
  EXPECT_EQ(info.bmHeight, 6);
  // The last two arguments are the source corner, so the single yellow pixel at (2, 3) must land
  // on (100, 100).
  BitBlt(canvas, 100, 100, 2, 2, *memory, 2, 3);
  EXPECT_EQ(surface.At(100, 100), Yellow);
  EXPECT_EQ(Changed(blank, surface), RectPixels({100, 100, 102, 102}));
  // Drawing on a memory canvas draws into its bitmap.
  DrawLine(*memory, 0, 0, 3, 0, PS_SOLID, 1, Red);
  EXPECT_EQ(picture->pixels.At(2, 0), Red);
  EXPECT_EQ(picture->pixels.At(3, 0), Navy);
  // The picture is still selected into the memory canvas. DeleteDC has to come first to release
  // it, because DeleteObject aborts on a selected bitmap.
  DeleteDC(memory);
  DeleteObject(picture);
  EXPECT_EQ(LiveGdiObjects(), liveBefore);
}

TEST_F(HelpersTest, NothingOutsideTheClipChanges) {
  const Rect clip{100, 50, 180, 90};
  Canvas clipped(surface, clip);
  Bitmap* picture = new Bitmap(Surface(300, 300, Purple));
  DrawPanel(clipped, 0, 0, 638, 440, 3, Red);
  DrawLine(clipped, 0, 0, 637, 439, PS_SOLID, 5, Blue);
  // This frame lies wholly outside the clip of x 100..179 and y 50..89, so none of it may appear.
  DrawFrame(clipped, 90, 40, 190, 100, 3, Green);
  SetBkColor(clipped, LightGrey);
  TextOut(clipped, 95, 45, "Clipped text runs out", 21);
  DrawBitmap(clipped, 170, 80, picture);
  DeleteObject(picture);
  const PixelSet changed = Changed(blank, surface);
  EXPECT_EQ(changed, RectPixels(clip));  // the panel alone covers all of the clip
  // The picture starts at (170, 80) and runs far past the clip, so it covers the clip's last
  // pixel, while (169, 79), diagonally next to its corner, keeps the panel's fill.
  EXPECT_EQ(surface.At(179, 89), Purple);
  EXPECT_EQ(surface.At(169, 79), LightGrey);
}

TEST_F(HelpersTest, OriginShiftsAndClipIsInCanvasCoordinates) {
  // A client area at (1, 39) of a frame, as windows are composed.
  Surface frame(640, 480, Sentinel);
  // The clip is given before the origin is added: canvas point (0, 0) is frame pixel (1, 39), and
  // the clip covers frame columns 1..638 and rows 39..478.
  Canvas client(frame, {0, 0, 638, 440}, {1, 39});
  DrawLine(client, 0, 0, 3, 0, PS_SOLID, 1, Red);
  EXPECT_EQ(Changed(Surface(640, 480, Sentinel), frame), (PixelSet{{1, 39}, {2, 39}, {3, 39}}));
  // A line off the left of the client area is clipped there, not at the frame's edge.
  DrawLine(client, -1, 10, 1, 10, PS_SOLID, 1, Blue);
  EXPECT_EQ(frame.At(0, 49), Sentinel);
  EXPECT_EQ(frame.At(1, 49), Blue);
  SetBkColor(client, LightGrey);
  TextOut(client, 10, 20, "0", 1);
  EXPECT_EQ(frame.At(11, 59), LightGrey);  // the digit's top-left cell pixel is background
  EXPECT_EQ(frame.At(10, 59), Sentinel);
}

}  // namespace
