// Titles of the five recent-draw test windows.
#include "analyses/WindowTitle.h"

std::string WindowTitle(int drawsToTest) {
  switch (drawsToTest) {
    case 1: return "Past  312  Draws";
    case 2: return "Past  156  Draws";
    case 3: return "Past  78  Draws";
    case 4: return "Past  39  Draws";
    case 5: return "Past  20  Draws";
    default: return "";
  }
}
