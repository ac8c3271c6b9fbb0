// The Random Numbers Generator screen: construction, the block glyphs and the paint.
#include "analyses/RandomNumbersGenerator.h"

#include <memory>
#include <utility>

#include "app/RandomNumbers.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"

namespace {

// The blocks of one digit's glyph whose column k stands at x = left + 10k.
void AddGlyphRow(std::vector<Rect>& blocks, int digit, int row, int column, int left, int b) {
  if (!GlyphRows[DigitGlyphs[digit][row]][column]) return;
  const int x = left + 10 * column;
  const int y = 19 * (row + 2) + b;
  blocks.push_back({x - 3, y - 10, x + 7, y + 10});
}

}  // namespace

std::vector<Rect> GlyphBlocks(int slot, int number) {
  const bool hasTens = number >= 10;
  const int tens = number / 10;
  const int units = hasTens ? number % 10 : number;
  const int b = PanelOffset(slot);
  std::vector<Rect> blocks;
  for (int r = 0; r < 7; ++r) {
    for (int k = 0; k < 3; ++k) {
      if (hasTens) AddGlyphRow(blocks, tens, r, k, 120 * slot + 47, b);
      AddGlyphRow(blocks, units, r, k, 120 * slot + 90, b);
    }
  }
  return blocks;
}

TRandomNumbersGenerator::TRandomNumbersGenerator(TWindow* parent, std::string title)
    : TMainWindow(parent, std::move(title)) {
  ScreenState = ss_RandomNumbersGenerator;
  AddButton(1019, "Generate New Random Numbers", 7, 386, 410, 38);
  AddButton(1013, "Exit", 417, 386, 215, 38);
  SetScreenAttributes();
}

void TRandomNumbersGenerator::Paint(Canvas& dc, Rect) {
  DrawFrame(dc, 1, 1, 636, 438, 3, Magenta);

  // The set is shown, and stays, in ascending order.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 5; ++j)
      if (RandomNumbers[i] > RandomNumbers[j]) std::swap(RandomNumbers[i], RandomNumbers[j]);

  for (int i = 0; i < 5; ++i) {
    const int b = PanelOffset(i);
    DrawPanel(dc, 18 + 120 * i, 10 + b, 140 + 120 * i, 180 + b, 5, PanelColours[i].border);
    Pen* pen = CreatePen(PS_SOLID, 1, PanelColours[i].digits);
    Pen* previous = SelectObject(dc, pen);
    // Each block is ten vertical lines; LineTo leaves out the end point.
    for (const Rect& block : GlyphBlocks(i, RandomNumbers[i])) {
      for (int x = block.left; x < block.right; ++x) {
        MoveTo(dc, x, block.top);
        LineTo(dc, x, block.bottom);
      }
    }
    SelectObject(dc, previous);
    DeleteObject(pen);
  }
}

void InstallRandomNumbersGenerator() {
  RegisterScreen({.state = ss_RandomNumbersGenerator,
                  .button = 1009,
                  .place = {"Random Generator", 319, 390, 229, 35},
                  .title = "Random Numbers Generator",
                  .menu = "menu0",
                  .help = 118,
                  .mainHelp = 118,
                  .factory = FactoryOf<TRandomNumbersGenerator>()});
}
