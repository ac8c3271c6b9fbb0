// What the desktop draws around a window: the outer border, the caption with its boxes, and the
// frame of a dialog.
#pragma once

#include <string_view>

#include "canvas/Surface.h"

inline constexpr int CaptionHeight = 20;
inline constexpr int CaptionBoxWidth = 20;  // system-menu and minimise boxes, square

// The boxes at the two ends of a caption.
Rect SystemBoxRect(Rect caption);
Rect MinimiseBoxRect(Rect caption);

// The 1-pixel black border of the frame: rows 0 and 479, columns 0 and 639.
void DrawFrameBorder(Surface& frame);
// Navy with the title centred in white when active; white with black text when not.
void DrawCaption(Surface& frame, Rect caption, std::string_view title, bool active, bool systemBox,
                 bool minimiseBox);

// A dialog centred on the frame: black outline, grey modal band, black inner line, caption,
// a black line under the caption, then the client area.
struct DialogPlacement {
  Rect frame;
  Rect caption;
  Point clientOrigin;
};
DialogPlacement CentredDialog(int clientWidth, int clientHeight);
void DrawDialogFrame(Surface& frame, const DialogPlacement& placement);
