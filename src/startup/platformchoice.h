#pragma once

// Asks Qt for X11 before Wayland when the user has named no platform
// (QT_QPA_PLATFORM unset or empty) and an X display is named: on a Wayland
// desktop the window then goes through XWayland, where it keeps its place
// and outer size and the window manager draws its frame, and no notice about
// a missing Wayland plugin is printed. Where the X server cannot be reached
// Qt falls back to Wayland. A platform the user names, in the environment or
// with -platform, is used as given. Must run before the application object
// exists.
void PreferX11Platform();
