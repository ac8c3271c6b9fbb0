// The hook through which the windowing layer loads menus and dialog templates by name.
//
// The program installs its provider once at start-up (tests install their own). Names are
// matched without regard to case: the provider is always asked with the name in upper case
// ("menum" -> "MENUM", "DIALOG_5a" -> "DIALOG_5A", "About" -> "ABOUT").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/DialogTemplate.h"
#include "framework/Menu.h"

struct ResourceProvider {
  std::function<std::optional<TMenu>(std::string_view upperName)> menu;
  std::function<std::optional<DialogTemplate>(std::string_view upperName)> dialog;
};

// Replaces the installed provider (an empty one removes it).
void SetResourceProvider(ResourceProvider provider);

std::string ResourceKey(std::string_view name);  // the name in upper case
std::optional<TMenu> ProvideMenu(std::string_view name);
std::optional<DialogTemplate> ProvideDialog(std::string_view name);
