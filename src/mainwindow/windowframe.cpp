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

// Qt asks the window manager for sizes in steps of the scale rounded (two
// pixels at 1.5 and at 2) from a base of minus that: the manager would round
// every size asked for to such a step. The window takes any size.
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

xcb_atom_t frameExtentsAtom(xcb_connection_t *connection)
{
    static constexpr char kName[] = "_NET_FRAME_EXTENTS";
    const TReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(kName), kName), nullptr));
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

bool IsFrameExtentsChange(const QByteArray &eventType, void *message)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    return connection
           && reinterpret_cast<const xcb_property_notify_event_t *>(event)->atom == frameExtentsAtom(connection);
}

std::optional<QMargins> ReportedFrameExtents(const QWidget *window)
{
    // A window manager frames a window once it is mapped; asking before would
    // only hold up the window's first showing by a trip to the X server.
    xcb_connection_t *connection = window->isVisible() ? x11Connection(window) : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_atom_t atom = frameExtentsAtom(connection);
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    const TReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, xcb_window_t(window->winId()), atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16)
        return std::nullopt;
    // Left, right, top and bottom.
    const auto *sides = static_cast<const quint32 *>(xcb_get_property_value(property.get()));
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

bool ResizeInScreenPixels(QWidget *window, QSize pixels)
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
