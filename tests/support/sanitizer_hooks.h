#pragma once
// The sanitizers' settings of every test program, built in so that they hold however the program
// is started (ctest, by hand, as a child of a test). Include in exactly one file of a program:
// its main.

// Leaks inside the system libraries (fonts, Qt's own caches, X and D-Bus) that the tests cannot
// free are not reported.
extern "C" __attribute__((weak)) const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Core\n"
           "leak:libQt6Widgets\n"
           "leak:libglib\n"
           "leak:libdbus\n"
           "leak:libX11\n"
           "leak:libxcb\n";
}

// Qt's libraries and ours share a few inline symbols that the ODR check would report.
// The leak check does not follow __tls_get_addr: for a thread-local block it cannot place, it
// guesses an old glibc's block header and may read garbage as the block's bounds and crash at
// exit ("Tracer caught signal 11"), depending on where the heap put that block. The blocks are
// heap memory reached from the thread's vector of them, so the check still finds what they hold.
extern "C" __attribute__((weak)) const char *__asan_default_options()
{
    return "detect_leaks=1:detect_odr_violation=0:intercept_tls_get_addr=0";
}
