// Window objects and the window calls made on them.
#include "framework/Window.h"

#include <optional>

#include "framework/Button.h"
#include "framework/Desktop.h"
#include "framework/MessageTable.h"

// Keeps a window's buttons, client pixels and pending update region, and carries out the calls
// made on them. A new window takes over its parent's desktop but is not alive until the desktop
// opens it, so the code tests the two separately. SendMessage routes a command through the desktop
// or, without one, straight to Dispatch, which finds the handler in the table of the virtual
// GetMessageTable. The paint and life-cycle hooks do nothing here, so a subclass overrides just
// those it needs.
TWindow::TWindow(TWindow* parent, std::string title)
    : parent_(parent),
      title_(std::move(title)),
      client_(ClientWidth, ClientHeight, LightGrey),
      desktop_(parent != nullptr ? parent->desktop_ : nullptr) {}

TWindow::~TWindow() = default;

TButton* TWindow::AddButton(int id, std::string caption, int x, int y, int w, int h,
                            bool isDefault) {
  buttons_.push_back(
      std::make_unique<TButton>(this, id, std::move(caption), x, y, w, h, isDefault));
  // The vector holds pointers, so this address stays good when more buttons are added.
  return buttons_.back().get();
}

// If two buttons share an id, the one added first is found.
TButton* TWindow::FindButton(int id) const {
  for (const auto& button : buttons_)
    if (button->Id() == id) return button.get();
  return nullptr;
}

TButton* TWindow::ButtonAt(Point client) const {
  // Runs from the last button added to the first, because a later one lies on top where they
  // overlap.
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
    if ((*it)->Bounds().Contains(client)) return it->get();
  return nullptr;
}

void TWindow::CloseWindow() {
  // The alive_ test makes a second close, or closing a window that was never opened, do nothing.
  if (desktop_ != nullptr && alive_) desktop_->Close(this);
}

bool TWindow::Dispatch(const Message& message) {
  std::optional<Desktop::Busy> busy;  // a handler may close this window: free it afterwards
  if (desktop_ != nullptr) busy.emplace(*desktop_);
  const MessageBinding* binding = GetMessageTable().Find(message.kind, message.id);
  if (binding == nullptr) return false;
  binding->handler(*this, message);
  return true;
}

const MessageTable& TWindow::GetMessageTable() const {
  static const MessageTable table(std::initializer_list<MessageBinding>{});
  return table;
}

void TWindow::Paint(Canvas&, Rect) {}
std::string TWindow::GetClassName() const {
  return "QuintaraWindow";
}
void TWindow::GetWindowClass(WindowClass&) {}
void TWindow::SetupWindow() {}
bool TWindow::TypingKey(const KeyDown&) {
  return false;
}
void TWindow::EndTyping() {}
std::string TWindow::TooltipAt(Point) const {
  return {};
}
Rect TWindow::TooltipElementAt(Point) const {
  return {};
}

void TWindow::CleanupWindow() {}

// Replaces the client surface, so earlier drawing is lost and the pending update, which was in the
// old coordinates, is dropped with it.
void TWindow::SetPlacement(Rect frame, Rect caption, Point clientOrigin, int clientWidth,
                           int clientHeight, bool menuBar) {
  frame_ = frame;
  caption_ = caption;
  clientOrigin_ = clientOrigin;
  client_ = Surface(clientWidth, clientHeight, LightGrey);
  menuBar_ = menuBar;
  update_ = {};
  erase_ = false;
}

TWindow* OpenWindow(std::unique_ptr<TWindow> window) {
  if (window == nullptr || window->GetDesktop() == nullptr) return nullptr;
  return &window->GetDesktop()->Open(std::move(window));
}

long SendMessage(TWindow* window, unsigned message, long wParam, long /*lParam*/) {
  if (window == nullptr || message != WM_COMMAND) return 0;
  const int id = static_cast<int>(wParam);
  if (window->GetDesktop() == nullptr)
    window->Dispatch({MessageKind::Command, id, {}});  // not shown yet: no focus to route by
  else if (window->IsWindow())
    window->GetDesktop()->SendCommand(window, id);
  return 0;
}

void InvalidateRect(TWindow* window, const Rect* rect, bool erase) {
  if (window == nullptr) return;
  const Rect bounds = window->ClientBounds();
  const Rect area = rect != nullptr ? Intersect(*rect, bounds) : bounds;
  if (area.Empty()) return;
  window->update_ = Union(window->update_, area);
  // One erasing request is enough: a later call without erase does not cancel it.
  window->erase_ = window->erase_ || erase;
}

// The caller owns the canvas and must hand it to ReleaseDC, which deletes it.
Canvas* GetDC(TWindow* window) {
  if (window == nullptr) return nullptr;
  return new Canvas(window->Client());
}

int ReleaseDC(TWindow* /*window*/, Canvas* dc) {
  delete dc;
  return dc != nullptr ? 1 : 0;
}
