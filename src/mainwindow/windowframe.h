#pragma once

#include <QMargins>
#include <QSize>

#include <optional>

class QByteArray;
class QWidget;

// A window's outer size, frame and title bar included, kept what the program
// or the user made it while the window manager frames the window, frames it
// anew (another theme, another manager) or reports its frame late.
//
// The frame the manager reports drawing (_NET_FRAME_EXTENTS on X11) is in
// the screen's pixels. Where it reports none, Qt takes the frame from the
// window the manager put around ours, and that may hold invisible margins
// too (weston's shadows under XWayland). Nothing is reported before the
// window exists on the screen, nor on platforms other than X11.
class TWindowFrame
{
public:
    explicit TWindowFrame(QWidget *window) : m_window(window) {}

    // Gives the window this outer height at its outer width as it stands.
    // `least` is the client size that shows every control of the state the
    // height is for.
    void setOuterHeight(int height, QSize least);
    // Gives the window back its outer size if the frame changed since it was
    // last worked out (for `least`, as above).
    void keepOuterSize(QSize least);
    // Whether a native event of the window is the window manager changing
    // the extents it reports; they may come after Qt has seen the frame,
    // with no move or resize to tell.
    bool isExtentsChange(const QByteArray &eventType, void *message);

private:
    QMargins currentFrame() const;
    std::optional<QMargins> reportedExtents();
    // The outer size, frame included, in the window's pixels, with this
    // frame (and these extents, where they are reported).
    QSize outerSize(QMargins frame, std::optional<QMargins> extents) const;
    // Gives the window that outer size: in the screen's pixels rounded once
    // where the window manager reports its frame; otherwise never below
    // `least`.
    void resizeOuter(QSize outer, QSize least);
    quint32 extentsAtom();

    QWidget *m_window;
    // Asked of the X server once: every property change of the window is
    // checked against it.
    quint32 m_extentsAtom = 0;
    // The frame the window's size was last worked out with, and the extents
    // the window manager reported then.
    QMargins m_frame;
    std::optional<QMargins> m_extents;
    // The outer size the program last gave the window.
    QSize m_outer;
};
