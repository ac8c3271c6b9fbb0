// The frame lines of every screen, and a check that a screen's client surface shows them whole.
//
// Frame lines are the lines no text may cross: the 3-pixel client frame of every screen, the
// Skipping Habit Table grid's red frame and blue rules, the calendar's panels, rules and number
// boxes, the Random Numbers Generator's panels and the Enter New Data boxes. Each is listed here
// with its place and colour; the pixels it covers are found by drawing the lines, in the screens'
// paint order, on two blank surfaces of different colours (a pixel both show alike is a line's).
// Chart lines that the program draws through the frame on purpose are allowed by colour.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "analyses/RandomNumbersAnalysis.h"
#include "app/ScreenState.h"
#include "canvas/Canvas.h"

namespace frame_lines {

struct Line {
  enum Kind { Frame, Panel, Segment };  // DrawFrame, DrawPanel's outline, DrawLine
  Kind kind;
  int x1, y1, x2, y2, width;
  Colour colour;
};

inline constexpr int ClientWidth = 638;
inline constexpr int ClientHeight = 440;

// The lines of each ScreenState, in the order its paint draws them.
inline std::vector<Line> LinesOf(ScreenId state) {
  std::vector<Line> lines;
  const auto frame = [&](int x1, int y1, int x2, int y2, int w, Colour c) {
    lines.push_back({Line::Frame, x1, y1, x2, y2, w, c});
  };
  const auto panel = [&](int x1, int y1, int x2, int y2, int w, Colour c) {
    lines.push_back({Line::Panel, x1, y1, x2, y2, w, c});
  };
  const auto segment = [&](int x1, int y1, int x2, int y2, int w, Colour c) {
    lines.push_back({Line::Segment, x1, y1, x2, y2, w, c});
  };
  switch (state) {
    case ss_FrequencyAnalyzer:
    case ss_RegressionAnalyzer:
    case ss_ConjunctionAnalyzer:
    case ss_OverdueChart:
    case ss_FrequencyChart:
    case ss_TrendGraph: panel(1, 1, 637, 439, 3, Red); break;
    case ss_FrequencyChartSelect:
    case ss_EntryDateSelect:
    case ss_TrendGraphSelect:
      frame(1, 1, 636, 438, 3, Red);
      frame(5, 5, 313, 434, 3, Magenta);
      frame(313, 5, 632, 434, 3, Magenta);
      for (int i = -1; i <= 7; ++i) {
        if (i == 0 || i == 7) segment(40 * i + 20, 14, 40 * i + 20, 301, 2, Blue);
        if (i >= 1 && i <= 6) segment(40 * i + 20, 50, 40 * i + 20, 300, 2, Blue);
        if (i >= 1 && i <= 5) frame(55 * i + 290, 158, 55 * i + 325, 194, 3, Magenta);
        segment(21, 36 * i + 50, 300, 36 * i + 50, 2, Blue);
      }
      break;
    case ss_Patterns: frame(1, 1, 636, 438, 3, Violet); break;
    case ss_SkippingHabitTable:
      frame(1, 1, 636, 438, 3, Red);
      for (int i = 1; i <= 9; ++i) {
        segment(102, 30 * i + 63, 536, 30 * i + 63, 2, Blue);
        segment(40 * i + 139, 36, 40 * i + 139, 360, 2, Blue);
      }
      segment(98, 32, 539, 32, 5, Red);
      segment(98, 62, 539, 62, 5, Red);
      segment(98, 363, 539, 363, 5, Red);
      segment(98, 35, 98, 363, 5, Red);
      segment(138, 35, 138, 363, 5, Red);
      segment(539, 35, 539, 363, 5, Red);
      break;
    case ss_RandomNumbersGenerator:
      frame(1, 1, 636, 438, 3, Magenta);
      for (int i = 0; i < 5; ++i) {
        const int b = PanelOffset(i);
        panel(18 + 120 * i, 10 + b, 140 + 120 * i, 180 + b, 5,
              PanelColours[static_cast<std::size_t>(i)].border);
      }
      break;
    case ss_EnterNewData:
      frame(1, 1, 636, 438, 3, Red);
      panel(305, 238, 630, 326, 5, Red);
      for (int i = 1; i <= 5; ++i) panel(52 * i, 67, 52 * i + 38, 103, 3, Red);
      break;
    case ss_MainWindow: break;  // its picture and no lines
  }
  // No default: a state added to ScreenId without its lines here does not build (-Wswitch), and
  // FaultInFrameLines reports a state whose lines are missing.
  return lines;
}

// Colours that may stand on a state's frame lines besides their own: the Regression Analyzer's
// trend lines of windows 1..5 are drawn to their ends and a steep one runs through the frame.
// The text background, LightGrey, is never among them: a text cell that crosses a line always
// puts some of it there.
inline std::vector<Colour> CrossingColoursOf(ScreenId state) {
  if (state == ss_RegressionAnalyzer) return {Blue, DarkGreen, Grey, Red, Magenta};
  return {};
}

struct FramePixel {
  int x, y;
  Colour colour;
};

inline void DrawLines(Surface& s, const std::vector<Line>& lines) {
  Canvas dc(s);
  for (const Line& l : lines) {
    switch (l.kind) {
      case Line::Frame: DrawFrame(dc, l.x1, l.y1, l.x2, l.y2, l.width, l.colour); break;
      case Line::Panel: DrawPanel(dc, l.x1, l.y1, l.x2, l.y2, l.width, l.colour); break;
      case Line::Segment: DrawLine(dc, l.x1, l.y1, l.x2, l.y2, PS_SOLID, l.width, l.colour); break;
    }
  }
}

// Every pixel a ScreenState's lines cover, with its colour; worked out once per state.
inline const std::vector<FramePixel>& PixelsOf(ScreenId state) {
  static std::map<ScreenId, std::vector<FramePixel>> cache;
  const auto found = cache.find(state);
  if (found != cache.end()) return found->second;
  const std::vector<Line> lines = LinesOf(state);
  Surface a(ClientWidth, ClientHeight, Black), b(ClientWidth, ClientHeight, White);
  DrawLines(a, lines);
  DrawLines(b, lines);
  std::vector<FramePixel> pixels;
  for (int y = 0; y < ClientHeight; ++y)
    for (int x = 0; x < ClientWidth; ++x) {
      const Colour c = a.At(x, y);
      // A panel's inside is filled LightGrey, which no line here is.
      if (c == b.At(x, y) && c != LightGrey) pixels.push_back({x, y, c});
    }
  return cache.emplace(state, std::move(pixels)).first->second;
}

inline std::string Describe(Colour c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Empty when every frame pixel of the state shows its colour in `client`; otherwise where the
// first one that does not is and how many are wrong, or that a screen's lines are not listed.
inline std::string FaultInFrameLines(const Surface& client, ScreenId state) {
  if (state != ss_MainWindow && PixelsOf(state).empty())
    return "ScreenState " + std::to_string(ScreenNumber(state)) +
           " has no frame lines in tests/support/FrameLines.h";
  const std::vector<Colour> crossing = CrossingColoursOf(state);
  int wrong = 0;
  std::string first;
  for (const FramePixel& p : PixelsOf(state)) {
    const Colour shown = client.At(p.x, p.y);
    if (shown == p.colour) continue;
    if (std::find(crossing.begin(), crossing.end(), shown) != crossing.end()) continue;
    if (wrong++ == 0)
      first = "frame pixel (" + std::to_string(p.x) + "," + std::to_string(p.y) + ") shows " +
              Describe(shown) + " instead of " + Describe(p.colour);
  }
  if (wrong == 0) return {};
  return "ScreenState " + std::to_string(ScreenNumber(state)) + ": " + std::to_string(wrong) +
         " frame pixels are not whole; " + first;
}

}  // namespace frame_lines
