#pragma once

class QWidget;

// Whether the window manager tells how large the frame is that it drew
// around the window (_NET_FRAME_EXTENTS on X11). Where it does not, Qt takes
// the frame from the window the manager put around ours, and that may hold
// invisible margins too (weston's shadows under XWayland). False before the
// window exists on the screen and on platforms other than X11.
bool FrameExtentsReported(const QWidget *window);
