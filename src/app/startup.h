#pragma once
// The windows of the main program, in a fixed order (the start window first, the main window
// second): those seen or needed from start are created at start-up, the others (the dialogs and
// the page and table editors) the first time code uses them; all are destroyed when the program
// ends.

namespace Startup {

inline constexpr char16_t ApplicationTitle[] = u"QUORVALINE 3.0";

// Creates the windows needed from start in their order and installs how the others are made on
// first use; each window is hidden after creation.
void createWindows();
// Destroys the windows that exist in the reverse order and clears their globals.
void destroyWindows();
// The number of windows of the program, made at start or on first use.
int windowCount();

} // namespace Startup
