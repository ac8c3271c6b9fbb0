// quintara-xcheck, the X server test's helper: the tour with its pointer actions, and comparison.
//
//   quintara-xcheck tour
//     Runs the program headless (same start-up and store as quintara) through the tour and prints
//     one line per picture: STEP, ACTIONS, MASK and LABEL separated by tabs ("-" when empty).
//     STEP is the quintara-snap step that leads to the picture; ACTIONS are the pointer actions
//     in frame pixels (click:X,Y or move:X,Y) that do the same on a real screen, worked out from
//     where the desktop shows the button or menu item, and carried out here too; MASK lists the
//     frame rectangles the comparison leaves out (mask:L,T,R,B), less those it keeps
//     (unmask:L,T,R,B).
//   quintara-xcheck steps STEP ...
//     The same lines for quintara-snap's steps button:ID, menu:ID, click:X,Y (a client point of
//     the top window) and ok, carried out one after the other: the pointer actions that reach
//     the picture the tool shows after them.
//   quintara-xcheck compare SHOT.xwd LEFT TOP EXPECTED.png [MASK ...] [--scale N] [--save FILE.png]
//     Compares the 640 x 480 frame at (LEFT,TOP) of an xwd screenshot with a picture, pixel by
//     pixel (with --scale, each frame pixel an N x N block, all of whose pixels must match);
//     exit 0 the same, 1 different (told on stdout), 2 a file could not be read.
//   quintara-xcheck pixel SHOT.xwd X Y
//     Prints the colour of screen pixel (X,Y) of an xwd screenshot as R,G,B.
//   quintara-xcheck inactive IN.png OUT.png L,T,R,B
//     Writes the picture as it should look with the OS window inactive: in the caption rectangle
//     given (frame pixels, right and bottom exclusive) the Navy ground white, the white title
//     black.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyses/RandomNumbersAnalysis.h"
#include "analyses/RandomNumbersGenerator.h"
#include "app/QuintaraApp.h"
#include "canvas/Png.h"
#include "framework/Button.h"
#include "framework/Desktop.h"
#include "framework/Dialog.h"
#include "framework/Menu.h"
#include "framework/MenuView.h"
#include "framework/Window.h"
#include "startup/ProgramStartup.h"

namespace {

constexpr int ExitProgramId = 1010;  // ends the program: not part of the tour
constexpr int ProceedId = 1020;      // on a date selection screen, opens the screen behind it
constexpr int ReturnId = 1017;       // back from that screen to the selection
constexpr int ExitScreenId = 1013;

std::string Text(Rect r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

std::string Text(Point p) {
  return std::to_string(p.x) + "," + std::to_string(p.y);
}

Point Centre(Rect r) {
  return {r.left + r.Width() / 2, r.top + r.Height() / 2};
}

Rect ToFrame(const TWindow* w, Rect client) {
  const Point o = w->ClientOrigin();
  return {client.left + o.x, client.top + o.y, client.right + o.x, client.bottom + o.y};
}

// ---------------------------------------------------------------- the tour

class Tour {
 public:
  explicit Tour(Desktop& desktop) : desktop_(desktop) { Record("-", ""); }

  // Every screen from the main window's buttons with each help item of its menu, the screen
  // behind a date selection likewise, then every item of the main window's menu.
  bool Run() {
    TWindow* main = desktop_.MainWindow();
    std::vector<int> screens;
    for (const auto& button : main->Buttons())
      if (button->Id() != ExitProgramId) screens.push_back(button->Id());
    for (int id : screens) {
      if (!Press(id)) return false;
      TWindow* screen = desktop_.TopWindow();
      if (screen == main) return Fail("button " + std::to_string(id) + " opened no screen");
      if (!VisitMenu(screen, true)) return false;
      if (screen->FindButton(ProceedId) != nullptr) {
        if (!Press(ProceedId)) return false;
        TWindow* next = desktop_.TopWindow();
        if (next == screen) return Fail(screen->Title() + ": proceeding opened no screen");
        if (!VisitMenu(next, true) || !Press(ReturnId)) return false;
        if (desktop_.TopWindow() != screen) return Fail(next->Title() + ": no return");
      }
      if (!Press(ExitScreenId)) return false;
      if (desktop_.TopWindow() != main) return Fail(screen->Title() + ": no exit");
    }
    return VisitMenu(main, false);
  }

  // One of quintara-snap's steps by the pointer, as a user does it.
  bool Carry(const std::string& step) {
    const std::size_t colon = step.find(':');
    const std::string kind = step.substr(0, colon);
    const std::string value = colon == std::string::npos ? "" : step.substr(colon + 1);
    if (step == "ok") return desktop_.Dialog() != nullptr ? Ok() : Fail("ok: no dialog is open");
    if (kind == "button" || kind == "menu") {
      const std::optional<int> id = Number(value);
      if (!id) return Fail("\"" + step + "\" is malformed");
      TWindow* top = desktop_.TopWindow();
      if (kind == "button") return Press(*id);
      if (top->Attr.Menu == nullptr || MenuItemPath(*top->Attr.Menu, *id).empty())
        return Fail(top->Title() + ": no menu item " + value);
      return Choose(top, *id);
    }
    const std::size_t comma = value.find(',');
    const std::optional<int> x = Number(value.substr(0, comma));
    const std::optional<int> y = Number(comma == std::string::npos ? "" : value.substr(comma + 1));
    if (kind != "click" || !x || !y) return Fail("\"" + step + "\": not a step of this helper");
    const Point client{*x, *y};
    TWindow* top = desktop_.TopWindow();
    if (!top->ClientBounds().Contains(client)) return Fail(step + ": outside the client area");
    std::string actions;
    Click({client.x + top->ClientOrigin().x, client.y + top->ClientOrigin().y}, actions);
    Record(step, actions);
    return true;
  }

  void Print() const {
    for (const Line& line : lines_)
      std::printf("%s\t%s\t%s\t%s\n", line.step.c_str(), line.actions.c_str(), line.mask.c_str(),
                  line.label.c_str());
  }

 private:
  struct Line {
    std::string step, actions, mask, label;
  };

  static std::optional<int> Number(const std::string& text) {
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    return std::stoi(text);
  }

  static bool Fail(const std::string& message) {
    std::fprintf(stderr, "quintara-xcheck: %s\n", message.c_str());
    return false;
  }

  // The pointer actions as the X server delivers them: a move first, then press and release.
  void Move(Point p, std::string& actions) {
    desktop_.Dispatch(MouseMove{p});
    desktop_.RunUntilIdle();
    actions += (actions.empty() ? "move:" : " move:") + Text(p);
  }
  void Click(Point p, std::string& actions) {
    desktop_.Dispatch(MouseMove{p});
    desktop_.Dispatch(MouseDown{p});
    desktop_.Dispatch(MouseUp{p});
    desktop_.RunUntilIdle();
    actions += (actions.empty() ? "click:" : " click:") + Text(p);
  }

  // The picture after a step: what it shows, and what of it depends on the time of day.
  void Record(const std::string& step, const std::string& actions) {
    const TWindow* top = desktop_.TopWindow();
    const TDialog* dialog = desktop_.Dialog();
    std::string mask;
    // The random numbers are picked from the time of day at start-up: leave out where their
    // digits may stand, but not a dialog over them.
    if (dynamic_cast<const TRandomNumbersGenerator*>(top) != nullptr) {
      for (int slot = 0; slot < 5; ++slot) {
        Rect digits{};
        for (int n = 1; n <= 26; ++n)
          for (const Rect& block : GlyphBlocks(slot, n)) digits = Union(digits, block);
        mask += (mask.empty() ? "mask:" : " mask:") + Text(ToFrame(top, digits));
      }
      if (dialog != nullptr) mask += " unmask:" + Text(dialog->FrameRect());
    }
    std::string label = top->Title();
    if (dialog != nullptr) label += " / " + dialog->Title();
    lines_.push_back({step, actions.empty() ? "-" : actions, mask.empty() ? "-" : mask, label});
  }

  // Each help item of the window's menu (every item for the main window): open it, then OK.
  bool VisitMenu(TWindow* window, bool helpOnly) {
    std::vector<int> ids;
    if (window->Attr.Menu != nullptr)
      for (const TMenuItem& bar : window->Attr.Menu->items)
        if (!helpOnly || AtRightEnd(bar)) AddCommandIds(bar.items, ids);
    if (ids.empty()) return Fail(window->Title() + ": no help item");
    for (int id : ids) {
      if (!Choose(window, id)) return false;
      if (desktop_.Dialog() == nullptr)
        return Fail(window->Title() + ": item " + std::to_string(id) + " opened no dialog");
      if (!Ok()) return false;
    }
    return true;
  }

  bool Press(int id) {
    TWindow* top = desktop_.TopWindow();
    const TButton* button = top->FindButton(id);
    if (button == nullptr || !button->Enabled())
      return Fail(top->Title() + ": no enabled button " + std::to_string(id));
    std::string actions;
    Click(Centre(ToFrame(top, button->Bounds())), actions);
    Record("button:" + std::to_string(id), actions);
    return true;
  }

  // As a user does: click the bar title, move down the cascades, click the item.
  bool Choose(TWindow* window, int id) {
    const TMenu& menu = *window->Attr.Menu;
    const std::vector<int> path = MenuItemPath(menu, id);
    std::string actions;
    Click(Centre(MenuBarLayout(menu)[static_cast<std::size_t>(path[0])]), actions);
    for (std::size_t level = 0; level + 1 < path.size(); ++level) {
      if (desktop_.Popups().size() != level + 1)
        return Fail(window->Title() + ": the menu holding item " + std::to_string(id) +
                    " did not open");
      const Point item = Centre(PopupItemRect(desktop_.Popups()[level].rect, path[level + 1]));
      if (level + 2 == path.size())
        Click(item, actions);
      else
        Move(item, actions);
    }
    Record("menu:" + std::to_string(id), actions);
    return true;
  }

  bool Ok() {
    const TDialog* dialog = desktop_.Dialog();
    const TButton* ok = dialog->FindButton(IDOK);
    if (ok == nullptr) return Fail(dialog->Title() + ": no OK button");
    std::string actions;
    Click(Centre(ToFrame(dialog, ok->Bounds())), actions);
    if (desktop_.Dialog() != nullptr) return Fail(dialog->Title() + ": OK left it open");
    Record("ok", actions);
    return true;
  }

  Desktop& desktop_;
  std::vector<Line> lines_;
};

// The tour, or the steps given when there are any.
int RunTour(const std::vector<std::string>& steps) {
  const HeadlessProgram program = StartHeadless();
  if (!program.app) {
    std::fprintf(stderr, "quintara-xcheck: %s\n", program.refusal.c_str());
    return 2;
  }
  Tour tour(program.app->GetDesktop());
  if (steps.empty()) {
    if (!tour.Run()) return 2;
  } else {
    for (const std::string& step : steps)
      if (!tour.Carry(step)) return 2;
  }
  tour.Print();
  return 0;
}

// ---------------------------------------------------------------- screenshots

// An xwd file of a true-colour screen, read as colours.
std::optional<Surface> ReadXwd(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  auto field = [&data](std::size_t k) {  // the header: big-endian 32-bit words
    const unsigned char* p = data.data() + 4 * k;
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  };
  if (data.size() < 100) {
    error = path + ": not an xwd file";
    return std::nullopt;
  }
  const std::uint32_t headerSize = field(0), version = field(1), format = field(2);
  const std::uint32_t width = field(4), height = field(5), byteOrder = field(7);
  const std::uint32_t bitsPerPixel = field(11), bytesPerLine = field(12);
  const std::uint32_t masks[3] = {field(14), field(15), field(16)};
  const std::uint32_t colours = field(19);
  if (version != 7 || format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
    error = path + ": not a true-colour ZPixmap xwd file";
    return std::nullopt;
  }
  int shifts[3];
  for (int c = 0; c < 3; ++c) {  // 8 bits a channel, or the colours would not be exact
    shifts[c] = 0;
    while (shifts[c] < 32 && ((masks[c] >> shifts[c]) & 1) == 0) ++shifts[c];
    if (shifts[c] > 24 || (masks[c] >> shifts[c]) != 0xFF) {
      error = path + ": the screen does not have 8 bits a colour";
      return std::nullopt;
    }
  }
  const std::size_t bytes = bitsPerPixel / 8;
  const std::size_t start = std::size_t{headerSize} + std::size_t{colours} * 12;
  if (bytesPerLine < width * bytes || data.size() < start + std::size_t{bytesPerLine} * height) {
    error = path + ": the xwd file is cut short";
    return std::nullopt;
  }
  Surface out(static_cast<int>(width), static_cast<int>(height));
  for (std::uint32_t y = 0; y < height; ++y) {
    const unsigned char* row = data.data() + start + std::size_t{y} * bytesPerLine;
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = row + x * bytes;
      std::uint32_t value = 0;
      for (std::size_t k = 0; k < bytes; ++k)
        value |= std::uint32_t{p[byteOrder == 0 ? k : bytes - 1 - k]} << (8 * k);
      out.Set(static_cast<int>(x), static_cast<int>(y),
              {static_cast<std::uint8_t>(value >> shifts[0]),
               static_cast<std::uint8_t>(value >> shifts[1]),
               static_cast<std::uint8_t>(value >> shifts[2])});
    }
  }
  return out;
}

std::optional<Rect> ParseRect(std::string_view text) {
  int v[4];
  for (int k = 0; k < 4; ++k) {
    const std::size_t comma = text.find(',');
    const std::string part(text.substr(0, comma));
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    v[k] = std::stoi(part);
    if ((comma == std::string_view::npos) != (k == 3)) return std::nullopt;
    if (k < 3) text.remove_prefix(comma + 1);
  }
  return Rect{v[0], v[1], v[2], v[3]};
}

std::string Text(Colour c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

int Compare(const std::vector<std::string>& args) {
  if (args.size() < 4) {
    std::fprintf(stderr,
                 "usage: quintara-xcheck compare SHOT.xwd LEFT TOP EXPECTED.png "
                 "[mask:L,T,R,B ...] [unmask:L,T,R,B ...] [--save FILE.png]\n");
    return 2;
  }
  std::vector<Rect> masks, unmasks;
  std::string save;
  int scale = 1;
  for (std::size_t k = 4; k < args.size(); ++k) {
    const std::string_view arg = args[k];
    if (arg == "--save" && k + 1 < args.size()) {
      save = args[++k];
      continue;
    }
    if (arg == "--scale" && k + 1 < args.size()) {
      scale = std::stoi(args[++k]);
      if (scale < 1) return 2;
      continue;
    }
    const bool unmask = arg.starts_with("unmask:");
    const std::optional<Rect> r = arg.starts_with("mask:") || unmask
                                      ? ParseRect(arg.substr(arg.find(':') + 1))
                                      : std::nullopt;
    if (!r) {
      std::fprintf(stderr, "quintara-xcheck: bad argument %s\n", args[k].c_str());
      return 2;
    }
    (unmask ? unmasks : masks).push_back(*r);
  }
  std::string error;
  const std::optional<Surface> screen = ReadXwd(args[0], error);
  if (!screen) {
    std::fprintf(stderr, "quintara-xcheck: %s\n", error.c_str());
    return 2;
  }
  const std::optional<Surface> expected = ReadPng(args[3]);
  if (!expected || expected->Width() != FrameWidth || expected->Height() != FrameHeight) {
    std::fprintf(stderr, "quintara-xcheck: %s: no 640 x 480 picture\n", args[3].c_str());
    return 2;
  }
  const int left = std::stoi(args[1]), top = std::stoi(args[2]);
  if (left < 0 || top < 0 || left + FrameWidth * scale > screen->Width() ||
      top + FrameHeight * scale > screen->Height()) {
    std::printf("the frame at (%d,%d) is not all on the %d x %d screen\n", left, top,
                screen->Width(), screen->Height());
    return 1;
  }
  Surface shown(FrameWidth, FrameHeight);
  long differ = 0;
  std::string first;
  for (int y = 0; y < FrameHeight; ++y) {
    for (int x = 0; x < FrameWidth; ++x) {
      // A block that is not all one colour shows as the pixel of it that differs.
      Colour c = screen->At(left + x * scale, top + y * scale);
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) {
          const Colour d = screen->At(left + x * scale + dx, top + y * scale + dy);
          if (d != expected->At(x, y)) c = d;
        }
      shown.Set(x, y, c);
      bool masked = false;
      for (const Rect& r : masks) masked = masked || r.Contains({x, y});
      for (const Rect& r : unmasks) masked = masked && !r.Contains({x, y});
      if (masked || c == expected->At(x, y)) continue;
      if (differ++ == 0)
        first = "(" + std::to_string(x) + "," + std::to_string(y) + "): shown " + Text(c) +
                ", expected " + Text(expected->At(x, y));
    }
  }
  if (!save.empty() && !WritePng(shown, save)) {
    std::fprintf(stderr, "quintara-xcheck: cannot write %s\n", save.c_str());
    return 2;
  }
  if (differ == 0) return 0;
  std::printf("%ld pixels differ, the first at frame %s\n", differ, first.c_str());
  return 1;
}

int Pixel(const std::vector<std::string>& args) {
  if (args.size() != 3) return 2;
  std::string error;
  const std::optional<Surface> screen = ReadXwd(args[0], error);
  if (!screen) {
    std::fprintf(stderr, "quintara-xcheck: %s\n", error.c_str());
    return 2;
  }
  const int x = std::stoi(args[1]), y = std::stoi(args[2]);
  if (x < 0 || y < 0 || x >= screen->Width() || y >= screen->Height()) return 2;
  std::printf("%s\n", Text(screen->At(x, y)).c_str());
  return 0;
}

int Inactive(const std::vector<std::string>& args) {
  if (args.size() != 3) return 2;
  std::optional<Surface> picture = ReadPng(args[0]);
  const std::optional<Rect> caption = ParseRect(args[2]);
  if (!picture || !caption) {
    std::fprintf(stderr, "quintara-xcheck: cannot read %s or %s\n", args[0].c_str(),
                 args[2].c_str());
    return 2;
  }
  for (int y = caption->top; y < caption->bottom; ++y) {
    for (int x = caption->left; x < caption->right; ++x) {
      const Colour c = picture->At(x, y);
      if (c == Navy)
        picture->Set(x, y, White);
      else if (c == White)
        picture->Set(x, y, Black);
    }
  }
  if (!WritePng(*picture, args[1])) {
    std::fprintf(stderr, "quintara-xcheck: cannot write %s\n", args[1].c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "tour" && args.empty()) return RunTour({});
  if (command == "steps" && !args.empty()) return RunTour(args);
  if (command == "inactive") return Inactive(args);
  if (command == "compare" || command == "pixel") {
    try {
      return command == "compare" ? Compare(args) : Pixel(args);
    } catch (const std::exception&) {  // a coordinate or scale not a number
      std::fprintf(stderr, "quintara-xcheck: bad arguments to %s\n", command.c_str());
      return 2;
    }
  }
  std::fprintf(stderr,
               "usage: quintara-xcheck tour | quintara-xcheck steps STEP ... | quintara-xcheck "
               "compare SHOT.xwd LEFT TOP EXPECTED.png [MASK ...] [--scale N] [--save FILE.png] | "
               "quintara-xcheck pixel SHOT.xwd X Y | quintara-xcheck inactive IN.png OUT.png "
               "L,T,R,B\n");
  return 2;
}
