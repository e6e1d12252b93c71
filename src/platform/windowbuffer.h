#pragma once
// The pixel buffer of a top-level window, made and brought into memory before the window's first
// paint. A fresh buffer's memory arrives page by page as the first paint touches it, one fault per
// page, which for a maximised main window is thousands of faults; asked for in one go, the system
// brings the whole buffer in at a fraction of that cost.

class QWidget;

namespace WindowBuffer {

// Sizes the shown window's buffer to the window and brings its memory in. Does nothing for a
// window not shown yet, a window system that gives no buffer in memory, or a system that cannot
// bring memory in ahead; the paint then touches the pages as before.
void prepare(QWidget *window);

} // namespace WindowBuffer
