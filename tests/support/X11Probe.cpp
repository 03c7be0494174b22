#include "tests/support/X11Probe.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace x11probe {
namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_connection_t* connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The 32-bit window values of a property, in their order.
QList<WId> windowsOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    QList<WId> windows;
    if (!reply || reply->format != 32)
        return windows;
    const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        windows.append(values[i]);
    return windows;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// A request to the window manager about `window`, as a pager or the
// window's own decorations make it.
void tellWindowManager(xcb_connection_t* c, xcb_window_t window, const char* message,
                       const std::array<uint32_t, 5>& data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(c, message);
    std::copy(data.cbegin(), data.cend(), event.data.data32);
    xcb_send_event(c, 0, rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

} // namespace

QList<WId> stacking() {
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    const char name[] = "_NET_CLIENT_LIST_STACKING";
    const ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    return windowsOf(c, root, atom->atom);
}

WId transientFor(WId window) {
    xcb_connection_t* c = connection();
    if (!c)
        return 0;
    const QList<WId> named = windowsOf(c, xcb_window_t(window), XCB_ATOM_WM_TRANSIENT_FOR);
    return named.value(0);
}

bool viewable(WId window) {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const ReplyPtr<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, xcb_window_t(window)), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

void withdraw(WId window) {
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_unmap_window(c, xcb_window_t(window));
    // The window manager lets go of a client that says it withdraws.
    xcb_unmap_notify_event_t notify{};
    notify.response_type = XCB_UNMAP_NOTIFY;
    notify.event = root;
    notify.window = xcb_window_t(window);
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(c);
}

WId nativeWindow(const QWidget& widget) {
    return widget.windowHandle() ? widget.windowHandle()->winId() : 0;
}

bool stackedAbove(const QWidget& upper, const QWidget& lower) {
    const QList<WId> order = stacking();
    const qsizetype up = order.indexOf(nativeWindow(upper));
    const qsizetype low = order.indexOf(nativeWindow(lower));
    return up >= 0 && low >= 0 && up > low;
}

QRect outerRect(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !viewable(window))
        return {};
    const xcb_window_t root = rootOf(c);
    // Up to the window whose parent is the root: the window manager's frame.
    auto top = xcb_window_t(window);
    for (;;) {
        const ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
        if (!tree)
            return {};
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            break;
        top = tree->parent;
    }
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr));
    if (!geometry)
        return {};
    // The position is the outer corner of the window's border; the size
    // leaves the border out.
    const int border = geometry->border_width;
    return {geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border};
}

QRect windowRect(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !viewable(window))
        return {};
    const ReplyPtr<xcb_translate_coordinates_reply_t> corner(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window), rootOf(c), 0, 0), nullptr));
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window)), nullptr));
    if (!corner || !geometry)
        return {};
    return {corner->dst_x, corner->dst_y, geometry->width, geometry->height};
}

void closeThroughWindowManager(WId window) {
    if (xcb_connection_t* c = connection())
        tellWindowManager(c, xcb_window_t(window), "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2});
}

void maximiseThroughWindowManager(WId window, bool maximised) {
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // _NET_WM_STATE_ADD or _REMOVE, both directions, from a pager (2).
    tellWindowManager(c, xcb_window_t(window), "_NET_WM_STATE",
                      {maximised ? 1u : 0u, atom(c, "_NET_WM_STATE_MAXIMIZED_VERT"),
                       atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0});
}

} // namespace x11probe
