// Figures of the Skipping Habit Table: skip lengths of one number over the archive, headings.
#pragma once

#include <array>
#include <string>

// Cell 99 holds every skip of this many draws or more.
constexpr int LongSkipCell = 99;

struct SkipFigures {
  int drawsToTest;
  int testedNumber;
  int window;  // W: the last W draws' appearances are counted (TotalDraws for option 6)
  std::array<int, 100>
      cells;  // cell g (row g div 10, column g mod 10): skips of g draws; 99: 99 or more
  // Each cell's count right-aligned in three characters, drawn at (147 + 40j, 70 + 30r) after
  // blanking the cell; all four or five digits of a count of 1000 or more; empty for a count of
  // 0 (the cell stays blank).
  std::array<std::string, 100> cellTexts;
  bool runningSkipCounted;  // the newest draw does not hold the number
  int runningSkip;  // draws since its last appearance (TotalDraws if none); 0 when not counted
  std::string numberText;     // right(testedNumber, 2) + two spaces: 4 characters at (610,7)
  std::string clearText;      // ten spaces at (200,7), drawn before the heading
  std::string heading;        // at (240,7), all its characters (40, 41 or 28); empty outside 1..6
  std::string drawCountText;  // option 6: plain(TotalDraws) at (200,7) in yellow after the
                              // heading; empty otherwise
};

// The draws of the archive whose appearances are counted, by option 1..6 (0 for any other).
int SkipWindow(int drawsToTest);

// Everything one run of the table's redraw shows for testedNumber, over ArchiveTable.
// Kept until the archive changes; valid until the next call.
const SkipFigures& ComputeSkipFigures(int drawsToTest, int testedNumber);
