#pragma once
// The windows of the main program, created once at start-up in a fixed order (the start window
// first, the main window second) and destroyed when the program ends.

namespace Startup {

inline constexpr char16_t ApplicationTitle[] = u"QUORVALINE 3.0";

// Creates the 35 windows in their order; each is hidden after creation.
void createWindows();
// Destroys them in the reverse order and clears their globals.
void destroyWindows();
// The number of windows createWindows() makes.
int windowCount();

} // namespace Startup
