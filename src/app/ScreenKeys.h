// The keys that stand for a screen's push buttons; Ctrl+C and Ctrl+S send cm_CopyFigures and
// cm_SavePicture, which the program layer handles (program/FigureExport.h).
#pragma once

#include <vector>

#include "framework/Events.h"

// The buttons a key stands for, in order of preference: the window presses the first of them it
// has (Escape: Exit 1013, else the follow-on screens' 1017). Empty for a key that stands for none.
std::vector<int> ButtonsForKey(const KeyDown& key);
