// The desktop: window stack, focus window, routing of input and commands, painting, composition.
#include "framework/Desktop.h"

#include <algorithm>
#include <variant>

#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/MessageTable.h"
#include "framework/WindowFrame.h"

namespace {

// Bounds RunUntilIdle: a Paint that invalidates its own window each time would otherwise never let
// it return. What is still pending after the last round waits for the next call.
constexpr int MaxPaintRounds = 32;

// Both points are in frame pixels, and the result counts from the window's client corner: frame x
// 120 with a client origin x of 20 gives 100.
Point ToClient(const TWindow* w, Point frame) {
  return {frame.x - w->ClientOrigin().x, frame.y - w->ClientOrigin().y};
}

// A window counts as its own ancestor, so Close finds the window itself among its victims as well
// as its descendants.
bool Owns(const TWindow* ancestor, const TWindow* w) {
  for (; w != nullptr; w = w->Parent())
    if (w == ancestor) return true;
  return false;
}

bool IsDialog(const TWindow* w) {
  return dynamic_cast<const TDialog*>(w) != nullptr;
}

bool Plain(const KeyDown& key) {
  return (key.mods & (KeyCtrl | KeyAlt)) == 0;
}

}  // namespace

// Windows closed inside a handler are freed only when the outermost desktop call returns, so a
// handler may close its own window and go on running.
Desktop::Busy::Busy(Desktop& desktop) : desktop_(desktop) {
  ++desktop_.depth_;
}

Desktop::Busy::~Busy() {
  // Only the outermost guard frees. Nested calls leave depth_ above zero, so pointers to closed
  // windows held further up the call chain stay valid until then.
  if (--desktop_.depth_ == 0) desktop_.closed_.clear();
}

Desktop::Desktop() : frame_(FrameWidth, FrameHeight, Black) {}

Desktop::~Desktop() {
  // The guard ends with this body, so the closed windows are freed while the other members still
  // exist. The loop repeats for windows that the bottom one does not own.
  Busy busy(*this);
  while (!stack_.empty()) Close(stack_.front().get());
}

// ---------------------------------------------------------------- windows

const WindowClass* Desktop::Register(TWindow* window) {
  const std::string name = window->GetClassName();
  // The first window opened under a class name fills in the record, and later ones share it.
  // classes_ is a deque, so push_back leaves the pointers already handed out valid.
  for (const WindowClass& c : classes_)
    if (c.name == name) return &c;
  WindowClass wc;
  wc.name = name;
  window->GetWindowClass(wc);
  // Set again because GetWindowClass may have overwritten it, and the lookup above must find the
  // record under the name the window reports.
  wc.name = name;
  classes_.push_back(std::move(wc));
  return &classes_.back();
}

const WindowClass* Desktop::FindClass(std::string_view name) const {
  for (const WindowClass& c : classes_)
    if (c.name == name) return &c;
  return nullptr;
}

TWindow& Desktop::Open(std::unique_ptr<TWindow> window) {
  Busy busy(*this);
  TWindow* w = window.get();
  w->desktop_ = this;
  w->alive_ = true;
  w->class_ = Register(w);
  CloseMenus();
  if (const TWindow* covered = Focus()) focus_.Cover(covered);
  ResetKeyboardState();
  if (capture_ != nullptr) capture_->SetPressed(false);
  capture_ = nullptr;
  stack_.push_back(std::move(window));
  w->SetupWindow();
  InvalidateRect(w, nullptr, true);
  return *w;
}

int Desktop::IndexOf(const TWindow* window) const {
  for (std::size_t i = 0; i < stack_.size(); ++i)
    if (stack_[i].get() == window) return static_cast<int>(i);
  return -1;
}

void Desktop::Close(TWindow* window) {
  Busy busy(*this);
  const int index = IndexOf(window);
  if (index < 0 || !window->alive_) return;
  std::vector<TWindow*> victims;  // top down
  for (int i = static_cast<int>(stack_.size()) - 1; i >= index; --i)
    if (Owns(window, stack_[i].get())) victims.push_back(stack_[i].get());

  CloseMenus();
  ResetKeyboardState();
  if (capture_ != nullptr &&
      std::find(victims.begin(), victims.end(), capture_->Parent()) != victims.end())
    capture_ = nullptr;
  for (TWindow* v : victims) {
    focus_.Forget(v);
    v->alive_ = false;
    v->Dispatch({MessageKind::Destroy, 0, {}});
    v->CleanupWindow();
  }
  std::vector<Rect> uncovered;
  for (TWindow* v : victims) {
    const int i = IndexOf(v);
    if (i < 0) continue;
    uncovered.push_back(v->frame_);
    closed_.push_back(std::move(stack_[i]));
    stack_.erase(stack_.begin() + i);
  }
  for (const Rect& r : uncovered) Uncover(r);
  // The window uncovered has its button focus again.
  ResetKeyboardState();
  focus_.Uncover(Focus());
}

TWindow* Desktop::MainWindow() const {
  return stack_.empty() ? nullptr : stack_.front().get();
}

TWindow* Desktop::TopWindow() const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
    if (!IsDialog(it->get())) return it->get();
  return nullptr;
}

// Looks at the top of the stack only: a dialog with a screen opened over it is not reported.
TDialog* Desktop::Dialog() const {
  return stack_.empty() ? nullptr : dynamic_cast<TDialog*>(stack_.back().get());
}

TWindow* Desktop::Focus() const {
  return stack_.empty() ? nullptr : stack_.back().get();
}

std::vector<TWindow*> Desktop::Windows() const {
  std::vector<TWindow*> windows;
  for (const auto& w : stack_) windows.push_back(w.get());
  return windows;
}

// Invalidates, with erase, what a vanished rectangle of the frame showed of the windows left:
// from the top down to the first window that covers the whole frame.
void Desktop::Uncover(Rect frameArea) {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    TWindow* w = it->get();
    const Rect a = Intersect(frameArea, w->frame_);
    if (!a.Empty()) {
      // Update regions are in client coordinates, so the overlap is moved by the client origin
      // before it is invalidated.
      const Point o = w->clientOrigin_;
      const Rect client{a.left - o.x, a.top - o.y, a.right - o.x, a.bottom - o.y};
      InvalidateRect(w, &client, true);
    }
    if (!IsDialog(w)) break;
  }
}

// ---------------------------------------------------------------- commands

void Desktop::SendCommand(TWindow* receiver, int id) {
  Busy busy(*this);
  const Message message{MessageKind::Command, id, {}};
  bool triedReceiver = false;
  for (TWindow* w = Focus(); w != nullptr; w = w->Parent()) {
    triedReceiver = triedReceiver || w == receiver;
    // Dispatch runs before the receiver test, so the receiver gets its chance and the climb then
    // stops there whether or not it had a binding.
    if (w->Dispatch(message) || w == receiver) return;
  }
  // Reached when nothing from the focus upwards took the command and the receiver was not on that
  // chain; it then gets the command directly.
  if (!triedReceiver) receiver->Dispatch(message);
}

// F1: the first item of the window's Help menu, as if chosen there.
bool Desktop::ChooseHelp(TWindow* window) {
  if (window->Attr.Menu == nullptr) return false;
  for (const TMenuItem& title : window->Attr.Menu->items) {
    if (title.text != "Help" || title.grayed) continue;
    for (const TMenuItem& item : title.items)
      if (!item.grayed && !item.IsPopup()) {
        SendCommand(window, item.id);
        return true;
      }
  }
  return false;
}

void Desktop::PushButton(TButton* button) {
  if (button == nullptr || !button->Enabled() || !button->Parent()->IsWindow()) return;
  Busy busy(*this);
  FocusRing::Pressing pressing(focus_, button);
  button->Parent()->Dispatch({MessageKind::Button, button->Id(), {}});
}

bool Desktop::CopyText(const std::string& text) {
  copied_ = text;
  return source_ != nullptr && source_->SetClipboardText(text);
}

// ---------------------------------------------------------------- input

void Desktop::Dispatch(const Event& event) {
  Busy busy(*this);
  if (const auto* down = std::get_if<MouseDown>(&event)) {
    if (down->button == MouseButton::Left) OnMouseDown(down->at);
  } else if (const auto* up = std::get_if<MouseUp>(&event)) {
    if (up->button == MouseButton::Left) OnMouseUp(up->at);
  } else if (const auto* move = std::get_if<MouseMove>(&event)) {
    OnMouseMove(move->at);
  } else if (const auto* key = std::get_if<KeyDown>(&event)) {
    OnKey(*key);
  } else if (const auto* up = std::get_if<KeyUp>(&event)) {
    OnKeyUp(up->key);
  } else if (const auto* wheel = std::get_if<MouseWheel>(&event)) {
    OnWheel(*wheel);
  } else if (std::holds_alternative<TimerTick>(event)) {
    OnTimer();
  } else if (std::holds_alternative<CloseRequest>(event)) {
    if (MainWindow() != nullptr) Close(MainWindow());
  } else if (const auto* focus = std::get_if<FocusChange>(&event)) {
    windowActive_ = focus->active;  // the captions change: the next Frame() shows it
    // Alt went down for the window manager's shortcut, not for the menu bar; and a menu left
    // selected would take the wheel and the arrows after the focus comes back.
    menus_.AltInterrupted();
    if (!focus->active) CloseMenus();
  } else if (std::holds_alternative<KeyboardTaken>(event)) {
    menus_.AltInterrupted();
    CloseMenus();
  }
}

// Opening or closing a window starts the keyboard afresh: no focus, no held Space, no Alt.
void Desktop::ResetKeyboardState() {
  tip_.Hide();
  focus_.Reset();
  menus_.AltInterrupted();
}

void Desktop::OnMouseDown(Point at) {
  // The mouse takes over from the keyboard: the focus mark goes, a selected title is let go.
  focus_.HideMark();
  menus_.AltInterrupted();
  if (menus_.BarSelected()) CloseMenus();
  tip_.Hide();
  if (TWindow* top = TopWindow(); top != nullptr && Dialog() == nullptr) top->EndTyping();
  if (menus_.HasPopups()) return Carry(menus_.MouseDown(at));
  if (TWindow* dialog = Dialog()) return WindowMouseDown(dialog, at);
  if (TWindow* top = TopWindow()) WindowMouseDown(top, at);
}

void Desktop::WindowMouseDown(TWindow* w, Point at) {
  const Rect caption = w->CaptionArea();
  if (caption.Contains(at)) {
    if ((w->Attr.Style & WS_SYSMENU) != 0 && SystemBoxRect(caption).Contains(at)) {
      Carry(menus_.OpenSystemMenu(w, false));
    } else if ((w->Attr.Style & WS_MINIMIZEBOX) != 0 && MinimiseBoxRect(caption).Contains(at)) {
      if (source_ != nullptr) source_->Minimise();
    }
    return;
  }
  if (w->HasMenuBar() && MenuBarRect.Contains(at)) {
    if (w->Attr.Menu == nullptr) return;
    const int index = MenuBarItemAt(*w->Attr.Menu, at);
    if (index >= 0) Carry(menus_.ClickTitle(w, index));
    return;
  }
  const Point client = ToClient(w, at);
  if (!w->ClientBounds().Contains(client)) return;
  if (TButton* button = w->ButtonAt(client)) {
    if (!button->Enabled()) return;  // a disabled control drops input
    capture_ = button;
    button->SetPressed(true);
    return;
  }
  w->Dispatch({MessageKind::LButtonDown, 0, client});
}

void Desktop::OnMouseMove(Point at) {
  // The tip waits only over the top window's client area with nothing else going on.
  const bool quiet = capture_ == nullptr && !menus_.Active() && Dialog() == nullptr;
  tip_.MovedTo(quiet ? TopWindow() : nullptr, at);
  if (capture_ != nullptr) {
    capture_->SetPressed(capture_->Bounds().Contains(ToClient(capture_->Parent(), at)));
    return;
  }
  if (menus_.HasPopups()) Carry(menus_.MouseMove(at));
}

void Desktop::OnMouseUp(Point at) {
  tip_.Hide();
  if (capture_ != nullptr) {
    TButton* button = capture_;
    capture_ = nullptr;
    button->SetPressed(false);
    TWindow* owner = button->Parent();
    if (button->Bounds().Contains(ToClient(owner, at)) && owner->IsWindow()) {
      // A click moves the focus to the button; its mark shows only after a Tab.
      focus_.Clicked(button);
      FocusRing::Pressing pressing(focus_, button);
      owner->Dispatch({MessageKind::Button, button->Id(), {}});
    }
    return;
  }
  if (menus_.HasPopups()) Carry(menus_.MouseUp(at));
}

void Desktop::OnWheel(const MouseWheel& wheel) {
  tip_.Hide();
  if (menus_.Active() || Dialog() != nullptr || capture_ != nullptr) return;
  TWindow* top = TopWindow();
  if (top == nullptr) return;
  const Point client = ToClient(top, wheel.at);
  if (top->ClientBounds().Contains(client))
    top->Dispatch({MessageKind::Wheel, wheel.steps, client});
}

void Desktop::OnTimer() {
  // Asked once per rest: a dialog or a popup that came meanwhile keeps the tip away.
  tip_.TimeUp(Dialog() == nullptr && !menus_.HasPopups() ? TopWindow() : nullptr);
}

bool Desktop::InDragArea(Point p) const {
  // Asks the top screen, not the focus, so the OS window can still be dragged while a dialog is
  // open.
  const TWindow* top = TopWindow();
  if (top == nullptr || !top->CaptionArea().Contains(p)) return false;
  if ((top->Attr.Style & WS_SYSMENU) != 0 && SystemBoxRect(top->CaptionArea()).Contains(p))
    return false;
  if ((top->Attr.Style & WS_MINIMIZEBOX) != 0 && MinimiseBoxRect(top->CaptionArea()).Contains(p))
    return false;
  return true;
}

// ---------------------------------------------------------------- keys

void Desktop::OnKey(const KeyDown& key) {
  tip_.Hide();
  // A window in the middle of typing sees the key before the focus and the menus do.
  if (!menus_.Active() && !focus_.SpaceHeld() && Dialog() == nullptr)
    if (TWindow* top = TopWindow(); top != nullptr && top->TypingKey(key)) {
      menus_.AltInterrupted();
      return;
    }
  if (key.key == Key::Alt) {
    menus_.AltDown();
    return;
  }
  menus_.AltInterrupted();
  if (menus_.Active()) return Carry(menus_.TakeKey(key));
  if (focus_.SpaceHeld()) return;  // Space is still down on a button
  TWindow* focus = Focus();
  if (focus == nullptr || FocusKey(focus, key)) return;
  if (TDialog* dialog = Dialog()) {
    if (key.key == Key::Enter || key.key == Key::Escape)
      dialog->Dispatch({MessageKind::Button, IDOK, {}});
    return;
  }
  TopKey(TopWindow(), key);
}

// The keys any focus window takes, a dialog too: Tab, Space on the focused button, Shift+F1's
// table of keys. True when taken.
bool Desktop::FocusKey(TWindow* focus, const KeyDown& key) {
  if (key.key == Key::Tab && Plain(key)) {
    focus_.Move(focus, (key.mods & KeyShift) != 0 ? -1 : 1);
    return true;
  }
  if (key.key == Key::Space && focus_.MarkShown(focus) && Plain(key)) {
    focus_.HoldSpace(focus);
    return true;
  }
  if (key.key == Key::F1 && key.mods == KeyShift && !keyTable_.empty()) {
    auto table = std::make_unique<TDialog>(focus, keyTable_);
    if (Dialog() == nullptr || Dialog()->Title() != table->Title()) ExecDialog(std::move(table));
    return true;
  }
  return false;
}

// With no dialog open (the top window has the focus): Enter on the focused button, the system
// menu, the menu bar, then the window's own keys.
void Desktop::TopKey(TWindow* top, const KeyDown& key) {
  if (key.key == Key::Enter && focus_.MarkShown(top)) return PushButton(focus_.Button(top));
  if (key.key == Key::Space && (key.mods & KeyAlt) != 0) {
    if ((top->Attr.Style & WS_SYSMENU) != 0) Carry(menus_.OpenSystemMenu(top, true));
    return;
  }
  if (key.key == Key::F10 && Plain(key)) return Carry(menus_.SelectBar(top));
  if (key.key == Key::Char && (key.mods & KeyAlt) != 0)
    return Carry(menus_.OpenTitleByLetter(top, key.ch));
  // A window that takes no keys itself still gets its help from F1.
  if (!top->Dispatch({MessageKind::Key, 0, {}, key}) && key.key == Key::F1 && Plain(key))
    ChooseHelp(top);
}

void Desktop::OnKeyUp(Key key) {
  if (key == Key::Space && focus_.SpaceHeld()) return PushButton(focus_.ReleaseSpace());
  // Alt pressed and let go alone: the menu bar's first title, or out of the menu again.
  if (key == Key::Alt) Carry(menus_.AltUp(Dialog() == nullptr ? TopWindow() : nullptr));
}

// ---------------------------------------------------------------- the menus' outcome

void Desktop::Carry(const MenuOutcome& outcome) {
  for (const Rect& r : outcome.closed) Uncover(r);
  switch (outcome.act) {
    case MenuOutcome::Act::None: break;
    case MenuOutcome::Act::Command: SendCommand(outcome.owner, outcome.id); break;
    case MenuOutcome::Act::Close: Close(outcome.owner); break;
    case MenuOutcome::Act::Minimise:
      if (source_ != nullptr) source_->Minimise();
      break;
  }
}

// ---------------------------------------------------------------- painting and composition

bool Desktop::HasPendingPaint() const {
  for (const auto& w : stack_)
    if (!w->update_.Empty()) return true;
  return false;
}

bool Desktop::PaintPending() {
  Busy busy(*this);
  bool painted = false;
  for (TWindow* w : Windows()) {  // a copy: a paint may open or close windows
    // An earlier paint in this round may have closed this window; the guard above keeps its object
    // readable for the test.
    if (!w->alive_ || w->update_.Empty()) continue;
    const Rect area = w->update_;
    const bool erase = w->erase_;
    w->update_ = {};  // what the paint invalidates again is painted next round
    w->erase_ = false;
    // Owed, not done: most screens begin with a panel over the whole client area, and then the
    // erase costs only the pixels the panel leaves out.
    if (erase) w->client_.OweFill(area, w->class_ != nullptr ? w->class_->background : LightGrey);
    Canvas dc(w->client_, area);
    w->Paint(dc, area);
    painted = true;
  }
  return painted;
}

void Desktop::RunUntilIdle() {
  Busy busy(*this);
  for (int round = 0; round < MaxPaintRounds && PaintPending(); ++round) {
  }
}

void Desktop::ComposeClient(TWindow* w) {
  const Point o = w->clientOrigin_;
  frame_.Blit(w->client_, o.x, o.y);
  Canvas dc(frame_, w->ClientBounds(), o);
  for (const auto& button : w->Buttons()) button->Draw(dc);
  if (w == Focus() && focus_.MarkShown(w)) focus_.Button(w)->DrawFocus(dc);
}

const Surface& Desktop::Frame() {
  frame_.Fill(Black);
  TWindow* top = TopWindow();
  if (top == nullptr) return frame_;
  // With the OS window inactive no window of ours has the focus.
  const TWindow* focus = windowActive_ ? Focus() : nullptr;
  DrawFrameBorder(frame_);
  DrawCaption(frame_, top->caption_, top->Title(), focus == top,
              (top->Attr.Style & WS_SYSMENU) != 0, (top->Attr.Style & WS_MINIMIZEBOX) != 0);
  DrawMenuBar(frame_, MenuBarRect, top->Attr.Menu.get(), menus_.HighlightedTitle(top));
  ComposeClient(top);
  for (std::size_t i = static_cast<std::size_t>(IndexOf(top)) + 1; i < stack_.size(); ++i) {
    TWindow* dialog = stack_[i].get();
    DrawDialogFrame(frame_, {dialog->frame_, dialog->caption_, dialog->clientOrigin_});
    DrawCaption(frame_, dialog->caption_, dialog->Title(), dialog == focus,
                (dialog->Attr.Style & WS_SYSMENU) != 0, false);
    ComposeClient(dialog);
  }
  for (const PopupView& popup : menus_.Popups()) DrawPopup(frame_, popup);
  tip_.Draw(frame_);
  return frame_;
}

std::string Desktop::Title() const {
  const TWindow* top = TopWindow();
  return top != nullptr ? top->Title() : std::string();
}

Surface Desktop::ComposedClient() {
  const Surface& frame = Frame();
  Surface client(ClientWidth, ClientHeight);
  for (int y = 0; y < ClientHeight; ++y)
    for (int x = 0; x < ClientWidth; ++x)
      client.Set(x, y, frame.At(x + ClientOrigin.x, y + ClientOrigin.y));
  return client;
}

const Surface* Desktop::TopClient() const {
  const TWindow* top = TopWindow();
  return top != nullptr ? &top->Client() : nullptr;
}
