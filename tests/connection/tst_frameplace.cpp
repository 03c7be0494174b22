// Where the window manager shows the main frame: over restarts, with and
// without the frame kept on top, and after its size rules moved it. A place
// is the window's outer rectangle, the window manager's frame around it
// included, which shows only on a real X server with one: this runs on an
// Xvfb of its own with openbox.

#include "connection/frm_main.h"
#include "core/Program.h"
#include "core/RecordFile.h"
#include "core/WindowGeometry.h"
#include "core/mod_startup.h"
#include "platform/window/Twips.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/X11Probe.h"
#include "tests/support/XvfbSession.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QtTest>

using namespace platform;
using namespace x11probe;

namespace {

QRect available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Where the window manager shows the frame now.
QRect shown(const QWidget& window) {
    return outerRect(nativeWindow(window));
}

// The place main.win holds, in pixels.
QRect placeIn(const QByteArray& file) {
    QHash<QString, int> values;
    for (const QStringList& record : RecordFile::parse(file, 2).records)
        values.insert(record.at(0), record.at(1).trimmed().toInt());
    return {TwipsToPixelsX(values.value(QStringLiteral("WIN_LEFT"))),
            TwipsToPixelsY(values.value(QStringLiteral("WIN_TOP"))),
            TwipsToPixelsX(values.value(QStringLiteral("WIN_WIDTH"))),
            TwipsToPixelsY(values.value(QStringLiteral("WIN_HEIGHT")))};
}

} // namespace

class TestFramePlace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placeHeldOverStarts_data();
    void placeHeldOverStarts();
    void shrunkFrameLiesOnTheScreen();
    void restoredFrameLiesOnTheScreen();
};

void TestFramePlace::placeHeldOverStarts_data() {
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<bool>("saved");
    for (const bool onTop : {false, true}) {
        QTest::addRow("%s, first start", onTop ? "on top" : "not on top") << onTop << false;
        QTest::addRow("%s, main.win", onTop ? "on top" : "not on top") << onTop << true;
    }
}

// Each start shows the frame where the last one left it, and the exit
// writes where it is shown; the first one, without main.win, shows it on
// the screen, three quarters of it in its middle.
void TestFramePlace::placeHeldOverStarts() {
    QFETCH(bool, onTop);
    QFETCH(bool, saved);
    TempProgramFolder folder;
    folder.write(QStringLiteral("settings.ini"),
                 RecordFile::format({{"MAINFORM_ONTOP", onTop ? "TRUE" : "FALSE"},
                                     {"SHOW_SETUP", "0"},
                                     {"PROMPT_SWIZ", "0"},
                                     {"USE_CONFIRM_EXIT", "0"}}));
    QRect place = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, available().size() * 3 / 4,
                                      available());
    if (saved) {
        place = QRect(201, 150, 600, 450);
        folder.write(QStringLiteral("main.win"), FormatWindowGeometry(Form::vbNormal, place));
    }
    for (int start = 1; start <= 5; ++start) {
        Program p(folder.path());
        int ends = 0;
        p.endProgram = [&ends] { ++ends; };
        Main(p);
        frm_main& frame = p.mainFrame();
        QCOMPARE(bool(frame.windowFlags() & Qt::WindowStaysOnTopHint), onTop);
        QTRY_COMPARE(shown(frame), place);
        closeThroughWindowManager(nativeWindow(frame));
        QTRY_COMPARE(ends, 1);
        QCOMPARE(placeIn(folder.read(QStringLiteral("main.win"))), place);
    }
}

// A normal frame that nearly fills the screen goes to the screen's top
// left corner, where its title bar can be grabbed, a window well inside it.
void TestFramePlace::shrunkFrameLiesOnTheScreen() {
    TempProgramFolder folder;
    Program p(folder.path());
    frm_main& frame = p.mainFrame();
    frame.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QRect screen = available();
    frame.Move(0, 0, PixelsToTwipsX(screen.width()), PixelsToTwipsY(screen.height()));
    const QRect shrunk(0, 0, TwipsToPixelsX(qRound(PixelsToTwipsX(screen.width()) / 1.7)),
                       TwipsToPixelsY(qRound(PixelsToTwipsY(screen.height()) / 1.3)));
    QTRY_COMPARE(shown(frame), shrunk);
}

// Maximised and restored through the window manager, the frame lies on the
// screen whole, title bar and border too.
void TestFramePlace::restoredFrameLiesOnTheScreen() {
    TempProgramFolder folder;
    Program p(folder.path());
    frm_main& frame = p.mainFrame();
    frame.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QTRY_VERIFY(!shown(frame).isEmpty());
    maximiseThroughWindowManager(nativeWindow(frame), true);
    QTRY_VERIFY(frame.isMaximized());
    QTRY_VERIFY(shown(frame).width() > available().width() * 9 / 10);
    maximiseThroughWindowManager(nativeWindow(frame), false);
    QTRY_VERIFY(!frame.isMaximized());
    // The size rules have run; the window manager has done what they asked,
    // and the frame it gives the restored window has reached the program.
    QTRY_COMPARE(windowRect(nativeWindow(frame)), frame.geometry());
    QRect restored;
    QTRY_VERIFY2(available().contains(restored = shown(frame)),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(restored.x())
                                .arg(restored.y())
                                .arg(restored.width())
                                .arg(restored.height())));
}

PARLONE_XVFB_TEST_MAIN(TestFramePlace, XvfbSession::WindowManager::Openbox)

#include "tst_frameplace.moc"
