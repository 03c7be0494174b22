#pragma once
// What the X server and its window manager make of this program's windows,
// read through Qt's own connection to the server. For tests that run on the
// X platform (XvfbSession); elsewhere every answer is empty.

#include <QList>
#include <QRect>
#include <QString>
#include <QtGui/qwindowdefs.h>

class QWidget;
struct xcb_connection_t;

namespace x11probe {

// The windows the window manager manages, bottom first
// (_NET_CLIENT_LIST_STACKING on the root window).
QList<WId> stacking();
// The window that `window`'s WM_TRANSIENT_FOR names; 0 when none.
WId transientFor(WId window);
// Whether `window` is mapped and viewable.
bool viewable(WId window);
// Takes `window` off the screen behind Qt's back, as a window manager that
// lost it would leave it: unmapped and withdrawn, while Qt counts it visible.
void withdraw(WId window);

// The native window a widget has now. QWidget::winId() keeps the first one
// when Qt replaces it (new window flags); the widget's QWindow knows.
WId nativeWindow(const QWidget& widget);
// Whether the window manager stacks `upper` above `lower`.
bool stackedAbove(const QWidget& upper, const QWidget& lower);
bool stackedAbove(WId upper, WId lower);

// What a pager, a task bar or a title bar asks of the window manager, asked
// through Qt's connection: a desktop made the current one (counted from 0),
// a window activated (raised, and restored when minimised), a window
// minimised.
void switchToDesktop(int desktop);
void activate(WId window);
void minimise(WId window);

// Names `window` (_NET_WM_NAME) through Qt's connection, and the name the
// window manager shows for it (_NET_WM_VISIBLE_NAME), which it writes once
// it has handled the change: once it reads the new name, the window manager
// has handled every request this process sent before.
void setName(WId window, const QString& name);
QString visibleName(WId window);

// A plain window of another X client, on a connection of its own: to the
// window manager, another program's window. Mapped when made.
class OtherClientWindow {
public:
    OtherClientWindow();
    ~OtherClientWindow();
    OtherClientWindow(const OtherClientWindow&) = delete;
    OtherClientWindow& operator=(const OtherClientWindow&) = delete;

    WId id() const { return m_window; }

private:
    xcb_connection_t* m_connection = nullptr;
    WId m_window = 0;
};

// Where `window` shows on the screen with the frame the window manager puts
// around it: the rectangle of its top-level ancestor (the window manager's
// frame window; the window itself when nothing framed it), in root
// coordinates, borders included. Empty when the window is not viewable.
QRect outerRect(WId window);
// The window's own area in root coordinates, inside the window manager's
// frame; empty when the window is not viewable.
QRect windowRect(WId window);
// Asks the window manager to close `window`, as its close box does.
void closeThroughWindowManager(WId window);
// Asks the window manager to maximise `window` or to restore it, as its
// maximise button does.
void maximiseThroughWindowManager(WId window, bool maximised);

} // namespace x11probe
