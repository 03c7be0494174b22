// Where the window manager shows a conversation put on the desktop: its
// whole window, the frame the window manager puts around it included, lies
// in the screen's available area. That shows only on a real X server with a
// window manager, so this runs on an Xvfb of its own with openbox.

#include "connection/frm_main.h"
#include "core/Program.h"
#include "core/WindowLookup.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/X11Probe.h"
#include "tests/support/XvfbSession.h"
#include "windows/frm_desk_query.h"
#include "windows/frm_query.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QtTest>

using namespace x11probe;

namespace {

QRect available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString describe(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestDeskQueryPlace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void detachedQueryLiesOnTheScreen();

private:
    frm_main& frame() { return m_p->mainFrame(); }
    frm_desk_query* desk() {
        const int index = FindForm(*m_p, QStringLiteral("?bob"));
        return index < 0 ? nullptr : qobject_cast<frm_desk_query*>(m_p->forms().at(index));
    }
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<Program> m_p;
};

void TestDeskQueryPlace::init() {
    m_folder = std::make_unique<TempProgramFolder>();
    m_p = std::make_unique<Program>(m_folder->path());
    frame().Show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame()));
}

void TestDeskQueryPlace::cleanup() {
    m_p.reset();
    m_folder.reset();
}

// A minimised query whose normal place ran past the frame's lower right
// corner, and past the screen's, goes to the screen's lower right corner, as
// large as it was; put back and detached again from its position file, it
// comes back there.
void TestDeskQueryPlace::detachedQueryLiesOnTheScreen() {
    auto* q = new frm_query(*m_p);
    q->setTag(QStringLiteral("?bob"));
    q->setCaption(QStringLiteral("bob (u@host)"));
    frame().AddPanel(q->Tag(), 5);
    q->Show();
    QMdiSubWindow* sub = q->subWindow();
    const QRect area = sub->mdiArea()->viewport()->rect();
    sub->setGeometry(area.right() - 150, area.bottom() - 100, 420, 300);
    const QSize size = sub->size();
    QVERIFY(
        !available().contains(QRect(sub->mdiArea()->viewport()->mapToGlobal(sub->pos()), size)));
    q->setWindowState(Form::vbMinimized);
    QTRY_VERIFY(!q->Visible());

    q->Desktop();
    frm_desk_query* window = desk();
    QVERIFY(window);
    // As large as it was, once the window manager framed it.
    QTRY_COMPARE(outerRect(nativeWindow(*window)).size(), size);
    const QRect first = outerRect(nativeWindow(*window));
    QVERIFY2(available().contains(first), qPrintable(describe(first)));
    QCOMPARE(first.bottomRight(), available().bottomRight());

    window->Undesk();
    QVERIFY(!m_folder->read(QStringLiteral("bob.win")).isEmpty());
    // Closed while put back, it leaves only its position file.
    window->requestClose();
    QTRY_VERIFY(FindForm(*m_p, QStringLiteral("??bob")) < 0);
    q->Desktop();
    window = desk();
    QVERIFY(window);
    QTRY_COMPARE(outerRect(nativeWindow(*window)).size(), size);
    const QRect again = outerRect(nativeWindow(*window));
    QVERIFY2(available().contains(again), qPrintable(describe(again)));
    QCOMPARE(again, first);
}

PARLONE_XVFB_TEST_MAIN(TestDeskQueryPlace, XvfbSession::WindowManager::Openbox)

#include "tst_deskqueryplace.moc"
