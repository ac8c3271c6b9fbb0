// Conversion of the menu and dialog tables into runtime menus and dialog templates.
#include "app/ResourceWiring.h"

#include <string>

#include "framework/Resources.h"
#include "resources/PictureResources.h"

namespace {

// Converts the menu and dialog tables into the framework's runtime objects at the moment a
// provider callback is asked for a name. Two recursive converters do the work: a popup descends
// into its items and a frame into its children, while the leaves copy their text into strings. The
// finished menu or template is returned by value, and InstallResources hands both lookups to the
// framework.
TMenuItem ItemFromResource(const MenuItemResource& item) {
  if (!item.IsPopup()) return MenuItem(item.id, std::string(item.text));
  std::vector<TMenuItem> items;
  for (const auto& child : item.items) items.push_back(ItemFromResource(child));
  return MenuPopup(std::string(item.text), std::move(items), item.atRightEnd);
}

DialogItem DialogItemFromResource(const DialogItemResource& item) {
  switch (item.kind) {
    case DialogItemKind::Text: return DialogText(std::string(item.text));
    case DialogItemKind::CentredText: return DialogCentredText(std::string(item.text));
    // For an icon the text field is the name of a picture to load, not words to show.
    case DialogItemKind::Icon: return DialogPicture(LoadPictureResource(item.text));
    case DialogItemKind::Columns: {
      std::vector<DialogColumn> columns;
      for (const auto& cell : item.cells) columns.push_back({cell.x, std::string(cell.text)});
      return DialogColumns(std::move(columns));
    }
    case DialogItemKind::Frame: {
      std::vector<DialogItem> children;
      for (const auto& child : item.children) children.push_back(DialogItemFromResource(child));
      return DialogFrame(std::move(children));
    }
    case DialogItemKind::Button: return DialogButton(item.id, std::string(item.text));
  }
  // Reached only by a kind outside the enumerators, since each case above returns; such an item
  // becomes plain text.
  return DialogText(std::string(item.text));
}

}  // namespace

TMenu MenuFromResource(const MenuResource& resource) {
  TMenu menu;
  for (const auto& popup : resource.popups) menu.items.push_back(ItemFromResource(popup));
  return menu;
}

DialogTemplate DialogFromResource(const DialogResource& resource) {
  DialogTemplate t;
  t.caption = std::string(resource.caption);
  t.width = resource.width;
  t.height = resource.height;
  for (const auto& item : resource.items) t.items.push_back(DialogItemFromResource(item));
  return t;
}

// The lambdas capture nothing and convert afresh at each lookup, so a caller changing its menu
// leaves the tables alone. An unknown name yields nullopt.
void InstallResources() {
  ResourceProvider provider;
  provider.menu = [](std::string_view name) -> std::optional<TMenu> {
    const MenuResource* resource = FindMenuResource(name);
    if (!resource) return std::nullopt;
    return MenuFromResource(*resource);
  };
  provider.dialog = [](std::string_view name) -> std::optional<DialogTemplate> {
    const DialogResource* resource = FindDialogResource(name);
    if (!resource) return std::nullopt;
    return DialogFromResource(*resource);
  };
  SetResourceProvider(std::move(provider));
}
