/*
 * Lets tests read and steer what the X server and its window manager hold for this program's
 * windows, mostly over the xcb connection Qt already has open. The helpers in the anonymous
 * namespace find that connection, intern atoms, name the first screen's root and read window-list
 * properties, with each reply freed through ReplyPtr. Requests to the window manager go out as
 * 32-bit client messages sent to the root window and are flushed at once. Functions that use Qt's
 * connection do nothing, or return 0, false or an empty value, when Qt is not on the xcb platform.
 * OtherClientWindow opens a connection of its own instead.
 */
#include "tests/support/X11Probe.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace x11probe {
namespace {

// xcb allocates each reply with malloc and leaves freeing it to the caller, so this deleter lets a
// unique_ptr free replies on every return path.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// nativeInterface gives null when the application is not running on xcb, and this then returns
// null, which every caller checks first.
xcb_connection_t* connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// With only_if_exists 0 the server creates the atom when it is missing; the call blocks for the
// reply, and a failed request gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Takes the root of the first screen in the setup data, with no count check.
xcb_window_t rootOf(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// A request to the window manager: a client message to the root window.
// It names the window it is about; one about the screen names the root.
void askWindowManager(const char* type, WId window, std::initializer_list<uint32_t> data) {
    xcb_connection_t* c = connection();
    if (!c)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    // Passing 0 as the window makes the message about the screen itself, so it names the root.
    message.window = window != 0 ? xcb_window_t(window) : rootOf(c);
    message.type = atom(c, type);
    // The values fill data32 from its first slot; slots not given stay zero from the
    // value-initialisation above.
    std::copy(data.begin(), data.end(), message.data.data32);
    // Propagate is 0 and the root is the destination with the substructure redirect and notify
    // masks, which is how a window manager expects such requests to reach it.
    xcb_send_event(c, 0, rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

// The 32-bit window values of a property, in their order.
QList<WId> windowsOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    // The long length counts 32-bit units, so at most 4096 windows are read; a missing property
    // comes back with format 0 and gives an empty list.
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    QList<WId> windows;
    if (!reply || reply->format != 32)
        return windows;
    const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so dividing by 4 gives the number of 32-bit window ids.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        windows.append(values[i]);
    return windows;
}

} // namespace

QList<WId> stacking() {
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    return windowsOf(c, rootOf(c), atom(c, "_NET_CLIENT_LIST_STACKING"));
}

WId transientFor(WId window) {
    xcb_connection_t* c = connection();
    if (!c)
        return 0;
    const QList<WId> named = windowsOf(c, xcb_window_t(window), XCB_ATOM_WM_TRANSIENT_FOR);
    // value(0) gives 0 when the property is missing or holds no window.
    return named.value(0);
}

bool viewable(WId window) {
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const ReplyPtr<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, xcb_window_t(window)), nullptr));
    // A failed request, for example for a destroyed window, gives a null reply and so false.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

void withdraw(WId window) {
    xcb_connection_t* c = connection();
    if (!c)
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Unmapping alone would leave the window managed; the synthetic UnmapNotify sent to the root
    // below is what marks the window as withdrawn.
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
    // A widget without a native window yet has no windowHandle, and then 0 comes back.
    return widget.windowHandle() ? widget.windowHandle()->winId() : 0;
}

bool stackedAbove(const QWidget& upper, const QWidget& lower) {
    return stackedAbove(nativeWindow(upper), nativeWindow(lower));
}

// Both windows must be in the list, which runs bottom first; with an order of {A, B, C},
// stackedAbove(C, A) finds indexes 2 and 0 and returns true.
bool stackedAbove(WId upper, WId lower) {
    const QList<WId> order = stacking();
    const qsizetype up = order.indexOf(upper);
    const qsizetype low = order.indexOf(lower);
    return up >= 0 && low >= 0 && up > low;
}

void switchToDesktop(int desktop) {
    // The data are the desktop index and the timestamp.
    askWindowManager("_NET_CURRENT_DESKTOP", 0, {uint32_t(desktop), XCB_CURRENT_TIME});
}

void activate(WId window) {
    // As a pager asks (source 2), which the window manager never refuses.
    askWindowManager("_NET_ACTIVE_WINDOW", window, {2, XCB_CURRENT_TIME, 0});
}

void minimise(WId window) {
    const uint32_t iconicState = 3;
    askWindowManager("WM_CHANGE_STATE", window, {iconicState});
}

void setName(WId window, const QString& name) {
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // The property is written as 8-bit UTF8_STRING data, its length being the byte count of the
    // UTF-8 text.
    const QByteArray utf8 = name.toUtf8();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window), atom(c, "_NET_WM_NAME"),
                        atom(c, "UTF8_STRING"), 8, uint32_t(utf8.size()), utf8.constData());
    xcb_flush(c);
}

QString visibleName(WId window) {
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    // The request asks for up to 1024 32-bit units, so a longer name comes back cut; a missing
    // property has format 0 and gives an empty string.
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, xcb_window_t(window), atom(c, "_NET_WM_VISIBLE_NAME"),
                         atom(c, "UTF8_STRING"), 0, 1024),
        nullptr));
    if (!reply || reply->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

// A null display name makes xcb use the DISPLAY environment variable; on a failed connection the
// constructor returns with m_window still 0, so id() is 0.
OtherClientWindow::OtherClientWindow() : m_connection(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const xcb_window_t window = xcb_generate_id(m_connection);
    const uint32_t background = screen->white_pixel;
    // A 300 by 200 window at the root's origin with a white background, so it has something to
    // draw when mapped.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      &background);
    const char title[] = "another program";
    // sizeof title counts the terminating NUL, which the property leaves out.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, sizeof title - 1, title);
    xcb_map_window(m_connection, window);
    xcb_flush(m_connection);
    m_window = window;
}

OtherClientWindow::~OtherClientWindow() {
    // Disconnecting ends this client, and the server then frees the window it created.
    xcb_disconnect(m_connection);
}

QRect outerRect(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !viewable(window))
        return {};
    const xcb_window_t root = rootOf(c);
    // Up to the window whose parent is the root: the window manager's frame.
    auto top = xcb_window_t(window);
    // Each step asks for the parent; the walk stops at the child of the root, or at the root
    // itself, whose parent is NONE.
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
    // The size adds the border on both sides: x 10, y 20, width 300, height 200 and border 1 give
    // 10, 20, 302, 202.
    return {geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border};
}

QRect windowRect(WId window) {
    xcb_connection_t* c = connection();
    if (!c || !viewable(window))
        return {};
    // Translating the window's own (0, 0) into root coordinates gives the corner inside its
    // border, wherever it sits in the frame.
    const ReplyPtr<xcb_translate_coordinates_reply_t> corner(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window), rootOf(c), 0, 0), nullptr));
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window)), nullptr));
    if (!corner || !geometry)
        return {};
    return {corner->dst_x, corner->dst_y, geometry->width, geometry->height};
}

void closeThroughWindowManager(WId window) {
    // The data are the timestamp and source 2.
    askWindowManager("_NET_CLOSE_WINDOW", window, {XCB_CURRENT_TIME, 2});
}

void maximiseThroughWindowManager(WId window, bool maximised) {
    // The connection is needed here already, since the two state atoms are interned before the
    // message is built.
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // _NET_WM_STATE_ADD or _REMOVE, both directions, from a pager (2).
    askWindowManager("_NET_WM_STATE", window,
                     {maximised ? 1u : 0u, atom(c, "_NET_WM_STATE_MAXIMIZED_VERT"),
                      atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0});
}

} // namespace x11probe
