// Skip counts of one number over the whole archive, by test window, and the table's heading texts.
#include "analyses/SkipAnalysis.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include "canvas/TextFormat.h"
#include "history/DrawHistory.h"

namespace {

std::string Heading(int drawsToTest) {
  const std::string lead(6, ' ');
  switch (drawsToTest) {
    case 1: return lead + "Past  312  Draws" + std::string(18, ' ');
    case 2: return lead + "Past  156  Draws" + std::string(18, ' ');
    case 3: return lead + "Past  78  Draws" + std::string(20, ' ');
    case 4: return lead + "Past  39  Draws" + std::string(20, ' ');
    case 5: return lead + "Past  20  Draws" + std::string(20, ' ');
    case 6: return "  Draws since April 28, 1993";
    default: return "";
  }
}

void AddSkip(std::array<int, 100>& cells, int skip) {
  ++cells[static_cast<std::size_t>(skip >= LongSkipCell ? LongSkipCell : skip)];
}

}  // namespace

int SkipWindow(int drawsToTest) {
  if (drawsToTest >= 1 && drawsToTest <= 5)
    return WindowSize[static_cast<std::size_t>(drawsToTest)];
  if (drawsToTest == 6) return TotalDraws;
  return 0;  // no window: only the running skip is counted
}

namespace {

SkipFigures CountSkipFigures(int drawsToTest, int testedNumber) {
  SkipFigures f{};
  f.drawsToTest = drawsToTest;
  f.testedNumber = testedNumber;
  f.window = SkipWindow(drawsToTest);
  f.cells.fill(0);

  // The archive always holds TotalDraws rows; never read past what it holds.
  const int held = ArchiveDrawCount();
  const int last = (TotalDraws < held ? TotalDraws : held) - 1;
  // Only the skips that end inside the window are counted: the count starts at the window's
  // first draw, from the last draw before it that holds the number (the skip's start).
  const int first = last + 1 - f.window > 0 ? last + 1 - f.window : 0;
  int next = 0;
  for (int i = first - 1; i >= 0 && next == 0; --i) {
    for (int k = 1; k <= 5; ++k) {
      if (ArchiveNumber(i, k) == testedNumber) next = i + 1;
    }
  }
  for (int i = first; i <= last; ++i) {
    for (int k = 1; k <= 5; ++k) {
      if (ArchiveNumber(i, k) != testedNumber) continue;
      const int skip = i - next;
      if (skip < 0) continue;  // the number twice in one draw (damaged data) is one appearance
      next = i + 1;
      if (i > last - f.window) AddSkip(f.cells, skip);
    }
  }
  f.runningSkipCounted = next <= last;
  if (f.runningSkipCounted) {
    f.runningSkip = last + 1 - next;
    AddSkip(f.cells, f.runningSkip);
  }

  for (std::size_t g = 0; g < f.cells.size(); ++g) {
    // Three characters, right-aligned; a count of 1000 or more keeps all its digits.
    if (f.cells[g] > 0) f.cellTexts[g] = NumberField(f.cells[g], 3);
  }
  f.numberText = (NumberField(testedNumber, 2) + "  ").substr(0, 4);
  f.clearText = std::string(10, ' ');
  f.heading = Heading(drawsToTest);
  if (drawsToTest == 6) f.drawCountText = NumberField(TotalDraws, 0);
  return f;
}

}  // namespace

// Each table is counted once per change of the archive (or of TotalDraws), not at every paint.
const SkipFigures& ComputeSkipFigures(int drawsToTest, int testedNumber) {
  static std::map<std::pair<int, int>, SkipFigures> counted;
  static std::uint64_t version = 0;
  static int held = -1, total = -1;
  if (version != ArchiveVersion() || held != ArchiveDrawCount() || total != TotalDraws) {
    counted.clear();
    version = ArchiveVersion();
    held = ArchiveDrawCount();
    total = TotalDraws;
  }
  if (counted.size() >= 256) counted.clear();  // only odd callers ask for that many tables
  const std::pair<int, int> key{drawsToTest, testedNumber};
  auto found = counted.find(key);
  if (found == counted.end())
    found = counted.emplace(key, CountSkipFigures(drawsToTest, testedNumber)).first;
  return found->second;
}
