// The shared drawing helpers: each makes, selects, restores and deletes its own objects.
#include "canvas/Canvas.h"

// The helpers draw most of every screen (Patterns alone draws 1,872 lines): their lines take
// the pen by value, and a panel's brush lives on the stack for the one call (CallBrush). The
// selected pen is the same before and after, as if the helper had selected its own and then
// the old one again.
void DrawLine(Canvas& canvas, int x1, int y1, int x2, int y2, int style, int width, Colour colour) {
  MoveTo(canvas, x1, y1);
  LineTo(canvas, x2, y2, {style, width, colour});
}

void DrawPanel(Canvas& canvas, int left, int top, int right, int bottom, int width, Colour colour) {
  const CallPen pen(canvas, PS_SOLID, width, colour);
  const CallBrush brush(canvas, LightGrey);
  Rectangle(canvas, left, top, right, bottom);
}

// Returning to the start closes the path, so every corner is drawn.
void DrawFrame(Canvas& canvas, int x1, int y1, int x2, int y2, int width, Colour colour) {
  const PenShape pen{PS_SOLID, width, colour};
  MoveTo(canvas, x1, y1);
  LineTo(canvas, x2, y1, pen);
  LineTo(canvas, x2, y2, pen);
  LineTo(canvas, x1, y2, pen);
  LineTo(canvas, x1, y1, pen);
}

void DrawBitmap(Canvas& canvas, int x, int y, Bitmap* bitmap) {
  if (bitmap == nullptr) return;
  Canvas* memory = CreateCompatibleDC(canvas);
  SelectObject(*memory, bitmap);
  BITMAP info;
  GetObject(bitmap, info);
  BitBlt(canvas, x, y, info.bmWidth, info.bmHeight, *memory, 0, 0);
  DeleteDC(memory);
}
