#pragma once
// The base of every window of the program: a widget with a window handle, a
// tag, a caption, a window state and twips geometry. A form is either a child
// inside the main frame's MDI area or a top-level window. Forms register with
// the program's list of open windows in load order and leave it when they are
// unloaded (destroyed).

#include "platform/window/Window.h"

#include <QMargins>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <optional>

class Program;
class QWindow;

class Form : public QWidget {
    Q_OBJECT
public:
    enum class Kind { MdiChild, TopLevel, Dialog };
    // Window states: normal, minimised, maximised.
    enum State { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
    // Why a form is asked to close: the user's close box or menu, the
    // program's own code, the session ending, the task manager, the frame
    // closing its children.
    enum QueryUnloadMode {
        vbFormControlMenu = 0,
        vbFormCode = 1,
        vbAppWindows = 2,
        vbAppTaskManager = 3,
        vbFormMDIForm = 4
    };

    Form(Program& program, Kind kind, const QString& tag = QString());
    ~Form() override;

    Program& program() const { return m_program; }
    Kind kind() const { return m_kind; }
    platform::HWND hwnd() const { return m_hwnd; }

    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    QString Caption() const;
    void setCaption(const QString& caption);

    // Unloads the form: it leaves the open windows and the screen at once and
    // is destroyed when control returns to the event loop, so a handler of
    // the form itself can unload it. `unloaded` is raised once, as it leaves.
    void Unload();

    // The close handler every close request reaches first: the close box
    // (UnloadMode 0), and callers that close a window by name with (0, 0).
    // It closes the window with its side effects; setting Cancel keeps the
    // window open. The default unloads the form.
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode);
    // Asks the form to close as the close box does: the handler runs, and
    // unless it cancelled, a form it left open is unloaded.
    void requestClose(int unloadMode = vbFormControlMenu);

    // Shows the form (an MDI child goes into the main frame first) and
    // activates it.
    virtual void Show();
    void Hide();
    bool Visible() const;
    // Brings the form to the front.
    void ZOrder();
    int WindowState() const;
    void setWindowState(int state);
    // The form's place: position and size in twips; -1 keeps a value. A
    // child's place is its window's inside the frame; the place of a window
    // of its own on the desktop is its outer rectangle, the window manager's
    // frame included, which is where the window manager puts it.
    void Move(int left, int top = -1, int width = -1, int height = -1);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    // The same place in pixels (a child's in the MDI area's coordinates).
    QRect place() const;
    void setPlace(const QRect& place);
    // The place a maximised window is restored to; any other's place.
    QRect normalPlace() const;

    // The widget that is the window on screen: the MDI sub-window for a child,
    // the form itself otherwise.
    QWidget* windowWidget() const;
    QMdiSubWindow* subWindow() const { return qobject_cast<QMdiSubWindow*>(m_subWindow.data()); }

    // Moves the window, and shrinks it where it is larger, so that its place
    // lies inside the available area of the screen it is most on (the
    // primary screen when none).
    void keepOnScreen();

Q_SIGNALS:
    // The form left the open windows; what it held should go now, not at its
    // later destruction.
    void unloaded();

protected:
    // A close request from the window system goes through requestClose; Qt
    // itself never hides or destroys a form.
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

    // The MDI area the child goes into; asked on the first Show.
    virtual void attachToFrame();
    // Where a child first appears in the frame, until its own geometry is
    // applied: (100, 100) twips with 85 % of the frame's width and 75 % of
    // its height, in the MDI area's coordinates.
    QRect firstPlaceInFrame() const;

private:
    // A window of its own on the desktop, whose place has the window
    // manager's frame around it.
    bool isDesktopWindow() const;
    // The frame the window manager gives the window now, in pixels, when it
    // shows it.
    std::optional<QMargins> shownExtents() const;
    // While the window is not shown the window manager tells no frame: the
    // one it had when last shown in the normal state stands for it, or the
    // one of another window of the program decorated alike, or else the
    // style's title bar above the window and its border around it. A place
    // given meanwhile is given again once the window manager framed the
    // window.
    QMargins unshownExtents() const;
    void keepFixedSize(const QSize& size);
    // Watches for the window manager to map the window, which then frames it.
    void watchMapping();
    // The window manager shows the window in its frame.
    void framed();

    Program& m_program;
    Kind m_kind;
    QString m_tag;
    platform::HWND m_hwnd = 0;
    // Held as a plain widget pointer: the sub-window may be part-destroyed
    // when it takes the form down with it.
    QPointer<QWidget> m_subWindow;
    // The place the window was last given or seen at in the normal state,
    // and the frame last seen around it then.
    std::optional<QRect> m_normalPlace;
    std::optional<QMargins> m_normalExtents;
    // A place given while the window manager's frame was not known.
    std::optional<QRect> m_unframedPlace;
    // A place given to the shown window in the normal state, and the frame
    // it was given with, until the window stands there.
    struct GivenPlace {
        QRect place;
        QMargins extents;
    };
    std::optional<GivenPlace> m_given;
    // Which native window's mapping is watched.
    QPointer<QWindow> m_watchedWindow;
    QPointer<QObject> m_mapWatch;
};
