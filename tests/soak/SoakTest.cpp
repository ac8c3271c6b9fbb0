// Random-input soak of the whole program: seeded runs drive the desktop and check the program's
// state after every input.
//
// Each seed starts the program over a history file in a fresh temporary XDG_DATA_HOME and feeds
// it random inputs: presses, releases and moves anywhere on the frame (and a little outside it),
// button presses, menu choices, clicks on the chart areas and the number grid, dialog OK / Enter
// / Esc, the Number, Draws, Go Back and Go Forward commands, and now and then the end of the
// program, after which the program is started again over the same file. The generator leans
// towards the buttons and menus of the window on top, so every screen is opened again and again.
//
// After every input: ScreenState agrees with the windows on the desktop, the selections and the
// date cursor are inside their bounds, the ring agrees with the archive, the history changes only
// through Save and exactly as the entered draw says, and the main window's About and help items
// are grayed exactly while a screen is open, and the open screen's frame lines (client frame,
// grid, calendar and panel lines) are whole. Now and then the top window is asked to paint itself
// again in full, and must show what it showed. At the end the file holds exactly the history in
// memory.
//
// A failure names the seed and the input, lists the last inputs and says how to replay the seed:
//   test_soak --gtest_filter='*seed_7'          one seed; the inputs follow from the seed alone
//   QUINTARA_SOAK_TRACE=1                       prints every input as it is made
//   QUINTARA_SOAK_INPUTS=N                      inputs per seed instead of the default
// A crash or sanitizer report prints the last inputs too, before the process ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/QuintaraApp.h"
#include "app/RandomSource.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "archive/DateSelection.h"
#include "entry/EnterNewData.h"
#include "entry/EntryData.h"
#include "framework/Button.h"
#include "framework/Desktop.h"
#include "framework/Dialog.h"
#include "framework/HeadlessDriver.h"
#include "framework/KeyNames.h"
#include "framework/Menu.h"
#include "framework/MenuView.h"
#include "framework/WindowFrame.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "startup/ProgramStartup.h"
#include "support/FrameLines.h"
#include "support/MenuCommandIds.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// The sanitizers run the program five to ten times slower; the whole soak stays within a minute
// there too.
#if defined(__SANITIZE_ADDRESS__)
constexpr int DefaultInputsPerSeed = 5'000;
#else
constexpr int DefaultInputsPerSeed = 10'000;
#endif

constexpr std::int64_t FixedClock = 45'296'000;  // the random numbers repeat from run to run
constexpr int RecentInputsShown = 200;

int InputsPerSeed() {
  if (const char* n = std::getenv("QUINTARA_SOAK_INPUTS"); n != nullptr && *n != '\0')
    return std::max(1, std::atoi(n));
  return DefaultInputsPerSeed;
}

bool Tracing() {
  const char* t = std::getenv("QUINTARA_SOAK_TRACE");
  return t != nullptr && *t != '\0' && *t != '0';
}

// ------------------------------------------------------------ last inputs for a crash report

// Kept in fixed storage so that a crash or sanitizer handler can write them without allocating.
struct CrashLog {
  static constexpr int Lines = RecentInputsShown;
  static constexpr int Width = 64;
  char lines[Lines][Width] = {};
  long count = 0;  // inputs recorded in this seed
  char seedLine[96] = {};
};
CrashLog Crash;

void WriteAll(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

void DumpCrashLog() {
  WriteAll(2, "\n=== soak: the program died; ");
  WriteAll(2, Crash.seedLine);
  WriteAll(2, "; last inputs, oldest first (the last one was being handled):\n");
  const long first = std::max(0L, Crash.count - CrashLog::Lines);
  for (long i = first; i < Crash.count; ++i) {
    WriteAll(2, "  ");
    WriteAll(2, Crash.lines[i % CrashLog::Lines]);
    WriteAll(2, "\n");
  }
}

#if defined(__SANITIZE_ADDRESS__)
void InstallCrashReport() {
  __sanitizer_set_death_callback(DumpCrashLog);
}
#else
void OnFatalSignal(int signal) {
  DumpCrashLog();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}
void InstallCrashReport() {
  for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ::signal(s, OnFatalSignal);
}
#endif

// ------------------------------------------------------------ random numbers of the generator

// splitmix64: the same sequence on every platform and library.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(double p) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p; }
  Point In(Rect r) { return {Between(r.left, r.right - 1), Between(r.top, r.bottom - 1)}; }

 private:
  std::uint64_t state_;
};

// ------------------------------------------------------------ what each ScreenState shows

// What the soak knows of the screens it reads from the registry, so that a screen added there
// is soaked without a word here.
std::string TitleOfState(ScreenId state) {
  if (state == ss_MainWindow) return MainWindowTitle;
  const ScreenRegistration* screen = ScreenInState(state);
  return screen != nullptr ? screen->title : "(no screen registered)";
}

// The date selection screen beneath a follow-on screen; ss_MainWindow for any other state.
ScreenId SelectionStateOf(ScreenId followOnState) {
  const ScreenRegistration* screen = ScreenInState(followOnState);
  return screen != nullptr ? screen->over : ss_MainWindow;
}

bool IsSelectionState(ScreenId state) {
  return FollowOnScreenOf(state) != nullptr;
}

// A selection screen's own menu commands that its follow-on screen grays while it is open: its
// help item and the Go Back / Go Forward commands (which the entry variant's menu lacks).
std::vector<int> SelectionMenuCommands(ScreenId selectionState) {
  const ScreenRegistration* screen = ScreenInState(selectionState);
  std::vector<int> ids{screen != nullptr ? screen->help : 0};
  if (VariantOfScreenState(selectionState) == DateSelectVariant::Entry) return ids;
  for (int id = 301; id <= 304; ++id) ids.push_back(id);
  for (int id = 401; id <= 404; ++id) ids.push_back(id);
  return ids;
}

// The main window's About item and the Help items of its screens, grayed while one is open.
std::vector<int> MainMenuItemsGrayedWithAScreen() {
  std::vector<int> ids{12};
  for (const ScreenRegistration& screen : RegisteredScreens())
    if (screen.mainHelp != 0) ids.push_back(screen.mainHelp);
  return ids;
}

std::vector<DrawRecord> MemoryDraws() {
  std::vector<DrawRecord> draws;
  for (int i = 0; i < ArchiveDrawCount(); ++i) draws.push_back(ArchiveRow(i));
  return draws;
}

std::string DrawText(const DrawRecord& d) {
  std::string s;
  for (std::size_t k = 0; k < d.size(); ++k) s += (k ? "," : "") + std::to_string(d[k]);
  return s;
}

// A history of random draws: five distinct numbers, mostly ascending, some in entered order.
std::vector<DrawRecord> RandomHistory(int draws, Rng& rng) {
  std::vector<DrawRecord> history;
  for (int i = 0; i < draws; ++i) {
    std::array<std::uint8_t, 26> numbers{};
    for (int n = 0; n < 26; ++n)
      numbers[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(n + 1);
    for (int k = 0; k < 5; ++k)
      std::swap(numbers[static_cast<std::size_t>(k)],
                numbers[static_cast<std::size_t>(rng.Between(k, 25))]);
    DrawRecord d{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]};
    if (!rng.Chance(0.05)) std::sort(d.begin(), d.end());
    history.push_back(d);
  }
  return history;
}

// ------------------------------------------------------------ one seeded run

struct SeedCase {
  std::uint64_t seed;
  int fileDraws;  // 0: no file at the start, the built-in draws; else a file of that many draws
};
void PrintTo(const SeedCase& c, std::ostream* os) {
  *os << "seed " << c.seed << ", " << (c.fileDraws ? std::to_string(c.fileDraws) : "built-in")
      << " draws";
}

struct Counts {
  long inputs = 0;
  long restarts = 0;
  long savesNew = 0;
  long savesChanged = 0;
  long savesRefused = 0;  // a new draw past the largest history the store keeps
  std::array<long, ScreenCount> inputsInState{};  // ScreenState after each input, by its number
  std::array<long, ScreenCount> opened{};         // how often each state was entered
  double seconds = 0;
};

class SoakRun {
 public:
  SoakRun(const SeedCase& c, int inputs) : case_(c), inputs_(inputs), rng_(c.seed) {}

  ~SoakRun() {
    app_.reset();
    SetTimeOfDayClock({});
    ::unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    if (!dataHome_.empty()) std::filesystem::remove_all(dataHome_, ignored);
    LoadBuiltInHistory();
  }

  // Runs every input of the seed; the failure's description, or empty when everything held.
  std::string Run() {
    const auto started = std::chrono::steady_clock::now();
    std::string failure = Prepare();
    for (long i = 0; failure.empty() && i < inputs_; ++i) {
      index_ = i;
      const Before before = Snapshot();
      MakeInput();
      desktop().RunUntilIdle();
      ++counts_.inputs;
      failure = Check(before);
      if (failure.empty() && desktop().MainWindow() == nullptr) failure = Restart();
      // What the platform presents, now and then.
      if (failure.empty() && i % 16 == 0) {
        desktop().Frame();
        desktop().Title();
      }
      if (const int state = ScreenNumber(ScreenState); state >= 0 && state < ScreenCount) {
        ++counts_.inputsInState[static_cast<std::size_t>(state)];
        if (ScreenState != before.state) ++counts_.opened[static_cast<std::size_t>(state)];
      }
    }
    if (failure.empty()) failure = CheckFile("at the end");
    counts_.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!failure.empty()) return Report(failure);
    return {};
  }

  const Counts& counts() const { return counts_; }

 private:
  // What an input is judged against.
  struct Before {
    ScreenId state = ss_MainWindow;
    bool dialog = false;
    int entryRow = 0;
    int entryTotal = 0;
    bool entryValid = false;
    DrawRecord entered{};
  };

  Desktop& desktop() { return app_->GetDesktop(); }

  std::string Prepare() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quintara-soak-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return "cannot make a temporary folder";
    dataHome_ = pattern;
    ::setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    path_ = DefaultHistoryPath(std::getenv);
    if (path_ != dataHome_ + "/quintara/history.sqlite3") return "unexpected history path " + path_;
    std::snprintf(Crash.seedLine, sizeof Crash.seedLine, "seed %llu",
                  static_cast<unsigned long long>(case_.seed));
    Crash.count = 0;

    if (case_.fileDraws > 0) {
      Rng historyRng(case_.seed * 7919 + 17);
      const SaveResult made = ReplaceHistory(path_, RandomHistory(case_.fileDraws, historyRng));
      if (!made.saved) return "cannot write the starting history: " + made.message;
    }
    std::string failure = StartProgram();
    if (failure.empty()) startDraws_ = MemoryDraws();
    archive_ = ArchiveTable;
    return failure;
  }

  // As quintara starts: resources, screens, the history from the file (built-in draws when there
  // is none yet), then the application and its main window.
  std::string StartProgram() {
    SetTimeOfDayClock([] { return FixedClock; });
    HeadlessProgram program = StartHeadless(HistoryFileAt{path_});
    if (!program.app) return "the program did not start: " + program.refusal;
    app_ = std::move(program.app);
    return {};
  }

  // The program ended; a new run reads the history back from the file.
  std::string Restart() {
    if (!endsProgram_) return "the program ended on an input that does not end it";
    Record("(restart: the program ended; started again over the same file)");
    const std::vector<std::uint8_t> kept = ArchiveTable;
    app_.reset();
    ++counts_.restarts;
    std::string failure = StartProgram();
    if (!failure.empty()) return failure;
    if (ArchiveTable != kept)
      return "the history read back after the restart differs from the one saved";
    held_ = false;
    return Check(Snapshot());
  }

  // ---------------------------------------------------------------- recording

  // Every input in the seed's log, numbered as the inputs are counted.
  void Record(const std::string& input) {
    const std::string line = "#" + std::to_string(index_) + " " + input;
    log_.push_back(line);
    std::snprintf(Crash.lines[Crash.count % CrashLog::Lines], CrashLog::Width, "%.*s",
                  CrashLog::Width - 1, line.c_str());
    ++Crash.count;
    if (Tracing())
      std::cerr << "soak seed " << case_.seed << " " << line << " (in state " << ScreenState
                << ")\n";
  }

  static std::string At(const char* what, Point p) {
    return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y);
  }

  std::string Report(const std::string& failure) const {
    std::ostringstream out;
    out << "seed " << case_.seed << ", input #" << index_ << " (of " << inputs_
        << " per seed): " << failure << "\nScreenState " << ScreenState << ", TestedNumber "
        << TestedNumber << ", DrawsToTest " << DrawsToTest << ", TotalDraws " << TotalDraws
        << ", CalendarIndex " << CalendarIndex << ", EntryRow " << EntryRow << ", EntryTotal "
        << EntryTotal << "\nreplay: test_soak --gtest_filter='*seed_" << case_.seed
        << "' (QUINTARA_SOAK_TRACE=1 prints every input)\nlast inputs, oldest first:\n";
    const std::size_t first = log_.size() > RecentInputsShown ? log_.size() - RecentInputsShown : 0;
    for (std::size_t i = first; i < log_.size(); ++i) out << "  " << log_[i] << "\n";
    return out.str();
  }

  // ---------------------------------------------------------------- making inputs

  Before Snapshot() {
    Before b;
    b.state = ScreenState;
    b.dialog = desktop().Dialog() != nullptr;
    b.entryRow = EntryRow;
    b.entryTotal = EntryTotal;
    b.entryValid = EntryValid;
    b.entered = EntryDrawToSave();
    return b;
  }

  // The window that takes the mouse: the dialog when one is open.
  TWindow* InputWindow() {
    if (TDialog* d = desktop().Dialog()) return d;
    return desktop().TopWindow();
  }

  static Point ToFrame(const TWindow* w, Point client) {
    return {client.x + w->ClientOrigin().x, client.y + w->ClientOrigin().y};
  }

  static bool IsSystemPopup(const PopupView& p) {
    return p.items != nullptr && !p.items->empty() && p.items->front().id < 0;
  }

  // Points where a press or release would end the program: Exit Program on the main window, and
  // the system menu's Close; the generator lets them through only rarely. A headless click
  // closes the open menus first, while a raw press goes to the open menu.
  bool EndsProgramAt(Point framePoint, bool headless = false) {
    if (!headless) {
      // Only the main window has a system menu, besides the dialogs.
      for (const PopupView& p : desktop().Popups())
        if (IsSystemPopup(p) && p.rect.Contains(framePoint) && desktop().Dialog() == nullptr)
          return true;
      if (!desktop().Popups().empty()) return false;
    }
    TWindow* top = desktop().TopWindow();
    if (desktop().Dialog() != nullptr || top == nullptr || top != desktop().MainWindow())
      return false;
    const TButton* exit = top->FindButton(1010);
    return exit != nullptr && exit->Bounds().Contains({framePoint.x - top->ClientOrigin().x,
                                                       framePoint.y - top->ClientOrigin().y});
  }

  Point AnyPoint() {
    const int r = rng_.Below(100);
    TWindow* w = InputWindow();
    if (r < 30 && w != nullptr && !w->Buttons().empty()) {
      const auto& buttons = w->Buttons();
      return ToFrame(
          w, rng_.In(buttons[static_cast<std::size_t>(rng_.Below(static_cast<int>(buttons.size())))]
                         ->Bounds()));
    }
    if (r < 40 && w != nullptr) {  // the caption, its boxes often
      const Rect caption = w->CaptionArea();
      if (rng_.Chance(0.5))
        return rng_.In(rng_.Chance(0.5) ? SystemBoxRect(caption) : MinimiseBoxRect(caption));
      return rng_.In(caption);
    }
    TWindow* top = desktop().TopWindow();
    if (r < 54 && top != nullptr) {  // the menu bar, its titles mostly
      if (top->Attr.Menu != nullptr && rng_.Chance(0.7)) {
        const std::vector<Rect> titles = MenuBarLayout(*top->Attr.Menu);
        if (!titles.empty())
          return rng_.In(
              titles[static_cast<std::size_t>(rng_.Below(static_cast<int>(titles.size())))]);
      }
      return rng_.In(MenuBarRect);
    }
    if (r < 64 && !desktop().Popups().empty()) return PopupPoint();
    if (r < 66) return {rng_.Between(-20, FrameWidth + 19), rng_.Between(-20, FrameHeight + 19)};
    if (r < 68) {  // the outer border
      return rng_.Chance(0.5)
                 ? Point{rng_.Chance(0.5) ? 0 : FrameWidth - 1, rng_.Below(FrameHeight)}
                 : Point{rng_.Below(FrameWidth), rng_.Chance(0.5) ? 0 : FrameHeight - 1};
    }
    if (r < 88) return rng_.In(ClientRect);
    return {rng_.Below(FrameWidth), rng_.Below(FrameHeight)};
  }

  Point PopupPoint() {
    const auto& popups = desktop().Popups();
    const PopupView& p =
        popups[static_cast<std::size_t>(rng_.Below(static_cast<int>(popups.size())))];
    return rng_.In(p.rect);
  }

  // A press or release point; the ones that would end the program are drawn again, mostly.
  Point PressPoint(Point p, bool headless = false) {
    for (int tries = 0; tries < 20 && EndsProgramAt(p, headless) && !rng_.Chance(0.01); ++tries)
      p = AnyPoint();
    return p;
  }

  void MouseInput(Point p) {
    if (!held_ && rng_.Chance(0.03)) {  // the other buttons are not used by the program
      const MouseButton b = rng_.Chance(0.5) ? MouseButton::Right : MouseButton::Middle;
      if (rng_.Chance(0.5)) {
        Record(At("otherdown", p));
        desktop().Dispatch(MouseDown{p, b});
      } else {
        Record(At("otherup", p));
        desktop().Dispatch(MouseUp{p, b});
      }
      return;
    }
    const bool move = held_ ? rng_.Chance(0.4) : rng_.Chance(0.3);
    if (move) {
      Record(At("move", p));
      desktop().InDragArea(p);  // the platform asks at every move whether the caption is there
      desktop().Dispatch(MouseMove{p});
      return;
    }
    p = PressPoint(p);
    if (EndsProgramAt(p)) endsProgram_ = true;
    if (held_) {
      Record(At("up", p));
      releaseOnSave_ = true;  // judged by where it lands
      releasePoint_ = p;
      held_ = false;
      desktop().Dispatch(MouseUp{p});
    } else {
      Record(At("down", p));
      held_ = true;
      desktop().Dispatch(MouseDown{p});
    }
  }

  void PressOk() {
    Record("ok");
    Drive(desktop()).PressOk();
    held_ = false;
  }

  void KeyInput(Key key) { KeyInput(KeyDown{key}); }

  // A key goes down and up, as quintara-snap's key steps do.
  void KeyInput(const KeyDown& key) {
    Record("key " + KeyName(key));
    Desktop& d = desktop();
    const bool plainScreen = d.Dialog() == nullptr && d.Popups().empty() && d.SelectedBarItem() < 0;
    const TButton* focus = d.FocusMarkShown() ? d.FocusButton() : nullptr;
    // Digits being typed on Enter New Data take Space and Enter themselves.
    const auto* entry = dynamic_cast<const TEnterNewData*>(d.TopWindow());
    const bool typing = plainScreen && entry != nullptr && !entry->Typed().empty();
    const bool pressesFocus = focus != nullptr && !typing &&
                              (key.key == Key::Space || key.key == Key::Enter) && key.mods == 0;
    if (plainScreen && pressesFocus) {
      if (focus->Id() == 1010 && ScreenState == ss_MainWindow) endsProgram_ = true;
      if (focus->Id() == 1000 && ScreenState == ss_EnterNewData)
        releaseOnSave_ = pressedSave_ = true;
    } else if (plainScreen && !typing && key.key == Key::Enter && ScreenState == ss_EnterNewData) {
      releaseOnSave_ = true;  // Enter with nothing typed saves a complete draw
    }
    // Enter in the system menu chooses its Close.
    if (key.key == Key::Enter && d.Dialog() == nullptr)
      for (const PopupView& p : d.Popups())
        if (IsSystemPopup(p)) endsProgram_ = true;
    d.Dispatch(key);
    d.Dispatch(KeyUp{key.key});
  }

  // Any key the program takes, now and then a modified one.
  void AnyKeyInput() {
    static const char* const names[] = {
        "Tab",       "shift+Tab", "Space",    "Enter", "Escape", "Up",  "Down", "Left",
        "Right",     "PageUp",    "PageDown", "Home",  "End",    "F10", "Alt",  "F1",
        "1",         "2",         "3",        "5",     "0",      ",",   "+",    "-",
        "Backspace", "alt+n",     "alt+h",    "alt+d", "ctrl+c", "a"};
    const auto key = KeyFromName(names[rng_.Below(static_cast<int>(std::size(names)))]);
    KeyInput(*key);
  }

  void PressTopButton() {
    TWindow* top = desktop().TopWindow();
    if (top == nullptr || desktop().Dialog() != nullptr) return PressOk();
    std::vector<int> ids;
    for (const auto& b : top->Buttons())
      if (b->Enabled()) ids.push_back(b->Id());
    if (ids.empty()) return MouseInput(AnyPoint());
    int id = ids[static_cast<std::size_t>(rng_.Below(static_cast<int>(ids.size())))];
    // Stay a while on a screen; leave the program only rarely.
    if ((id == 1013 || id == 1017) && rng_.Chance(ScreenState == ss_EnterNewData ? 0.7 : 0.4))
      id = ids[static_cast<std::size_t>(rng_.Below(static_cast<int>(ids.size())))];
    if (ScreenState == ss_EnterNewData && EntryValid && rng_.Chance(0.6)) id = 1000;
    if (ScreenState == ss_EntryDateSelect && rng_.Chance(0.5))
      id = rng_.Chance(0.7) ? 1024 : 1020;  // new draws
    if (id == 1010 && ScreenState == ss_MainWindow && !rng_.Chance(0.02)) {
      ids.erase(std::remove(ids.begin(), ids.end(), 1010), ids.end());
      if (ids.empty()) return MouseInput(AnyPoint());
      id = ids[static_cast<std::size_t>(rng_.Below(static_cast<int>(ids.size())))];
    }
    if (id == 1010) endsProgram_ = true;
    if (ScreenState == ss_EnterNewData && id == 1000) releaseOnSave_ = pressedSave_ = true;
    Record("press " + std::to_string(id) + (Drive(desktop()).PressButton(id) ? "" : " (refused)"));
    held_ = false;
  }

  void ChooseFromMenu() {
    TWindow* top = desktop().TopWindow();
    if (top == nullptr || top->Attr.Menu == nullptr || desktop().Dialog() != nullptr)
      return MouseInput(AnyPoint());
    std::vector<int> ids;
    AddMenuCommandIds(top->Attr.Menu->items, ids);
    if (ids.empty()) return MouseInput(AnyPoint());
    const int id = ids[static_cast<std::size_t>(rng_.Below(static_cast<int>(ids.size())))];
    Record("menu " + std::to_string(id) + (Drive(desktop()).ChooseMenuItem(id) ? "" : " (grayed)"));
    held_ = false;
  }

  // A click where the open screen takes clicks: the number grid, the Conjunction and Patterns
  // charts; elsewhere anywhere in the client area.
  void ClickScreen() {
    TWindow* top = desktop().TopWindow();
    if (top == nullptr || desktop().Dialog() != nullptr) return MouseInput(AnyPoint());
    Point p;
    if (ScreenState == ss_EnterNewData && rng_.Chance(0.8)) {
      const EntryGridCell c = EntryCellOf(rng_.Between(1, 26));
      p = rng_.In({c.frameLeft, c.frameTop, c.frameRight + 1, c.frameBottom + 1});
    } else if (ScreenState == ss_EnterNewData) {
      p = rng_.In({60, 130, 250, 420});
    } else if (ScreenState == ss_ConjunctionAnalyzer || ScreenState == ss_Patterns) {
      p = rng_.In(
          {ChartArea.left - 3, ChartArea.top - 3, ChartArea.right + 1, ChartArea.bottom + 1});
    } else {
      p = rng_.In(top->ClientBounds());
    }
    const Point frame = PressPoint(ToFrame(top, p), true);
    p = {frame.x - top->ClientOrigin().x, frame.y - top->ClientOrigin().y};
    if (EndsProgramAt(frame, true)) endsProgram_ = true;
    if (ScreenState == ss_EnterNewData)
      releaseOnSave_ = pressedSave_ = true;  // judged by where it lands
    releasePoint_ = frame;
    Record(At("click", p) + (Drive(desktop()).Click(p) ? "" : " (refused)"));
    held_ = false;
  }

  // The Number, Draws, Go Back and Go Forward commands sent to the main window, as the menus
  // send them, whatever screen is open.
  void SendSelectionCommand() {
    if (desktop().Dialog() != nullptr) return PressOk();
    static const std::vector<int> ids = [] {
      std::vector<int> v;
      for (int id = 601; id <= 626; ++id) v.push_back(id);
      for (int id = 101; id <= 106; ++id) v.push_back(id);
      for (int id = 301; id <= 304; ++id) v.push_back(id);
      for (int id = 401; id <= 404; ++id) v.push_back(id);
      return v;
    }();
    const int id = ids[static_cast<std::size_t>(rng_.Below(static_cast<int>(ids.size())))];
    Record("command " + std::to_string(id));
    SendMessage(desktop().MainWindow(), WM_COMMAND, id, 0);
  }

  // The window system asks the top window to paint itself again in full, as when it is
  // uncovered: what it shows must not change, or its drawing leaves stale pixels behind.
  void Expose() {
    TWindow* top = desktop().TopWindow();
    Record("expose");
    const std::vector<Colour> shown = top->Client().Pixels();
    InvalidateRect(top, nullptr, true);
    desktop().RunUntilIdle();
    const std::vector<Colour>& repainted = top->Client().Pixels();
    // Screens that redraw by repainting their chart area keep only that area current; what their
    // paint draws outside it (a steep regression line through the frame) may stay from before.
    const ScreenId state = ScreenState;
    const bool chartAreaOnly = state == ss_FrequencyAnalyzer || state == ss_RegressionAnalyzer ||
                               state == ss_ConjunctionAnalyzer || state == ss_OverdueChart ||
                               state == ss_RandomNumbersGenerator || state == ss_FrequencyChart ||
                               state == ss_TrendGraph;
    const Rect kept = chartAreaOnly ? ChartArea : top->ClientBounds();
    const int w = top->Client().Width();
    for (std::size_t i = 0; i < shown.size() && exposeFault_.empty(); ++i) {
      if (shown[i] == repainted[i]) continue;
      if (!kept.Contains({static_cast<int>(i) % w, static_cast<int>(i) / w})) continue;
      exposeFault_ = "\"" + top->Title() +
                     "\" painted in full differs from what it showed, first at client (" +
                     std::to_string(static_cast<int>(i) % w) + "," +
                     std::to_string(static_cast<int>(i) / w) + ")";
    }
  }

  void MakeInput() {
    endsProgram_ = false;
    releaseOnSave_ = false;
    pressedSave_ = false;
    releasePoint_ = {-1000, -1000};
    if (desktop().Dialog() != nullptr) {
      const int r = rng_.Below(100);
      if (r < 20) return PressOk();
      if (r < 32) return KeyInput(Key::Enter);
      if (r < 44) return KeyInput(Key::Escape);
    }
    // While the left button is held the hand can only move, release it, or press a key.
    if (held_) {
      if (rng_.Chance(0.05)) return KeyInput(rng_.Chance(0.5) ? Key::Escape : Key::Enter);
      return MouseInput(!desktop().Popups().empty() && rng_.Chance(0.55) ? PopupPoint()
                                                                         : AnyPoint());
    }
    if (!desktop().Popups().empty() && rng_.Chance(0.55)) return MouseInput(PopupPoint());
    const int r = rng_.Below(10'000);
    if (r < 1) {
      Record("close request");
      endsProgram_ = true;
      held_ = false;
      return desktop().Dispatch(CloseRequest{});
    }
    if (r < 2800) return PressTopButton();
    if (r < 4000) return ChooseFromMenu();
    if (r < 4800 || (ScreenState == ss_EnterNewData && r < 8500)) return ClickScreen();
    if (r < 5000) {
      const int k = rng_.Below(3);
      return KeyInput(k == 0 ? Key::Enter : k == 1 ? Key::Escape : Key::Other);
    }
    if (r < 5100 || (!desktop().Popups().empty() && r < 5400)) return AnyKeyInput();
    if (r < 5150) {  // the mouse rested: a tooltip may show over whatever is there
      Record("rest");
      return desktop().Dispatch(TimerTick{});
    }
    if (r < 5200) return SendSelectionCommand();
    if (r < 5500) return Expose();
    MouseInput(AnyPoint());
  }

  // ---------------------------------------------------------------- checking

  std::string Check(const Before& before) {
    Desktop& d = desktop();
    if (d.MainWindow() == nullptr) return {};  // ended: Restart() judges it
    if (d.HasPendingPaint()) return "paints are still pending after the desktop ran until idle";
    if (!exposeFault_.empty()) return exposeFault_;

    const ScreenId state = ScreenState;
    const std::string inState = "ScreenState " + std::to_string(ScreenNumber(state));
    if (state != ss_MainWindow && ScreenInState(state) == nullptr)
      return inState + " is no registered screen";

    // The windows: main, the open screen (and the follow-on over its selection screen), at most
    // one dialog on top.
    std::vector<TWindow*> chain;
    std::vector<TDialog*> dialogs;
    for (TWindow* w : d.Windows()) {
      if (!w->IsWindow()) return "a destroyed window is still on the desktop";
      if (auto* dialog = dynamic_cast<TDialog*>(w)) {
        dialogs.push_back(dialog);
      } else {
        if (!dialogs.empty()) return "a window stands above a dialog";
        chain.push_back(w);
      }
    }
    if (dialogs.size() > 1) return std::to_string(dialogs.size()) + " dialogs are open at once";
    std::vector<ScreenId> expected{ss_MainWindow};
    if (IsFollowOnState(state))
      expected = {ss_MainWindow, SelectionStateOf(state), state};
    else if (state != ss_MainWindow)
      expected.push_back(state);
    if (chain.size() != expected.size())
      return inState + " but " + std::to_string(chain.size()) + " windows are open (top: \"" +
             chain.back()->Title() + "\")";
    for (std::size_t i = 0; i < chain.size(); ++i) {
      if (chain[i]->Title() != TitleOfState(expected[i]))
        return inState + " but window " + std::to_string(i) + " is \"" + chain[i]->Title() + "\"";
      if (chain[i]->Parent() != (i == 0 ? nullptr : chain[i - 1]))
        return "window \"" + chain[i]->Title() + "\" has the wrong parent";
    }
    if (d.Focus() != (dialogs.empty() ? chain.back() : dialogs.front()))
      return "the focus is not on the top window or the dialog";
    // A button looks pressed only while the left button is held on it.
    int pressed = 0;
    for (TWindow* w : d.Windows())
      for (const auto& b : w->Buttons())
        if (b->Pressed()) ++pressed;
    if (pressed > (held_ ? 1 : 0))
      return std::to_string(pressed) + " buttons look pressed" +
             (held_ ? " while the mouse is held" : " with the mouse released");

    // The main window's About and help items are grayed exactly while a screen is open.
    TMenu* mainMenu = GetMenu(chain.front());
    if (mainMenu == nullptr) return "the main window has no menu";
    for (int id : MainMenuItemsGrayedWithAScreen()) {
      const TMenuItem* item = FindMenuItem(*mainMenu, id);
      if (item == nullptr) return "the main menu has no item " + std::to_string(id);
      if (item->grayed != (state != ss_MainWindow))
        return "main menu item " + std::to_string(id) +
               (item->grayed ? " is grayed" : " is enabled") + " in " + inState;
    }
    // A selection screen's own commands are grayed exactly while its follow-on screen is open.
    if (IsSelectionState(state) || IsFollowOnState(state)) {
      const ScreenId selection = IsFollowOnState(state) ? SelectionStateOf(state) : state;
      TMenu* menu = GetMenu(chain[1]);
      if (menu == nullptr) return "the selection screen has no menu";
      for (int id : SelectionMenuCommands(selection)) {
        const TMenuItem* item = FindMenuItem(*menu, id);
        if (item == nullptr) return "the selection menu has no item " + std::to_string(id);
        if (item->grayed != IsFollowOnState(state))
          return "selection menu item " + std::to_string(id) +
                 (item->grayed ? " is grayed" : " is enabled") + " in " + inState;
      }
    }

    // No text or redraw has overwritten a pixel of the screen's frame lines.
    if (std::string f = frame_lines::FaultInFrameLines(chain.back()->Client(), ScreenState);
        !f.empty())
      return "\"" + chain.back()->Title() + "\": " + f;

    if (TestedNumber < 1 || TestedNumber > 26)
      return "TestedNumber " + std::to_string(TestedNumber);
    if (DrawsToTest < 1 || DrawsToTest > 6) return "DrawsToTest " + std::to_string(DrawsToTest);

    if (std::string f = CheckHistory(); !f.empty()) return f;
    if (std::string f = CheckSelection(state); !f.empty()) return f;
    if (state == ss_EnterNewData) {
      bool full = true;
      std::array<bool, 27> seen{};
      for (int i = 1; i <= 5; ++i) {
        const int n = EntryNumbers[static_cast<std::size_t>(i)];
        if (n > 26) return "entry slot " + std::to_string(i) + " holds " + std::to_string(n);
        if (n == 0) full = false;
        if (n != 0 && seen[static_cast<std::size_t>(n)])
          return "entry slots hold " + std::to_string(n) + " twice";
        seen[static_cast<std::size_t>(n)] = true;
      }
      if (EntryValid != full) return "EntryValid does not describe the entry slots";
    }
    return CheckSave(before, state, !dialogs.empty());
  }

  std::string CheckHistory() {
    if (TotalDraws != ArchiveDrawCount())
      return "TotalDraws " + std::to_string(TotalDraws) + " but the archive holds " +
             std::to_string(ArchiveDrawCount());
    if (TotalDraws < RingDrawSlots || TotalDraws > MaxTotalDraws)
      return "TotalDraws " + std::to_string(TotalDraws);
    if (!RingMatchesArchive()) return "the ring does not match the archive";
    for (int r = 1; r <= RingDrawSlots; ++r) {
      const DrawRecord a = ArchiveRow(TotalDraws - NewDrawRow + r);
      for (int k = 1; k <= 5; ++k)
        if (RecentDraws[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] !=
            a[static_cast<std::size_t>(k - 1)])
          return "RecentDraws row " + std::to_string(r) + " is not archive row " +
                 std::to_string(TotalDraws - NewDrawRow + r);
    }
    for (int k = 1; k <= 5; ++k)
      if (RecentDraws[NewDrawRow][static_cast<std::size_t>(k)] != 0)
        return "RecentDraws row 313 is not blank";
    return {};
  }

  std::string CheckSelection(ScreenId state) {
    const auto where = [] {
      return " (CalendarIndex " + std::to_string(CalendarIndex) + ", EntryRow " +
             std::to_string(EntryRow) + ", EntryTotal " + std::to_string(EntryTotal) +
             ", SelectableDraws " + std::to_string(SelectableDraws) + ", TotalDraws " +
             std::to_string(TotalDraws) + ")";
    };
    if (EntryRow < 1 || EntryRow > NewDrawRow) return "EntryRow out of bounds" + where();
    const bool entryRule = EntryTotal == TotalDraws &&
                           EntryRow >= std::max(1, NewDrawRow - EntryTotal) &&
                           CalendarIndex == EntryTotal - NewDrawRow + EntryRow;
    const bool archiveRule = CalendarIndex >= 0 && CalendarIndex < TotalDraws;
    switch (state) {
      case ss_FrequencyChartSelect:
      case ss_TrendGraphSelect:
      case ss_FrequencyChart:
      case ss_TrendGraph:
        if (SelectableDraws != TotalDraws || !archiveRule)
          return "the date cursor is out of bounds" + where();
        break;
      case ss_EntryDateSelect:
      case ss_EnterNewData:
        if (!entryRule) return "the entry cursor is out of bounds" + where();
        break;
      default:
        if (!archiveRule && !entryRule) return "the date cursor is out of bounds" + where();
        break;
    }
    if (IsSelectionState(state) || IsFollowOnState(state)) {
      if (SelectedDateText != SelectedDateTextOf(CalendarIndex))
        return "SelectedDateText \"" + SelectedDateText + "\" is not the date under the cursor" +
               where();
      if (SelectedDateCountText != SelectedDateCountTextOf(CalendarIndex))
        return "SelectedDateCountText does not describe the cursor" + where();
    }
    return {};
  }

  // The history changes only through Save, and exactly as the entered draw says.
  std::string CheckSave(const Before& before, ScreenId state, bool dialogOpen) {
    const bool onSave =
        releaseOnSave_ && before.state == ss_EnterNewData && SaveButtonHolds(releasePoint_);
    const bool saved = before.state == ss_EnterNewData && state == ss_EntryDateSelect && onSave;
    const bool refused = before.state == ss_EnterNewData && state == ss_EnterNewData && onSave &&
                         dialogOpen && !before.dialog;
    if (!saved) {
      if (ArchiveTable != archive_) return "the history changed without a save";
      // Pressed and released on it, Save with five numbers stores them or says why not.
      if (pressedSave_ && onSave && before.entryValid && !before.dialog && !refused)
        return "Save with five numbers chosen did nothing";
      if (refused) {
        if (!(before.entryRow == NewDrawRow && before.entryTotal == MaxTotalDraws))
          return "Save was refused with room in the store";
        ++counts_.savesRefused;
      }
      return {};
    }
    if (!before.entryValid) return "Save stored a draw that was not complete";
    std::vector<std::uint8_t> expected = archive_;
    if (before.entryRow == NewDrawRow) {
      expected.insert(expected.end(), before.entered.begin(), before.entered.end());
      ++counts_.savesNew;
      if (EntryRow != RingDrawSlots || EntryTotal != TotalDraws)
        return "after a new draw was saved the entry cursor does not stand on it";
    } else {
      const int index = before.entryTotal - NewDrawRow + before.entryRow;
      const auto at = archive_.begin() + static_cast<std::ptrdiff_t>(index) * DrawBytes;
      if (std::equal(before.entered.begin(), before.entered.end(), at)) {
        // The draw as it was stored: nothing to write.
        if (ArchiveTable != archive_) return "Save of an unchanged draw changed the history";
        return CheckFile("after a save of an unchanged draw");
      }
      std::copy(before.entered.begin(), before.entered.end(),
                expected.begin() + static_cast<std::ptrdiff_t>(index) * DrawBytes);
      ++counts_.savesChanged;
    }
    if (ArchiveTable != expected)
      return "Save did not store " + DrawText(before.entered) + " as RecentDraws row " +
             std::to_string(before.entryRow);
    archive_ = ArchiveTable;
    return CheckFile("after a save");
  }

  // Save's own bounds, told from the release point in frame pixels.
  bool SaveButtonHolds(Point frame) {
    // Save (327,140) 305 x 80 on the entry screen, client pixels.
    const Rect save{327 + ClientOrigin.x, 140 + ClientOrigin.y, 327 + 305 + ClientOrigin.x,
                    140 + 80 + ClientOrigin.y};
    return frame.x == -1000 || save.Contains(frame);  // -1000: pressed headless, by id
  }

  // The file holds exactly the history in memory, row for row.
  std::string CheckFile(const char* when) {
    const HistoryFileContents c = ReadHistoryFile(path_);
    const std::vector<DrawRecord> memory = MemoryDraws();
    if (c.state == HistoryFileState::Missing) {
      if (case_.fileDraws > 0 || counts_.savesNew + counts_.savesChanged > 0)
        return std::string("the history file is missing ") + when;
      if (memory != startDraws_) return std::string("the history changed without a file ") + when;
      return {};
    }
    if (c.state != HistoryFileState::Valid)
      return std::string("the history file is refused ") + when + ": " + c.message;
    if (c.draws.size() != memory.size())
      return std::string("the file holds ") + std::to_string(c.draws.size()) + " draws " + when +
             ", memory " + std::to_string(memory.size());
    for (std::size_t i = 0; i < memory.size(); ++i)
      if (c.draws[i] != memory[i])
        return std::string("draw ") + std::to_string(i + 1) + " differs between file and memory " +
               when + ": " + DrawText(c.draws[i]) + " / " + DrawText(memory[i]);
    return {};
  }

  SeedCase case_;
  long inputs_;
  Rng rng_;
  std::unique_ptr<TQuintaraApp> app_;
  std::string dataHome_;
  std::string path_;
  std::vector<DrawRecord> startDraws_;
  std::vector<std::uint8_t> archive_;  // the history as it stood after the last save
  std::vector<std::string> log_;
  long index_ = 0;
  std::string exposeFault_;
  bool held_ = false;           // the generator holds the left button down
  bool endsProgram_ = false;    // this input may end the program
  bool releaseOnSave_ = false;  // the input released the mouse where Save may stand
  bool pressedSave_ = false;    // ... and pressed it there first
  Point releasePoint_{-1000, -1000};
  Counts counts_;
};

// ------------------------------------------------------------ the seeds

// Most seeds start from the built-in draws with no file; three start from files of random
// draws: the smallest history the store keeps, a larger one, and one a few draws short of the
// largest, so that new draws run into the limit.
const SeedCase Seeds[] = {
    {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 312}, {9, 4000}, {10, 32764},
};

class Soak : public ::testing::TestWithParam<SeedCase> {};

TEST_P(Soak, RandomInputsKeepTheProgramConsistent) {
  InstallCrashReport();
  SoakRun run(GetParam(), InputsPerSeed());
  const std::string failure = run.Run();
  const Counts& c = run.counts();
  std::ostringstream summary;
  summary << "soak seed " << GetParam().seed << ": " << c.inputs << " inputs in " << c.seconds
          << " s, restarts " << c.restarts << ", saves new " << c.savesNew << " changed "
          << c.savesChanged << " refused " << c.savesRefused << "\n  inputs per ScreenState:";
  for (std::size_t s = 0; s < c.inputsInState.size(); ++s)
    summary << " " << s << ":" << c.inputsInState[s];
  summary << "\n  screens entered:";
  for (std::size_t s = 0; s < c.opened.size(); ++s) summary << " " << s << ":" << c.opened[s];
  std::cout << summary.str() << std::endl;
  EXPECT_TRUE(failure.empty()) << failure;
  // Every screen was reached in this seed.
  for (std::size_t s = 1; s < c.opened.size(); ++s)
    EXPECT_GT(c.opened[s], 0) << "ScreenState " << s << " was never reached";
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::ValuesIn(Seeds),
                         [](const ::testing::TestParamInfo<SeedCase>& info) {
                           return "seed_" + std::to_string(info.param.seed);
                         });

}  // namespace
