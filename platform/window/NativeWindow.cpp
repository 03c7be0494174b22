#include "platform/window/NativeWindow.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {
namespace {

// Qt's connection to the X server, when it runs on X.
xcb_connection_t* xConnection() {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Looks at the X events before Qt does, for the map of one window.
class MapWatch : public QObject, public QAbstractNativeEventFilter {
public:
    MapWatch(QWindow& window, QObject& owner, std::function<void()> mapped)
        : QObject(&owner), m_window(&window), m_mapped(std::move(mapped)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~MapWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || !m_window || !m_window->handle())
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            return false;
        const auto* map = static_cast<const xcb_map_notify_event_t*>(message);
        if (map->window == xcb_window_t(m_window->winId()))
            QMetaObject::invokeMethod(this, m_mapped, Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWindow> m_window;
    std::function<void()> m_mapped;
};

} // namespace

void SetTransientParentInPlace(QWindow& window, QWindow& parent) {
    window.setTransientParent(&parent);
    xcb_connection_t* connection = xConnection();
    // Windows without a native window yet get the property when Qt shows them.
    if (!connection || !window.handle() || !parent.handle())
        return;
    const auto parentWindow = xcb_window_t(parent.winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parentWindow);
    xcb_flush(connection);
}

void MapAgain(QWindow& window) {
    xcb_connection_t* connection = xConnection();
    if (!connection || !window.handle() || !window.isVisible())
        return;
    // For a window it manages and shows, the window manager takes the request
    // as nothing new; one it lost gets managed and mapped again.
    xcb_map_window(connection, xcb_window_t(window.winId()));
    xcb_flush(connection);
}

bool IsMappedNow(QWindow& window) {
    xcb_connection_t* connection = xConnection();
    if (!connection || !window.handle())
        return window.isVisible();
    // A request to map a window goes to the window manager, which maps it
    // once it manages it; until then the window is not viewable.
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, xcb_window_t(window.winId())), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

QObject* WatchMapped(QWindow& window, QObject& owner, std::function<void()> mapped) {
    return new MapWatch(window, owner, std::move(mapped));
}

} // namespace platform
