// The keyboard focus among a window's buttons: which one has it, whether its dotted mark shows,
// the Tab order, the button Space holds down, and the focus a covered window has again later.
//
// The ring counts in one window at a time; the desktop passes the window that has the focus, and
// a ring counting in another window has no button for it.
#pragma once

#include <vector>

class TButton;
class TWindow;

class FocusRing {
 public:
  // The focus window's focused button, or nullptr.
  TButton* Button(const TWindow* focus) const;
  // Whether its dotted mark shows: only once Tab has been used in that window, until the next
  // mouse press.
  bool MarkShown(const TWindow* focus) const { return shown_ && Button(focus) != nullptr; }

  // Tab (step 1) and Shift+Tab (-1): creation order, wrapping round; disabled buttons and buttons
  // hidden under another are passed by. The mark shows from then on.
  void Move(const TWindow* window, int step);
  // A click on a button moves the focus there; the mark stays as it was.
  void Clicked(const TButton* button);
  void HideMark() { shown_ = false; }
  // Nothing focused, no button held.
  void Reset();

  // Space on the focused button holds it down; its release gives it back to be pressed.
  void HoldSpace(const TWindow* focus);
  TButton* ReleaseSpace();
  bool SpaceHeld() const { return spaceHeld_ != nullptr; }

  // A window opens over `covered`, the focus window until now: it keeps its focus, or the button
  // being pressed when that button is its own (the window it opens hands the focus back to it).
  void Cover(const TWindow* covered);
  // The window on top again after a close has the focus it kept.
  void Uncover(const TWindow* focus);
  void Forget(const TWindow* closed);

  // While a button's press is handled: the button a window it opens remembers.
  class Pressing {
   public:
    Pressing(FocusRing& ring, TButton* button) : ring_(ring), previous_(ring.pressing_) {
      ring_.pressing_ = button;
    }
    ~Pressing() { ring_.pressing_ = previous_; }
    Pressing(const Pressing&) = delete;
    Pressing& operator=(const Pressing&) = delete;

   private:
    FocusRing& ring_;
    TButton* previous_;
  };

 private:
  struct Kept {
    const TWindow* window;
    int index;
    bool shown;
  };

  const TWindow* window_ = nullptr;  // the window whose button index_ counts
  int index_ = -1;
  bool shown_ = false;
  TButton* spaceHeld_ = nullptr;  // drawn pressed while Space is down; acts on its release
  TButton* pressing_ = nullptr;   // the button whose press is being handled
  std::vector<Kept> kept_;        // of the windows covered by another
};
