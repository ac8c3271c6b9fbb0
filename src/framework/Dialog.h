// Modal dialogs built from templates, and a simple message box built the same way.
//
//   ExecDialog(std::make_unique<TDialog>(this, "DIALOG_1"));   // a help handler, whole of it
//   MessageBox(this, "Save", "The draw could not be saved.");
//
// Running a dialog does not block: ExecDialog puts it on top of the desktop and returns at once.
// While it is open it takes all input (the window beneath keeps its pixels but gets no clicks,
// keys or menu choices); "OK", Enter, Esc or its system menu's Close close it, the desktop frees
// it, and the window beneath repaints the area it uncovers. A handler that runs a dialog does
// nothing after it, so this behaves as a blocking modal loop would, and keeps headless driving
// a plain sequence of steps.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/DialogTemplate.h"
#include "framework/Window.h"

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, DialogTemplate dialogTemplate);
  // The template of that name from the installed resources (matched without regard to case).
  TDialog(TWindow* parent, std::string_view resourceName);

  // False when the named resource does not exist; such a dialog cannot be run.
  bool HasTemplate() const { return hasTemplate_; }
  const DialogTemplate& Template() const { return template_; }

  // A text line as laid out, in client coordinates of the dialog.
  struct PlacedText {
    Point at;
    std::string text;
    int width;  // the width it may take
  };
  const std::vector<PlacedText>& Texts() const { return texts_; }
  // The lowest row used by texts, pictures and frames (exclusive), and whether everything
  // stays inside the client area, above the buttons and within each text's width.
  int ContentBottom() const { return contentBottom_; }
  bool Fits() const;

  void CmOk();  // closes the dialog

  const MessageTable& GetMessageTable() const override;
  std::string GetClassName() const override;
  void Paint(Canvas& dc, Rect area) override;

 private:
  TDialog(TWindow* parent, std::optional<DialogTemplate> dialogTemplate, int);
  // The client area, the buttons' row and every other item, from the template.
  void Layout();
  void LayOutButtons(int clientWidth, int clientHeight);
  // Each lays its item out between left and right from y on and returns the row below it.
  int FlowItems(std::span<const DialogItem> items, int left, int right, int y);
  int FlowText(const DialogItem& item, int left, int right, int y);
  int FlowColumns(const DialogItem& item, int left, int right, int y);
  int FlowFrame(const DialogItem& item, int left, int right, int y);
  // Where each of a frame's children begins in texts_ and pictures_.
  using ItemStarts = std::vector<std::pair<std::size_t, std::size_t>>;
  // Moves the children down by even shares of extra rows, so that they fill their frame.
  void SpreadFrameChildren(const ItemStarts& starts, int extra);

  DialogTemplate template_;
  bool hasTemplate_;
  std::vector<PlacedText> texts_;
  std::vector<std::pair<Point, const Surface*>> pictures_;
  std::vector<Rect> frames_;
  int contentBottom_ = 0;
  int buttonTop_ = 0;
  const DialogItem* lastItem_ = nullptr;  // the last that is not a button, while laying out
};

// Opens the dialog modally over its parent; false when it has no template or no desktop.
bool ExecDialog(std::unique_ptr<TDialog> dialog);
// A dialog with the caption, the text word-wrapped and an "OK" button, sized to the text.
bool MessageBox(TWindow* parent, std::string caption, std::string text);

// The lines of text word-wrapped to width pixels in the program font (a word wider than the
// width stands on a line of its own).
std::vector<std::string> WrapText(std::string_view text, int width);
