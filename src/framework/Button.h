// Push buttons: the classic raised button composed over its window's client area.
//
// Made with TWindow::AddButton; the window owns it. It looks pressed while the left button is
// held on it and delivers its press (MessageKind::Button, its id) to its window when the button
// is released inside it; a release outside does nothing. A disabled button drops input.
#pragma once

#include <string>

#include "canvas/Canvas.h"
#include "canvas/Surface.h"

class TWindow;

class TButton {
 public:
  TButton(TWindow* parent, int id, std::string caption, int x, int y, int w, int h,
          bool isDefault = false);

  TWindow* Parent() const { return parent_; }
  int Id() const { return id_; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }
  // In client coordinates of the window.
  Rect Bounds() const { return bounds_; }
  bool IsDefault() const { return isDefault_; }
  bool Enabled() const { return enabled_; }
  void Enable(bool enabled) { enabled_ = enabled; }
  // Drawn pushed in: the left button is held down on it.
  bool Pressed() const { return pressed_; }
  // The desktop holds it pressed while the mouse or Space is down on it.
  void SetPressed(bool pressed) { pressed_ = pressed; }

  // Draws the button on dc, whose coordinates are the window's client coordinates.
  void Draw(Canvas& dc) const;
  // The keyboard focus mark: a dotted rectangle inside the bevel, around the caption's face.
  void DrawFocus(Canvas& dc) const;

 private:
  TWindow* parent_;
  int id_;
  std::string caption_;
  Rect bounds_;
  bool isDefault_;
  bool enabled_ = true;
  bool pressed_ = false;
};
