// Drawing of the frame border, captions with their boxes, and dialog frames.
#include "framework/WindowFrame.h"

#include <string>

#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "framework/Events.h"

namespace {

// Paints window decoration straight onto a frame surface, building borders, boxes and lines out of
// filled rectangles whose right and bottom edges are exclusive. Title text alone goes through a
// Canvas. CentredDialog only computes rectangles; DrawDialogFrame later paints around them, using
// the same band width, so both must agree on it. No state is kept between calls, and later fills
// cover earlier ones, so drawing order matters.
constexpr int DialogBand = 5;  // outline 1 + modal band 3 + inner line 1

void Outline(Surface& s, Rect r, Colour c) {
  s.FillRect({r.left, r.top, r.right, r.top + 1}, c);
  s.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, c);
  s.FillRect({r.left, r.top, r.left + 1, r.bottom}, c);
  s.FillRect({r.right - 1, r.top, r.right, r.bottom}, c);
}

// The black column on the right edge separates the box from the title area.
void DrawSystemBox(Surface& s, Rect box) {
  s.FillRect(box, LightGrey);
  s.FillRect({box.right - 1, box.top, box.right, box.bottom}, Black);
  // A bar like a space bar key, with a grey shadow.
  const int x = box.left + 4, y = box.top + 8;
  // The shadow goes first, one pixel right and down. The black bar and its white inside then cover
  // all but its right and bottom edges.
  s.FillRect({x + 1, y + 1, x + 13, y + 5}, Grey);
  s.FillRect({x, y, x + 12, y + 4}, Black);
  s.FillRect({x + 1, y + 1, x + 11, y + 3}, White);
}

void DrawMinimiseBox(Surface& s, Rect box) {
  s.FillRect(box, LightGrey);
  s.FillRect({box.left, box.top, box.left + 1, box.bottom}, Black);
  const Rect face{box.left + 1, box.top, box.right, box.bottom};
  s.FillRect({face.left, face.top, face.right - 1, face.top + 1}, White);
  s.FillRect({face.left, face.top, face.left + 1, face.bottom - 1}, White);
  // Grey comes after white and takes the bottom-left and top-right corner pixels, giving a raised
  // look.
  s.FillRect({face.left, face.bottom - 1, face.right, face.bottom}, Grey);
  s.FillRect({face.right - 1, face.top, face.right, face.bottom}, Grey);
  // A triangle pointing down.
  const int cx = face.left + face.Width() / 2, y = face.top + 8;
  // The rows are 7, 5, 3 and 1 pixels wide, all centred on column cx.
  for (int k = 0; k < 4; ++k) s.FillRect({cx - 3 + k, y + k, cx + 4 - k, y + k + 1}, Black);
}

}  // namespace

Rect SystemBoxRect(Rect caption) {
  return {caption.left, caption.top, caption.left + CaptionBoxWidth, caption.bottom};
}

Rect MinimiseBoxRect(Rect caption) {
  return {caption.right - CaptionBoxWidth, caption.top, caption.right, caption.bottom};
}

void DrawFrameBorder(Surface& frame) {
  Outline(frame, {0, 0, FrameWidth, FrameHeight}, Black);
}

void DrawCaption(Surface& frame, Rect caption, std::string_view title, bool active, bool systemBox,
                 bool minimiseBox) {
  const Colour back = active ? Navy : White;
  frame.FillRect(caption, back);
  // Each box shown narrows the text area, so the title is centred in what remains, not in the
  // whole caption. With both boxes, a 638-pixel caption leaves 598.
  Rect textArea = caption;
  if (systemBox) {
    DrawSystemBox(frame, SystemBoxRect(caption));
    textArea.left += CaptionBoxWidth;
  }
  if (minimiseBox) {
    DrawMinimiseBox(frame, MinimiseBoxRect(caption));
    textArea.right -= CaptionBoxWidth;
  }
  Canvas dc(frame, textArea);
  SetTextColor(dc, active ? White : Black);
  SetBkColor(dc, back);
  const std::string text(title);
  // The position is in frame pixels, hence the added textArea.left. A title wider than the area
  // gives an x left of it.
  const int x = textArea.left + (textArea.Width() - TextWidth(text)) / 2;
  const int y = caption.top + (caption.Height() - FontCellHeight) / 2;
  TextOut(dc, x, y, text, static_cast<int>(text.size()));
}

// The extra height is the caption plus its one-pixel line. A 300 x 100 client gives a 310 x 131
// frame at (165,174), a caption from (170,179) to (470,199) and a client origin of (170,200).
DialogPlacement CentredDialog(int clientWidth, int clientHeight) {
  const int w = clientWidth + 2 * DialogBand;
  const int h = clientHeight + 2 * DialogBand + CaptionHeight + 1;
  const int x = (FrameWidth - w) / 2, y = (FrameHeight - h) / 2;
  DialogPlacement p;
  p.frame = {x, y, x + w, y + h};
  p.caption = {x + DialogBand, y + DialogBand, x + w - DialogBand, y + DialogBand + CaptionHeight};
  p.clientOrigin = {x + DialogBand, p.caption.bottom + 1};
  return p;
}

void DrawDialogFrame(Surface& frame, const DialogPlacement& p) {
  const Rect r = p.frame;
  Outline(frame, r, Black);
  const Rect band{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // Three one-pixel rings, at offsets 1 to 3 from the frame edge; the black inner line follows at
  // offset 4 and the caption starts at 5.
  for (int i = 0; i < DialogBand - 2; ++i)
    Outline(frame, {band.left + i, band.top + i, band.right - i, band.bottom - i}, LightGrey);
  Outline(frame,
          {r.left + DialogBand - 1, r.top + DialogBand - 1, r.right - DialogBand + 1,
           r.bottom - DialogBand + 1},
          Black);
  // The line between caption and client.
  frame.FillRect({p.caption.left, p.caption.bottom, p.caption.right, p.caption.bottom + 1}, Black);
}
