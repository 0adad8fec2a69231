#pragma once

#include <QMargins>
#include <QSize>

#include <optional>

class QByteArray;
class QWidget;

// The frame the window manager says it drew around the window
// (_NET_FRAME_EXTENTS on X11), in the screen's pixels. Where it says nothing,
// Qt takes the frame from the window the manager put around ours, and that
// may hold invisible margins too (weston's shadows under XWayland). Nothing
// before the window exists on the screen and on platforms other than X11.
std::optional<QMargins> ReportedFrameExtents(const QWidget *window);

// Whether a native event of the window is the window manager changing the
// extents it reports; they may come after Qt has seen the frame, with no
// move or resize to tell.
bool IsFrameExtentsChange(const QByteArray &eventType, void *message);

// Gives the window's client area this size in the screen's pixels, which at
// a fractional scale Qt's device-independent sizes cannot all express. False
// where it cannot (as for ReportedFrameExtents).
bool ResizeInScreenPixels(QWidget *window, QSize pixels);
