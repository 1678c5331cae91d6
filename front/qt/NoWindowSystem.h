#pragma once

namespace pelorin {

// What the user is told when Qt can open no window system at all.
inline constexpr const char* kNoWindowSystem =
    "Pelorin needs an X11 display or Qt's Wayland support (Debian package qt6-wayland), "
    "and could open neither.";

// Qt meets a session with no window system it can open (no X11 display, no
// Wayland compositor, or no Qt platform plugin for it) with a fatal message
// that advises reinstalling, and then aborts with a core dump; started from a
// menu, the user sees nothing. Installed before the QApplication is made, this
// turns that one message into kNoWindowSystem on standard error and through
// the desktop's notifier (notify-send) or, failing that, an X11 dialog
// (xmessage), and ends the program with status 1. Every other message passes
// as before.
void reportMissingWindowSystem();

}  // namespace pelorin
