// The menus in use: the popups open from a window's bar or system box, the bar title selected
// from the keys, Alt held alone, and what the mouse and the keys do to them.
//
// The tracker holds menu state and nothing else; what a step leaves to do outside the menus, it
// hands back as a MenuOutcome for the desktop to carry out.
#pragma once

#include <cstddef>
#include <vector>

#include "canvas/Surface.h"
#include "framework/Events.h"
#include "framework/MenuView.h"

class TWindow;

// What a menu step leaves the desktop to do, in this order: repaint what the closed popups covered,
// then act on the item chosen (the menus are closed by then).
struct MenuOutcome {
  enum class Act { None, Command, Close, Minimise };
  std::vector<Rect> closed;  // frame rects of the popups that closed
  Act act = Act::None;
  TWindow* owner = nullptr;  // the window whose menu it was
  int id = 0;                // the command, for Act::Command
};

class MenuTracker {
 public:
  // Open popups, outermost first.
  const std::vector<PopupView>& Popups() const { return popups_; }
  bool HasPopups() const { return !popups_.empty(); }
  // A bar title selected from the keys (F10, Alt) with no popup open.
  bool BarSelected() const { return keyBar_; }
  int SelectedBarItem() const { return keyBar_ ? barIndex_ : -1; }
  // A popup open or a title selected: the menus take the keys.
  bool Active() const { return !popups_.empty() || keyBar_; }
  // The title the window's bar shows highlighted (its popup open), or -1.
  int HighlightedTitle(const TWindow* window) const;

  [[nodiscard]] MenuOutcome CloseAll();
  // A click on a bar title of the window (with no menu open): its popup opens, or a command
  // standing in the bar itself is chosen.
  [[nodiscard]] MenuOutcome ClickTitle(TWindow* owner, int index);
  // The system box's menu; from the keys its first item comes highlighted.
  [[nodiscard]] MenuOutcome OpenSystemMenu(TWindow* owner, bool fromKeys);
  // F10: the bar's first title selected.
  [[nodiscard]] MenuOutcome SelectBar(TWindow* owner);
  // Alt+letter with no menu open: the first title with that letter opens.
  [[nodiscard]] MenuOutcome OpenTitleByLetter(TWindow* owner, char letter);

  // Mouse and keys while popups are open (Active() for the keys); frame points.
  [[nodiscard]] MenuOutcome MouseDown(Point at);
  [[nodiscard]] MenuOutcome MouseMove(Point at);
  [[nodiscard]] MenuOutcome MouseUp(Point at);
  [[nodiscard]] MenuOutcome TakeKey(const KeyDown& key);

  // Alt pressed and let go alone selects the bar's first title (of barOwner, if any) or leaves the
  // menus; anything in between (another key, a press, a focus change) makes it nothing.
  void AltDown() { altAlone_ = true; }
  void AltInterrupted() { altAlone_ = false; }
  [[nodiscard]] MenuOutcome AltUp(TWindow* barOwner);

 private:
  void CloseMenus();
  void ClosePopupsFrom(std::size_t level);
  void OpenBarItem(TWindow* owner, int index);
  void OpenBarItemFromKeys(TWindow* owner, int index);
  void OpenSystem(TWindow* owner);
  void SelectBarItem(TWindow* owner, int index);
  bool OpenTitleFrom(TWindow* owner, char letter, int start);
  void HoverItem(std::size_t level, int index);
  void ChooseItem(std::size_t level, int index);
  void MoveHot(std::size_t level, int step);
  void OpenCascadeFromKeys(std::size_t level);
  void BarTitleKey(TWindow* owner, const KeyDown& key);
  void PopupKey(TWindow* owner, const KeyDown& key);
  void PopupLetter(TWindow* owner, std::size_t level, const KeyDown& key);
  void Choose(MenuOutcome::Act act, TWindow* owner, int id);
  MenuOutcome Done();

  std::vector<PopupView> popups_;
  TWindow* owner_ = nullptr;  // whose bar or system box the menus belong to
  bool systemMenu_ = false;
  int barIndex_ = -1;
  bool keyBar_ = false;    // a bar title is selected from the keys, no popup open
  bool altAlone_ = false;  // Alt is down with no other key yet: its release selects the bar
  MenuOutcome outcome_;    // what the step under way leaves to do
};
