// Figures of the Regression Analyzer: per test window the least-squares trend of one number's hits.
#pragma once

#include <array>
#include <string>

// One text row and trend line of the chart, for test window w (1..5).
struct RegressionRow {
  int window;         // w
  int start;          // first RecentDraws row of the window, WindowStart[w]
  int n;              // rows in the window, WindowSize[w]
  int textY;          // 16w + 3: the row of texts
  std::string label;  // "Past 312 Draws" ... at (10, textY), all its characters

  double meanX;  // Xbar, mean position (positions 1..n, oldest first)
  double meanY;  // Ybar, share of the window's draws holding the number
  double sxy, sxx, syy;
  double b;  // slope
  double a;  // intercept
  double cov, sigmaX, sigmaY;
  bool hasCorrelation;  // sigmaX and sigmaY both non-zero
  double r;             // correlation coefficient; 0 when !hasCorrelation
  double l0, l1;        // the line at position 0 and at position n

  std::string t1;  // fixed(r, 4), or "--.---"
  std::string t2;  // fixed(r * r * 100, 3), or "--.---"
  std::string t3;  // fixed(slope per 1000 draws, 2), or " ---.--" when the slope is out of range
  // The texts as drawn, cut or padded to the characters drawn:
  std::string corText;     // left(T1, 8), 8 characters, at (315, textY) after "Cor=" at 280
  std::string squareText;  // "{" + left(T2, 6) + "%}", 9 characters, at (370, textY)
  std::string slopeText;   // left(T3, 7), 7 characters, at (210, textY) after "Reg.Factor=" at 125
  std::string freqText;    // left(fixed(Ybar * 100, 2), 5) + "%", 6 characters, at (510, textY)
                           // after "Freq=" at 465; "{19.23%}" follows at 570

  int y0, y1;          // trunc(270 * L0), trunc(270 * L1)
  int baseHeight;      // 331 - 34w
  int lineX0, lineY0;  // left end: (2 * start + 6, baseHeight + y1 - y0)
  int lineX1, lineY1;  // right end: (630, baseHeight)
};

struct RegressionFigures {
  int testedNumber;
  std::string testedNumberText;  // 2 characters, at (610,3)
  std::array<int, 313> hit;  // hit[1..312]: 1 when the row holds the number (mark at x = 2i + 6)
  std::array<RegressionRow, 6> rows;  // rows[1..5] for windows 1..5; rows[0] unused
};

// Everything one paint of the Regression Analyzer shows for testedNumber, over RecentDraws
// rows 1..312. Counted again only when those rows change; valid until the next call.
const RegressionFigures& ComputeRegressionFigures(int testedNumber);
