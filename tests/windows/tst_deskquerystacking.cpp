// A conversation on the desktop against a main frame kept on top: where the
// window manager stacks the two shows only on a real X server with one, so
// this runs on an Xvfb of its own with openbox.

#include "connection/frm_main.h"
#include "core/Program.h"
#include "core/WindowLookup.h"
#include "core/mod_set.h"
#include "sysmenu/Sysdeck.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/X11Probe.h"
#include "tests/support/XvfbSession.h"
#include "windows/frm_desk_query.h"
#include "windows/frm_query.h"

#include <QApplication>
#include <QtTest>

using namespace x11probe;

namespace {

void setOnTop(Program& p, bool on) {
    Setting(p, QStringLiteral("MAINFORM_ONTOP"),
            on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

} // namespace

class TestDeskQueryStacking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void opensAboveTheOnTopFrame_data();
    void opensAboveTheOnTopFrame();
    void framePutOnTopWhileItShows();

private:
    frm_main& frame() { return m_p->mainFrame(); }
    // A shown query with bob, with its switchbar panel.
    frm_query* query();
    frm_desk_query* desk() {
        const int index = FindForm(*m_p, QStringLiteral("?bob"));
        return index < 0 ? nullptr : qobject_cast<frm_desk_query*>(m_p->forms().at(index));
    }
    // The frame on top (or not) and the window manager done with it: it is
    // stacked above (or below) a plain window shown after it.
    void frameOnTop(bool on);
    static bool onTopTicked(frm_desk_query& desk) {
        return desk.Sysdeck1->GetSysMenuCheck(frm_desk_query::IDM_ONTOP);
    }

    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<Program> m_p;
    std::unique_ptr<QWidget> m_witness;
};

void TestDeskQueryStacking::init() {
    m_folder = std::make_unique<TempProgramFolder>();
    m_p = std::make_unique<Program>(m_folder->path());
    frame().Show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame()));
    m_witness = std::make_unique<QWidget>();
    m_witness->resize(200, 100);
    m_witness->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_witness.get()));
}

void TestDeskQueryStacking::cleanup() {
    m_witness.reset();
    m_p.reset();
    m_folder.reset();
}

frm_query* TestDeskQueryStacking::query() {
    auto* q = new frm_query(*m_p);
    q->setTag(QStringLiteral("?bob"));
    q->setCaption(QStringLiteral("bob (u@host)"));
    frame().AddPanel(q->Tag(), 5);
    q->Show();
    return q;
}

void TestDeskQueryStacking::frameOnTop(bool on) {
    setOnTop(*m_p, on);
    if (on) {
        QTRY_VERIFY(stackedAbove(frame(), *m_witness));
    } else {
        m_witness->raise();
        QTRY_VERIFY(stackedAbove(*m_witness, frame()));
    }
}

void TestDeskQueryStacking::opensAboveTheOnTopFrame_data() {
    QTest::addColumn<bool>("reused");
    QTest::newRow("a new desktop window") << false;
    QTest::newRow("the desktop window put back before") << true;
}

void TestDeskQueryStacking::opensAboveTheOnTopFrame() {
    QFETCH(bool, reused);
    frm_query* q = query();
    if (reused) {
        q->Desktop();
        frm_desk_query* before = desk();
        QVERIFY(before);
        QVERIFY(QTest::qWaitForWindowExposed(before));
        before->Undesk();
        QTRY_VERIFY(!viewable(nativeWindow(*before)));
    }
    frameOnTop(true);

    q->Desktop();
    frm_desk_query* window = desk();
    QVERIFY(window);
    QTRY_VERIFY(stackedAbove(*window, frame()));
    QVERIFY(onTopTicked(*window));
    // A window of its own, not one that belongs to the frame: it stays in
    // sight while the frame is minimised.
    QCOMPARE(transientFor(nativeWindow(*window)), WId(0));

    // Unticked, it is a plain window again, which the frame covers.
    window->Sysdeck1_UserSysClick(frm_desk_query::IDM_ONTOP);
    QVERIFY(!onTopTicked(*window));
    QTRY_VERIFY(stackedAbove(frame(), *window));
}

void TestDeskQueryStacking::framePutOnTopWhileItShows() {
    query()->Desktop();
    frm_desk_query* window = desk();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!onTopTicked(*window));

    frameOnTop(true);
    QTRY_VERIFY(stackedAbove(*window, frame()));
    QVERIFY(onTopTicked(*window));

    // Taking the frame off top leaves the window as it is.
    frameOnTop(false);
    QVERIFY(onTopTicked(*window));
    QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
    QTRY_VERIFY(stackedAbove(*window, *m_witness));
}

PARLONE_XVFB_TEST_MAIN(TestDeskQueryStacking, XvfbSession::WindowManager::Openbox)

#include "tst_deskquerystacking.moc"
