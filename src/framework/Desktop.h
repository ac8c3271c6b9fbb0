// The desktop: the stack of windows, the focus, input routing, command routing, painting and the
// composition of the 640 x 480 frame. Tests and the snapshot tool drive it through
// HeadlessDriver.h; the menus' mouse tracking is MenuTracking.cpp, the keyboard Keyboard.cpp.
//
// The stack runs from the main window at the bottom through the open chain of screens (each
// covering its parent exactly) to an open modal dialog; open popup menus float above all. The
// focus is the dialog when one is open, else the topmost screen.
//
// Input (Events.h, frame pixels): a press on a push button captures the mouse and the button
// acts on release inside it; a press elsewhere in the client area is a LButtonDown message to the
// window; the menu bar opens popups; while a dialog is open it takes every input; Enter and Esc
// press its OK. The keyboard (Keyboard.cpp) walks the menus, moves a focus among the top
// window's buttons with Tab and presses it with Space or Enter, and hands every other key to the
// focus window as a Key message. A command without a control (a menu choice, SendMessage) goes to
// the focus window, then up through its parents to the first window with a binding for it, stopping
// at the window it was sent to.
//
// Painting: PaintPending() paints each window with an update region once, on a paint canvas
// clipped to the region (erased to the class background first when asked). A window that is
// uncovered (a screen closed, a dialog or menu gone) is invalidated with erase over the uncovered
// part. Frame() composes what the user sees: border, caption, menu bar, the top window's client
// pixels with its buttons, then dialogs and popups.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/Surface.h"
#include "framework/EventSource.h"
#include "framework/Events.h"
#include "framework/MenuView.h"
#include "framework/Window.h"

class TButton;
class TDialog;

class Desktop {
 public:
  Desktop();
  ~Desktop();  // destroys every window still open (their Destroy messages run)
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Puts a window on top of the stack (the first one is the main window); it is painted in full.
  TWindow& Open(std::unique_ptr<TWindow> window);
  // Destroys the window and the windows above it that it owns; the objects are freed once the
  // event (or driving step) being handled is over. Closing the main window closes everything.
  void Close(TWindow* window);

  TWindow* MainWindow() const;
  TWindow* TopWindow() const;             // the topmost window that is not a dialog
  TDialog* Dialog() const;                // the open modal dialog, or nullptr
  TWindow* Focus() const;                 // the dialog when one is open, else the top window
  std::vector<TWindow*> Windows() const;  // bottom to top
  const WindowClass* FindClass(std::string_view name) const;

  // Delivers a command as SendMessage does; returns when it has been handled.
  void SendCommand(TWindow* receiver, int id);

  // Routes one input event.
  void Dispatch(const Event& event);
  // Used for the main window's minimise box (may be null: then the box does nothing).
  void SetEventSource(EventSource* source) { source_ = source; }
  // Whether a frame point drags the OS window: the caption minus its boxes.
  bool InDragArea(Point framePoint) const;

  // Paints every window that has an update region once; false when there was none.
  bool PaintPending();
  bool HasPendingPaint() const;
  // Paints until nothing is pending (a paint may invalidate again; that is bounded).
  void RunUntilIdle();
  // The composed frame as it stands now.
  const Surface& Frame();
  // Whether the OS window has the focus (a FocusChange says); true until told otherwise. Without
  // it every caption shows the inactive colours.
  bool WindowActive() const { return windowActive_; }
  // The OS title: the top window's title.
  std::string Title() const;

  // Open popup menus, outermost first.
  const std::vector<PopupView>& Popups() const { return popups_; }
  // The menu bar title selected from the keyboard (F10, Alt) with no popup open, or -1.
  int SelectedBarItem() const { return keyBar_ ? barIndex_ : -1; }

  // How long the mouse must rest before its tooltip shows; the loop waits that long for a
  // TimerTick only while this says so (the mouse moved over a client area and rests there).
  static constexpr int TooltipDelayMs = 500;
  std::optional<int> TimerDelay() const;
  // The tooltip showing, composed over everything; empty text when none.
  const std::string& TooltipText() const { return tipText_; }
  Rect TooltipRect() const { return tipRect_; }

  // The top window's button that has the keyboard focus, and whether its dotted mark shows
  // (only once Tab has been used in that window, until the next mouse press).
  TButton* FocusButton() const;
  bool FocusMarkShown() const { return focusShown_ && FocusButton() != nullptr; }
  // Puts text on the clipboard of the event source (kept here too, for headless runs); false
  // when there is no clipboard to put it on.
  bool CopyText(const std::string& text);
  const std::string& CopiedText() const { return copied_; }
  // The dialog resource Shift+F1 shows over whatever has the focus, a screen or a dialog
  // (empty: Shift+F1 does nothing).
  void SetKeyTable(std::string dialogName) { keyTable_ = std::move(dialogName); }
  // F1: the first item of the window's Help menu, as if chosen there; false when it has none.
  bool ChooseHelp(TWindow* window);
  // What a click on an enabled button does: its window gets the press. For the windows' own keys.
  void PushButton(TButton* button);

  // Closes every open popup menu and the keyboard's bar selection.
  void CloseMenus() {
    keyBar_ = false;
    ClosePopupsFrom(0);
  }
  // The topmost of the window's buttons under a client point, enabled or not; nullptr if none.
  TButton* ButtonAt(TWindow* window, Point client) const;

  const Surface* TopClient() const;  // the top window's kept client pixels (no buttons)
  // The client area of the composed frame (638 x 440): what the user sees there, buttons,
  // dialogs and popups included, so that client coordinates are pixel coordinates.
  Surface ComposedClient();

  // While one is held, windows closed meanwhile are kept (destroyed, not yet freed); they are
  // freed when the outermost is released. Every desktop call and window dispatch holds one.
  class Busy {
   public:
    explicit Busy(Desktop& desktop);
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    Desktop& desktop_;
  };

 private:
  void OnMouseDown(Point at);
  void OnMouseUp(Point at);
  void OnMouseMove(Point at);
  void OnKey(const KeyDown& key);
  void OnKeyUp(Key key);
  void OnWheel(const MouseWheel& wheel);
  bool MenuKey(const KeyDown& key);
  void BarTitleKey(TWindow* owner, const KeyDown& key);
  void PopupKey(TWindow* owner, const KeyDown& key);
  void PopupLetter(TWindow* owner, std::size_t level, const KeyDown& key);
  void SelectBarItem(TWindow* owner, int index);
  void OpenBarItemFromKeys(TWindow* owner, int index);
  void MoveHot(std::size_t level, int step);
  void OpenCascadeFromKeys(std::size_t level);
  bool OpenTitleByLetter(TWindow* owner, char letter, int start);
  void MoveFocus(TWindow* window, int step);
  void ResetKeyboardState();
  void OnTimer();
  void TrackHover(Point at);
  void HideTooltip();
  void WindowMouseDown(TWindow* window, Point at);

  void OpenBarItem(TWindow* owner, int index);
  void OpenSystemMenu(TWindow* owner);
  void HoverItem(std::size_t level, int index);
  void ChooseItem(std::size_t level, int index);
  void MenuMouseDown(Point at);
  void MenuMouseMove(Point at);
  void MenuMouseUp(Point at);
  void ClosePopupsFrom(std::size_t level);

  // While a button's press is handled: a window it opens brings the focus back to it on closing.
  class Pressing {
   public:
    Pressing(Desktop& desktop, TButton* button) : desktop_(desktop), previous_(desktop.pressing_) {
      desktop_.pressing_ = button;
    }
    ~Pressing() { desktop_.pressing_ = previous_; }
    Pressing(const Pressing&) = delete;
    Pressing& operator=(const Pressing&) = delete;

   private:
    Desktop& desktop_;
    TButton* previous_;
  };
  static int IndexOfButton(const TWindow* window, const TButton* button);

  void Uncover(Rect frameArea);
  void ComposeClient(TWindow* window);
  const WindowClass* Register(TWindow* window);
  int IndexOf(const TWindow* window) const;

  std::vector<std::unique_ptr<TWindow>> stack_;
  std::vector<std::unique_ptr<TWindow>> closed_;  // freed when the outermost call returns
  std::deque<WindowClass> classes_;
  std::vector<PopupView> popups_;
  TWindow* menuOwner_ = nullptr;
  bool systemMenu_ = false;
  int barIndex_ = -1;
  bool keyBar_ = false;    // a bar title is selected from the keyboard, no popup open
  bool altAlone_ = false;  // Alt is down with no other key yet: its release selects the bar
  const TWindow* focusWindow_ = nullptr;  // the window whose button focusIndex_ counts
  int focusIndex_ = -1;
  bool focusShown_ = false;
  TButton* spaceHeld_ = nullptr;  // drawn pressed while Space is down; acts on its release
  TButton* pressing_ = nullptr;   // the button whose press is being handled
  std::optional<Point> hover_;    // where the mouse came to rest, its tooltip not asked yet
  std::string tipText_;
  std::string copied_;
  std::string keyTable_;
  Rect tipRect_{};
  TButton* capture_ = nullptr;
  EventSource* source_ = nullptr;
  Surface frame_;
  int depth_ = 0;
  bool windowActive_ = true;
};
