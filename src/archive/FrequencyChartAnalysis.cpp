// The Frequency Chart's figures, from running counts; both kept until the archive changes.
#include "archive/FrequencyChartAnalysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/TextFormat.h"
#include "history/ArchiveFigures.h"
#include "history/DrawHistory.h"

namespace {

using Counts = std::array<int, 27>;

void CountDraw(Counts& counts, int d) {
  for (int k = 1; k <= 5; ++k) {
    const int n = ArchiveNumber(d, k);
    if (n >= 1 && n <= 26) ++counts[static_cast<std::size_t>(n)];
  }
}

// The counts of draws 0 .. 64b - 1 for every block b, made once per archive change: a paint
// then adds at most 63 draws to one of them instead of recounting the whole archive.
constexpr int BlockDraws = 64;

std::vector<Counts> CountBlocks() {
  std::vector<Counts> blocks(1, Counts{});
  Counts running{};
  for (int d = 0; d < ArchiveDrawCount(); ++d) {
    CountDraw(running, d);
    if ((d + 1) % BlockDraws == 0) blocks.push_back(running);
  }
  return blocks;
}

const std::vector<Counts>& BlockCounts() {
  static ArchiveFigures kept(CountBlocks);
  return kept();
}

FrequencyChartFigures CountFrequencyChartFigures(std::int16_t calendarIndex) {
  FrequencyChartFigures f;
  // Never past the newest stored draw.
  const int last = std::min<int>(calendarIndex, ArchiveDrawCount() - 1);
  if (last >= 0) {
    const auto block = static_cast<std::size_t>((last + 1) / BlockDraws);
    Counts counts = BlockCounts()[block];
    for (int d = static_cast<int>(block) * BlockDraws; d <= last; ++d) CountDraw(counts, d);
    for (std::size_t n = 1; n <= 26; ++n) f.drawCounts[n] = static_cast<std::int16_t>(counts[n]);
  }

  f.max = 1;
  f.min = 32000;
  for (int n = 1; n <= 26; ++n) {
    f.max = std::max(f.max, f.drawCounts[static_cast<std::size_t>(n)]);
    f.min = std::min(f.min, f.drawCounts[static_cast<std::size_t>(n)]);
  }

  const int spread = std::max(f.max - f.min, 1);
  f.scale = 331.0 / spread;
  if (f.scale < 0.1) f.scale = 0.1;
  f.labelStep = static_cast<std::int16_t>(std::trunc(16.0 / f.scale) + 1);

  double a = 0.0;
  int p = 0;
  std::int16_t v = f.min;
  while (!(p + f.scale >= 350.0)) {
    a += f.scale;
    p = static_cast<int>(std::trunc(a));
    ++v;
    if (p >= 335) continue;  // no room for it under the chart's top
    FrequencyChartTick tick;
    tick.value = v;
    tick.offset = p;
    tick.y = FrequencyBaselineY - p;
    tick.labelled = v % f.labelStep == 0;
    tick.labelY = 347 - p;
    if (tick.labelled) tick.label = NumberField(v, 4);
    f.ticks.push_back(tick);
  }
  f.baselineLabel = NumberField(f.min, 4);

  for (int n = 1; n <= 26; ++n) {
    FrequencyChartBar& bar = f.bars[static_cast<std::size_t>(n)];
    const int count = f.drawCounts[static_cast<std::size_t>(n)];
    bar.x = 22 * n + 39;
    bar.height = static_cast<int>(std::trunc((count - f.min) * f.scale));
    bar.top = bar.height == 0 ? FrequencyBaselineY + 1 : FrequencyBaselineY - bar.height;
    bar.guide = count != f.min;
  }
  return f;
}

}  // namespace

const FrequencyChartFigures& ComputeFrequencyChartFigures(std::int16_t calendarIndex) {
  static ArchiveFigures kept(CountFrequencyChartFigures);
  return kept(calendarIndex);
}
