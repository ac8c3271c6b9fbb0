// The shared drawing helpers: each makes, selects, restores and deletes its own objects.
#include "canvas/Canvas.h"

void DrawLine(Canvas& canvas, int x1, int y1, int x2, int y2, int style, int width,
              Colour colour) {
  Pen* pen = CreatePen(style, width, colour);
  Pen* previous = SelectObject(canvas, pen);
  MoveTo(canvas, x1, y1);
  LineTo(canvas, x2, y2);
  SelectObject(canvas, previous);
  DeleteObject(pen);
}

void DrawPanel(Canvas& canvas, int left, int top, int right, int bottom, int width,
               Colour colour) {
  Pen* pen = CreatePen(PS_SOLID, width, colour);
  Pen* previousPen = SelectObject(canvas, pen);
  Brush* brush = CreateSolidBrush(LightGrey);
  Brush* previousBrush = SelectObject(canvas, brush);
  Rectangle(canvas, left, top, right, bottom);
  SelectObject(canvas, previousBrush);
  DeleteObject(brush);
  SelectObject(canvas, previousPen);
  DeleteObject(pen);
}

// Returning to the start closes the path, so every corner is drawn.
void DrawFrame(Canvas& canvas, int x1, int y1, int x2, int y2, int width, Colour colour) {
  Pen* pen = CreatePen(PS_SOLID, width, colour);
  Pen* previous = SelectObject(canvas, pen);
  MoveTo(canvas, x1, y1);
  LineTo(canvas, x2, y1);
  LineTo(canvas, x2, y2);
  LineTo(canvas, x1, y2);
  LineTo(canvas, x1, y1);
  SelectObject(canvas, previous);
  DeleteObject(pen);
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
