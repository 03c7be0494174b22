// A query detached onto the desktop: the two ways to detach, the tag pair,
// putting it back and detaching again, its place on the screen, its closing, its
// position file, its system-menu items, the lines typed in it, the whole
// conversation in whichever window shows it across the switches, and the
// popups and looks that reach it while detached.

#include "config/frm_popups.h"
#include "connection/frm_main.h"
#include "console/absRichEdit.h"
#include "core/Program.h"
#include "core/WindowLookup.h"
#include "core/mod_kernel.h"
#include "core/mod_set.h"
#include "platform/popup/AGPopUp.h"
#include "platform/richedit/OleColor.h"
#include "platform/window/SystemMenu.h"
#include "platform/window/Twips.h"
#include "sysmenu/Sysdeck.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TestMain.h"
#include "tests/windows/WindowFixture.h"
#include "windows/DetachMenuProc.h"
#include "windows/WindowLog.h"
#include "windows/frm_desk_query.h"
#include "windows/frm_query.h"
#include "windows/frm_server.h"

#include <QDir>
#include <QMdiArea>
#include <QScreen>
#include <QToolButton>

using namespace platform;

namespace {

constexpr int kQueryText = 0x0000FF; // red, as an RGB number

} // namespace

class TestDeskQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void detach_data();
    void detach();
    void desktopItemPutsItBackAndDetachAgainReusesIt();
    void theShownWindowHoldsTheWholeConversation_data();
    void theShownWindowHoldsTheWholeConversation();
    void theHiddenTwinDetachesNothing();
    void firstPlace_data();
    void firstPlace();
    void placeIsKeptOnTheScreen_data();
    void placeIsKeptOnTheScreen();
    void queryPlaceIsKeptOnTheScreen_data();
    void queryPlaceIsKeptOnTheScreen();
    void controlsStayClearOfTheMenuButton();
    void close_data();
    void close();
    void positionFileNeverLandsOnTheProgramsOwn_data();
    void positionFileNeverLandsOnTheProgramsOwn();
    void customTranslucency_data();
    void customTranslucency();
    void translucentAndOnTopToggle_data();
    void translucentAndOnTopToggle();
    void frameItemsStillWorkAfterDetaching();
    void ownLinesAreShownLoggedOnceAndNotCounted();
    void linesCountOnlyWhileTheDesktopWindowIsNotActive();
    void newDesktopWindowHasAnEmptyHistory();
    void popupItemAddedWhileDetachedReachesIt();
    void queryLookSetWhileDetachedReachesIt();

private:
    frm_query* query(const QString& nick);
    // FindForm looks for the tag "?nick"; when the query holds that tag the cast gives null, so
    // this is non-null only while the desktop window is the one shown.
    frm_desk_query* deskOf(const QString& nick) {
        const int index = FindForm(*m_w.p, u'?' + nick);
        return index < 0 ? nullptr : qobject_cast<frm_desk_query*>(m_w.p->forms().at(index));
    }
    // Sends the detach item as a system command to the query, the same path the menu takes.
    static void detach(frm_query* q) { SendMessageA(q->hwnd(), WM_SYSCOMMAND, IDM_DETACH, 0); }
    // Sends one of the desktop window's own menu items as a system command to it.
    static void pick(frm_desk_query* desk, int id) {
        SendMessageA(desk->hwnd(), WM_SYSCOMMAND, WPARAM(id), 0);
    }
    // Counts desktop windows among the program's forms, hidden ones included.
    int desktopWindows() {
        int n = 0;
        for (Form* form : m_w.p->forms())
            n += qobject_cast<frm_desk_query*>(form) != nullptr;
        return n;
    }
    // Panels are numbered from 1, the server's panel coming first in these tests.
    QStringList panelTexts() {
        QStringList texts;
        const SwitchBar* bar = m_w.p->mainFrame().StatusBar1;
        for (int i = 1; i <= bar->Count(); ++i)
            texts << bar->Panel(i)->Text();
        return texts;
    }
    QString file(const QString& name) { return m_w.folder->file(name); }
    // The window that carries the conversation of `nick`.
    ConversationForm* conversation(const QString& nick) {
        const int index = FindForm(*m_w.p, u'?' + nick);
        return index < 0 ? nullptr : qobject_cast<ConversationForm*>(m_w.p->forms().at(index));
    }
    static QStringList lines(const absRichEdit& console) {
        // Empty pieces are skipped, so a trailing line break or a cleared console adds no empty
        // entry.
        return console.Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // A private message from bob, as the server relays it.
    void bobSays(const QString& text) {
        // Waits until the line shows in the window holding "?bob", so that window must exist
        // before the call.
        m_w.peer->sendLine(":bob!u@host PRIVMSG me :" + text.toUtf8());
        QTRY_COMPARE(WindowFixture::lastLine(*conversation(QStringLiteral("bob"))->console),
                     QStringLiteral("<bob> ") + text);
    }

    WindowFixture m_w;
};

// The logs folder lets the logging tests write their file; the query text colour is set so that
// detach can check the colour of the moved text.
void TestDeskQuery::init() {
    m_w.start();
    QDir().mkpath(file(QStringLiteral("logs")));
    m_w.p->settings.setValue(QStringLiteral("WIN_QUERY_CONSOLE_FORECOLOR"),
                             QString::number(kQueryText));
}

void TestDeskQuery::cleanup() {
    m_w.stop();
}

// Sets the tag and caption before the panel is added and the query shown, so the panel carries
// "?nick" from the start.
frm_query* TestDeskQuery::query(const QString& nick) {
    auto* q = new frm_query(*m_w.p);
    q->setTag(u'?' + nick);
    q->setCaption(nick + QStringLiteral(" (u@host)"));
    m_w.p->mainFrame().AddPanel(q->Tag(), 5);
    q->Show();
    return q;
}

void TestDeskQuery::detach_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("&Detach") << true;
    QTest::newRow("window normal detach") << false;
}

void TestDeskQuery::detach() {
    QFETCH(bool, byMenu);
    frm_query* q = query(QStringLiteral("bob"));
    // With the server window active the two lines count as unread, and the count shows whether
    // detaching clears it.
    m_w.p->serverWindow().Show(); // another window active: the lines are unread
    q->disp(QStringLiteral("<bob> one"), false, QStringLiteral("255"));
    q->disp(QStringLiteral("<bob> two"));
    QCOMPARE(q->mwait(), 2);

    if (byMenu)
        detach(q);
    else
        ExecCommand(*m_w.p, QStringLiteral("window normal detach ?bob"));

    frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    QVERIFY(desk->isVisible());
    QVERIFY(desk->isWindow());
    QCOMPARE(desk->Tag(), QStringLiteral("?bob"));
    QCOMPARE(desk->Caption(), QStringLiteral("bob (u@host)"));
    // The query stays as the hidden twin, its tag taking a second '?'.
    QCOMPARE(q->Tag(), QStringLiteral("??bob"));
    QVERIFY(!q->Visible());
    QCOMPARE(q->mwait(), 0);
    // The text came over plain, all in the query's text colour.
    QCOMPARE(desk->console->Text(), q->console->Text());
    // Selecting from 0 over the whole console makes SelColor report the colour of all the moved
    // text.
    desk->console->setSelStart(0);
    desk->console->setSelLength(desk->console->FileSize());
    QCOMPARE(desk->console->SelColor(), kQueryText);
    // Its own items, "Desktop" ticked.
    QVERIFY(desk->Sysdeck1->GetSysMenuCheck(frm_desk_query::IDM_DESKTOP));
    QVERIFY(!desk->Sysdeck1->GetSysMenuCheck(frm_desk_query::IDM_ONTOP));
    QCOMPARE(desk->Sysdeck1->GetMenuCaption(frm_desk_query::IDM_CUSTOM_TRANSLUCENCY),
             QStringLiteral("Custom Translucency"));
    // The conversation's panel stays and now stands for the desktop window.
    QCOMPARE(panelTexts(), (QStringList{"Server", "?bob"}));
}

// Putting back must write the place file, give the tag back to the query, and let a later detach
// reuse the same desktop window.
void TestDeskQuery::desktopItemPutsItBackAndDetachAgainReusesIt() {
    frm_query* q = query(QStringLiteral("bob"));
    detach(q);
    frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    desk->Move(1500, 1200, 6000, 4500);
    desk->disp(QStringLiteral("<bob> on the desktop"));
    desk->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(desk));

    pick(desk, frm_desk_query::IDM_DESKTOP);
    // Move takes left, top, width and height, while the file holds left, top, height and width:
    // Move(1500, 1200, 6000, 4500) writes "1500,1200,4500,6000".
    QCOMPARE(m_w.folder->read(QStringLiteral("bob.win")), QByteArray("1500,1200,4500,6000\r\n"));
    QCOMPARE(q->Tag(), QStringLiteral("?bob"));
    QVERIFY(q->Visible());
    QCOMPARE(desk->Tag(), QStringLiteral("??bob"));
    QVERIFY(!desk->isVisible());
    QCOMPARE(FindForm(*m_w.p, QStringLiteral("?bob")), m_w.p->forms().indexOf(q));
    // The conversation's panel is the pressed one, the window it stands for
    // being the one shown.
    const SwitchBar* bar = m_w.p->mainFrame().StatusBar1;
    QCOMPARE(bar->Panel(FindPanel(*m_w.p, QStringLiteral("?bob")))->bevel(),
             int(SwitchBarPanel::sbrInset));
    QCOMPARE(bar->Panel(1)->bevel(), int(SwitchBarPanel::sbrRaised));
    // A late word of the hidden window's activation changes none of that.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(desk, &activate);
    QCOMPARE(bar->Panel(FindPanel(*m_w.p, QStringLiteral("?bob")))->bevel(),
             int(SwitchBarPanel::sbrInset));

    detach(q);
    // The second detach finds the existing desktop window, text and all, instead of making a new
    // one.
    QCOMPARE(deskOf(QStringLiteral("bob")), desk);
    QCOMPARE(desktopWindows(), 1);
    QVERIFY(desk->isVisible());
    QCOMPARE(q->Tag(), QStringLiteral("??bob"));
    QCOMPARE(WindowFixture::lastLine(*desk->console), QStringLiteral("<bob> on the desktop"));
}

void TestDeskQuery::theShownWindowHoldsTheWholeConversation_data() {
    QTest::addColumn<QStringList>("steps");
    // "bob: text" and "me: text" are lines said by bob and typed by the user
    // in the window shown; "clear" is /clear typed there; "close" closes the
    // window shown and "pick" clicks the conversation's panel.
    const QStringList detached{"detach", "bob: one", "me: two"};
    // Each row builds on the step lists above it, so the later rows replay the earlier ones first.
    const QStringList putBack = detached + QStringList{"put back", "bob: three"};
    QTest::newRow("detached") << QStringList{"detach"};
    QTest::newRow("a line from bob on the desktop") << QStringList{"detach", "bob: one"};
    QTest::newRow("an own line on the desktop") << detached;
    QTest::newRow("put back") << detached + QStringList{"put back"};
    QTest::newRow("a line from bob after the put-back") << putBack;
    QTest::newRow("detached again") << putBack + QStringList{"detach"};
    QTest::newRow("an own line after detaching again")
        << putBack + QStringList{"detach", "me: four"};
    QTest::newRow("put back twice") << putBack + QStringList{"detach", "bob: four", "put back"};
    QTest::newRow("cleared on the desktop, then put back")
        << QStringList{"detach", "bob: one", "clear", "bob: x", "put back"};
    QTest::newRow("closed after the put-back, its panel picked")
        << putBack + QStringList{"close", "pick"};
    // A clear starts the hand-over afresh: a line longer than what the
    // window showed before the clear comes over whole.
    const QString longLine =
        QStringLiteral("bob: what he said after the clear that is longer than hello");
    QTest::newRow("cleared on the desktop, a long line, then put back")
        << QStringList{"detach", "bob: one", "clear", longLine, "put back"};
    QTest::newRow("cleared in the frame, a long line, then detached again")
        << QStringList{"detach", "bob: one", "put back", "clear", longLine, "detach"};
    QTest::newRow("cleared in the frame, a long line, then closed")
        << QStringList{"detach", "bob: one", "put back", "clear", longLine, "close", "pick"};
}

void TestDeskQuery::theShownWindowHoldsTheWholeConversation() {
    QFETCH(QStringList, steps);
    m_w.p->settings.setValue(QStringLiteral("WIN_QUERY_LOGGING"), QStringLiteral("TRUE"));
    frm_query* q = query(QStringLiteral("bob"));
    bobSays(QStringLiteral("hello"));
    // shown is what the window must hold at the end, said what the log must hold; bob's first line
    // is in both.
    QStringList shown{"<bob> hello"};
    QStringList said = shown;

    for (const QString& step : std::as_const(steps)) {
        // The window is looked up again on every step, since detaching and putting back move the
        // "?bob" tag between the two windows.
        ConversationForm* window = conversation(QStringLiteral("bob"));
        QVERIFY2(window, qPrintable(step));
        if (step.startsWith(u"bob: ")) {
            bobSays(step.mid(5));
            shown << QStringLiteral("<bob> ") + step.mid(5);
        } else if (step.startsWith(u"me: ")) {
            WindowFixture::enter(*window, step.mid(4));
            shown << QStringLiteral("<me> ") + step.mid(4);
        } else if (step == u"clear") {
            WindowFixture::enter(*window, QStringLiteral("/clear"));
            // A clear empties the console but not the log, so only shown is reset.
            shown.clear();
            continue;
        } else if (step == u"detach") {
            detach(q);
            continue;
        } else if (step == u"put back") {
            // The put-back step only follows a detach, when the window holding "?bob" is the
            // desktop one.
            pick(qobject_cast<frm_desk_query*>(window), frm_desk_query::IDM_DESKTOP);
            continue;
        } else if (step == u"close") {
            window->requestClose();
            QVERIFY(!m_w.p->forms().contains(q));
            // The panel stays: it stands for the desktop window now.
            QCOMPARE(panelTexts(), (QStringList{"Server", "?bob"}));
            continue;
        } else if (step == u"pick") {
            SwitchBar* bar = m_w.p->mainFrame().StatusBar1;
            // Panel 2 is the conversation's, after the server's panel.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->Panel(2)->geometry().center());
            continue;
        }
        // Only line steps reach here, each adding the line it just showed to the log expected.
        said << shown.constLast();
    }

    ConversationForm* window = conversation(QStringLiteral("bob"));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(lines(*window->console), shown);
    // Each line is logged once, by the window that showed it first.
    WindowLog::writePending();
    QCOMPARE(m_w.folder->read(QStringLiteral("logs/bob.log")),
             (said.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// The detach command aimed at the hidden twin's tag, and a detach item sent to the twin, must both
// leave the single desktop window and the tags as they are.
void TestDeskQuery::theHiddenTwinDetachesNothing() {
    frm_query* q = query(QStringLiteral("bob"));
    detach(q);
    ExecCommand(*m_w.p, QStringLiteral("window normal detach ??bob"));
    detach(q);
    QCOMPARE(desktopWindows(), 1);
    QCOMPARE(q->Tag(), QStringLiteral("??bob"));
    QCOMPARE(deskOf(QStringLiteral("bob"))->Tag(), QStringLiteral("?bob"));
}

void TestDeskQuery::firstPlace_data() {
    QTest::addColumn<QByteArray>("positionFile");
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<bool>("shown");

    // The file is used only when it holds four numbers with a non-zero height, the third field;
    // otherwise the desktop window takes the query's place.
    QTest::newRow("no file: where the query is") << QByteArray() << false << true;
    QTest::newRow("the file's place") << QByteArray("1500,1200,4500,6000\r\n") << true << true;
    QTest::newRow("three numbers: where the query is")
        << QByteArray("1500,1200,4500\r\n") << false << true;
    QTest::newRow("not numbers: where the query is") << QByteArray("a,b,c,d\r\n") << false << true;
    QTest::newRow("no height: where the query is")
        << QByteArray("1500,1200,0,6000\r\n") << false << true;
    QTest::newRow("never shown: where it would first appear") << QByteArray() << false << false;
    QTest::newRow("never shown: the file's place")
        << QByteArray("1500,1200,4500,6000\r\n") << true << false;
}

void TestDeskQuery::firstPlace() {
    QFETCH(QByteArray, positionFile);
    QFETCH(bool, fromFile);
    QFETCH(bool, shown);
    if (!positionFile.isEmpty())
        m_w.folder->write(QStringLiteral("bob.win"), positionFile);
    // A frame that fits the screen, with room above it for the title bar.
    frm_main& frame = m_w.p->mainFrame();
    // The frame is placed in pixels and the query below in twips, so the expected place is worked
    // out in pixels and turned back into twips.
    frame.setGeometry(60, 60, 600, 450);
    QRect place;
    frm_query* q = nullptr;
    if (shown) {
        q = query(QStringLiteral("bob"));
        q->Move(600, 450, 7500, 5250);
        // The conversation's window, border and title bar included, on the
        // screen.
        place = QRect(frame.mdiArea()->viewport()->mapToGlobal(q->subWindow()->pos()),
                      q->subWindow()->size());
        QCOMPARE(place.size(), QSize(TwipsToPixelsX(7500), TwipsToPixelsY(5250)));
    } else {
        // A message opens the query, which stays unshown until its panel is
        // picked.
        m_w.peer->sendLine(":bob!u@host PRIVMSG me :hi");
        QTRY_VERIFY(conversation(QStringLiteral("bob")));
        q = qobject_cast<frm_query*>(conversation(QStringLiteral("bob")));
        QVERIFY(q);
        QVERIFY(!q->Visible());
        // A query never shown takes the place it would first appear at: 100 twips into the MDI
        // viewport, 85 percent of the frame's outer width and 75 percent of its height.
        place = QRect(frame.mdiArea()->viewport()->mapToGlobal(
                          QPoint(TwipsToPixelsX(100), TwipsToPixelsY(100))),
                      QSize(frame.frameGeometry().width() * 85 / 100,
                            frame.frameGeometry().height() * 75 / 100));
    }
    detach(q);
    const frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    // The file "1500,1200,4500,6000" gives a window 6000 twips wide and 4500 high at 1500, 1200.
    const QRect expected =
        fromFile ? QRect(1500, 1200, 6000, 4500)
                 : QRect(PixelsToTwipsX(place.x()), PixelsToTwipsY(place.y()),
                         PixelsToTwipsX(place.width()), PixelsToTwipsY(place.height()));
    QCOMPARE(QRect(desk->Left(), desk->Top(), desk->Width(), desk->Height()), expected);
}

void TestDeskQuery::placeIsKeptOnTheScreen_data() {
    QTest::addColumn<QByteArray>("positionFile");
    QTest::addColumn<bool>("fits");

    // A frame one and a half times the screen's size makes the fallback place larger than the
    // screen.
    QTest::newRow("never shown, in a frame larger than the screen") << QByteArray() << false;
    QTest::newRow("above and left of the screen") << QByteArray("-30000,-30000,4500,6000") << true;
    QTest::newRow("below and right of the screen") << QByteArray("90000,90000,4500,6000") << true;
    QTest::newRow("its title bar above the top edge") << QByteArray("1500,0,4500,6000") << true;
    QTest::newRow("larger than the screen") << QByteArray("-600,-600,90000,90000") << false;
}

void TestDeskQuery::placeIsKeptOnTheScreen() {
    QFETCH(QByteArray, positionFile);
    QFETCH(bool, fits);
    if (!positionFile.isEmpty())
        m_w.folder->write(QStringLiteral("bob.win"), positionFile + "\r\n");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame is made larger than the screen so that, without a file, the place taken from it
    // runs off the screen.
    m_w.p->mainFrame().setGeometry(screen.x(), screen.y(), screen.width() * 3 / 2,
                                   screen.height() * 3 / 2);
    // A message opens the query without showing it, as a private message from the server does.
    m_w.peer->sendLine(":bob!u@host PRIVMSG me :hi");
    QTRY_VERIFY(conversation(QStringLiteral("bob")));
    ExecCommand(*m_w.p, QStringLiteral("window normal detach ?bob"));
    frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    QVERIFY(desk->isVisible());

    // The window with its frame, as the window system shows it.
    const QRect outer = desk->frameGeometry();
    QVERIFY2(screen.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(outer.x())
                                                    .arg(outer.y())
                                                    .arg(outer.width())
                                                    .arg(outer.height())));
    // Left, Top, Width and Height report the outer frame as the window system shows it, in twips.
    QCOMPARE(QRect(desk->Left(), desk->Top(), desk->Width(), desk->Height()),
             QRect(PixelsToTwipsX(outer.x()), PixelsToTwipsY(outer.y()),
                   PixelsToTwipsX(outer.width()), PixelsToTwipsY(outer.height())));
    // The window keeps the file's size only when that size fits on the screen.
    if (fits)
        QCOMPARE(QSize(desk->Width(), desk->Height()), QSize(6000, 4500));
    // What is saved is the place kept on the screen.
    pick(desk, frm_desk_query::IDM_DESKTOP);
    // The saved place is the one after being kept on the screen, written in the file's order of
    // left, top, height and width.
    const QByteArray saved = QStringLiteral("%1,%2,%3,%4\r\n")
                                 .arg(desk->Left())
                                 .arg(desk->Top())
                                 .arg(desk->Height())
                                 .arg(desk->Width())
                                 .toUtf8();
    QCOMPARE(m_w.folder->read(QStringLiteral("bob.win")), saved);
}

void TestDeskQuery::queryPlaceIsKeptOnTheScreen_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("minimised");
    QTest::newRow("minimised, the frame normal") << "normal" << true;
    QTest::newRow("minimised, the frame maximised") << "maximised" << true;
    QTest::newRow("normal, the frame running off the screen") << "off the screen" << false;
}

// Without a position file the conversation goes where the query stood in the
// frame in the normal state, kept on the screen.
void TestDeskQuery::queryPlaceIsKeptOnTheScreen() {
    QFETCH(QString, frame);
    QFETCH(bool, minimised);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    frm_main& main = m_w.p->mainFrame();
    if (frame == u"off the screen")
        main.setGeometry(screen.right() - 200, screen.y() + 60, 600, 450);
    else
        main.setGeometry(screen.x() + 60, screen.y() + 60, 600, 450);
    if (frame == u"maximised") {
        main.setWindowState(Form::vbMaximized);
        // Maximising takes effect later, so the test waits until the frame has grown.
        QTRY_VERIFY(main.width() > 600);
    }
    frm_query* q = query(QStringLiteral("bob"));
    q->Move(600, 450, 4500, 3000);
    // The normal place is taken before minimising, since a minimised query no longer shows its
    // normal rectangle.
    const QRect normal(main.mdiArea()->viewport()->mapToGlobal(q->subWindow()->pos()),
                       q->subWindow()->size());
    if (minimised) {
        q->setWindowState(Form::vbMinimized);
        QTRY_VERIFY(!q->Visible());
    }
    detach(q);
    frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    const QRect placed = desk->frameGeometry();
    QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                     .arg(placed.x())
                                                     .arg(placed.y())
                                                     .arg(placed.width())
                                                     .arg(placed.height())));
    // The size always follows the query's normal place; the position only does when minimised,
    // since for a frame off the screen the window has to move onto it.
    QCOMPARE(placed.size(), normal.size());
    if (minimised)
        QCOMPARE(placed.topLeft(), normal.topLeft());
}

void TestDeskQuery::controlsStayClearOfTheMenuButton() {
    frm_query* q = query(QStringLiteral("bob"));
    detach(q);
    frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    // The system menu button is found by its object name.
    const auto* button = desk->findChild<QToolButton*>(QStringLiteral("systemMenuButton"));
    QVERIFY(button);
    desk->Move(1500, 1200, 6000, 4500);
    // The console sits below the menu button, the command line under the console and inside the
    // window, and the console is 100 twips narrower than the window.
    QTRY_VERIFY(desk->console->geometry().top() > button->geometry().bottom());
    QVERIFY(desk->commandline->geometry().top() >= desk->console->geometry().bottom());
    QVERIFY(desk->commandline->geometry().bottom() < desk->height());
    QCOMPARE(desk->console->width(), TwipsToPixelsX(6000 - 100));

    // No higher than 1000 twips, the controls stay where they are.
    const QRect console = desk->console->geometry();
    // At a height of 990 twips, below 1000, the layout is left as it was.
    desk->Move(1500, 1200, 4000, 990);
    QTRY_COMPARE(desk->Height(), 990);
    QCOMPARE(desk->console->geometry(), console);
}

void TestDeskQuery::close_data() {
    QTest::addColumn<bool>("putBackFirst");
    QTest::newRow("visible: the conversation ends") << false;
    QTest::newRow("hidden: only itself") << true;
}

void TestDeskQuery::close() {
    QFETCH(bool, putBackFirst);
    // A second query gives the panel list another entry, which shows that only bob's panel goes
    // when the conversation ends.
    query(QStringLiteral("ann"));
    frm_query* q = query(QStringLiteral("bob"));
    detach(q);
    frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    if (putBackFirst)
        pick(desk, frm_desk_query::IDM_DESKTOP);

    // Closing the shown desktop window ends the conversation, query and panel too; closing it when
    // hidden after a put-back removes only itself.
    desk->requestClose();
    QVERIFY(!m_w.p->forms().contains(desk));
    QCOMPARE(m_w.p->forms().contains(q), putBackFirst);
    QCOMPARE(panelTexts(), putBackFirst ? (QStringList{"Server", "?ann", "?bob"})
                                        : (QStringList{"Server", "?ann"}));
}

void TestDeskQuery::positionFileNeverLandsOnTheProgramsOwn_data() {
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("written");
    // A nick matching one of the program's own position files gets a leading underscore, its case
    // kept.
    QTest::newRow("server") << "server"
                            << "_server.win";
    QTest::newRow("main, in capitals") << "MAIN"
                                       << "_MAIN.win";
}

void TestDeskQuery::positionFileNeverLandsOnTheProgramsOwn() {
    QFETCH(QString, nick);
    QFETCH(QString, written);
    // These are the program's own position files, which putting back must leave untouched.
    const QByteArray own("\"WIN_STATE\",\"0\"\r\n");
    m_w.folder->write(QStringLiteral("server.win"), own);
    m_w.folder->write(QStringLiteral("main.win"), own);
    frm_query* q = query(nick);
    detach(q);
    frm_desk_query* desk = deskOf(nick);
    QVERIFY(desk);
    desk->Move(1500, 1200, 6000, 4500);
    pick(desk, frm_desk_query::IDM_DESKTOP);
    QCOMPARE(m_w.folder->read(QStringLiteral("server.win")), own);
    QCOMPARE(m_w.folder->read(QStringLiteral("main.win")), own);
    QCOMPARE(m_w.folder->read(written), QByteArray("1500,1200,4500,6000\r\n"));
}

void TestDeskQuery::customTranslucency_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("alpha");

    // Answers are taken from their leading number, checked against 1 to 255 before rounding, then
    // rounded to even: 12.5 gives 12, 13.5 gives 14, 0.6 and 255.4 are refused.
    QTest::newRow("200") << "200" << true << 200;
    QTest::newRow("1") << "1" << true << 1;
    QTest::newRow("255") << "255" << true << 255;
    QTest::newRow("0") << "0" << false << 255;
    QTest::newRow("256") << "256" << false << 255;
    QTest::newRow("no number") << "abc" << false << 255;
    QTest::newRow("empty") << "" << false << 255;
    QTest::newRow("12.5 to even") << "12.5" << true << 12;
    QTest::newRow("13.5 to even") << "13.5" << true << 14;
    QTest::newRow("0.6 below the range before rounding") << "0.6" << false << 255;
    QTest::newRow("255.4 above the range before rounding") << "255.4" << false << 255;
    QTest::newRow("leading number") << "90 please" << true << 90;
}

void TestDeskQuery::customTranslucency() {
    QFETCH(QString, answer);
    QFETCH(bool, applied);
    QFETCH(int, alpha);
    frm_query* q = query(QStringLiteral("bob"));
    detach(q);
    frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    // The scripted answerer answers the input box with the queued text and records what was asked.
    ScriptedAnswerer answers;
    answers.queueInput(answer);
    pick(desk, frm_desk_query::IDM_CUSTOM_TRANSLUCENCY);

    QCOMPARE(answers.requests().size(), 1);
    const DialogRequest& asked = answers.requests().constFirst();
    QCOMPARE(asked.kind, DialogRequest::InputBox);
    QCOMPARE(asked.prompt, QStringLiteral("Enter translucency between 1 (very transparent) and "
                                          "255 (less transparent)"));
    QCOMPARE(asked.title, QStringLiteral("Enter transparency"));
    QCOMPARE(asked.defaultText, QStringLiteral("160"));
    // A refused answer leaves the window opaque, alpha 255, and the Translucent item unticked.
    QCOMPARE(desk->windowOpacity(), alpha / 255.0);
    QCOMPARE(desk->Sysdeck1->GetSysMenuCheck(frm_desk_query::IDM_TRANSLUCENT), applied);
}

void TestDeskQuery::translucentAndOnTopToggle_data() {
    QTest::addColumn<int>("item");
    QTest::newRow("Translucent") << frm_desk_query::IDM_TRANSLUCENT;
    QTest::newRow("Always On Top") << frm_desk_query::IDM_ONTOP;
}

void TestDeskQuery::translucentAndOnTopToggle() {
    QFETCH(int, item);
    frm_query* q = query(QStringLiteral("bob"));
    detach(q);
    frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    const auto state = [&] {
        return item == frm_desk_query::IDM_ONTOP
                   ? bool(desk->windowFlags() & Qt::WindowStaysOnTopHint)
                   : desk->windowOpacity() < 1.0;
    };
    // The first pick turns the item on and the second turns it off; turning Translucent on uses
    // the default alpha of 160.
    for (const bool on : {true, false}) {
        pick(desk, item);
        QCOMPARE(desk->Sysdeck1->GetSysMenuCheck(qint16(item)), on);
        QCOMPARE(state(), on);
        if (on && item == frm_desk_query::IDM_TRANSLUCENT)
            QCOMPARE(desk->windowOpacity(), 160 / 255.0);
    }
    // The frame is not moved by the window's own item.
    QVERIFY(!(m_w.p->mainFrame().windowFlags() & Qt::WindowStaysOnTopHint));
}

void TestDeskQuery::frameItemsStillWorkAfterDetaching() {
    frm_query* ann = query(QStringLiteral("ann"));
    frm_query* bob = query(QStringLiteral("bob"));
    detach(ann);
    detach(bob);
    QCOMPARE(desktopWindows(), 2);
    frm_main& frame = m_w.p->mainFrame();
    // A system command sent to the frame, which the assertions show puts the frame on top and
    // stores MAINFORM_ONTOP as TRUE.
    SendMessageA(frame.hwnd(), WM_SYSCOMMAND, 100, 0);
    QVERIFY(frame.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(m_w.p->settings.value(QStringLiteral("MAINFORM_ONTOP")), QStringLiteral("TRUE"));
    // Both desktop windows' items report, the first one's too.
    for (const QString& nick : {QStringLiteral("bob"), QStringLiteral("ann")}) {
        frm_desk_query* desk = deskOf(nick);
        pick(desk, frm_desk_query::IDM_TRANSLUCENT);
        QVERIFY2(desk->Sysdeck1->GetSysMenuCheck(frm_desk_query::IDM_TRANSLUCENT),
                 qPrintable(nick));
    }
}

void TestDeskQuery::ownLinesAreShownLoggedOnceAndNotCounted() {
    m_w.p->settings.setValue(QStringLiteral("WIN_QUERY_LOGGING"), QStringLiteral("TRUE"));
    frm_query* q = query(QStringLiteral("bob"));
    detach(q);
    frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    // With the server window shown and the frame active, the desktop window is not active, where
    // bob's lines would count as unread.
    m_w.p->serverWindow().Show();
    m_w.p->mainFrame().activateWindow(); // the desktop window is not the active one
    // The twin's text is kept to show that lines typed on the desktop do not reach it.
    const QString twinText = q->console->Text();

    // sentBy gives the lines sent to the server while the lambda runs.
    const QByteArrayList sent = m_w.sentBy([&] { WindowFixture::enter(*desk, "hello bob"); });
    QCOMPARE(sent, QByteArrayList{"PRIVMSG bob :hello bob"});
    QCOMPARE(WindowFixture::lastLine(*desk->console), QStringLiteral("<me> hello bob"));
    QCOMPARE(q->console->Text(), twinText);
    // The line is logged once, by the desktop window, and not counted, although that window is not
    // active.
    QCOMPARE(m_w.folder->read(QStringLiteral("logs/bob.log")), QByteArray("<me> hello bob\r\n"));
    QCOMPARE(desk->mwait(), 0);
    QCOMPARE(q->mwait(), 0);
}

void TestDeskQuery::linesCountOnlyWhileTheDesktopWindowIsNotActive() {
    frm_query* q = query(QStringLiteral("bob"));
    detach(q);
    frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    // Panel 2 is bob's, after the server's panel.
    const SwitchBarPanel* panel = m_w.p->mainFrame().StatusBar1->Panel(2);

    desk->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(desk));
    desk->disp(QStringLiteral("<bob> read at once"));
    QCOMPARE(desk->mwait(), 0);

    m_w.p->mainFrame().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_w.p->mainFrame()));
    desk->disp(QStringLiteral("<bob> one"));
    desk->disp(QStringLiteral("<bob> two"));
    QCOMPARE(desk->mwait(), 2);
    QCOMPARE(panel->ToolTipText(), QStringLiteral("bob(2 messages waiting.)"));

    desk->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(desk));
    // Activating the desktop window resets the count, updates the panel's tool tip and presses the
    // panel.
    QCOMPARE(desk->mwait(), 0);
    QCOMPARE(panel->ToolTipText(), QStringLiteral("bob ..no messages waiting."));
    QCOMPARE(panel->bevel(), int(SwitchBarPanel::sbrInset));
}

void TestDeskQuery::newDesktopWindowHasAnEmptyHistory() {
    frm_query* q = query(QStringLiteral("bob"));
    // The command typed in the query stays in the query's history; the desktop window starts with
    // none.
    WindowFixture::enter(*q, "/echo first");
    detach(q);
    frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    QCOMPARE(WindowFixture::history(*desk), QStringList{});
    QCOMPARE(WindowFixture::history(*q), QStringList{"/echo first"});
}

void TestDeskQuery::popupItemAddedWhileDetachedReachesIt() {
    frm_query* q = query(QStringLiteral("bob"));
    detach(q);
    frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    // A popup item added to the query menu after detaching must reach the desktop window's console
    // menu.
    m_w.p->popupsWindow().AddPopUp(QStringLiteral("query"), QStringLiteral("Whois"),
                                   QStringLiteral("/whois $1"));
    QCOMPARE(desk->pop_console->itemNames(), QStringList{"Whois"});
}

void TestDeskQuery::queryLookSetWhileDetachedReachesIt() {
    frm_query* q = query(QStringLiteral("bob"));
    detach(q);
    frm_desk_query* desk = deskOf(QStringLiteral("bob"));
    QVERIFY(desk);
    // Looks set after detaching must reach the desktop window's console and command line.
    Setting(*m_w.p, QStringLiteral("WIN_QUERY_CONSOLE_BACKCOLOR"), QStringLiteral("4"));
    Setting(*m_w.p, QStringLiteral("WIN_QUERY_COMMAND_FORECOLOR"), QStringLiteral("2"));
    QCOMPARE(desk->console->BackColor(), m_w.p->palette.GetColor(QStringLiteral("4")));
    QCOMPARE(RgbFromColor(desk->commandline->palette().color(QPalette::Text)),
             m_w.p->palette.GetColor(QStringLiteral("2")));
}

PARLONE_TEST_MAIN(TestDeskQuery)
#include "tst_deskquery.moc"
