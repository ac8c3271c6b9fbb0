// Modal dialogs: template items, their layout and drawing, and the message box.
#include "framework/Dialog.h"

#include <algorithm>
#include <span>

#include "canvas/Font.h"
#include "framework/Button.h"
#include "framework/Desktop.h"
#include "framework/MessageTable.h"
#include "framework/Resources.h"
#include "framework/WindowFrame.h"

namespace {

// Turns a dialog template into a window: construction works out the place of each item once, and
// Paint later only draws the finished lists. Layout sets the size, places the button row, then
// lets the other items flow downwards; the row has to come first because a frame that fills the
// room measures against it. The placed pictures and the mark for the last item are pointers into
// the dialog's own template, so its items must not be added to, moved or removed once layout has
// begun. A message box takes the same path with a template sized from its wrapped text, using the
// same margins and gaps as the layout.
constexpr int Margin = 8;  // left and right of the text area
constexpr int TopMargin = 4;
constexpr int ItemGap = 4;       // between items from top to bottom
constexpr int FramePad = 6;      // between a frame and what it holds
constexpr int ButtonWidth = 80;  // 40 x 12 dialog units
constexpr int ButtonHeight = 24;
constexpr int ButtonGap = 8;
constexpr int BottomMargin = 4;
constexpr int ButtonRoom = 8;  // kept free above the buttons by a frame that fills the room

DialogItem Item(DialogItemType type, std::string text) {
  DialogItem item;
  item.type = type;
  item.text = std::move(text);
  return item;
}

// Looks inside frames as CollectButtons does, so a button nested in a frame also keeps Layout from
// adding an OK button.
bool HasButton(const std::vector<DialogItem>& items) {
  for (const DialogItem& item : items)
    if (item.type == DialogItemType::Button || HasButton(item.children)) return true;
  return false;
}

// Gathers buttons depth first in template order, which sets their order in the row and makes the
// first one found the default. The pointers stay good only while the item vectors are not changed.
void CollectButtons(const std::vector<DialogItem>& items, std::vector<const DialogItem*>& out) {
  for (const DialogItem& item : items) {
    if (item.type == DialogItemType::Button) out.push_back(&item);
    CollectButtons(item.children, out);
  }
}

}  // namespace

DialogItem DialogText(std::string text) {
  return Item(DialogItemType::Text, std::move(text));
}
DialogItem DialogCentredText(std::string text) {
  return Item(DialogItemType::CentredText, std::move(text));
}
DialogItem DialogPicture(Surface picture) {
  DialogItem item = Item(DialogItemType::Picture, {});
  item.picture = std::move(picture);
  return item;
}
DialogItem DialogColumns(std::vector<DialogColumn> columns) {
  DialogItem item = Item(DialogItemType::Columns, {});
  item.columns = std::move(columns);
  return item;
}
DialogItem DialogFrame(std::vector<DialogItem> children) {
  DialogItem item = Item(DialogItemType::Frame, {});
  item.children = std::move(children);
  return item;
}
DialogItem DialogButton(int id, std::string caption) {
  DialogItem item = Item(DialogItemType::Button, std::move(caption));
  item.id = id;
  return item;
}

namespace {

// How much of word fits in width: after its last '/' that fits (a path breaks between its
// folders), or else as many characters as fit; never nothing, so wrapping always ends.
std::size_t FittingPart(std::string_view word, int width) {
  // Starting at one character makes the caller advance even when that character is wider than the
  // line. If five characters of "ab/cdef" fit, the last slash among them is at 2 and the part is
  // "ab/", three characters long. A slash at position 0 is no break point, since it would leave a
  // line holding just "/".
  std::size_t fit = 1;
  while (fit < word.size() && TextWidth(word.substr(0, fit + 1)) <= width) ++fit;
  const std::size_t slash = word.substr(0, fit).find_last_of('/');
  if (fit < word.size() && slash != std::string_view::npos && slash > 0) return slash + 1;
  return fit;
}

}  // namespace

// Fills lines greedily, word by word. The space is the one separator: runs of spaces shrink to
// one, leading ones vanish, and a line break character stays part of its word.
std::vector<std::string> WrapText(std::string_view text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    // A word wider than a line (a long path) is broken over lines of its own.
    if (TextWidth(word) > width) {
      // The line begun so far goes out first, so that the pieces of the long word follow it in
      // reading order.
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      while (TextWidth(word) > width) {
        const std::size_t part = FittingPart(word, width);
        lines.emplace_back(word.substr(0, part));
        word.remove_prefix(part);
      }
    }
    // After a long word was broken, line is empty and word holds its last piece, so the words that
    // follow can still join that piece on its line.
    std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (!line.empty() && TextWidth(candidate) > width) {
      lines.push_back(line);
      line = std::string(word);
    } else {
      line = std::move(candidate);
    }
    pos = end;
  }
  // Empty or all-space text gives one empty line, so the result has at least one entry and such a
  // text still takes up a row.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

TDialog::TDialog(TWindow* parent, DialogTemplate dialogTemplate)
    : TDialog(parent, std::optional<DialogTemplate>(std::move(dialogTemplate)), 0) {}

TDialog::TDialog(TWindow* parent, std::string_view resourceName)
    : TDialog(parent, ProvideDialog(resourceName), 0) {}

// The public constructors both delegate here; the unnamed int only gives this overload a signature
// of its own. The caption is copied for the base class before the template is moved out. Moving
// the value out leaves the optional engaged, so has_value() still tells whether there was a
// template. Without one, an empty template is laid out and HasTemplate() reports false.
TDialog::TDialog(TWindow* parent, std::optional<DialogTemplate> dialogTemplate, int)
    : TWindow(parent, dialogTemplate ? dialogTemplate->caption : std::string()),
      template_(dialogTemplate ? std::move(*dialogTemplate) : DialogTemplate{}),
      hasTemplate_(dialogTemplate.has_value()) {
  Layout();
}

void TDialog::Layout() {
  Attr.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
  // This may reallocate the items, so it has to stay ahead of the steps below that keep pointers
  // to them.
  if (!HasButton(template_.items)) template_.items.push_back(DialogButton(IDOK, "OK"));
  // Negative sizes count as zero. A template width of 150 units gives 300 pixels.
  const int cw = std::max(template_.width, 0) * DialogUnitX;
  const int ch = std::max(template_.height, 0) * DialogUnitY;
  const DialogPlacement placement = CentredDialog(cw, ch);
  SetPlacement(placement.frame, placement.caption, placement.clientOrigin, cw, ch, false);
  // Sets buttonTop_, which FlowFrame reads during the flow below.
  LayOutButtons(cw, ch);

  // Everything else flows from top to bottom. A frame that is the last of it fills the room
  // above the buttons, its items spread evenly, as a designed About box would stand.
  texts_.clear();
  pictures_.clear();
  frames_.clear();
  contentBottom_ = 0;
  lastItem_ = nullptr;
  // Only top-level items are considered, so a frame inside another frame is never the one that
  // fills the room. Buttons are passed over because they stand in the bottom row, wherever the
  // template lists them.
  for (const DialogItem& item : template_.items)
    if (item.type != DialogItemType::Button) lastItem_ = &item;
  FlowItems(template_.items, Margin, cw - Margin, TopMargin);
  lastItem_ = nullptr;
}

// The buttons in one centred row at the bottom; the first is the default one.
void TDialog::LayOutButtons(int clientWidth, int clientHeight) {
  std::vector<const DialogItem*> buttons;
  CollectButtons(template_.items, buttons);
  // The first pass measures the row and the second places it, so both must use the same width
  // formula. Two buttons with captions of at most 56 pixels make 80 + 8 + 80 = 168; in a client
  // area 300 wide they start at 66 and 154. A caption 70 wide gets a button of 94.
  int rowWidth = 0;
  for (const DialogItem* b : buttons)
    rowWidth += std::max(ButtonWidth, TextWidth(b->text) + 24) + (rowWidth > 0 ? ButtonGap : 0);
  buttonTop_ = clientHeight - BottomMargin - ButtonHeight;
  int x = (clientWidth - rowWidth) / 2;
  for (const DialogItem* b : buttons) {
    const int w = std::max(ButtonWidth, TextWidth(b->text) + 24);
    AddButton(b->id, b->text, x, buttonTop_, w, ButtonHeight, b == buttons.front());
    x += w + ButtonGap;
  }
}

// The row returned includes the gap after the last item, while contentBottom_ records the item's
// own end without it. Buttons skip both steps and so leave no hole in the flow.
int TDialog::FlowItems(std::span<const DialogItem> items, int left, int right, int y) {
  for (const DialogItem& item : items) {
    switch (item.type) {
      case DialogItemType::Text:
      case DialogItemType::CentredText: y = FlowText(item, left, right, y); break;
      case DialogItemType::Picture:
        // A picture wider than the room gets an x left of the margin, possibly below zero, which
        // Fits() checks for.
        pictures_.push_back({{left + (right - left - item.picture.Width()) / 2, y}, &item.picture});
        y += item.picture.Height();
        break;
      case DialogItemType::Columns: y = FlowColumns(item, left, right, y); break;
      case DialogItemType::Frame: y = FlowFrame(item, left, right, y); break;
      case DialogItemType::Button: continue;  // in the bottom row
    }
    contentBottom_ = std::max(contentBottom_, y);
    y += ItemGap;
  }
  return y;
}

int TDialog::FlowText(const DialogItem& item, int left, int right, int y) {
  const int width = right - left;
  const bool centred = item.type == DialogItemType::CentredText;
  for (std::string& line : WrapText(item.text, width)) {
    if (centred) {
      // With a width of 200, a line of 120 starts 40 in from the left and may take the remaining
      // 160.
      const int lx = left + std::max(0, (width - TextWidth(line)) / 2);
      texts_.push_back({{lx, y}, std::move(line), right - lx});
    } else {
      texts_.push_back({{left, y}, std::move(line), width});
    }
    y += FontCellHeight;
  }
  return y;
}

// Each column from its x in dialog units to the next one's; the row as tall as its tallest.
int TDialog::FlowColumns(const DialogItem& item, int left, int right, int y) {
  int lines = 0;
  for (std::size_t i = 0; i < item.columns.size(); ++i) {
    const int cx = left + item.columns[i].x * DialogUnitX;
    // A column stops one dialog unit short of the next, so neighbouring texts do not touch. With
    // left at 8 and columns at 0 and 30 units, the first runs from 8 to 66; the last one runs to
    // the right edge.
    const int cr = i + 1 < item.columns.size()
                       ? left + item.columns[i + 1].x * DialogUnitX - DialogUnitX
                       : right;
    const std::vector<std::string> cell = WrapText(item.columns[i].text, cr - cx);
    for (std::size_t k = 0; k < cell.size(); ++k)
      texts_.push_back({{cx, y + static_cast<int>(k) * FontCellHeight}, cell[k], cr - cx});
    lines = std::max(lines, static_cast<int>(cell.size()));
  }
  return y + lines * FontCellHeight;
}

// Lays out the children first, since the frame's height follows from them, and notes before each
// child how many texts and pictures exist, so that the child's share can be found again.
int TDialog::FlowFrame(const DialogItem& item, int left, int right, int y) {
  const int top = y;
  ItemStarts starts;
  int inner = top + FramePad;
  for (const DialogItem& child : item.children) {
    starts.push_back({texts_.size(), pictures_.size()});
    inner = FlowItems(std::span(&child, 1), left + FramePad, right - FramePad, inner);
  }
  // FlowItems leaves a gap after the last child, which is taken back here before the padding is
  // added. An empty frame has no such gap, so one is added to cancel the subtraction, and it comes
  // out 12 rows high.
  int bottom = (item.children.empty() ? inner + ItemGap : inner) - ItemGap + FramePad;
  const int room = buttonTop_ - ButtonRoom;
  // The test compares addresses, which works because the items are passed by reference all the way
  // down from template_. With less room than the children need, the frame keeps its natural
  // height.
  if (&item == lastItem_ && room > bottom) {
    SpreadFrameChildren(starts, room - bottom);
    bottom = room;
  }
  frames_.push_back({left, top, right, bottom});
  return bottom;
}

// Child k moves by k + 1 of n + 1 shares, leaving equal space above, between and below: 30 extra
// rows and two children give shifts of 10 and 20. The last child's range runs to the end of the
// lists, so this must be called before anything after the frame is placed.
void TDialog::SpreadFrameChildren(const ItemStarts& starts, int extra) {
  const int n = static_cast<int>(starts.size());
  for (int k = 0; k < n; ++k) {
    const int shift = extra * (k + 1) / (n + 1);
    const auto [t0, p0] = starts[static_cast<std::size_t>(k)];
    for (std::size_t t = t0; t < texts_.size(); ++t)
      if (k + 1 == n || t < starts[static_cast<std::size_t>(k) + 1].first) texts_[t].at.y += shift;
    for (std::size_t p = p0; p < pictures_.size(); ++p)
      if (k + 1 == n || p < starts[static_cast<std::size_t>(k) + 1].second)
        pictures_[p].first.y += shift;
  }
}

// Both contentBottom_ and the right edge are exclusive, so content that just touches the button
// row or the client edge still fits.
bool TDialog::Fits() const {
  if (contentBottom_ > buttonTop_) return false;
  for (const PlacedText& t : texts_)
    if (TextWidth(t.text) > t.width || t.at.x < 0) return false;
  for (const auto& [at, picture] : pictures_)
    if (at.x < 0 || at.x + picture->Width() > ClientBounds().right) return false;
  return true;
}

void TDialog::CmOk() {
  CloseWindow();
}

const MessageTable& TDialog::GetMessageTable() const {
  // Built on the first call and then shared by all dialogs. It extends the TWindow table, so the
  // base window's bindings still apply.
  static const MessageTable table(TWindow::GetMessageTable(), {OnButton(IDOK, &TDialog::CmOk)});
  return table;
}

std::string TDialog::GetClassName() const {
  return "QuintaraDialog";
}

// Draws everything whatever area is asked for; the desktop's paint canvas is already clipped to
// the update region.
void TDialog::Paint(Canvas& dc, Rect) {
  SetTextColor(dc, Black);
  SetBkColor(dc, LightGrey);
  for (const PlacedText& t : texts_)
    TextOut(dc, t.at.x, t.at.y, t.text, static_cast<int>(t.text.size()));
  for (const auto& [at, picture] : pictures_)
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x) dc.Plot(at.x + x, at.y + y, picture->At(x, y));
  for (const Rect& r : frames_) {
    // The right and bottom edges are exclusive, so the one-pixel lines there are drawn at right -
    // 1 and bottom - 1.
    dc.FillRect({r.left, r.top, r.right, r.top + 1}, Black);
    dc.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, Black);
    dc.FillRect({r.left, r.top, r.left + 1, r.bottom}, Black);
    dc.FillRect({r.right - 1, r.top, r.right, r.bottom}, Black);
  }
}

bool ExecDialog(std::unique_ptr<TDialog> dialog) {
  // On refusal the dialog is freed when the parameter goes out of scope, and nothing has been
  // opened.
  if (dialog == nullptr || !dialog->HasTemplate() || dialog->GetDesktop() == nullptr) return false;
  // The desktop is fetched through dialog before the argument is moved from, an order the language
  // guarantees since C++17. Afterwards dialog is empty and the desktop owns the window.
  dialog->GetDesktop()->Open(std::move(dialog));
  return true;
}

namespace {

// Shortens the longest word of text in its middle to "..." (the font has no ellipsis glyph).
bool ShortenLongestWord(std::string* text) {
  std::size_t best = 0, bestLength = 0;
  for (std::size_t pos = 0; pos < text->size();) {
    const std::size_t start = text->find_first_not_of(' ', pos);
    if (start == std::string::npos) break;
    // When no space follows, find gives npos, the largest value, and min turns it into the end of
    // the text.
    const std::size_t end = std::min(text->find(' ', start), text->size());
    if (end - start > bestLength) {
      best = start;
      bestLength = end - start;
    }
    pos = end;
  }
  // From 8 characters on, at least 4 are replaced by 3, so each success shortens the text and the
  // caller's loop must end. A word of 40 shrinks to 23, 13, 9 and then 7, where it is left alone.
  if (bestLength < 8) return false;
  const std::size_t keep = bestLength / 4;  // a quarter at each end, so both ends stay readable
  text->replace(best + keep, bestLength - 2 * keep, "...");
  return true;
}

}  // namespace

bool MessageBox(TWindow* parent, std::string caption, std::string text) {
  // As wide as the text needs within the frame, as high as its wrapped lines need.
  const int maxWidth = FrameWidth - 80;
  // The whole text is measured as one line: 300 pixels ask for a width of 316, and the limits are
  // 200 and the frame width less 80.
  const int width = std::clamp(TextWidth(text) + 2 * Margin, 200, maxWidth);
  const int fixedHeight = TopMargin + 2 * ItemGap + ButtonHeight + BottomMargin;
  // Within the frame below a caption; a text too long even for that loses the middle of its
  // longest words.
  const int maxLines = (FrameHeight - 2 * CaptionHeight - fixedHeight) / FontCellHeight;
  int lines = static_cast<int>(WrapText(text, width - 2 * Margin).size());
  while (lines > maxLines && ShortenLongestWord(&text))
    lines = static_cast<int>(WrapText(text, width - 2 * Margin).size());
  const int height = TopMargin + lines * FontCellHeight + 2 * ItemGap + ButtonHeight + BottomMargin;
  DialogTemplate t;
  t.caption = std::move(caption);
  // Rounded up to whole units, so the layout never has less room than was measured here: a width
  // of 317 becomes 159 units, or 318 pixels.
  t.width = (width + DialogUnitX - 1) / DialogUnitX;
  t.height = (height + DialogUnitY - 1) / DialogUnitY;
  t.items = {DialogText(std::move(text)), DialogButton(IDOK, "OK")};
  return ExecDialog(std::make_unique<TDialog>(parent, std::move(t)));
}
