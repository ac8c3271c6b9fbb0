// The words of the hover readouts that several screens share.
#pragma once

#include <string>

#include "canvas/Surface.h"

// "1 time", "45 times".
std::string TimesText(int count);
// "Draw 1029: 6 7 9 11 15": RecentDraws row 1..312 with its draw number and numbers ascending;
// empty for a row that holds no draw (a history shorter than the ring).
std::string DrawReadout(int recentRow);
// The same for the draw at archive index 0..TotalDraws - 1; empty for any other index.
std::string ArchiveDrawReadout(int index);
// The number whose bar column (22 px wide, centred at x = 22n + 39) holds client x, or 0.
int BarNumberAt(int x);
// That column where the bar charts read it (y 5..357), the element its tooltip must leave
// uncovered; empty for 0.
Rect BarColumnRect(int number);
