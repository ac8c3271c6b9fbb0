// The keys that stand for a screen's push buttons; Ctrl+C and Ctrl+S send cm_CopyFigures and
// cm_SavePicture, which the program layer handles (program/FigureExport.h).
#pragma once

#include <vector>

#include "framework/Events.h"

// The buttons a key stands for, in order of preference: the window presses the first of them it
// has (Escape: Exit 1013, else the follow-on screens' 1017). Empty for a key that stands for none.
std::vector<int> ButtonsForKey(const KeyDown& key);

// For the screens whose number is picked on the chart: +1 for Up and +, -1 for Down and -, else
// 0; and the number that step reaches, 26 wrapping round to 1 as Number UP does.
int NumberStepOfKey(const KeyDown& key);
int SteppedNumber(int number, int step);
