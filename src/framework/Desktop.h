// The desktop: the stack of windows, input routing, command routing, painting and the
// composition of the 640 x 480 frame. Tests and the snapshot tool drive it through
// HeadlessDriver.h. Three concerns are small classes it owns: the menus in use (MenuTracker.h),
// the button focus (FocusRing.h) and the tooltip of the resting mouse (HoverTip.h).
//
// The stack runs from the main window at the bottom through the open chain of screens (each
// covering its parent exactly) to an open modal dialog; open popup menus float above all. The
// focus is the dialog when one is open, else the topmost screen.
//
// Input (Events.h, frame pixels): a press on a push button captures the mouse and the button
// acts on release inside it; a press elsewhere in the client area is a LButtonDown message to the
// window; the menu bar opens popups; while a dialog is open it takes every input; Enter and Esc
// press its OK. Keys go to a window in the middle of typing first, then to the menus when they
// are in use, then to the focus ring (Tab, Space, Enter), and every other key to the focus window
// as a Key message. A command without a control (a menu choice, SendMessage) goes to the focus
// window, then up through its parents to the first window with a binding for it, stopping at the
// window it was sent to.
//
// Painting: PaintPending() paints each window with an update region once, on a paint canvas
// clipped to the region (erased to the class background first when asked). A window that is
// uncovered (a screen closed, a dialog or menu gone) is invalidated with erase over the uncovered
// part. Frame() composes what the user sees: border, caption, menu bar, the top window's client
// pixels with its buttons, then dialogs, popups and the tooltip.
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
#include "framework/FocusRing.h"
#include "framework/HoverTip.h"
#include "framework/MenuTracker.h"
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
  const std::vector<PopupView>& Popups() const { return menus_.Popups(); }
  // The menu bar title selected from the keyboard (F10, Alt) with no popup open, or -1.
  int SelectedBarItem() const { return menus_.SelectedBarItem(); }

  // How long the mouse must rest before its tooltip shows; the loop waits that long for a
  // TimerTick only while this says so (the mouse moved over a client area and rests there).
  static constexpr int TooltipDelayMs = HoverTip::DelayMs;
  std::optional<int> TimerDelay() const { return tip_.TimerDelay(); }
  // The tooltip showing, composed over everything; empty text when none.
  const std::string& TooltipText() const { return tip_.Text(); }
  Rect TooltipRect() const { return tip_.Place(); }

  // The focus window's button that has the keyboard focus, and whether its dotted mark shows
  // (only once Tab has been used in that window, until the next mouse press).
  TButton* FocusButton() const { return focus_.Button(Focus()); }
  bool FocusMarkShown() const { return focus_.MarkShown(Focus()); }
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
  void CloseMenus() { Carry(menus_.CloseAll()); }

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
  void WindowMouseDown(TWindow* window, Point at);
  void OnMouseUp(Point at);
  void OnMouseMove(Point at);
  void OnKey(const KeyDown& key);
  bool FocusKey(TWindow* focus, const KeyDown& key);
  void TopKey(TWindow* top, const KeyDown& key);
  void OnKeyUp(Key key);
  void OnWheel(const MouseWheel& wheel);
  void OnTimer();
  // Repaints what the menus' closed popups covered, then acts on the item chosen.
  void Carry(const MenuOutcome& outcome);
  void ResetKeyboardState();

  void Uncover(Rect frameArea);
  void ComposeClient(TWindow* window);
  const WindowClass* Register(TWindow* window);
  int IndexOf(const TWindow* window) const;

  std::vector<std::unique_ptr<TWindow>> stack_;
  std::vector<std::unique_ptr<TWindow>> closed_;  // freed when the outermost call returns
  std::deque<WindowClass> classes_;
  MenuTracker menus_;
  FocusRing focus_;
  HoverTip tip_;
  TButton* capture_ = nullptr;  // the button the mouse went down on, while it is held
  std::string copied_;
  std::string keyTable_;
  EventSource* source_ = nullptr;
  Surface frame_;
  int depth_ = 0;
  bool windowActive_ = true;
};
