// Joint counts with the tested number, value axis, bars and column pick of the Conjunction screen.
#include "analyses/ConjunctionAnalysis.h"

#include <cmath>
#include <cstddef>

#include "analyses/WindowTitle.h"
#include "canvas/TextFormat.h"
#include "history/DrawHistory.h"

namespace {

// Screen y of the chart's foot: heights are subtracted from it, so a taller bar has a smaller top.
constexpr int BaseY = 355;

// How often each number was drawn beside the tested one in the window's rows, into f.count.
void CountBeside(ConjunctionFigures& f, int drawsToTest, int tested) {
  f.count.fill(0);
  const int first = drawsToTest >= 1 && drawsToTest <= 5
                        ? WindowStart[static_cast<std::size_t>(drawsToTest)]
                        : NewDrawRow;
  for (int r = first; r <= RingDrawSlots; ++r) {
    const auto& row = RecentDraws[static_cast<std::size_t>(r)];
    for (int k = 1; k <= 5; ++k) {
      if (row[static_cast<std::size_t>(k)] != tested) continue;
      for (int j = 1; j <= 5; ++j) {
        const int m = row[static_cast<std::size_t>(j)];
        if (m <= 26) ++f.count[static_cast<std::size_t>(m)];  // a bad byte counts nowhere
      }
      break;  // a row counts once, at its first hit
    }
  }
  f.count[0] = 0;  // empty positions are no number
}

// The value axis: a tick every scale pixels above the base, labelled every labelEvery values.
void PlaceTicks(ConjunctionFigures& f) {
  for (int k = 1; k * f.scale < 360; ++k) {
    const int v = f.lowest + k;
    const int y = k * f.scale;
    if (v % f.labelEvery == 0 && y < 340) {
      f.ticks.push_back(ConjunctionTick{v, y, 347 - y, BaseY - y, NumberField(v, 3).substr(0, 3)});
    }
  }
}

}  // namespace

int ConjunctionClickPickX(int x, int y) {
  // The sentinel 1000 lies outside 50..620, so a kept x can't be mistaken for it.
  return x >= 50 && x <= 620 && y >= 31 && y <= 392 ? x : ConjunctionNoPick;
}

int ConjunctionPickedNumber(int pickX, int testedNumber) {
  // 620 passes the click test but not the paint's "< 620"; below 50 there is no column.
  if (pickX < 50 || pickX >= 620) return testedNumber;
  return static_cast<int>(std::trunc((pickX - 50) / 22.0)) + 1;
}

int ConjunctionScale(int highest, int lowest) {
  const int span = highest - lowest > 0 ? highest - lowest : 1;
  // Counts 3..10 span 7, and 317 / 7 truncates to 45 pixels a unit. A span above 317 would give 0,
  // which the label step then divides by, hence the floor of 1.
  const int scale = static_cast<int>(317.0 / span);
  return scale == 0 ? 1 : scale;
}

int ConjunctionLabelEvery(int scale) {
  // Keeps labels more than 16 pixels apart: at scale 5 every 4th value is labelled, 20 pixels
  // apart; from scale 17 up, every value.
  return static_cast<int>(16.0 / scale) + 1;
}

ConjunctionFigures ComputeConjunctionFigures(int drawsToTest, int testedNumber, int pickX) {
  ConjunctionFigures f{};
  f.drawsToTest = drawsToTest;
  f.testedNumber = ConjunctionPickedNumber(pickX, testedNumber);
  const int tested = f.testedNumber;
  f.title = WindowTitle(drawsToTest);
  for (int n = 1; n <= 26; ++n) f.highlighted[static_cast<std::size_t>(n)] = n == tested;

  CountBeside(f, drawsToTest, tested);

  const bool testedValid = tested >= 1 && tested <= 26;
  f.drawn = testedValid ? f.count[static_cast<std::size_t>(tested)] : 0;
  if (testedValid) f.count[static_cast<std::size_t>(tested)] = 0;

  f.numberText = NumberField(tested, 2).substr(0, 2);
  f.drawnText = NumberField(f.drawn, 3).substr(0, 3);
  f.timesText = f.drawn == 1 ? "Time" : "Times";
  f.timesX = f.drawn == 1 ? 590 : 588;

  f.highest = 1;
  f.lowest = 32000;
  for (int n = 1; n <= 26; ++n) {
    if (n == tested) continue;
    const int c = f.count[static_cast<std::size_t>(n)];
    if (c > f.highest) f.highest = c;
    if (c < f.lowest) f.lowest = c;
  }

  f.scale = ConjunctionScale(f.highest, f.lowest);
  f.labelEvery = ConjunctionLabelEvery(f.scale);

  PlaceTicks(f);
  f.footLabel = NumberField(f.lowest, 3).substr(0, 3);

  for (int n = 1; n <= 26; ++n) {
    ConjunctionBar& b = f.bars[static_cast<std::size_t>(n)];
    b.x = 22 * n + 39;
    if (n == tested) continue;
    const int c = f.count[static_cast<std::size_t>(n)];
    b.shown = true;
    b.height = (c - f.lowest) * f.scale;
    b.top = b.height == 0 ? BaseY + 1 : BaseY - b.height;
    b.dotted = c != f.lowest;
  }
  return f;
}
