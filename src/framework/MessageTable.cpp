// Message tables: own bindings first, then the inherited table.
#include "framework/MessageTable.h"

#include <utility>

// Resolves a message to its handler by scanning bindings in listed order and then following the
// chain of base tables, so an earlier or more derived binding hides later ones.
MessageTable::MessageTable(std::initializer_list<MessageBinding> bindings) : bindings_(bindings) {}

MessageTable::MessageTable(const MessageTable& base, std::initializer_list<MessageBinding> bindings)
    : base_(&base), bindings_(bindings) {}

MessageTable::MessageTable(const MessageTable& base, std::vector<MessageBinding> bindings)
    : base_(&base), bindings_(std::move(bindings)) {}

const MessageBinding* MessageTable::Find(MessageKind kind, int id) const {
  // Both range ends match; the returned pointer refers into the table that owns the binding.
  for (const MessageTable* table = this; table != nullptr; table = table->base_)
    for (const MessageBinding& binding : table->bindings_)
      if (binding.kind == kind && id >= binding.first && id <= binding.last) return &binding;
  return nullptr;
}
