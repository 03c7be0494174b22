#include "core/Form.h"

#include "connection/frm_main.h"
#include "core/Program.h"
#include "platform/window/NativeWindow.h"
#include "platform/window/Twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWindow>

#include <algorithm>
#include <utility>

using namespace platform;

Form::Form(Program& program, Kind kind, const QString& tag)
    : QWidget(nullptr, kind == Kind::Dialog ? Qt::Dialog : Qt::Widget), m_program(program),
      m_kind(kind), m_tag(tag) {
    m_hwnd = CreatePlatformWindow(this);
    m_program.addForm(this);
}

Form::~Form() {
    m_program.removeForm(this);
    // Unloading the form takes its frame window with it, unless that window is
    // what is taking the form down.
    if (QMdiSubWindow* sub = subWindow())
        sub->deleteLater();
}

void Form::Unload() {
    const bool open = m_program.forms().contains(this);
    Hide();
    m_program.removeForm(this);
    m_program.addUnloading(this);
    deleteLater();
    if (open)
        emit unloaded();
}

void Form::Form_QueryUnload(int& Cancel, int UnloadMode) {
    Q_UNUSED(Cancel);
    Q_UNUSED(UnloadMode);
    Unload();
}

void Form::requestClose(int unloadMode) {
    int cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (!cancel && m_program.forms().contains(this))
        Unload();
}

void Form::closeEvent(QCloseEvent* event) {
    // The form decides; an MDI child's frame window asks its form first and
    // stays when the form refuses.
    event->ignore();
    requestClose(vbFormControlMenu);
}

QString Form::Caption() const {
    return windowWidget()->windowTitle();
}

void Form::setCaption(const QString& caption) {
    setWindowTitle(caption);
    if (m_subWindow)
        m_subWindow->setWindowTitle(caption);
}

void Form::attachToFrame() {
    QMdiArea* area = m_program.mainFrame().mdiArea();
    QMdiSubWindow* sub = area->addSubWindow(this);
    sub->setWindowTitle(windowTitle());
    sub->setGeometry(firstPlaceInFrame());
    m_subWindow = sub;
}

QRect Form::firstPlaceInFrame() const {
    const QSize frame = m_program.mainFrame().place().size();
    return {TwipsToPixelsX(100), TwipsToPixelsY(100), frame.width() * 85 / 100,
            frame.height() * 75 / 100};
}

void Form::Show() {
    if (m_kind == Kind::MdiChild && !m_subWindow) {
        attachToFrame();
        m_program.mainFrame().show();
    }
    QWidget* w = windowWidget();
    QWidget::show();
    w->show();
    if (QMdiSubWindow* sub = subWindow())
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        w->activateWindow();
}

void Form::Hide() {
    windowWidget()->hide();
}

bool Form::Visible() const {
    return windowWidget()->isVisible();
}

void Form::ZOrder() {
    QWidget* w = windowWidget();
    w->raise();
    if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
}

QWidget* Form::windowWidget() const {
    if (m_subWindow)
        return m_subWindow.data();
    return const_cast<Form*>(this);
}

int Form::WindowState() const {
    const Qt::WindowStates s = windowWidget()->windowState();
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void Form::setWindowState(int state) {
    QWidget* w = windowWidget();
    switch (state) {
    case vbMinimized:
        w->setWindowState((w->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        break;
    case vbMaximized:
        w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
}

void Form::Move(int left, int top, int width, int height) {
    const QRect now = place();
    setPlace({left >= 0 ? TwipsToPixelsX(left) : now.x(), top >= 0 ? TwipsToPixelsY(top) : now.y(),
              width >= 0 ? TwipsToPixelsX(width) : now.width(),
              height >= 0 ? TwipsToPixelsY(height) : now.height()});
}

int Form::Left() const {
    return PixelsToTwipsX(place().x());
}
int Form::Top() const {
    return PixelsToTwipsY(place().y());
}
int Form::Width() const {
    return PixelsToTwipsX(place().width());
}
int Form::Height() const {
    return PixelsToTwipsY(place().height());
}

// The place on the screen -------------------------------------------------------

bool Form::isDesktopWindow() const {
    return m_subWindow == nullptr && isWindow();
}

QRect Form::place() const {
    if (!isDesktopWindow())
        return windowWidget()->geometry();
    // Until the window manager framed the window, where it was put.
    if (m_unframedPlace)
        return *m_unframedPlace;
    if (const auto shown = shownExtents())
        return geometry().marginsAdded(*shown);
    // Qt's own position of a window is its frame's corner: it holds where
    // the window was put until the window manager tells more.
    return {pos(), size().grownBy(unshownExtents())};
}

void Form::setPlace(const QRect& place) {
    if (!isDesktopWindow()) {
        windowWidget()->setGeometry(place);
        return;
    }
    if (!isMaximized() && !isFullScreen())
        m_normalPlace = place;
    if (const auto shown = shownExtents()) {
        m_unframedPlace.reset();
        // The frame may be about to change (a window just restored is
        // framed anew): the place is given again if it does.
        if (WindowState() == vbNormal)
            m_given = {place, *shown};
        const QRect inner = place.marginsRemoved(*shown);
        keepFixedSize(inner.size());
        setGeometry(inner);
        return;
    }
    // The window manager puts the frame's corner where the window is moved
    // to, whatever the frame; the frame's size is known only once it shows
    // the window, and the place is given again then.
    m_unframedPlace = place;
    const QSize inner = place.size().shrunkBy(unshownExtents()).expandedTo(QSize(0, 0));
    keepFixedSize(inner);
    move(place.topLeft());
    resize(inner);
}

void Form::keepFixedSize(const QSize& size) {
    // A window of a fixed size keeps one, the new one.
    if (minimumSize() == maximumSize())
        setFixedSize(size);
}

QRect Form::normalPlace() const {
    if (!isDesktopWindow() || !(isMaximized() || isFullScreen()))
        return place();
    if (m_normalPlace)
        return *m_normalPlace;
    return normalGeometry().marginsAdded(m_normalExtents.value_or(unshownExtents()));
}

std::optional<QMargins> Form::shownExtents() const {
    QWindow* window = windowHandle();
    if (window == nullptr || window->handle() == nullptr || !IsMappedNow(*window))
        return std::nullopt;
    const QMargins margins = window->frameMargins();
    if (margins.isNull())
        return std::nullopt;
    return margins;
}

QMargins Form::unshownExtents() const {
    if (m_normalExtents)
        return *m_normalExtents;
    // The window manager frames the program's windows alike when they are
    // decorated alike.
    constexpr Qt::WindowFlags decoration = Qt::WindowType_Mask | Qt::FramelessWindowHint |
                                           Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    for (const Form* other : m_program.forms()) {
        if (other != this && other->m_normalExtents &&
            (other->windowFlags() & decoration) == (windowFlags() & decoration))
            return *other->m_normalExtents;
    }
    // Until then the frame the style gives a window of its own stands for
    // it: its title bar above, its border around.
    const Qt::WindowFlags flags = windowFlags();
    if (flags & Qt::FramelessWindowHint)
        return {};
    QStyleOptionTitleBar option;
    option.initFrom(this);
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, &option, this);
    const bool titled = !(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowTitleHint);
    const int titleBar =
        titled ? style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this) : 0;
    return {border, std::max(titleBar, border), border, border};
}

void Form::keepOnScreen() {
    const QRect outer = place();
    // The screen that holds most of the window.
    const QScreen* most = nullptr;
    qint64 mostArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(outer);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > mostArea) {
            most = screen;
            mostArea = area;
        }
    }
    if (most == nullptr)
        most = QGuiApplication::primaryScreen();
    if (most == nullptr)
        return;
    const QRect area = most->availableGeometry();
    QRect kept(outer.topLeft(), QSize(std::min(outer.width(), area.width()),
                                      std::min(outer.height(), area.height())));
    kept.moveLeft(std::clamp(kept.left(), area.left(), area.right() + 1 - kept.width()));
    kept.moveTop(std::clamp(kept.top(), area.top(), area.bottom() + 1 - kept.height()));
    setPlace(kept);
}

// What the window manager makes of the window ----------------------------------------

bool Form::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WinIdChange:
        watchMapping();
        break;
    case QEvent::Show:
        // Where the window system tells the frame as soon as it shows the
        // window, with no window manager that maps it later. The event comes
        // before the window is shown.
        if (isDesktopWindow() && !event->spontaneous()) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (shownExtents())
                        framed();
                },
                Qt::QueuedConnection);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize: {
        if (!isDesktopWindow())
            break;
        const auto shown = shownExtents();
        if (!shown) {
            // Moved or sized elsewhere before it is framed (a slide into
            // view), the window goes there.
            if (m_unframedPlace)
                *m_unframedPlace = QRect(pos(), size().grownBy(unshownExtents()));
        } else if (WindowState() == vbNormal) {
            // Given with a frame the window manager has changed since, the
            // place is given again with the frame it has now; once it stands
            // there, it is done.
            if (m_given && m_given->extents != *shown) {
                setPlace(std::exchange(m_given, std::nullopt)->place);
                break;
            }
            if (m_given && place() == m_given->place)
                m_given.reset();
            // The place and the frame of the normal state, for the window
            // while it does not show or shows maximised.
            m_normalExtents = shown;
            m_normalPlace = place();
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void Form::watchMapping() {
    QWindow* window = windowHandle();
    if (!isDesktopWindow() || window == nullptr || window == m_watchedWindow)
        return;
    // Qt makes a new window when the old one's flags change.
    delete m_mapWatch;
    m_watchedWindow = window;
    m_mapWatch = WatchMapped(*window, *this, [this] { framed(); });
}

void Form::framed() {
    const auto shown = shownExtents();
    if (!shown)
        return;
    switch (WindowState()) {
    case vbNormal:
        m_normalExtents = shown;
        // The place given before the window manager framed the window, now
        // with its frame.
        if (const auto unframed = std::exchange(m_unframedPlace, std::nullopt))
            setPlace(*unframed);
        break;
    case vbMaximized:
        // The window manager keeps the place it was given to restore it to.
        m_unframedPlace.reset();
        break;
    default:
        // Minimised, it is framed for the normal state when it shows again.
        break;
    }
}
