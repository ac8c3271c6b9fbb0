// Message tables: per window class, (kind, id range) -> handler bindings with an inherited table.
//
// A class declares its table by overriding GetMessageTable() with a function-local static that
// names the base class's table and lists its own bindings:
//
//   const MessageTable& TEnterNewData::GetMessageTable() const {
//     static const MessageTable table(TMainWindow::GetMessageTable(),
//                                     {OnButton(1000, &TEnterNewData::SaveAndExit),
//                                      OnLButtonDown(&TEnterNewData::EvLButtonDown)});
//     return table;
//   }
//
// (The qualified call TMainWindow::GetMessageTable() is not virtual, so it yields the base's
// table.) Dispatch searches the class's own bindings in order, then the inherited table; an id
// without a binding is ignored.
#pragma once

#include <climits>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "canvas/Surface.h"
#include "framework/Window.h"

enum class MessageKind {
  Button,       // a push button of the window was pressed; id = the button's id
  Command,      // a menu choice or a sent WM_COMMAND; id = the command id
  LButtonDown,  // the left mouse button went down in the client area, at a client point
  Destroy,      // the window is being destroyed
  Key,          // a key the desktop does not use itself went down; key = which
  Wheel,        // the mouse wheel turned over the client area; id = steps (> 0 away), at = where
};

struct Message {
  MessageKind kind = MessageKind::Command;
  int id = 0;
  Point at{};     // LButtonDown and Wheel, client coordinates
  KeyDown key{};  // Key only
};

using MessageHandler = std::function<void(TWindow& window, const Message& message)>;

struct MessageBinding {
  MessageKind kind;
  int first;  // id range, both ends included
  int last;
  MessageHandler handler;
};

class MessageTable {
 public:
  // A table without an inherited one.
  MessageTable(std::initializer_list<MessageBinding> bindings);
  // A table whose misses fall back to base (which must outlive it: tables are static).
  MessageTable(const MessageTable& base, std::initializer_list<MessageBinding> bindings);
  // The same, with bindings put together at run time.
  MessageTable(const MessageTable& base, std::vector<MessageBinding> bindings);
  MessageTable(const MessageTable&) = delete;
  MessageTable& operator=(const MessageTable&) = delete;

  // The first own binding that matches, else the inherited table's; nullptr when none.
  const MessageBinding* Find(MessageKind kind, int id) const;
  const MessageTable* Base() const { return base_; }

 private:
  const MessageTable* base_ = nullptr;
  std::vector<MessageBinding> bindings_;
};

// Binding makers. W is the class that declares the handler; the table it sits in is only ever
// searched for objects of W or of classes derived from it.
namespace message_table_detail {
template <class W, class F>
MessageHandler IdHandler(F W::*fn) {
  return [fn](TWindow& window, const Message& message) {
    W& self = static_cast<W&>(window);
    if constexpr (std::is_invocable_v<F W::*, W&, int>)
      (self.*fn)(message.id);
    else
      (self.*fn)();
  };
}
}  // namespace message_table_detail

template <class W>
MessageBinding OnButton(int id, void (W::*fn)()) {
  return {MessageKind::Button, id, id, message_table_detail::IdHandler(fn)};
}
template <class W>
MessageBinding OnButtons(int first, int last, void (W::*fn)(int id)) {
  return {MessageKind::Button, first, last, message_table_detail::IdHandler(fn)};
}
template <class W>
MessageBinding OnCommand(int id, void (W::*fn)()) {
  return {MessageKind::Command, id, id, message_table_detail::IdHandler(fn)};
}
template <class W>
MessageBinding OnCommands(int first, int last, void (W::*fn)(int id)) {
  return {MessageKind::Command, first, last, message_table_detail::IdHandler(fn)};
}
template <class W>
MessageBinding OnLButtonDown(void (W::*fn)(Point at)) {
  return {MessageKind::LButtonDown, INT_MIN, INT_MAX,
          [fn](TWindow& window, const Message& m) { (static_cast<W&>(window).*fn)(m.at); }};
}
template <class W>
MessageBinding OnKey(void (W::*fn)(const KeyDown& key)) {
  return {MessageKind::Key, INT_MIN, INT_MAX,
          [fn](TWindow& window, const Message& m) { (static_cast<W&>(window).*fn)(m.key); }};
}
template <class W>
MessageBinding OnWheel(void (W::*fn)(int steps, Point at)) {
  return {MessageKind::Wheel, INT_MIN, INT_MAX,
          [fn](TWindow& window, const Message& m) { (static_cast<W&>(window).*fn)(m.id, m.at); }};
}
template <class W>
MessageBinding OnDestroy(void (W::*fn)()) {
  return {MessageKind::Destroy, INT_MIN, INT_MAX, message_table_detail::IdHandler(fn)};
}
