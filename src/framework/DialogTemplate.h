// Dialog templates: a dialog's caption, size in dialog units and its items from top to bottom.
//
// Items are laid out by the dialog itself (Dialog.h): texts flow from top to bottom inside an
// 8-pixel margin, a Frame draws a black frame around its children, buttons stand centred in a
// row at the bottom. A template without a button gets the "OK" button (id IDOK).
#pragma once

#include <string>
#include <vector>

#include "canvas/Surface.h"

// Dialog units: 1 du = 2 pixels across and 2 pixels down.
inline constexpr int DialogUnitX = 2;
inline constexpr int DialogUnitY = 2;

// The id of a dialog's "OK" button; pressing it (or Enter, or Esc) closes the dialog.
inline constexpr int IDOK = 1;

enum class DialogItemType {
  Text,         // static text, left-aligned, word-wrapped to the width it is given
  CentredText,  // centred across the width it is given (wrapped when too long)
  Picture,      // a picture (an icon or bitmap), centred
  Columns,      // one line of texts, each starting at its own left edge
  Frame,        // a black frame around children, laid out inside it
  Button,       // a push button with caption text and id id, in the bottom row
};

struct DialogColumn {
  int x = 0;  // left edge in dialog units from the left of the text area
  std::string text;
};

struct DialogItem {
  DialogItemType type = DialogItemType::Text;
  std::string text;
  int id = 0;                         // Button only
  Surface picture;                    // Picture only
  std::vector<DialogColumn> columns;  // Columns only
  std::vector<DialogItem> children;   // Frame only
};

struct DialogTemplate {
  std::string caption;  // as it stands, spaces included
  int width = 0;        // client area under the caption, in dialog units
  int height = 0;
  std::vector<DialogItem> items;
};

DialogItem DialogText(std::string text);
DialogItem DialogCentredText(std::string text);
DialogItem DialogPicture(Surface picture);
DialogItem DialogColumns(std::vector<DialogColumn> columns);
DialogItem DialogFrame(std::vector<DialogItem> children);
DialogItem DialogButton(int id, std::string caption);
