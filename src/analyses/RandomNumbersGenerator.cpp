// The Random Numbers Generator screen: construction and the paint of the panels and digits.
#include "analyses/RandomNumbersGenerator.h"

#include <memory>
#include <utility>

#include "analyses/RandomNumbersAnalysis.h"
#include "app/RandomNumbers.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"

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
  const RandomNumbersFigures f = ComputeRandomNumbersFigures(RandomNumbers);
  RandomNumbers = f.shown;

  for (const RandomNumbersPanel& p : f.panels) {
    DrawPanel(dc, p.panel.left, p.panel.top, p.panel.right, p.panel.bottom, 5, p.colour.border);
    // Each block is ten one-pixel vertical lines side by side, each leaving out its end point:
    // the block's rectangle, filled a row at a time rather than written down ten columns.
    for (const Rect& block : p.blocks) dc.FillRect(block, p.colour.digits);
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
  // Generate New Random Numbers. The repaint runs after this handler returns, so it shows the
  // new set.
  RegisterButtonHandler(1019, 1019, [](TMainWindow& window, int) {
    InvalidateChartArea(&window);
    PickRandomNumbers();
  });
}
