#pragma once
// Whether the user has left a control. Tab, Backtab, a click on another control of the window, a
// shortcut or the program moving the focus leave it. A message box, a menu or another window that
// takes the focus for a while does not: the focus comes back to the control as it was, so what
// the user is typing there stays as typed and is not tidied up behind their back.
//
//   if (FocusLeave::leaves(event)) // in an event filter of the edit
//       tidy(edit);
//   if (!FocusLeave::isIn(edit)) edit->setText(applied);

class QEvent;
class QWidget;

namespace FocusLeave {

// True for a focus-out that takes the user out of the control; false for any other event.
bool leaves(const QEvent *event);
// True while the user is in the control: it has the focus, or it gets it back as soon as its
// window is active again.
bool isIn(const QWidget *control);

} // namespace FocusLeave
