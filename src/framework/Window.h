// Window objects: attributes, parent and buttons, kept client pixels, paint and life-cycle hooks,
// and the window calls the program makes on them (SendMessage, InvalidateRect, GetDC, ReleaseDC).
//
// A window is constructed by its opener (with its parent and title), then handed to the desktop,
// which owns it from then on: Desktop::Open, or OpenWindow(std::make_unique<TScreen>(this, ...))
// from a handler of the parent. Every top-level window covers the 640 x 480 frame and has a
// 638 x 440 client surface that keeps its pixels; buttons, menus and dialogs are composed on top,
// so a window's own drawing never paints over them. CloseWindow() destroys the window with every
// window above it that it owns; the object itself is freed once the current event is handled.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "canvas/Canvas.h"
#include "canvas/Colour.h"
#include "canvas/Surface.h"
#include "framework/Events.h"
#include "framework/Menu.h"

class Desktop;
class MessageTable;
class TButton;
struct Message;

// Style bits of a window's attributes; they decide which boxes its caption shows.
enum WindowStyle : unsigned {
  WS_POPUP = 1u << 0,
  WS_VISIBLE = 1u << 1,
  WS_CAPTION = 1u << 2,
  WS_SYSMENU = 1u << 3,      // system-menu box on the left of the caption: Close, Minimize too
  WS_MINIMIZEBOX = 1u << 4,  // minimise box on the right of the caption
};

struct TWindowAttr {
  unsigned Style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
  // Top-level windows always stand at (0,0) with the frame's size; these record what was asked.
  int X = 0, Y = 0, W = FrameWidth, H = FrameHeight;
  std::unique_ptr<TMenu> Menu;  // the menu bar (LoadMenu); none leaves the bar empty
};

// What windows of one class share; filled in once, by the first window of the class created.
struct WindowClass {
  std::string name;
  Colour background = LightGrey;  // what erasing paints
  Surface icon;                   // empty: none
};

class TWindow {
 public:
  TWindow(TWindow* parent, std::string title);
  virtual ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  TWindowAttr Attr;

  TWindow* Parent() const { return parent_; }
  const std::string& Title() const { return title_; }
  void SetCaption(std::string title) { title_ = std::move(title); }

  // Buttons are owned by their window and live as long as it.
  TButton* AddButton(int id, std::string caption, int x, int y, int w, int h,
                     bool isDefault = false);
  TButton* FindButton(int id) const;
  const std::vector<std::unique_ptr<TButton>>& Buttons() const { return buttons_; }
  // The topmost button under a client point, enabled or not; nullptr if none.
  TButton* ButtonAt(Point client) const;

  // The kept client pixels (638 x 440 for screens; a dialog's own size for dialogs).
  Surface& Client() { return client_; }
  const Surface& Client() const { return client_; }
  Rect ClientBounds() const { return client_.Bounds(); }

  // The pending update region (its bounding box) and whether it is to be erased first.
  Rect UpdateRect() const { return update_; }
  bool UpdateErases() const { return erase_; }

  Desktop* GetDesktop() const { return desktop_; }
  // On a desktop and not destroyed.
  bool IsWindow() const { return alive_; }
  const WindowClass* Class() const { return class_; }
  // Where the window stands in the frame, in frame pixels.
  Rect FrameRect() const { return frame_; }
  Rect CaptionArea() const { return caption_; }
  Point ClientOrigin() const { return clientOrigin_; }
  bool HasMenuBar() const { return menuBar_; }

  // Destroys the window (and the windows it owns that stand above it).
  void CloseWindow();
  // Runs the binding of the window's message table for the message; false when none.
  bool Dispatch(const Message& message);

  // Overridable behaviour.
  virtual const MessageTable& GetMessageTable() const;  // TWindow's own table is empty
  virtual void Paint(Canvas& dc, Rect area);            // default: nothing
  virtual std::string GetClassName() const;             // all windows share one class
  virtual void GetWindowClass(WindowClass& wc);         // called when the class is registered
  virtual void SetupWindow();                           // created, before the first paint
  virtual void CleanupWindow();                         // after the Destroy message
  // The exact figure under a client point, shown when the mouse rests there; empty: none.
  virtual std::string TooltipAt(Point client) const;
  // The element that figure belongs to (a bar, a cell, a row), client pixels, which the tip must
  // not cover; empty: the pointer's own pixel.
  virtual Rect TooltipElementAt(Point client) const;
  // While the window is in the middle of typing something, it sees every key before the
  // desktop's own (Tab, Space and Enter on the focused button, Alt and the menus); true when it
  // took the key. A mouse press ends the typing (EndTyping) before it goes anywhere.
  virtual bool TypingKey(const KeyDown& key);
  virtual void EndTyping();

 protected:
  // Dialogs stand elsewhere and have their own size.
  void SetPlacement(Rect frame, Rect caption, Point clientOrigin, int clientWidth, int clientHeight,
                    bool menuBar);

 private:
  // Desktop.cpp alone: opening and closing set desktop_, alive_ and class_; painting takes the
  // update region and composes the kept pixels. Everything else goes through the calls above.
  friend class Desktop;
  friend void InvalidateRect(TWindow* window, const Rect* rect, bool erase);

  TWindow* parent_;
  std::string title_;
  std::vector<std::unique_ptr<TButton>> buttons_;
  Surface client_;
  Rect update_{};
  bool erase_ = false;
  Desktop* desktop_ = nullptr;
  bool alive_ = false;
  const WindowClass* class_ = nullptr;
  Rect frame_{0, 0, FrameWidth, FrameHeight};
  Rect caption_ = ::CaptionRect;
  Point clientOrigin_ = ::ClientOrigin;
  bool menuBar_ = true;
};

// Hands a newly constructed window to its parent's desktop, which shows it over the parent.
TWindow* OpenWindow(std::unique_ptr<TWindow> window);

// The one message the program sends: WM_COMMAND with the command id as wParam.
inline constexpr unsigned WM_COMMAND = 1;

// Synchronous: the command has been handled when it returns. A command goes to the window that
// holds the focus, walking up its parents to the first with a binding (see Desktop). Returns 0.
long SendMessage(TWindow* window, unsigned message, long wParam, long lParam);
// Adds rect (client coordinates; nullptr = the whole client area) to the update region. With
// erase the region is cleared to the class background before Paint runs.
void InvalidateRect(TWindow* window, const Rect* rect, bool erase);
// An immediate canvas over the whole client area: what it draws is there at once.
Canvas* GetDC(TWindow* window);
int ReleaseDC(TWindow* window, Canvas* dc);
