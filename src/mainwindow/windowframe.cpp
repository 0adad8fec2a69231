#include "windowframe.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct TFreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};

template <typename Reply>
using TReply = std::unique_ptr<Reply, TFreeReply>;

// The window's X connection, or null.
xcb_connection_t *x11Connection(const QWidget *window)
{
    // The offscreen platform offers the X11 interface too, without a server.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // winId() would make the native window before its time.
    if (!x11 || !window->windowHandle() || !window->windowHandle()->handle())
        return nullptr;
    return x11->connection();
}

// At a fractional scale Qt gives the window manager a size increment of one
// pixel scaled and rounded (two screen pixels at 1.5 and at 2), and the
// manager would round every size asked for to whole steps from the base
// size. The window takes any size: the increment goes, and the base, which
// means nothing without it, with it.
void dropSizeSteps(xcb_connection_t *connection, xcb_window_t window)
{
    const TReply<xcb_get_property_reply_t> hints(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
        nullptr));
    if (!hints || hints->format != 32 || xcb_get_property_value_length(hints.get()) != 18 * 4)
        return;
    quint32 fields[18];
    std::memcpy(fields, xcb_get_property_value(hints.get()), sizeof fields);
    constexpr quint32 kResizeIncrement = 1u << 6;
    constexpr quint32 kBaseSize = 1u << 8;
    if ((fields[0] & (kResizeIncrement | kBaseSize)) == 0)
        return;
    fields[0] &= ~(kResizeIncrement | kBaseSize);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        18, fields);
}

// Gives the window's client area this size in the screen's pixels, which at
// a fractional scale Qt's device-independent sizes cannot all express. False
// where there is no X server to ask.
bool resizeInScreenPixels(QWidget *window, QSize pixels)
{
    xcb_connection_t *connection = x11Connection(window);
    if (!connection || pixels.isEmpty())
        return false;
    dropSizeSteps(connection, xcb_window_t(window->winId()));
    const quint32 values[] = {quint32(pixels.width()), quint32(pixels.height())};
    xcb_configure_window(connection, xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(connection);
    return true;
}

} // namespace

quint32 TWindowFrame::extentsAtom()
{
    if (m_extentsAtom != XCB_ATOM_NONE)
        return m_extentsAtom;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return XCB_ATOM_NONE;
    // Made if no window manager has made it yet, so that the answer can be
    // kept: the name stays the same atom for as long as the server runs.
    static constexpr char kName[] = "_NET_FRAME_EXTENTS";
    const TReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName), nullptr));
    m_extentsAtom = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    return m_extentsAtom;
}

bool TWindowFrame::isExtentsChange(const QByteArray &eventType, void *message)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const quint32 atom = extentsAtom();
    return atom != XCB_ATOM_NONE && reinterpret_cast<const xcb_property_notify_event_t *>(event)->atom == atom;
}

std::optional<QMargins> TWindowFrame::reportedExtents()
{
    // A window manager frames a window once it is mapped; asking before would
    // only hold up the window's first showing by a trip to the X server.
    xcb_connection_t *connection = m_window->isVisible() ? x11Connection(m_window) : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_atom_t atom = extentsAtom();
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    const TReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, xcb_window_t(m_window->winId()), atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16)
        return std::nullopt;
    // Left, right, top and bottom.
    const auto *sides = static_cast<const quint32 *>(xcb_get_property_value(property.get()));
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

QMargins TWindowFrame::currentFrame() const
{
    const QRect outer = m_window->frameGeometry();
    const QRect client = m_window->geometry();
    return {client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
            outer.bottom() - client.bottom()};
}

void TWindowFrame::setOuterHeight(int height, QSize least)
{
    m_frame = currentFrame();
    m_extents = reportedExtents();
    m_outer = QSize(outerSize(m_frame, m_extents).width(), height);
    resizeOuter(m_outer, least);
}

QSize TWindowFrame::outerSize(QMargins frame, std::optional<QMargins> extents) const
{
    if (!extents)
        return m_window->size().grownBy(frame);
    // From the screen's pixels: Qt's rounded frame and client would each add
    // their own rounding.
    const qreal scale = m_window->devicePixelRatioF();
    return QSize(qRound((m_window->width() * scale + extents->left() + extents->right()) / scale),
                 qRound((m_window->height() * scale + extents->top() + extents->bottom()) / scale));
}

void TWindowFrame::resizeOuter(QSize outer, QSize least)
{
    const std::optional<QMargins> extents = reportedExtents();
    const qreal scale = m_window->devicePixelRatioF();
    // At a fractional scale Qt rounds the frame and the client area each to
    // whole device-independent pixels, and the outer size misses by one or
    // two screen pixels.
    if (extents && scale != 1.0
        && resizeInScreenPixels(
            m_window, QSize(qRound(outer.width() * scale), qRound(outer.height() * scale)).shrunkBy(*extents)))
        return;
    QSize client = outer.shrunkBy(currentFrame());
    // What Qt counts as frame where it is not reported may be partly
    // invisible shadow, and the window would shrink to less than its
    // controls need.
    if (!extents)
        client = client.expandedTo(least);
    m_window->resize(client);
}

void TWindowFrame::keepOuterSize(QSize least)
{
    // The outer size stays what it was, so the window's width and the
    // state's height count frame and title bar; a size the user dragged is
    // kept the same way.
    const QMargins frame = currentFrame();
    const std::optional<QMargins> extents = reportedExtents();
    if (frame == m_frame && extents == m_extents)
        return;
    // Before the first frame the size is the program's, whatever the window
    // manager made of it (Qt's size steps at a fractional scale round it).
    const bool firstFrame = m_frame.isNull() && !m_extents;
    const QSize outer = firstFrame ? m_outer : outerSize(m_frame, m_extents);
    m_frame = frame;
    m_extents = extents;
    resizeOuter(outer, least);
}
