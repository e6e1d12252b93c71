#pragma once
// The lock of the editing windows while a send runs: a locked window takes no input, and the
// control that had its focus gets it back when the window is unlocked, so the user goes on where
// they were (a number edit being typed in shows its stored value once its window is locked).
// Disabling a window alone drops its focus control, and the next click on its background would
// put the focus on its first control.
//
//   WindowLock::lock(ProForm);    // before the send's first wait
//   WindowLock::unlock(ProForm);  // when it has ended

class QWidget;

namespace WindowLock {

// Disables the window, remembering its focus control; nothing for a window locked already.
void lock(QWidget *window);
// Enables the window and gives the remembered control the focus back (it becomes the control
// that has the focus once the window is active again).
void unlock(QWidget *window);

} // namespace WindowLock
