// The page's memory written once ahead of need.
#pragma once

// Writes each page of the memory the program has not used yet once, then gives it back: the
// first write of a page costs the browser a fault, which a screen's first visit (its new
// surfaces) would otherwise pay.
void TouchUnusedMemory();
