// The dialog resources: the help dialogs and About as plain data, and which command opens which.
#pragma once

#include <string_view>
#include <vector>

// What an item of a dialog is. Items are laid out from top to bottom in their order; the
// placement within the dialog's size is the dialog layer's.
enum class DialogItemKind {
  Text,         // static text, left-aligned, word-wrapped to the width it is given
  CentredText,  // one line, centred across the width it is given
  Icon,         // an icon resource, centred; `text` holds the icon's resource name
  Columns,      // one line of texts in columns: `cells`, each at its own left edge
  Frame,        // a black frame around `children`, which are laid out inside it
  Button,       // a push button with caption `text` and id `id`, centred below the rest
};

// One text of a Columns line.
struct DialogCell {
  int x = 0;  // left edge in dialog units, from the left edge of the text area
  std::string_view text;
  friend bool operator==(const DialogCell&, const DialogCell&) = default;
};

struct DialogItemResource {
  DialogItemKind kind = DialogItemKind::Text;
  std::string_view text;
  int id = 0;                                // Button only
  std::vector<DialogCell> cells;             // Columns only
  std::vector<DialogItemResource> children;  // Frame only
  friend bool operator==(const DialogItemResource&, const DialogItemResource&) = default;
};

// A modal dialog: a popup with a caption, a system menu and a modal frame.
struct DialogResource {
  std::string_view name;     // as the resource is named: "DIALOG_1", "DIALOG_5A", "ABOUT"
  std::string_view caption;  // taken as it stands, spaces included ("About ")
  int width = 0;             // the client area under the caption, in dialog units
  int height = 0;            // (1 dialog unit = 2 pixels across and 2 pixels down)
  std::string_view font;     // empty: the program's one font
  int fontPoints = 0;
  std::vector<DialogItemResource> items;  // from top to bottom
};

// The id of every dialog's "OK" button; pressing it closes the dialog.
inline constexpr int DialogOkId = 1;

// Every dialog: DIALOG_1 to DIALOG_9 with their A and B variants, DIALOG_0, ABOUT.
const std::vector<DialogResource>& DialogResources();

// The dialog of that name, matched without regard to case ("DIALOG_5a", "About"); nullptr if none.
const DialogResource* FindDialogResource(std::string_view name);

// The static texts of a dialog in reading order: frames opened, columns cell by cell, left to
// right; button captions and icon names left out.
std::vector<std::string_view> DialogTexts(const DialogResource& dialog);

// A menu command that opens a dialog, and the name the window asks for it by.
struct DialogCommand {
  int command;
  std::string_view dialog;
};

inline constexpr int AboutCommand = 12;

// The sixteen help commands with their dialogs: 109 "DIALOG_1" ... 1131 "DIALOG_5a" ...
const std::vector<DialogCommand>& HelpCommands();

// The dialog a menu command opens: "About" for 12, the help dialog for a help command, and an
// empty name for any other command.
std::string_view DialogForCommand(int command);
