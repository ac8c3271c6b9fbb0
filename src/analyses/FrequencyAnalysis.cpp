// Counts, scale, ticks and bars of the Frequency Analyzer, from RecentDraws.
#include "analyses/FrequencyAnalysis.h"

#include <cstddef>

#include "analyses/WindowTitle.h"
#include "canvas/TextFormat.h"
#include "history/DrawHistory.h"

namespace {

constexpr int BaseY = 355;

}  // namespace

int FrequencyScale(int hi, int lo) {
  // hi == lo only when all 26 counts are equal: show a one-unit axis rather than divide by 0.
  const int span = hi - lo > 0 ? hi - lo : 1;
  const int scale = static_cast<int>(331.0 / span);
  return scale == 0 ? 1 : scale;
}

int FrequencyStep(int scale) {
  return static_cast<int>(16.0 / scale) + 1;
}

FrequencyFigures ComputeFrequencyFigures(int drawsToTest) {
  FrequencyFigures f{};
  f.drawsToTest = drawsToTest;
  f.title = WindowTitle(drawsToTest);

  f.count.fill(0);
  // An option without a window (6, or anything else) counts no rows.
  const int first = drawsToTest >= 1 && drawsToTest <= 5
                        ? WindowStart[static_cast<std::size_t>(drawsToTest)]
                        : NewDrawRow;
  for (int i = first; i <= RingDrawSlots; ++i) {
    for (int k = 1; k <= 5; ++k) {
      const int v = RecentDraws[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
      if (v >= 1 && v <= 26)
        ++f.count[static_cast<std::size_t>(v)];  // empty or bad bytes are no number
    }
  }

  f.hi = 1;
  f.lo = 32000;
  for (int v = 1; v <= 26; ++v) {
    const int c = f.count[static_cast<std::size_t>(v)];
    if (c > f.hi) f.hi = c;
    if (c < f.lo) f.lo = c;
  }

  f.scale = FrequencyScale(f.hi, f.lo);
  f.step = FrequencyStep(f.scale);

  for (int k = 1; k * f.scale < 335; ++k) {
    FrequencyTick t{};
    t.height = k * f.scale;
    t.value = f.lo + k;
    t.labelled = t.value % f.step == 0;
    t.lineY = BaseY - t.height;
    t.textY = 347 - t.height;
    if (t.labelled) t.label = NumberField(t.value, 3);
    f.ticks.push_back(t);
  }
  f.baseLabel = NumberField(f.lo, 3);

  for (int v = 1; v <= 26; ++v) {
    FrequencyBar& b = f.bars[static_cast<std::size_t>(v)];
    const int c = f.count[static_cast<std::size_t>(v)];
    b.x = 22 * v + 39;
    b.height = (c - f.lo) * f.scale;
    b.top = b.height == 0 ? BaseY + 1 : BaseY - b.height;
    b.dotted = c != f.lo;
  }
  return f;
}
