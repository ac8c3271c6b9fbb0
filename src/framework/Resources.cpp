// The installed resource provider and case-blind look-up through it.
#include "framework/Resources.h"

#include <cctype>

namespace {
// Holds one provider for the whole program, built on first use, and passes each look-up to it
// under an upper-case key.
ResourceProvider& Installed() {
  static ResourceProvider provider;
  return provider;
}
}  // namespace

void SetResourceProvider(ResourceProvider provider) {
  Installed() = std::move(provider);
}

std::string ResourceKey(std::string_view name) {
  std::string key(name);
  // toupper is undefined for negative values, which a plain char may hold.
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

std::optional<TMenu> ProvideMenu(std::string_view name) {
  const auto& provider = Installed().menu;
  // Calling an empty std::function would throw.
  if (!provider) return std::nullopt;
  return provider(ResourceKey(name));
}

std::optional<DialogTemplate> ProvideDialog(std::string_view name) {
  const auto& provider = Installed().dialog;
  if (!provider) return std::nullopt;
  return provider(ResourceKey(name));
}
