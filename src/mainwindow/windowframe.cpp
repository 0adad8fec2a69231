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

} // namespace

bool FrameExtentsReported(const QWidget *window)
{
    // The offscreen platform offers the X11 interface too, without a server.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    // winId() would make the native window before its time.
    if (!connection || !window->windowHandle() || !window->windowHandle()->handle())
        return false;
    static constexpr char kName[] = "_NET_FRAME_EXTENTS";
    const TReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::strlen(kName), kName), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const TReply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, xcb_window_t(window->winId()), atom->atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // Left, right, top and bottom.
    return property && property->format == 32 && xcb_get_property_value_length(property.get()) == 16;
}
