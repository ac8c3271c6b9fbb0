// The Frequency Chart's figures, from running counts that are kept until the archive changes.
#include "archive/FrequencyChartAnalysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/TextFormat.h"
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

const std::vector<Counts>& BlockCounts() {
  static std::vector<Counts> blocks;
  static std::uint64_t version = 0;
  static int draws = -1;
  const int held = ArchiveDrawCount();
  if (draws == held && version == ArchiveVersion()) return blocks;
  blocks.assign(1, Counts{});
  Counts running{};
  for (int d = 0; d < held; ++d) {
    CountDraw(running, d);
    if ((d + 1) % BlockDraws == 0) blocks.push_back(running);
  }
  draws = held;
  version = ArchiveVersion();
  return blocks;
}

}  // namespace

FrequencyChartFigures FrequencyChartFiguresOf(std::int16_t calendarIndex) {
  FrequencyChartFigures f;
  // Never past the newest stored draw.
  const int last = std::min<int>(calendarIndex, ArchiveDrawCount() - 1);
  if (last >= 0) {
    const auto block = static_cast<std::size_t>((last + 1) / BlockDraws);
    Counts counts = BlockCounts()[block];
    for (int d = static_cast<int>(block) * BlockDraws; d <= last; ++d) CountDraw(counts, d);
    for (std::size_t n = 1; n <= 26; ++n) f.DrawCounts[n] = static_cast<std::int16_t>(counts[n]);
  }

  f.Max = 1;
  f.Min = 32000;
  for (int n = 1; n <= 26; ++n) {
    f.Max = std::max(f.Max, f.DrawCounts[static_cast<std::size_t>(n)]);
    f.Min = std::min(f.Min, f.DrawCounts[static_cast<std::size_t>(n)]);
  }

  const int spread = std::max(f.Max - f.Min, 1);
  f.Scale = 331.0 / spread;
  if (f.Scale < 0.1) f.Scale = 0.1;
  f.LabelStep = static_cast<std::int16_t>(std::trunc(16.0 / f.Scale) + 1);

  double a = 0.0;
  int p = 0;
  std::int16_t v = f.Min;
  while (!(p + f.Scale >= 350.0)) {
    a += f.Scale;
    p = static_cast<int>(std::trunc(a));
    ++v;
    if (p >= 335) continue;  // no room for it under the chart's top
    FrequencyChartTick tick;
    tick.Value = v;
    tick.Offset = p;
    tick.Y = FrequencyBaselineY - p;
    tick.Labelled = v % f.LabelStep == 0;
    tick.LabelY = 347 - p;
    if (tick.Labelled) tick.Label = NumberField(v, 4);
    f.Ticks.push_back(tick);
  }
  f.BaselineLabel = NumberField(f.Min, 4);

  for (int n = 1; n <= 26; ++n) {
    FrequencyChartBar& bar = f.Bars[static_cast<std::size_t>(n)];
    const int count = f.DrawCounts[static_cast<std::size_t>(n)];
    bar.X = 22 * n + 39;
    bar.Height = static_cast<int>(std::trunc((count - f.Min) * f.Scale));
    bar.Top = bar.Height == 0 ? FrequencyBaselineY + 1 : FrequencyBaselineY - bar.Height;
    bar.Guide = count != f.Min;
  }
  return f;
}
