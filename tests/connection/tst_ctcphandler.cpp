// CTCP requests and replies from a scripted server: what is answered, what
// the reply limit lets through under a held clock, where actions go, the
// block list, the echo and its switch, and DCC offers: which are refused
// before anyone is asked, what the prompt shows, where an offered file
// lands (a relative folder or answer under the program folder, whose own
// files are kept apart, and none lands among the scripts or in the place of
// one of the program's own files), how many offers
// are put to the user in thirty seconds, what an accepted offer does, and
// which nicks the "dcc" command offers nothing to.

#include "connection/CtcpHandler.h"
#include "connection/DccChatSockets.h"
#include "connection/DccFileTransfer.h"
#include "connection/DccOfferPrompts.h"
#include "core/ProgramFiles.h"
#include "core/ProgramVersion.h"
#include "core/mod_kernel.h"
#include "tests/connection/AcceptSuggestions.h"
#include "tests/connection/ClientFixture.h"
#include "tests/support/IrcScriptedPeer.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TestMain.h"
#include "windows/frm_blocks.h"
#include "windows/frm_dccChat.h"
#include "windows/frm_query.h"

#include <QDirIterator>
#include <QListWidget>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

// Each test starts from init with a fresh scripted server and a client that is connected,
// registered and marked, under a clock held at one instant; initTestCase moves the home folder
// into m_home once for the whole run. A test feeds server lines through serverSays and then reads
// back what the client sent (sentSinceMark), what the server window shows since the mark
// (newServerLines, shownWith) and what the dialog answerers were asked.
class TestCtcpHandler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void requests_data();
    void requests();
    void replyLimitUnderAHeldClock_data();
    void replyLimitUnderAHeldClock();
    void actions();
    void replyEcho_data();
    void replyEcho();
    void echoKeepsToOneLine();
    void offersRefused_data();
    void offersRefused();
    void offeredNamesLandInTheFolder_data();
    void offeredNamesLandInTheFolder();
    void downloadFolderInTheProgramFolder_data();
    void downloadFolderInTheProgramFolder();
    void noOfferedFileAmongTheProgramsOwn_data();
    void noOfferedFileAmongTheProgramsOwn();
    void fivePromptsInThirtySeconds();
    void askedAgainIsTheSameOffer();
    void noPromptWhileOneIsOpen();
    void acceptedChatConnectsToTheOffer();
    void acceptedFileReachesTheReceive();
    void relativeAnswerLandsInTheProgramFolder();
    void dccCommandsRefuseNicks_data();
    void dccCommandsRefuseNicks();

private:
    // serverSays returns only after the client has answered the trailing sync PING. Anything the
    // given lines made the client do at once is therefore done, and can be checked, when the call
    // returns.
    void serverSays(const QByteArrayList& lines) { m_c->serverSays(*m_peer, lines); }
    // What the client sent since the mark, PONGs of serverSays left out.
    QByteArrayList sentSinceMark();
    // The prompt of bob's offer of a file `name`, answered with Cancel.
    std::optional<platform::DialogRequest> fileOfferPrompt(const QByteArray& name);

    // The user's download folder, in a home folder of the test's own.
    static QString downloads() {
        // The path is looked up afresh on every call from the environment that initTestCase sets.
        // The check at the end of initTestCase ties it to "Downloads" under m_home, so no test
        // writes into the real user's folder.
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    }
    // "<program>" and "<downloads>" in `path` replaced; a relative path is
    // the program folder's.
    QString placed(QString path) const {
        // Example: placed("<downloads>/x") becomes the download folder's absolute path and stays
        // so, because filePath leaves an absolute path unchanged. placed("logs/_server.log") is
        // joined onto the program folder.
        const QString program = m_c->p->folder();
        path.replace(QStringLiteral("<program>"), program)
            .replace(QStringLiteral("<downloads>"), downloads());
        return QDir(program).filePath(path);
    }
    // The program folder's cmd and logs folders, one below cmd, one
    // elsewhere, and a link to cmd.
    void makeProgramFolders();
    // Every file in the program folder and below it, by its path there,
    // with its contents.
    QMap<QString, QByteArray> programFiles() const;
    // The lines in the server window since the mark that hold `text`.
    QStringList shownWith(const QString& text) { return m_c->newServerLines().filter(text); }

    // Lives as long as the test object, so HOME and XDG_CONFIG_HOME point at an existing folder
    // for every test.
    QTemporaryDir m_home;
    std::unique_ptr<IrcScriptedPeer> m_peer;
    std::unique_ptr<ClientFixture> m_c;
    // Index into m_peer->lines() where the current test's own traffic begins; it is set at the end
    // of init, after registration.
    qsizetype m_sentMark = 0;
};

// Must run before any QStandardPaths lookup. XDG_CONFIG_HOME is moved too, so a user-dirs file
// from the real configuration cannot point DownloadLocation elsewhere.
void TestCtcpHandler::initTestCase() {
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
    QCOMPARE(downloads(), m_home.filePath(QStringLiteral("Downloads")));
}

// Runs at most once per test: QFile::link fails when "tocmd" already exists. Each test gets a
// fresh program folder from init, so the link is always new.
void TestCtcpHandler::makeProgramFolders() {
    const QString program = m_c->p->folder();
    for (const char* folder : {"cmd/sub", "logs", "downloads"})
        QVERIFY(QDir(program).mkpath(QLatin1StringView(folder)));
    // "tocmd" is a link to cmd, so the rows can check that a path reaching cmd through a link is
    // still treated as cmd.
    QVERIFY(QFile::link(QDir(program).filePath(QStringLiteral("cmd")),
                        QDir(program).filePath(QStringLiteral("tocmd"))));
}

// Hidden and System are included so dot files and links count as well. A file that cannot be
// opened is kept as "<unread>" rather than left out, so the before-and-after comparison still
// notices it.
QMap<QString, QByteArray> TestCtcpHandler::programFiles() const {
    const QDir program(m_c->p->folder());
    QMap<QString, QByteArray> files;
    QDirIterator it(program.path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        files.insert(program.relativeFilePath(file.fileName()),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unread>"));
    }
    return files;
}

// The download folder is emptied first, so the only names taken there are those a test creates.
// removeRecursively also reports success when the folder is already gone.
void TestCtcpHandler::init() {
    QVERIFY(QDir(downloads()).removeRecursively());
    m_peer = std::make_unique<IrcScriptedPeer>();
    m_c = std::make_unique<ClientFixture>(m_peer->host(), m_peer->port(), QStringLiteral("me"));
    m_c->set("SHOW_SERVERPING", QStringLiteral("0"));
    m_c->set("SHOW_CTCP", QStringLiteral("1"));
    // The clock is held so that the reply limit and the prompt limit move only when a test moves
    // them.
    m_c->p->clock.setFixed(QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    QVERIFY(m_c->connect());
    QVERIFY(m_peer->waitForClient());
    // Waits for the client's first two lines after connecting, so the connection is up before 001
    // is sent.
    QVERIFY(m_peer->waitForLines(2));
    // Registered: notices from users are notices, not the server's.
    serverSays({":srv 001 me :Welcome"});
    // Both marks are set after 001, so the welcome and the registration lines count in no test.
    m_sentMark = m_peer->lines().size();
    m_c->markServerLines();
}

// The client is torn down before the peer it is connected to.
void TestCtcpHandler::cleanup() {
    m_c.reset();
    m_peer.reset();
}

// Every PONG is dropped, not only those answering serverSays. A test therefore cannot see a PONG
// of its own in this list.
QByteArrayList TestCtcpHandler::sentSinceMark() {
    QByteArrayList sent;
    for (const QByteArray& line : m_peer->lines().mid(m_sentMark)) {
        if (!line.startsWith("PONG "))
            sent << line;
    }
    return sent;
}

// The answerer is created before the offer so it catches the prompt, and its single queued Cancel
// ends that prompt. The size 7 in the offer is what the prompt then shows as "Size: 7 bytes.".
// nullopt means no prompt came within five seconds, and the caller checks for it with QVERIFY.
std::optional<platform::DialogRequest> TestCtcpHandler::fileOfferPrompt(const QByteArray& name) {
    ScriptedAnswerer answers;
    answers.queueInputCancel();
    // The literal is split after "\x01" because "\x01DCC" would otherwise be read as one longer
    // hex escape. The same split recurs wherever a command starting with A to F follows \x01.
    serverSays({":bob!b@h PRIVMSG me :\x01"
                "DCC SEND " +
                name + " 2130706433 5000 7\x01"});
    if (!QTest::qWaitFor([&] { return !answers.requests().isEmpty(); }, 5000))
        return std::nullopt;
    return answers.requests().first();
}

// Each row pairs one incoming line with the exact replies sent and the exact echo lines shown. An
// empty reply list means nothing may be sent at all.
void TestCtcpHandler::requests_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArrayList>("sent");
    QTest::addColumn<QStringList>("echo");
    const QByteArray from = ":bob!b@h PRIVMSG me :";
    const ProgramVersion v = CurrentVersion();
    // Built from CurrentVersion, so the expected reply follows the program's version without being
    // edited.
    const QByteArray version = QStringLiteral("NOTICE bob :\x01VERSION Parlone v%1.%2.%3 ")
                                   .arg(v.major)
                                   .arg(v.minor)
                                   .arg(v.revision)
                                   .toUtf8();
    QTest::newRow("VERSION") << from + "\x01VERSION\x01"
                             << QByteArrayList{version + "- a desktop IRC client for Linux\x01"}
                             << QStringList{"-C- |bob!b@h/me| [VERSION] "};
    QTest::newRow("version, as received")
        << from + "\x01version\x01"
        << QByteArrayList{version + "- a desktop IRC client for Linux\x01"}
        << QStringList{"-C- |bob!b@h/me| [version] "};
    // The argument, double blank included, must come back byte for byte in the reply and in the
    // echo.
    QTest::newRow("PING echoed unchanged")
        << from + "\x01PING 12345 x  y\x01" << QByteArrayList{"NOTICE bob :\x01PING 12345 x  y\x01"}
        << QStringList{"-C- |bob!b@h/me| [PING] 12345 x  y"};
    // An unknown command is still echoed, but it is never answered.
    QTest::newRow("unknown command")
        << from + "\x01"
                  "FINGER\x01"
        << QByteArrayList{} << QStringList{"-C- |bob!b@h/me| [FINGER] "};
    // A request sent to a channel is answered to the sender's nick. The echo names the channel as
    // the target.
    QTest::newRow("to a channel") << QByteArray(":bob!b@h PRIVMSG #x :\x01PING 1\x01")
                                  << QByteArrayList{"NOTICE bob :\x01PING 1\x01"}
                                  << QStringList{"-C- |bob!b@h/#x| [PING] 1"};
}

// Both comparisons are on whole lists, so an extra reply or an extra shown line fails the row.
void TestCtcpHandler::requests() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArrayList, sent);
    QFETCH(QStringList, echo);
    serverSays({line});
    QCOMPARE(sentSinceMark(), sent);
    QCOMPARE(m_c->newServerLines(), echo);
}

// Five replies fit in any thirty seconds. Example: in the first row, VERSION at t=0 and PING at
// t=1 are both answered, giving 2. With a step of 0, twenty requests give exactly 5 replies,
// whether they come from one nick, twenty nicks or three.
void TestCtcpHandler::replyLimitUnderAHeldClock_data() {
    QTest::addColumn<QByteArrayList>("requests");
    // How far the clock moves on after each request.
    QTest::addColumn<int>("stepSecs");
    QTest::addColumn<int>("replies");
    const auto ask = [](int nick, const char* what) {
        return ":n" + QByteArray::number(nick) + "!u@h PRIVMSG me :\x01" + what + "\x01";
    };
    // Five replies in thirty seconds, whoever asks and whatever for.
    QTest::newRow("VERSION then PING from one nick, a second apart")
        << QByteArrayList{ask(0, "VERSION"), ask(0, "PING 1")} << 1 << 2;
    QByteArrayList versions;
    QByteArrayList pings;
    QByteArrayList mixed;
    for (int i = 0; i < 20; ++i) {
        versions << ask(0, "VERSION");
        pings << ask(i, "PING 1");
        // The requests cycle over nicks n0, n1 and n2 and alternate VERSION with PING, so neither
        // the nick nor the command can reset the count.
        mixed << ask(i % 3, i % 2 == 0 ? "VERSION" : "PING 1");
    }
    QTest::newRow("twenty VERSIONs from one nick") << versions << 0 << 5;
    QTest::newRow("twenty PINGs from twenty nicks") << pings << 0 << 5;
    QTest::newRow("VERSIONs and PINGs from three nicks") << mixed << 0 << 5;
}

// After the first round the clock moves 30 s past the last request, so the window has passed. The
// second round must then earn the same number of replies again. Example: the first row's clock
// ends at t=2, jumps to t=32, and the total becomes 4.
void TestCtcpHandler::replyLimitUnderAHeldClock() {
    QFETCH(QByteArrayList, requests);
    QFETCH(int, stepSecs);
    QFETCH(int, replies);
    Program& p = *m_c->p;
    const auto askAll = [&] {
        for (const QByteArray& request : requests) {
            serverSays({request});
            p.clock.setFixed(p.clock.now().addSecs(stepSecs));
        }
    };
    askAll();
    // sentSinceMark spans both rounds, which is why the second check is against twice the count.
    QCOMPARE(sentSinceMark().size(), replies);
    // The echo still shows every request.
    QCOMPARE(m_c->newServerLines().size(), requests.size());
    // Thirty seconds on, as many again.
    p.clock.setFixed(p.clock.now().addSecs(30));
    askAll();
    QCOMPARE(sentSinceMark().size(), 2 * replies);
}

// The JOIN opens a channel window. The action sent there shows in that window only and opens no
// query, as FindForm's -1 for "?bob" confirms.
void TestCtcpHandler::actions() {
    Program& p = *m_c->p;
    // In a channel window; no query opens.
    serverSays({":me!m@h JOIN #x"});
    QVERIFY(m_c->channel(QStringLiteral("#x")));
    serverSays({":bob!b@h PRIVMSG #x :\x01"
                "ACTION waves\x01"});
    QCOMPARE(m_c->channelLines(QStringLiteral("#x")).last(), QStringLiteral("* bob waves"));
    QCOMPARE(FindForm(p, QStringLiteral("?bob")), -1);
    // To the user: a hidden query window; an action is never echoed.
    serverSays({":bob!b@h PRIVMSG me :\x01"
                "ACTION waves back\x01"});
    // An action sent to the user opens the "?bob" query without showing it. The test compares
    // mwait to 1 after that one line, and the server window stays empty.
    const int index = FindForm(p, QStringLiteral("?bob"));
    QVERIFY(index >= 0);
    auto* query = qobject_cast<frm_query*>(p.forms().at(index));
    QVERIFY(query);
    QVERIFY(!query->Visible());
    QVERIFY(query->console->Text().endsWith(QStringLiteral("* bob waves back")));
    QCOMPARE(query->mwait(), 1);
    QVERIFY(m_c->newServerLines().isEmpty());
    // A blocked nick gets nothing: no echo, no reply, no window.
    p.blocksWindow().lst_blocked->addItem(QStringLiteral("EVE"));
    serverSays({":eve!e@h PRIVMSG me :\x01VERSION\x01", ":eve!e@h PRIVMSG me :\x01"
                                                        "ACTION x\x01"});
    QVERIFY(m_c->newServerLines().isEmpty());
    QVERIFY(sentSinceMark().isEmpty());
    QCOMPARE(FindForm(p, QStringLiteral("?eve")), -1);
}

// "01" counts as on and the empty value as off, so the setting is read as a number and not
// compared as the text "1".
void TestCtcpHandler::replyEcho_data() {
    QTest::addColumn<QString>("show");
    QTest::addColumn<bool>("shown");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("01") << "01" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCtcpHandler::replyEcho() {
    QFETCH(QString, show);
    QFETCH(bool, shown);
    m_c->set("SHOW_CTCPREPLY", show);
    // A reply's echo names only the nick, "bob", where a request's echo gives "bob!b@h".
    serverSays({":bob!b@h NOTICE me :\x01VERSION other 1.0\x01"});
    QCOMPARE(m_c->newServerLines(),
             shown ? QStringList{"-C- |bob/me| [VERSION] other 1.0"} : QStringList{});
}

void TestCtcpHandler::echoKeepsToOneLine() {
    // A separator inside a request or reply is a blank, in the console and
    // in the server log alike.
    m_c->set("WIN_SERVER_LOGGING", QStringLiteral("TRUE"));
    m_c->set("SHOW_CTCPREPLY", QStringLiteral("1"));
    serverSays({":bob!b@h PRIVMSG me :\x01PING a\u2028b\u2029c\x01",
                ":bob!b@h NOTICE me :\x01VERSION x\u2028y\x01"});
    const QStringList echoes{"-C- |bob!b@h/me| [PING] a b c", "-C- |bob/me| [VERSION] x y"};
    QCOMPARE(m_c->newServerLines(), echoes);
    const QString log = QString::fromUtf8(m_c->folder.read(QStringLiteral("logs/server.log")));
    for (const QString& echo : echoes)
        QVERIFY2(log.contains(echo), qPrintable(log));
    QVERIFY(!log.contains(QChar::LineSeparator));
    QVERIFY(!log.contains(QChar::ParagraphSeparator));
}

// Each row is a single offer that is faulty in exactly one field: the name, the address, the port,
// the size or the sender. An empty quoted name ("\"\"") counts as empty.
void TestCtcpHandler::offersRefused_data() {
    QTest::addColumn<QByteArray>("line");
    const QByteArray from = ":bob!b@h PRIVMSG me :\x01"
                            "DCC ";
    QTest::newRow("empty name") << from + "SEND \"\" 2130706433 5000 7\x01";
    QTest::newRow("address 0") << from + "SEND f 0 5000 7\x01";
    QTest::newRow("address 2^32") << from + "SEND f 4294967296 5000 7\x01";
    QTest::newRow("address abc") << from + "CHAT chat abc 5000\x01";
    QTest::newRow("port 0") << from + "CHAT chat 2130706433 0\x01";
    QTest::newRow("port 70000") << from + "SEND f 2130706433 70000 7\x01";
    QTest::newRow("size -5") << from + "SEND f 2130706433 5000 -5\x01";
    QTest::newRow("size abc") << from + "SEND f 2130706433 5000 abc\x01";
    // Senders that look like a channel, that equal "Notify" or that hold a comma are refused,
    // however well formed the offer is.
    QTest::newRow("sender #x") << QByteArray(":#x!b@h PRIVMSG me :\x01"
                                             "DCC CHAT chat 2130706433 5000\x01");
    QTest::newRow("sender Notify") << QByteArray(":Notify!b@h PRIVMSG me :\x01"
                                                 "DCC CHAT chat 2130706433 5000\x01");
    QTest::newRow("sender bob,eve") << QByteArray(":bob,eve!b@h PRIVMSG me :\x01"
                                                  "DCC SEND f 2130706433 5000 7\x01");
}

// qWait(20) gives a prompt that might be queued a chance to appear before the answerer is checked.
void TestCtcpHandler::offersRefused() {
    QFETCH(QByteArray, line);
    ScriptedAnswerer answers;
    serverSays({line});
    QTest::qWait(20);
    QVERIFY(answers.requests().isEmpty());
    const QStringList shown = m_c->newServerLines();
    // Exactly two lines appear, and the last must be the error. An offer refused for any of these
    // reasons therefore reports once and does nothing else.
    QCOMPARE(shown.size(), 2); // the echo and one error
    QVERIFY2(shown.last().startsWith(QStringLiteral("Error: ")), qPrintable(shown.last()));
    QVERIFY(sentSinceMark().isEmpty());
    // The frame's DCC Count stays at 1, the same value dccCommandsRefuseNicks expects after a
    // refused command.
    QCOMPARE(m_c->p->mainFrame().DCC->Count(), 1);
}

// Examples: "../x" and "/etc/passwd" lose everything up to the last separator, backslash included.
// A leading dot becomes "_", so ".." becomes "_." and "." becomes "_". A control byte such as \x02
// becomes "_". A quoted name loses its quotes and keeps its blank, while an unbalanced quote stays
// as it is.
void TestCtcpHandler::offeredNamesLandInTheFolder_data() {
    QTest::addColumn<QByteArray>("name");
    // The name in the prompt, and the one the default path ends in.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("landed");
    QTest::newRow("../x") << QByteArray("../x") << "x"
                          << "x";
    QTest::newRow("/etc/passwd") << QByteArray("/etc/passwd") << "passwd"
                                 << "passwd";
    QTest::newRow("..\\..\\x") << QByteArray("..\\..\\x") << "x"
                               << "x";
    QTest::newRow("a\\x02b") << QByteArray("a\x02"
                                           "b")
                             << "a_b"
                             << "a_b";
    QTest::newRow("..") << QByteArray("..") << "_."
                        << "_.";
    QTest::newRow(".") << QByteArray(".") << "_"
                       << "_";
    QTest::newRow("unbalanced quote") << QByteArray("\"ab") << "\"ab"
                                      << "\"ab";
    QTest::newRow("quoted") << QByteArray("\"a b.txt\"") << "a b.txt"
                            << "a b.txt";
    // The prompt shows the offered name, but the default path moves to "old_1.txt" because the
    // test creates old.txt first.
    QTest::newRow("taken") << QByteArray("old.txt") << "old.txt"
                           << "old_1.txt";
    // Names that would turn the prompt around or forge lines in it.
    QTest::newRow("right-to-left override")
        << QByteArray("x\u202e.txt\u202cClick") << "x_.txt_Click"
        << "x_.txt_Click";
    QTest::newRow("isolate") << QByteArray("\u2066txt.exe\u2069") << "_txt.exe_"
                             << "_txt.exe_";
    QTest::newRow("zero-width space") << QByteArray("a\u200b.exe") << "a_.exe"
                                      << "a_.exe";
    QTest::newRow("soft hyphen") << QByteArray("report\u00ad.pdf") << "report_.pdf"
                                 << "report_.pdf";
    QTest::newRow("tag characters")
        << QByteArray("report\U000E0001\U000E0065.pdf") << "report__.pdf"
        << "report__.pdf";
    // The no-break spaces keep the name a single word that imitates a " Size: 1 bytes." line. Only
    // the line separator is replaced, so the prompt stays on its own lines.
    QTest::newRow("line separator")
        << QByteArray("x\u2028Size:\u00a01\u00a0bytes.") << "x_Size:\u00a01\u00a0bytes."
        << "x_Size:\u00a01\u00a0bytes.";
    QTest::newRow("paragraph separator") << QByteArray("x\u2029y") << "x_y"
                                         << "x_y";
    // The zero-width non-joiner and joiner, which shape the characters around them, pass through
    // unchanged.
    QTest::newRow("joiners kept") << QByteArray(
                                         "\u0645\u06cc\u200c\u062e\U0001F469\u200d\U0001F4BB")
                                  << "\u0645\u06cc\u200c\u062e\U0001F469\u200d\U0001F4BB"
                                  << "\u0645\u06cc\u200c\u062e\U0001F469\u200d\U0001F4BB";
}

// DEF_GET_DIR ends in "/", so the expected default path is the folder, one "/" and the name.
void TestCtcpHandler::offeredNamesLandInTheFolder() {
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QFETCH(QString, landed);
    QTemporaryDir downloads;
    // The temporary folder is the row's own, so "old.txt" is the only name already taken in it.
    m_c->set("DEF_GET_DIR", downloads.path() + u'/');
    QFile old(downloads.filePath(QStringLiteral("old.txt")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    const std::optional<platform::DialogRequest> asked = fileOfferPrompt(name);
    QVERIFY(asked);
    const platform::DialogRequest& prompt = *asked;
    QCOMPARE(prompt.title, QStringLiteral("File recieve"));
    // The whole prompt text is compared, so any change to its wording or its line breaks fails
    // every row.
    QCOMPARE(prompt.prompt, QStringLiteral("bob!b@h is trying to send you a file.\r\n") + shown +
                                QStringLiteral(" Size: 7 bytes.\r\nClick OK to accept, or "
                                               "CANCEL to reject."));
    QCOMPARE(prompt.defaultText, downloads.path() + u'/' + landed);
    // Cancelled: nothing is sent, nothing received.
    QVERIFY(sentSinceMark().isEmpty());
    // After a Cancel, dccfile's Count stays at 1 and nothing is sent back.
    QCOMPARE(m_c->p->mainFrame().dccfile->Count(), 1);
}

// A target in cmd, below it, through the "tocmd" link, through "downloads/.." or in another letter
// case goes to the user's download folder. A name that would land in logs or in the program folder
// itself gets a "_" in front, and "main.win" becomes "_main_win".
void TestCtcpHandler::downloadFolderInTheProgramFolder_data() {
    // "<program>" stands for the program folder.
    QTest::addColumn<QString>("getDir");
    QTest::addColumn<QByteArray>("name");
    // Where the default path points, in the program folder unless it says
    // "<downloads>", the user's download folder.
    QTest::addColumn<QString>("landed");
    QTest::newRow("relative") << "downloads/" << QByteArray("x.txt") << "downloads/x.txt";
    QTest::newRow("relative, no slash") << "downloads" << QByteArray("x.txt") << "downloads/x.txt";
    // No file from outside goes among the scripts.
    QTest::newRow("cmd") << "cmd" << QByteArray("startup.ini") << "<downloads>/startup.ini";
    QTest::newRow("cmd, other case")
        << "CMD/" << QByteArray("Startup.INI") << "<downloads>/Startup.INI";
    QTest::newRow("cmd, absolute")
        << "<program>/cmd/" << QByteArray("startup.ini") << "<downloads>/startup.ini";
    QTest::newRow("cmd, other names")
        << "cmd" << QByteArray("notes.txt") << "<downloads>/notes.txt";
    QTest::newRow("below cmd") << "cmd/sub/" << QByteArray("notes.txt") << "<downloads>/notes.txt";
    QTest::newRow("not yet made below cmd")
        << "cmd/new/deeper" << QByteArray("notes.txt") << "<downloads>/notes.txt";
    QTest::newRow("link to cmd") << "<program>/tocmd" << QByteArray("notes.txt")
                                 << "<downloads>/notes.txt";
    QTest::newRow("cmd through its parent")
        << "downloads/../cmd" << QByteArray("notes.txt") << "<downloads>/notes.txt";
    // "server.log" could take the place of the program's own log, so it lands as "_server.log" in
    // logs and not in the download folder.
    QTest::newRow("logs") << "logs/" << QByteArray("server.log") << "logs/_server.log";
    QTest::newRow("program folder") << "." << QByteArray("settings.ini") << "_settings.ini";
    QTest::newRow("program folder, through cmd")
        << "cmd/.." << QByteArray("main.win") << "_main_win";
}

// replace changes getDir in place. "<program>" is only known once init has made the folder.
void TestCtcpHandler::downloadFolderInTheProgramFolder() {
    QFETCH(QString, getDir);
    QFETCH(QByteArray, name);
    QFETCH(QString, landed);
    makeProgramFolders();
    m_c->set("DEF_GET_DIR", getDir.replace(QStringLiteral("<program>"), m_c->p->folder()));
    const std::optional<platform::DialogRequest> prompt = fileOfferPrompt(name);
    QVERIFY(prompt);
    QCOMPARE(prompt->defaultText, placed(landed));
    // Why the folder was not used, in one line.
    QCOMPARE(shownWith(QStringLiteral("scripts")).size(), landed.startsWith(u"<downloads>"));
}

// With no answer, AcceptSuggestions takes the suggested path. "why" is the end of the single "DCC
// get: " line, with "<downloads>" filled in when it is checked.
void TestCtcpHandler::noOfferedFileAmongTheProgramsOwn_data() {
    QTest::addColumn<QString>("getDir");
    // The user's answer; none: the suggestion accepted.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("landed");
    // The end of the server window's one line that says why the file went
    // elsewhere; none: no such line.
    QTest::addColumn<QString>("why");
    const QString scripts =
        QStringLiteral(" holds the scripts Parlone runs; the file is saved in <downloads> instead");
    QTest::newRow("DEF_GET_DIR cmd") << "cmd" << QString() << "<downloads>/nickserv" << scripts;
    QTest::newRow("DEF_GET_DIR below cmd")
        << "cmd/sub" << QString() << "<downloads>/nickserv" << scripts;
    QTest::newRow("DEF_GET_DIR a link to cmd")
        << "<program>/tocmd/" << QString() << "<downloads>/nickserv" << scripts;
    QTest::newRow("answer in cmd") << QString() << "cmd/nickserv"
                                   << "<downloads>/nickserv" << scripts;
    QTest::newRow("answer in cmd, other case") << QString() << "CMD/NickServ"
                                               << "<downloads>/NickServ" << scripts;
    QTest::newRow("answer below cmd, absolute") << QString() << "<program>/cmd/sub/x"
                                                << "<downloads>/x" << scripts;
    QTest::newRow("answer through a link to cmd") << QString() << "<program>/tocmd/nickserv"
                                                  << "<downloads>/nickserv" << scripts;
    // "taken" already exists in the download folder (see the test), so the redirected file becomes
    // "taken_1".
    QTest::newRow("answer in cmd, name taken in downloads") << QString() << "cmd/taken"
                                                            << "<downloads>/taken_1" << scripts;
    QTest::newRow("answer in cmd's parent stays") << QString() << "mine"
                                                  << "mine" << QString();
    // The program's own files, there or not, keep their place; the file
    // goes under its name to the download folder, without "File exists!".
    const auto own = [](const char* name) {
        return QStringLiteral("DCC get: ") + QLatin1StringView(name) +
               QStringLiteral(" is one of Parlone's own files; the file is saved in <downloads> "
                              "instead");
    };
    QTest::newRow("popups.ini") << QString() << "popups.ini"
                                << "<downloads>/popups.ini" << own("popups.ini");
    QTest::newRow("popups.ini, DEF_GET_DIR elsewhere")
        << "downloads"
        << "popups.ini"
        << "<downloads>/popups.ini" << own("popups.ini");
    QTest::newRow("settings.ini, not there") << QString() << "settings.ini"
                                             << "<downloads>/settings.ini" << own("settings.ini");
    QTest::newRow("main.win") << QString() << "main.win"
                              << "<downloads>/main.win" << own("main.win");
    QTest::newRow("a window state, other case") << QString() << "Bob.WIN"
                                                << "<downloads>/Bob.WIN" << own("Bob.WIN");
    QTest::newRow("logs/server.log") << QString() << "logs/server.log"
                                     << "<downloads>/server.log" << own("server.log");
    QTest::newRow("the logs folder, absolute") << QString() << "<program>/logs"
                                               << "<downloads>/logs" << own("logs");
    QTest::newRow("servers.ini, name taken in downloads")
        << QString() << "servers.ini"
        << "<downloads>/servers_1.ini" << own("servers.ini");
    QTest::newRow("another name in logs stays") << QString() << "logs/mine.log"
                                                << "logs/mine.log" << QString();
}

// The transfer really runs here. A second scripted peer stands in for the sender, the client
// connects to its port, five bytes arrive, and receiveEnded reports the path and success.
void TestCtcpHandler::noOfferedFileAmongTheProgramsOwn() {
    QFETCH(QString, getDir);
    QFETCH(QString, answer);
    QFETCH(QString, landed);
    QFETCH(QString, why);
    makeProgramFolders();
    const QString program = m_c->p->folder();
    // Some of the program's files are there, settings.ini is not.
    for (const char* name : {"popups.ini", "servers.ini", "main.win", "logs/server.log"})
        m_c->folder.write(QLatin1StringView(name), "mine");
    QVERIFY(QDir().mkpath(downloads()));
    // Only the file handle is opened, so both names exist in the download folder, empty, and
    // "taken" and "servers.ini" must move to "_1" names.
    for (const char* name : {"taken", "servers.ini"}) {
        QFile taken(QDir(downloads()).filePath(QLatin1StringView(name)));
        QVERIFY(taken.open(QIODevice::WriteOnly));
    }
    m_c->set("DEF_GET_DIR", getDir.replace(QStringLiteral("<program>"), program));
    // settings.ini is removed after DEF_GET_DIR is set, so "before" does not hold it. If the offer
    // wrote it, it would show up in "after".
    QFile::remove(QDir(program).filePath(QStringLiteral("settings.ini")));
    // What the program folder holds before the offer.
    const QMap<QString, QByteArray> before = programFiles();
    IrcScriptedPeer sender;
    const std::unique_ptr<ScriptedAnswerer> answers = answer.isEmpty()
                                                          ? std::make_unique<AcceptSuggestions>()
                                                          : std::make_unique<ScriptedAnswerer>();
    // The answer gets the real program folder only now. A "<program>" path cannot be written in
    // the data table.
    if (!answer.isEmpty())
        answers->queueInput(answer.replace(QStringLiteral("<program>"), program));
    QSignalSpy ended(m_c->p->mainFrame().dccFileTransfer, &DccFileTransfer::receiveEnded);
    serverSays({":bob!b@h PRIVMSG me :\x01"
                "DCC SEND nickserv 2130706433 " +
                QByteArray::number(sender.port()) + " 5\x01"});
    QVERIFY(sender.waitForClient());
    sender.send("12345");
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    // Argument 0 of receiveEnded is the path written and argument 1 its success, both checked
    // against the row.
    QCOMPARE(ended.first().at(0).toString(), placed(landed));
    QCOMPARE(ended.first().at(1).toBool(), true);
    QFile got(placed(landed));
    QVERIFY(got.open(QIODevice::ReadOnly));
    QCOMPARE(got.readAll(), QByteArray("12345"));
    // Asked once: no "File exists!".
    QCOMPARE(answers->requests().size(), 1);
    // Nothing the peer sent is in the program folder, under any name, but
    // where the row asked for it.
    QMap<QString, QByteArray> after = programFiles();
    // The landed file is the one permitted change. When it landed outside the program folder, its
    // relative path matches no entry, so the folder must be unchanged.
    after.remove(QDir(program).relativeFilePath(placed(landed)));
    QCOMPARE(after, before);
    const QStringList lines = shownWith(QStringLiteral("DCC get: "));
    if (why.isEmpty()) {
        QCOMPARE(lines, QStringList());
    } else {
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(why.replace(QStringLiteral("<downloads>"), downloads())),
                 qPrintable(lines.first()));
    }
}

// Offers come every 100 ms from n0 to n3, alternating chat and file, so an answer of either kind
// is queued each time. Only the first five reach the user; the other fifteen are refused with one
// error line each.
void TestCtcpHandler::fivePromptsInThirtySeconds() {
    ScriptedAnswerer answers;
    const QDateTime first = m_c->p->clock.now();
    QDateTime now = first;
    // Twenty offers in two seconds from four nicks, chats and files, each
    // answered No (or cancelled) at once.
    for (int i = 0; i < 20; ++i) {
        answers.queueMessageBoxAnswer(platform::vbNo);
        answers.queueInputCancel();
        const QByteArray from = ":n" + QByteArray::number(i % 4) + "!u@h PRIVMSG me :\x01";
        serverSays({from + (i % 2 == 0 ? QByteArray("DCC CHAT chat 2130706433 5000\x01")
                                       : QByteArray("DCC SEND f 2130706433 5000 7\x01"))});
        now = now.addMSecs(100);
        m_c->p->clock.setFixed(now);
    }
    // Prompts came at t=0, 0.1, 0.2, 0.3 and 0.4 s. At 29.999 s all five are still inside thirty
    // seconds; at 30.000 s the first drops out and one more may come, and n1's next offer at that
    // same moment finds the window full again.
    QCOMPARE(answers.requests().size(), 5);
    const QStringList refused = shownWith(QStringLiteral(" refused: "));
    QCOMPARE(refused.size(), 15);
    for (const QString& line : refused) {
        QVERIFY2(line.startsWith(QStringLiteral("Error: DCC offer from n")) &&
                     line.endsWith(QStringLiteral(" refused: too many offers")),
                 qPrintable(line));
    }
    QVERIFY(sentSinceMark().isEmpty());
    // Thirty seconds after the first prompt, not before, one more may come.
    m_c->p->clock.setFixed(first.addMSecs(29999));
    serverSays({":n0!u@h PRIVMSG me :\x01"
                "DCC CHAT chat 2130706433 5000\x01"});
    QCOMPARE(answers.requests().size(), 5);
    m_c->p->clock.setFixed(first.addMSecs(30000));
    serverSays({":n0!u@h PRIVMSG me :\x01"
                "DCC CHAT chat 2130706433 5000\x01"});
    QCOMPARE(answers.requests().size(), 6);
    serverSays({":n1!u@h PRIVMSG me :\x01"
                "DCC CHAT chat 2130706433 5000\x01"});
    QCOMPARE(answers.requests().size(), 6);
}

// A path that exists sets off "File exists!" and the same question again. Requests are: 0 input, 1
// message, 2 input, 3 message, 4 input cancelled, which makes five for the whole exchange.
void TestCtcpHandler::askedAgainIsTheSameOffer() {
    QTemporaryDir folder;
    m_c->set("DEF_GET_DIR", folder.path() + u'/');
    const QString existing = folder.filePath(QStringLiteral("existing"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    ScriptedAnswerer answers;
    // A path that exists, twice: "File exists!" each time, then a cancel.
    answers.queueInput(existing);
    answers.queueInput(existing);
    answers.queueInputCancel();
    const QByteArray offer = ":bob!b@h PRIVMSG me :\x01"
                             "DCC SEND f 2130706433 5000 7\x01";
    serverSays({offer});
    QCOMPARE(answers.requests().size(), 5);
    QCOMPARE(answers.requests().at(1).prompt, QStringLiteral("File exists!"));
    // The fifth request is the file prompt again, not a new kind of question.
    QCOMPARE(answers.requests().at(4).title, QStringLiteral("File recieve"));
    // One offer so far: four more are put to the user, the next is not.
    for (int i = 0; i < 4; ++i) {
        answers.queueInputCancel();
        serverSays({offer});
    }
    QCOMPARE(answers.requests().size(), 5 + 4);
    serverSays({offer});
    QCOMPARE(answers.requests().size(), 5 + 4);
    QCOMPARE(shownWith(QStringLiteral("refused: too many offers")).size(), 1);
}

// While held, the answerer leaves the chat question open. Meanwhile the client keeps answering
// sync PINGs, and an offer arriving during the question is refused at once.
void TestCtcpHandler::noPromptWhileOneIsOpen() {
    ScriptedAnswerer answers;
    answers.hold();
    serverSays({":bob!b@h PRIVMSG me :\x01"
                "DCC CHAT chat 2130706433 5000\x01"});
    QTRY_COMPARE_WITH_TIMEOUT(answers.pendingCount(), qsizetype(1), 5000);
    // The connection goes on while the question is open; a second offer is
    // refused without a prompt.
    serverSays({":ann!a@h PRIVMSG me :\x01"
                "DCC SEND f 2130706433 5001 7\x01"});
    QCOMPARE(answers.requests().size(), 1);
    QVERIFY(m_c->newServerLines().last().startsWith(QStringLiteral("Error: DCC offer from ann")));
    // The pending question is answered No. qWait(20) lets that answer be handled, and DCC's Count
    // stays at 1 because no chat was opened.
    QVERIFY(answers.answerPending(platform::vbNo));
    QTest::qWait(20);
    QCOMPARE(m_c->p->mainFrame().DCC->Count(), 1);
    // Answered, the next offer is asked again.
    answers.hold(false);
    answers.queueInputCancel();
    serverSays({":ann!a@h PRIVMSG me :\x01"
                "DCC SEND f 2130706433 5001 7\x01"});
    QTRY_COMPARE_WITH_TIMEOUT(answers.requests().size(), 2, 5000);
}

// The test listens on LocalHost at any free port and offers that port. The chat counts as accepted
// only when a connection really arrives there and a chat window tagged "bob" opens.
void TestCtcpHandler::acceptedChatConnectsToTheOffer() {
    QTcpServer offered;
    QVERIFY(offered.listen(QHostAddress::LocalHost));
    ScriptedAnswerer answers;
    answers.queueMessageBoxAnswer(platform::vbYes);
    serverSays({":bob!b@h PRIVMSG me :\x01"
                "DCC CHAT chat 2130706433 " +
                QByteArray::number(offered.serverPort()) + "\x01"});
    QTRY_COMPARE_WITH_TIMEOUT(answers.requests().size(), 1, 5000);
    QCOMPARE(answers.requests().first().prompt,
             QStringLiteral("Chat request from: bob!b@h\r\nChat with them?"));
    QTRY_VERIFY_WITH_TIMEOUT(offered.hasPendingConnections(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(DccChatWindows(*m_c->p).size(), 1, 5000);
    frm_dccChat* chat = DccChatWindows(*m_c->p).first();
    QCOMPARE(chat->Tag(), QStringLiteral("bob"));
    QCOMPARE(chat->Caption(), QStringLiteral("DCC Chat to: bob"));
    QVERIFY(
        m_c->newServerLines().contains(QStringLiteral("DCC Chat Acknowledgement sent to: bob")));
    // Nothing goes back through the server: no "DCC CHAT accept".
    QVERIFY(sentSinceMark().isEmpty());
}

// No sender listens on port 5000, so the test stops at receiveSetUp and checks what is handed to
// the receive: the parsed offer, the sender and the path finally chosen.
void TestCtcpHandler::acceptedFileReachesTheReceive() {
    QTemporaryDir downloads;
    m_c->set("DEF_GET_DIR", downloads.path() + u'/');
    QSignalSpy received(m_c->p->mainFrame().dccFileTransfer, &DccFileTransfer::receiveSetUp);
    ScriptedAnswerer answers;
    const QString taken = downloads.filePath(QStringLiteral("taken"));
    QFile file(taken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // An existing path is refused with "File exists!" and asked again.
    answers.queueInput(taken);
    answers.queueMessageBoxAnswer(platform::vbOK);
    answers.queueInput(downloads.filePath(QStringLiteral("mine.txt")));
    serverSays({":bob!b@h PRIVMSG me :\x01"
                "DCC SEND notes.txt 2130706433 5000 42\x01"});
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 5000);
    QCOMPARE(answers.requests().size(), 3);
    QCOMPARE(answers.requests().at(1).prompt, QStringLiteral("File exists!"));
    // After "File exists!", the question is put again with the default path of the first one.
    QCOMPARE(answers.requests().at(2).defaultText, answers.requests().at(0).defaultText);
    const auto offer = received.first().at(0).value<DccOffer>();
    QCOMPARE(offer.address, 2130706433u);
    QCOMPARE(int(offer.port), 5000);
    QCOMPARE(offer.size, qint64(42));
    QCOMPARE(received.first().at(1).toString(), QStringLiteral("bob!b@h"));
    QCOMPARE(received.first().at(2).toString(), downloads.filePath(QStringLiteral("mine.txt")));
}

// Relative answers resolve against the program folder, not the working directory. "taken" exists
// there, so "File exists!" follows, and "got/mine.txt" is placed there even though "got" does not
// exist yet.
void TestCtcpHandler::relativeAnswerLandsInTheProgramFolder() {
    const QString program = m_c->p->folder();
    m_c->folder.write(QStringLiteral("taken"), "x");
    QSignalSpy received(m_c->p->mainFrame().dccFileTransfer, &DccFileTransfer::receiveSetUp);
    ScriptedAnswerer answers;
    // "taken" is the program folder's, whatever folder the program runs in.
    answers.queueInput(QStringLiteral("taken"));
    answers.queueMessageBoxAnswer(platform::vbOK);
    answers.queueInput(QStringLiteral("got/mine.txt"));
    serverSays({":bob!b@h PRIVMSG me :\x01"
                "DCC SEND notes.txt 2130706433 5000 42\x01"});
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 5000);
    QCOMPARE(answers.requests().size(), 3);
    QCOMPARE(answers.requests().at(1).prompt, QStringLiteral("File exists!"));
    const QString path = QDir(program).filePath(QStringLiteral("got/mine.txt"));
    QCOMPARE(received.first().at(2).toString(), path);
    // A relative path handed to the receive itself is the program folder's
    // too.
    DccFileTransfer& files = *m_c->p->mainFrame().dccFileTransfer;
    // Called directly with a relative path, ReceiveSetUp must open a receive dialog under the
    // program folder's absolute path.
    files.ReceiveSetUp(received.first().at(0).value<DccOffer>(), QStringLiteral("bob!b@h"),
                       QStringLiteral("again.txt"));
    QVERIFY(files.receiveDialog(QDir(program).filePath(QStringLiteral("again.txt"))));
}

// A nick list with a comma gets no offer from either command. A single nick gets exactly one DCC
// request.
void TestCtcpHandler::dccCommandsRefuseNicks_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("offered");
    QTest::newRow("chat bob") << "dcc chat bob" << true;
    QTest::newRow("chat bob,eve") << "dcc chat bob,eve" << false;
    QTest::newRow("send bob") << "dcc send bob" << true;
    QTest::newRow("send bob,eve") << "dcc send bob,eve" << false;
}

void TestCtcpHandler::dccCommandsRefuseNicks() {
    QFETCH(QString, command);
    QFETCH(bool, offered);
    Program& p = *m_c->p;
    const QString file = m_c->folder.write(QStringLiteral("notes.txt"), "hello");
    // "dcc send" also needs a file. The one written into the program folder exists, so only the
    // nick can make the command refuse.
    ExecCommand(p, command.contains(u"send") ? command + u' ' + file : command);
    // Without any lines, serverSays still sends its sync PING. The client's own lines go out
    // before the PONG, so they have all arrived when this returns.
    serverSays({});
    const QByteArrayList sent = sentSinceMark();
    if (offered) {
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.first().startsWith("PRIVMSG bob :\x01"
                                         "DCC "),
                 sent.first().constData());
        return;
    }
    // When refused, nothing goes out. The error line comes last, and DCC's and dccsend's Counts
    // both stay at 1.
    QVERIFY(sent.isEmpty());
    QVERIFY(m_c->newServerLines().last().startsWith(QStringLiteral("Error: DCC ")));
    QCOMPARE(p.mainFrame().DCC->Count(), 1);
    QCOMPARE(p.mainFrame().dccsend->Count(), 1);
}

PARLONE_TEST_MAIN(TestCtcpHandler)
#include "tst_ctcphandler.moc"
