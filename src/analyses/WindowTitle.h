// The title of a test window, as the Frequency and Conjunction screens write it.
#pragma once

#include <string>

// "Past  312  Draws" ... "Past  20  Draws" for options 1..5; empty for any other value.
std::string WindowTitle(int drawsToTest);
