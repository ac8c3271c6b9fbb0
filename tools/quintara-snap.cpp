// quintara-snap: runs the program headless through a list of steps and writes a PNG of the result.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ClockReading.h"
#include "app/QuintaraApp.h"
#include "app/RandomNumbers.h"
#include "app/RandomSource.h"
#include "app/ScreenState.h"
#include "archive/DateSelection.h"
#include "canvas/Png.h"
#include "entry/EntryData.h"
#include "framework/Button.h"
#include "framework/Desktop.h"
#include "framework/Dialog.h"
#include "framework/HeadlessDriver.h"
#include "framework/KeyNames.h"
#include "framework/Menu.h"
#include "framework/Window.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "startup/InstanceLock.h"
#include "startup/ProgramStartup.h"

namespace {

// Parses a command line into options and a list of steps, starts the program headless, carries out
// the steps in order and writes the resulting frame or client area as a PNG. The whole command
// line is read before anything starts, so a malformed step ends the run before the first one is
// carried out. Each step goes to the desktop, whose message loop is then drained before the next;
// a refused step, or one that tried to save while saves are held, ends the run with no picture.
// Functions that may end the run return an optional exit status, where an empty one means carry
// on.
constexpr const char* Usage =
    "usage: quintara-snap [--client] [--clock SECONDS] [--state] -o FILE.png [STEP ...]\n"
    "Runs quintara without a window through the steps, then writes what the user sees.\n"
    "  button:ID    press and release push button ID of the top window\n"
    "  menu:ID      choose item ID from the top window's menu bar (cascades included)\n"
    "  click:X,Y    left button down and up at client point (X,Y) of the top window\n"
    "  hover:X,Y    the mouse comes to rest at client point (X,Y): its tooltip shows\n"
    "  ok           press OK of the open dialog\n"
    "  key:NAME     press and release a key: Enter, Escape, Tab, Space, Left, Right, Up, Down,\n"
    "               PageUp, PageDown, Home, End, F1, F10, Alt, Backspace or a character\n"
    "               a-z 0-9 + - , ; after shift+, ctrl+ or alt+ (key:shift+Tab, key:alt+h)\n"
    "  -o FILE.png  the picture: the whole 640 x 480 frame\n"
    "  --client     only the top window's 638 x 440 client area, buttons and dialogs included\n"
    "  --clock S    the time-of-day reading, seconds since midnight (0 <= S < 86400, to the\n"
    "               millisecond), that seeds the random numbers\n"
    "  --state      print name=value lines after the last step (EntryValid as 0 or 1)\n"
    "  --version    print the version and end\n"
    "Exit status: 0 done, 1 the picture could not be written, 2 a bad command line or a step\n"
    "that cannot be carried out.\n";

enum class StepKind { Button, Menu, Click, Ok, Key, Hover };

// One parsed step. Which fields count depends on kind: id for Button and Menu, at for Click and
// Hover, key for Key; Ok uses none of them.
struct Step {
  std::string text;  // as given, for messages
  // ParseStep relies on this default: for "ok" it returns the step without setting kind.
  StepKind kind = StepKind::Ok;
  int id = 0;
  // In client coordinates of the top window, not frame coordinates.
  Point at;
  KeyDown key;
};

struct Options {
  bool client = false;
  bool state = false;
  // Optional because 0 (midnight) is a valid reading and must differ from no --clock at all.
  std::optional<std::int64_t> clockMs;
  std::string output;
  std::vector<Step> steps;
};

// A whole non-negative decimal number, nothing else.
std::optional<int> ParseNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // The first character must be a digit because from_chars would accept a leading minus sign for
  // an int.
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // A value too large for int sets ec, and trailing characters leave ptr short of end: "12x" stops
  // at the x and is refused.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Splits at the first colon and reads the rest according to the word before it; empty for an
// unknown word or a bad argument. Only the form is checked here: whether the button, item or point
// exists is found out when Carry runs the step.
std::optional<Step> ParseStep(std::string_view text) {
  Step step;
  step.text = text;
  const std::size_t colon = text.find(':');
  const std::string_view kind = text.substr(0, colon);
  // The npos test matters: npos + 1 wraps to 0, so without it rest would be the whole text.
  const std::string_view rest = colon == std::string_view::npos ? "" : text.substr(colon + 1);
  if (text == "ok") return step;
  if (colon == std::string_view::npos) return std::nullopt;
  if (kind == "button" || kind == "menu") {
    const auto id = ParseNumber(rest);
    if (!id) return std::nullopt;
    step.kind = kind == "button" ? StepKind::Button : StepKind::Menu;
    step.id = *id;
    return step;
  }
  if (kind == "key") {
    const auto key = KeyFromName(rest);
    if (!key) return std::nullopt;
    step.kind = StepKind::Key;
    step.key = *key;
    return step;
  }
  if (kind == "click" || kind == "hover") {
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // "click:10,20" gives x = 10 and y = 20. In "click:1,2,3" the second part is "2,3", which
    // ParseNumber refuses, so the step is malformed.
    const auto x = ParseNumber(rest.substr(0, comma)), y = ParseNumber(rest.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    step.kind = kind == "click" ? StepKind::Click : StepKind::Hover;
    step.at = {*x, *y};
    return step;
  }
  return std::nullopt;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "quintara-snap: %s (see --help)\n", message.c_str());
  return 2;
}

// Why a step the desktop refused cannot be carried out, in the user's terms.
std::string Refusal(Desktop& desktop, const Step& step) {
  TWindow* top = desktop.TopWindow();
  if (top == nullptr) return "the program has ended";
  if (step.kind == StepKind::Ok) return "no dialog is open";
  if (desktop.Dialog() != nullptr) return "a dialog is open (press ok first)";
  const std::string id = std::to_string(step.id);
  switch (step.kind) {
    case StepKind::Button: {
      const TButton* button = top->FindButton(step.id);
      if (button == nullptr) return "the top window has no button " + id;
      if (!button->Enabled()) return "button " + id + " is disabled";
      // Reached by elimination: the button exists and is enabled, yet the press was refused.
      return "button " + id + " is covered by another button";
    }
    case StepKind::Menu: {
      if (top->Attr.Menu == nullptr) return "the top window has no menu";
      const TMenuItem* item = FindMenuItem(*top->Attr.Menu, step.id);
      if (item == nullptr) return "the top window's menu has no item " + id;
      return "item " + id + " (or the popup holding it) is grayed";
    }
    case StepKind::Click:
    case StepKind::Hover:
      return "(" + std::to_string(step.at.x) + "," + std::to_string(step.at.y) +
             ") is outside the 638 x 440 client area";
    case StepKind::Ok:
    // Listed so that the switch names every kind. Ok has returned above, and Carry refuses a key
    // only when there is no top window, which has returned too.
    case StepKind::Key: break;
  }
  return "refused";
}

// Carries out one step and returns false if it was refused. It doesn't drain the message loop;
// CarrySteps does that afterwards.
bool Carry(Desktop& desktop, const Step& step) {
  switch (step.kind) {
    case StepKind::Button: return Drive(desktop).PressButton(step.id);
    case StepKind::Menu: return Drive(desktop).ChooseMenuItem(step.id);
    case StepKind::Click: return Drive(desktop).Click(step.at);
    case StepKind::Ok: return Drive(desktop).PressOk();
    case StepKind::Hover: {
      const TWindow* top = desktop.TopWindow();
      if (top == nullptr || !top->ClientBounds().Contains(step.at)) return false;
      // Mouse messages take frame coordinates, so the client origin is added: with an origin of
      // (1,40), client point (10,20) is sent as (11,60).
      desktop.Dispatch(
          MouseMove{{step.at.x + top->ClientOrigin().x, step.at.y + top->ClientOrigin().y}});
      // The move alone is not a rest; the tick after it stands for the time passing that brings up
      // the tooltip.
      desktop.Dispatch(TimerTick{});
      return true;
    }
    case StepKind::Key:
      if (desktop.TopWindow() == nullptr) return false;
      desktop.Dispatch(step.key);
      // The release is sent even if the press closed the window, and it carries only the key,
      // without the modifiers.
      desktop.Dispatch(KeyUp{step.key.key});
      return true;
  }
  return false;
}

void PrintState() {
  std::printf("ScreenState=%d\n", ScreenNumber(ScreenState));
  std::printf("TestedNumber=%d\n", TestedNumber);
  std::printf("DrawsToTest=%d\n", DrawsToTest);
  std::printf("TotalDraws=%d\n", TotalDraws);
  std::printf("CalendarIndex=%d\n", CalendarIndex);
  std::printf("SelectableDraws=%d\n", SelectableDraws);
  std::printf("EntryRow=%d\n", EntryRow);
  std::printf("EntryTotal=%d\n", EntryTotal);
  std::printf("EntryValid=%d\n", EntryValid ? 1 : 0);
  std::printf("RandomNumbers=%d,%d,%d,%d,%d\n", RandomNumbers[0], RandomNumbers[1],
              RandomNumbers[2], RandomNumbers[3], RandomNumbers[4]);
}

// The command line into options; an exit status when the run ends here (--help, --version, a
// mistake).
std::optional<int> ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("quintara-snap %s\n", QUINTARA_VERSION);
      return 0;
    } else if (arg == "--client") {
      options.client = true;
    } else if (arg == "--state") {
      options.state = true;
    } else if (arg == "--clock" || arg == "-o") {
      if (i + 1 == argc) return UsageError(std::string(arg) + " needs a value");
      // The next argument is taken as the value whatever it looks like, even if it starts with a
      // dash; advancing i keeps it from being read again as an option or step.
      const std::string_view value = argv[++i];
      if (arg == "-o") {
        options.output = value;
        continue;
      }
      options.clockMs = ParseClockReading(value);
      if (!options.clockMs)
        return UsageError("--clock " + std::string(value) + ": " + ClockReadingForm);
    } else if (arg.starts_with("-")) {
      return UsageError("unknown option " + std::string(arg));
    } else if (auto step = ParseStep(arg)) {
      options.steps.push_back(std::move(*step));
    } else {
      // The number counts steps, not arguments: in "-o a.png ok foo", foo is step 2. CarrySteps
      // numbers them the same way.
      std::fprintf(stderr,
                   "quintara-snap: step %zu \"%s\" is malformed: expected button:ID, menu:ID, "
                   "click:X,Y, hover:X,Y, key:NAME or ok\n",
                   options.steps.size() + 1, argv[i]);
      return 2;
    }
  }
  if (options.output.empty()) return UsageError("-o FILE.png is required");
  return std::nullopt;
}

// Each step, the message loop drained after it; an exit status at the first that cannot be
// carried out or would save while the saves are held.
std::optional<int> CarrySteps(Desktop& desktop, const std::vector<Step>& steps,
                              const InstanceLock& lock) {
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const Step& step = steps[k];
    if (!Carry(desktop, step)) {
      std::fprintf(stderr, "quintara-snap: step %zu \"%s\" cannot be carried out: %s\n", k + 1,
                   step.text.c_str(), Refusal(desktop, step).c_str());
      return 2;
    }
    // Must come before the test for held saves, so that a save attempted while the queued messages
    // are handled is charged to this step.
    desktop.RunUntilIdle();
    if (SavesWereHeld()) {
      std::fprintf(stderr, "quintara-snap: step %zu \"%s\" would save the history: %s\n", k + 1,
                   step.text.c_str(), LockRefusal(lock).c_str());
      return 1;
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Tests whether a status is present, not its value: the 0 from --help also ends the run here.
  if (auto status = ReadOptions(argc, argv, options)) return *status;
  if (options.clockMs) {
    const std::int64_t reading = *options.clockMs;
    // Every reading gives the same value, so time doesn't advance during the run. Set before
    // StartHeadless so that it already holds during start-up.
    SetTimeOfDayClock([reading] { return reading; });
  }
  IgnoreFileSizeSignal();
  // The same lock as quintara's. Without it the snap may still look, but none of its steps may
  // save: that would write under the running program.
  InstanceLock lock("quintara-snap");
  // The hold has to be in place before the program starts. A missing lock doesn't end the run by
  // itself; CarrySteps stops only at a step that tries to save.
  if (lock.Acquire() != LockOutcome::Acquired) HoldSaves(LockRefusal(lock));
  // Declared after the lock, so it is destroyed first and the lock object outlives the program. It
  // must also outlive the desktop reference taken from it below.
  const HeadlessProgram program = StartHeadless();
  if (!program.app) {
    std::fprintf(stderr, "quintara-snap: %s\n", program.refusal.c_str());
    return 1;
  }
  Desktop& desktop = program.app->GetDesktop();
  if (auto status = CarrySteps(desktop, options.steps, lock)) return *status;

  std::string why;
  const bool written = options.client ? WritePng(desktop.ComposedClient(), options.output, &why)
                                      : WritePng(desktop.Frame(), options.output, &why);
  if (!written) {
    std::fprintf(stderr, "quintara-snap: cannot write %s: %s\n", options.output.c_str(),
                 why.c_str());
    return 1;
  }
  // Printed only once the picture is written, so a failed run leaves no state lines on stdout.
  if (options.state) PrintState();
  return 0;
}
