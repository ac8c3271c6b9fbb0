// The drawing surface: GDI-style pens, brushes, lines, rectangles, opaque text and bitmap copies.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "canvas/Colour.h"
#include "canvas/Surface.h"

enum PenStyle { PS_SOLID = 0, PS_DOT = 2 };

// Drawing objects are created, selected, deselected and deleted explicitly, like GDI objects.
// Misuse is a programming error and aborts at once: deleting (or destroying) an object that is
// still selected, deleting an object twice, selecting an object that no longer exists.
class GdiObject {
 public:
  GdiObject();
  virtual ~GdiObject();
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  bool stock = false;  // stock objects are never deleted
  int selections = 0;  // how many canvases have it current

 protected:
  struct Unlisted {};
  // An object of one helper call, kept out of the live-object set (see CallPen).
  explicit GdiObject(Unlisted) : listed_(false) {}

 private:
  bool listed_ = true;
};

class Pen : public GdiObject {
 public:
  Pen(int style, int width, Colour colour) : style(style), width(width), colour(colour) {}
  int style;
  int width;
  Colour colour;

 private:
  friend class CallPen;
  Pen(Unlisted u, int style, int width, Colour colour)
      : GdiObject(u), style(style), width(width), colour(colour) {}
};

class Brush : public GdiObject {
 public:
  explicit Brush(Colour colour) : colour(colour) {}
  Colour colour;

 private:
  friend class CallBrush;
  Brush(Unlisted u, Colour colour) : GdiObject(u), colour(colour) {}
};

class Bitmap : public GdiObject {
 public:
  explicit Bitmap(Surface pixels) : pixels(std::move(pixels)) {}
  Surface pixels;
};

struct BITMAP {
  int bmWidth = 0;
  int bmHeight = 0;
};

// Drawing objects and memory canvases alive right now (stock objects not counted); lets tests
// prove nothing leaks.
int LiveGdiObjects();

enum StockObject { WHITE_BRUSH, LTGRAY_BRUSH, BLACK_PEN };
GdiObject* GetStockObject(StockObject which);

// A canvas draws on a surface through an origin offset, clipped to a rectangle of its own
// coordinates. Paint canvases clip to the update region; immediate canvases to the client area.
class Canvas {
 public:
  Canvas(Surface& target, Rect clip, Point origin = {0, 0});
  explicit Canvas(Surface& target);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Surface& target;
  Rect clip;     // in canvas coordinates
  Point origin;  // canvas (0,0) is target (origin.x, origin.y)
  Pen* pen;
  Brush* brush;
  Bitmap* bitmap = nullptr;  // memory canvases only
  Point position{0, 0};
  Colour textColour = Black;
  Colour backColour = White;
  bool memory = false;  // made by CreateCompatibleDC; draws on its selected bitmap
  int dotPhase = 0;     // position in the dotted pen's pattern; MoveTo restarts it

  // Sets one pixel in canvas coordinates, honouring the clip.
  void Plot(int x, int y, Colour c);
  // Fills the part of r (canvas coordinates) that lies inside the clip.
  void FillRect(Rect r, Colour c);
  // The pixels drawn on: the target, or the selected bitmap of a memory canvas.
  Surface& Pixels() { return bitmap != nullptr ? bitmap->pixels : target; }
  const Surface& Pixels() const { return bitmap != nullptr ? bitmap->pixels : target; }
};

Pen* CreatePen(int style, int width, Colour colour);
Brush* CreateSolidBrush(Colour colour);
// Returns the object of the same kind that was current before.
Pen* SelectObject(Canvas& canvas, Pen* pen);
Brush* SelectObject(Canvas& canvas, Brush* brush);
Bitmap* SelectObject(Canvas& canvas, Bitmap* bitmap);
// Releases an object that is not current in any canvas (stock objects are left alone).
void DeleteObject(GdiObject* object);

// Pens: a width-w pen stamps a w x w square on each point of the one-pixel path, offsets
// -(w-1)/2 .. w/2 (centred for odd widths; square ends). A dotted pen is one pixel wide and sets
// every other point, starting on the first point after MoveTo and running on across LineTo.
void MoveTo(Canvas& canvas, int x, int y);
// Draws from the current position to (x, y), leaving out (x, y) itself.
void LineTo(Canvas& canvas, int x, int y);
// What a line takes from its pen. LineTo with a pen given by value, which is neither selected
// nor made: the helpers draw their one-call lines with it.
struct PenShape {
  int style;
  int width;
  Colour colour;
};
void LineTo(Canvas& canvas, int x, int y, const PenShape& pen);
// LineTo to each point in turn with the current pen. A solid pen wider than a pixel on a path
// that never goes left (a graph over its draws) is put in as one shape, a column at a time.
void PolylineTo(Canvas& canvas, std::span<const Point> points);
// One-pixel columns of one colour each: column x, rows top .. bottom - 1, the pixels a solid
// one-pixel pen draws from (x, top) to (x, bottom). Many short marks at once (Patterns' 1,560)
// share one set-up of the clip; the pen and its position are left as they are.
struct ColumnRun {
  int x;
  int top;
  int bottom;
  Colour colour;
};
void FillColumns(Canvas& canvas, std::span<const ColumnRun> runs);
// The columns PolylineTo puts in for a path from start with that pen, when it puts it in as one
// shape; nullopt when it draws it segment by segment. For a caller that keeps them.
std::optional<std::vector<ColumnRun>> WidePathRuns(Point start, std::span<const Point> points,
                                                   const PenShape& pen);
// One-pixel rows of one colour each: row y, columns left .. right - 1, the pixels a solid
// one-pixel pen draws from (left, y) to (right, y). A chart's scale ticks share one set-up of
// the clip; the pen and its position are left as they are.
struct RowRun {
  int y;
  int left;
  int right;
  Colour colour;
};
void FillRows(Canvas& canvas, std::span<const RowRun> runs);
// Every row of r (as FillRect's r) becomes row[0] .. row[r.Width() - 1], clipped: a band of
// marks on a ground, written once rather than filled and then marked pixel by pixel.
void FillWithRow(Canvas& canvas, Rect r, std::span<const Colour> row);
// Every row of r below its first becomes a copy of the first as it stands on the surface, within
// the clip: a band whose rows are all alike is drawn on one row and copied down. The first row
// is read whether the clip shows it or not.
void RepeatFirstRow(Canvas& canvas, Rect r);
// Outline with the current pen, inside filled with the current brush; with a one-pixel pen
// it covers left..right-1 and top..bottom-1. A wider pen is centred on that outline path.
void Rectangle(Canvas& canvas, int left, int top, int right, int bottom);

void SetTextColor(Canvas& canvas, Colour colour);
void SetBkColor(Canvas& canvas, Colour colour);
// Draws exactly count characters of text, opaque, the first cell's top-left at (x, y).
void TextOut(Canvas& canvas, int x, int y, std::string_view text, int count);
// Text goes by AVX-512's lane masks where the processor has them, by blocks from a table of
// byte masks elsewhere, with the same pixels. For tests, which compare the two: whether the
// first way is wanted (it is unless told otherwise; returns the wish before), and whether this
// processor can take it.
bool UseLaneMaskText(bool use);
bool LaneMaskTextAvailable();

// Memory canvases for bitmap copies.
Canvas* CreateCompatibleDC(Canvas& canvas);
void DeleteDC(Canvas* memory);
void GetObject(Bitmap* bitmap, BITMAP& info);
// Source copy of w x h pixels from (sx, sy) of src to (x, y) of dst.
void BitBlt(Canvas& dst, int x, int y, int w, int h, Canvas& src, int sx, int sy);

// The pen and brush of one helper call, on the stack: selected when made, the previous one back
// when the call ends. Nothing outside the call can reach them, so they need neither the heap
// nor the live-object set that guards objects handed out by CreatePen and CreateSolidBrush.
class CallPen {
 public:
  CallPen(Canvas& canvas, int style, int width, Colour colour);
  ~CallPen();
  CallPen(const CallPen&) = delete;
  CallPen& operator=(const CallPen&) = delete;

 private:
  Canvas& canvas_;
  Pen pen_;
  Pen* previous_;
};

class CallBrush {
 public:
  CallBrush(Canvas& canvas, Colour colour);
  ~CallBrush();
  CallBrush(const CallBrush&) = delete;
  CallBrush& operator=(const CallBrush&) = delete;

 private:
  Canvas& canvas_;
  Brush brush_;
  Brush* previous_;
};

// The shared helpers: each creates, selects, restores and deletes its own objects.
void DrawLine(Canvas& canvas, int x1, int y1, int x2, int y2, int style, int width, Colour colour);
void DrawPanel(Canvas& canvas, int left, int top, int right, int bottom, int width, Colour colour);
void DrawFrame(Canvas& canvas, int x1, int y1, int x2, int y2, int width, Colour colour);
void DrawBitmap(Canvas& canvas, int x, int y, Bitmap* bitmap);
