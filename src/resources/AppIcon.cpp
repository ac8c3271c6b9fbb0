// Application icon "QT", 32 x 32, 16 colours; made by tools/gen_pictures.cpp, do not edit.
// clang-format off
#include "resources/PictureResources.h"

namespace {

constexpr PaletteEntry kPalette[] = {
    {'.', {192, 192, 192}}, // LightGrey
    {'#', {0, 0, 0}},       // Black
    {'m', {127, 0, 0}},     // Maroon
    {'g', {0, 127, 0}},     // DarkGreen
    {'o', {127, 127, 0}},   // Olive
    {'n', {0, 0, 127}},     // Navy
    {'p', {127, 0, 127}},   // Purple
    {'t', {0, 127, 127}},   // Teal
    {'-', {127, 127, 127}}, // Grey
    {'R', {255, 0, 0}},     // Red
    {'G', {0, 255, 0}},     // Green
    {'Y', {255, 255, 0}},   // Yellow
    {'B', {0, 0, 255}},     // Blue
    {'M', {255, 0, 255}},   // Magenta
    {'C', {0, 255, 255}},   // Cyan
    {'W', {255, 255, 255}}, // White
};

constexpr std::string_view kRows[] = {
    "................................",
    "..........###########...........",
    "........##RRRRRRRRRRR##.........",
    ".......#RRRRRRRRmRRRmRm#........",
    "......#RRRRRRRRRRRRRRRRm#.......",
    ".....#RRRRRmmmmmmmmmmRmRm#......",
    "....#RRRRmmWWWWWWWWWmmRRRm#.....",
    "...#RRRRmmWWWWWWWWWWWmmRmRm#....",
    "...#RRRmmWWWWWWWWWWWWWmmRmR#....",
    "..#RRRRmWW##WWWWWWWWWWWmmRmm#...",
    "..#RRRmW######WW########mmRm#...",
    ".#RRmRm###WW###WWWW##WWWmRmRm#..",
    ".#RRRmW##WWWW##WWWW##WWWWmRmR#..",
    ".#mRRmW##WWWW##WWWW##WWWWmmmm#..",
    ".#RRRmW##WWWW##WWWW##WWWWmRmR#..",
    ".#mRmmW##WWWW##WWWW##WWWWmmmm#..",
    ".#RRRmW##WWWW##WWWW##WWWWmRmR#..",
    ".#mRmmW#######WWWWW##WWWWmmmm#..",
    ".#RRRRmW#####WWWWWW##WWWmmRmR#..",
    "..#RmRmWWWW###WWWWWWWWWWmmmm#...",
    "..#mRRRmWWWW##WWWWWWWWWmRmRm#...",
    "...#mRmmmWWWWWWWWWWWWWmmmmm#....",
    "...#RmRmmmWWWWWWWWWWWmmmRmR#....",
    "....#RmRmmmWWWWWWWWWmmmmmm#.....",
    ".....#RmRmRmmmmmmmmmRmRmR#......",
    "......#mmRmmmRmmmRmmmRmm#.......",
    ".......#RmRmRmRmRmRmRmR#........",
    "........##mmmmmmmmmmm##.........",
    "........--###########------.-...",
    ".......-.-----------------.-....",
    "........-.-----------------.....",
    "...............-.-.-............",
};

}  // namespace

constinit const PixelMap AppIconPixels{"QT", 32, 32, kPalette, kRows};
