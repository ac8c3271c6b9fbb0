// Least-squares trend of one number's hits over each test window, and the texts of its rows.
#include "analyses/RegressionAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>

#include "canvas/TextFormat.h"
#include "history/DrawHistory.h"

namespace {

const char* const WindowLabels[6] = {
    "", "Past 312 Draws", "Past 156 Draws", "Past 78 Draws", "Past 39 Draws", "Past 20 Draws"};

// Spaces in front until the text is at least width long.
std::string Left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Exactly width characters: padded in front when shorter, cut at the end when longer.
std::string Exactly(const std::string& text, std::size_t width) {
  // Pads first, so substr has at least width characters to cut from.
  return Left(text, width).substr(0, width);
}

// The row's texts as the screen writes them, and its regression line in client pixels.
void PlaceRowTextsAndLine(RegressionRow& row, int w) {
  const int s = row.start;
  row.corText = Exactly(row.t1, 8);
  row.squareText = Exactly("{" + Left(row.t2, 6) + "%}", 9);
  row.slopeText = Exactly(row.t3, 7);
  row.freqText = Exactly(Left(FixedText(row.meanY * 100, 2), 5) + "%", 6);

  row.y0 = static_cast<int>(std::trunc(270 * row.l0));
  row.y1 = static_cast<int>(std::trunc(270 * row.l1));
  row.baseHeight = 331 - 34 * w;
  row.lineX0 = 2 * s + 6;
  row.lineY0 = row.baseHeight + row.y1 - row.y0;
  row.lineX1 = 630;
  row.lineY1 = row.baseHeight;
}

RegressionRow ComputeRow(const std::array<int, 313>& hit, int w) {
  RegressionRow row{};
  row.window = w;
  row.start = WindowStart[static_cast<std::size_t>(w)];
  row.n = WindowSize[static_cast<std::size_t>(w)];
  row.textY = 16 * w + 3;
  row.label = WindowLabels[w];

  const int s = row.start;
  const double n = row.n;
  auto hitAt = [&](int i) { return static_cast<double>(hit[static_cast<std::size_t>(i)]); };
  auto position = [&](int i) { return static_cast<double>(i - s + 1); };

  double sumP = 0;
  double sumHit = 0;
  for (int i = s; i <= RingDrawSlots; ++i) {
    sumP += position(i);
    sumHit += hitAt(i);
  }
  row.meanX = sumP / n;
  row.meanY = sumHit / n;
  for (int i = s; i <= RingDrawSlots; ++i) {
    const double dx = position(i) - row.meanX;
    const double dy = hitAt(i) - row.meanY;
    row.sxy += dx * dy;
    row.sxx += dx * dx;
    row.syy += dy * dy;
  }
  row.b = row.sxy / row.sxx;
  row.a = row.meanY - row.b * row.meanX;
  row.cov = row.sxy / n;
  row.sigmaX = std::sqrt(row.sxx / n);
  row.sigmaY = std::sqrt(row.syy / n);
  row.l0 = row.a;
  row.l1 = row.a + row.b * n;

  row.hasCorrelation = row.sigmaX != 0 && row.sigmaY != 0;
  if (row.hasCorrelation) {
    row.r = (row.cov / row.sigmaX) / row.sigmaY;
    row.t1 = FixedText(row.r, 4);
    row.t2 = FixedText(row.r * row.r * 100, 3);
  } else {
    row.t1 = row.t2 = "--.---";
  }
  const double slope = (row.l1 - row.l0) / n;
  row.t3 = std::fabs(row.l1 - row.l0) / n < 10 ? FixedText(slope * 1000, 2) : " ---.--";

  PlaceRowTextsAndLine(row, w);
  return row;
}

RegressionFigures CountRegressionFigures(int testedNumber) {
  RegressionFigures f{};
  f.testedNumber = testedNumber;
  f.testedNumberText = Exactly(NumberField(testedNumber, 2), 2);
  f.hit.fill(0);
  for (int i = 1; i <= RingDrawSlots; ++i) {
    for (int k = 1; k <= 5; ++k) {
      if (RecentDraws[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] == testedNumber) {
        f.hit[static_cast<std::size_t>(i)] = 1;
      }
    }
  }
  for (int w = 1; w <= 5; ++w) f.rows[static_cast<std::size_t>(w)] = ComputeRow(f.hit, w);
  return f;
}

}  // namespace

// Kept per tested number while the 312 rows stay as they are: comparing them is far cheaper than
// the sums and the number texts, and catches every way the rows can change.
const RegressionFigures& ComputeRegressionFigures(int testedNumber) {
  static std::map<int, RegressionFigures> counted;
  static std::array<std::array<std::uint8_t, 6>, RingDrawSlots> rows{};
  if (!std::equal(rows.begin(), rows.end(), RecentDraws.begin() + 1)) {
    std::copy_n(RecentDraws.begin() + 1, RingDrawSlots, rows.begin());
    counted.clear();
  }
  auto found = counted.find(testedNumber);
  if (found == counted.end())
    found = counted.emplace(testedNumber, CountRegressionFigures(testedNumber)).first;
  return found->second;
}
