// DCC file transfers over loopback: receives from a scripted sender that
// behaves as standard clients do, sends to a plain socket as receiver.

#include "connection/DccFileAck.h"
#include "connection/DccFileTransfer.h"
#include "core/ExitSequence.h"
#include "platform/winsock/WinsockArray.h"
#include "tests/connection/AcceptSuggestions.h"
#include "tests/connection/ClientFixture.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TestMain.h"
#include "windows/frm_dccget.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

namespace {

// The 4-byte acknowledgements in what a receiver sent.
QList<quint32> acksIn(const QByteArray& bytes) {
    // Feeds the bytes four at a time and keeps the reader's latest value after each, so a 12-byte
    // input gives three counts; a trailing piece shorter than four bytes is left out, and an empty
    // input gives an empty list.
    DccAckReader reader;
    QList<quint32> acks;
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4) {
        reader.feed(QByteArrayView(bytes).sliced(i, 4));
        acks.append(*reader.last());
    }
    return acks;
}

// Byte i is (i × 7 + seed) & 0xff, so with seed 0 the bytes run 0, 7, 14, … and byte 37 wraps to
// 3; different seeds give blocks from different senders different bytes.
QByteArray pattern(qsizetype size, char seed = 0) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed) & 0xff);
    return bytes;
}

// A loopback port whose connects never complete: nothing accepts, and the
// queue of connections waiting to be accepted is full, so the system drops
// every new connect's first packet.
class FullListener {
public:
    // True only once the filler is connected and the system shows at least one connection queued
    // on the listener, each within 5 seconds; port() means something only after that.
    bool fill() {
        // No backlog: the system queues one completed connection, and with
        // that one queued the queue is full.
        m_server.setListenBacklogSize(0);
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            return false;
        // With accepting paused, the filler's connection stays in the queue instead of being taken
        // by the server, and that is what keeps the queue full.
        m_server.pauseAccepting();
        m_filler.connectToHost(m_server.serverAddress(), m_server.serverPort());
        return m_filler.waitForConnected(5000) &&
               QTest::qWaitFor([this] { return queued() > 0; }, 5000);
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    // The connections the system completed and queued for the listener, as
    // its table of TCP sockets shows them (the receive queue of a listening
    // socket).
    int queued() const {
        // Where the table cannot be opened the count reads as 0, so fill() waits out its 5 seconds
        // and fails.
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly))
            return 0;
        // The table gives the port as four upper-case hex digits after the colon, so a port of
        // 4660 appears as 1234; the match is on that exact text.
        const QByteArray local =
            "0100007F:" + QByteArray::number(port(), 16).toUpper().rightJustified(4, '0');
        // A file of the system's own: its size reads as 0, so it is read whole.
        for (const QByteArray& line : table.readAll().split('\n')) {
            // simplified() drops the leading spaces and the runs of spaces between columns, so
            // split(' ') gives the columns in order.
            const QList<QByteArray> fields = line.simplified().split(' ');
            // sl, local address, remote address, state (0A: listening), queues
            if (fields.size() > 4 && fields.at(1) == local && fields.at(3) == "0A")
                return fields.at(4).split(':').value(1).toInt(nullptr, 16);
        }
        // No listening row for this port: nothing counts as queued.
        return 0;
    }

    // Listens, but once paused never takes a connection off its queue.
    QTcpServer m_server;
    // The one connection that fills the queue; it stays open as long as the listener does, so the
    // queue stays full.
    QTcpSocket m_filler;
};

} // namespace

class TestDccFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void receive_data();
    void receive();
    void acknowledgesEachArrival();
    void countCrossing2To32();
    void percentOfAnEighteenDigitSize();
    void progressShownTenTimesASecond_data();
    void progressShownTenTimesASecond();
    void emptyFileCompletesAtConnect();
    void lastArrivalOfABurstShown();
    void endedReceiveShowsItsFinalCount();
    void silentSenderTimesOut_data();
    void silentSenderTimesOut();
    void connectThatNeverCompletesTimesOut();
    void writeFailureEndsUnacknowledged();
    void fileThatCannotBeCreated();
    void existingFileLeftAlone();
    void samePathRefused();
    void twoReceivesKeptApart();
    void buttonCancelsTheTransfer();
    void exitLeavesThePartialFile();
    void offeredNameLandsInTheFolder();

    void send_data();
    void send();
    void silentReceiverTimesOut();
    void sendQueueStaysBounded();
    void listenerNobodyReaches();

private:
    // Reaches the transfer through the fixture made in init(), so it is only usable between init()
    // and cleanup().
    DccFileTransfer& transfer() { return *c->p->mainFrame().dccFileTransfer; }
    // A file offer from 127.0.0.1 and the peer's port.
    static DccOffer offer(quint16 port, qint64 size) {
        DccOffer o;
        o.kind = DccOfferKind::Send;
        o.fileName = o.safeName = QStringLiteral("f.bin");
        o.address = 0x7f000001;
        o.port = port;
        o.size = size;
        o.sizeWord = QString::number(size);
        return o;
    }
    // Starts a receive into `path` from `sender` and waits for its connection.
    frm_dccget* start(IrcScriptedPeer& sender, qint64 size, const QString& path,
                      const QString& mask = QStringLiteral("bob!b@host")) {
        // The dialog is looked up by the target path the receive was set up with.
        transfer().ReceiveSetUp(offer(sender.port(), size), mask, path);
        frm_dccget* dialog = transfer().receiveDialog(path);
        // Null when the receiver did not connect within the peer's wait; each caller checks the
        // result with QVERIFY.
        if (!sender.waitForClient())
            return nullptr;
        // The receiver's connect event has run.
        QTest::qWait(20);
        return dialog;
    }
    // Sends one block and waits for its acknowledgement.
    static bool sendAndWaitForAck(IrcScriptedPeer& sender, const QByteArray& block) {
        // The acknowledgement is taken as four more received bytes than before the block, so this
        // works at any point in a transfer; it gives false after 5 seconds.
        const qsizetype before = sender.received().size();
        sender.send(block);
        return QTest::qWaitFor([&] { return sender.received().size() >= before + 4; }, 5000);
    }
    QString target(const QString& name = QStringLiteral("f.bin")) const {
        // Paths in the temporary folder that init() makes the default get folder.
        return downloads->filePath(name);
    }
    QByteArray contents(const QString& path) const {
        QFile file(path);
        // A missing or unreadable file reads as the text <missing>, so it cannot pass for an empty
        // file in a comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Made again for each test by init(); the fixture's get folder points into it.
    std::unique_ptr<QTemporaryDir> downloads;
    std::unique_ptr<ClientFixture> c;
};

void TestDccFile::init() {
    // The folder comes first, since the fixture's get folder is set to its path right after.
    downloads = std::make_unique<QTemporaryDir>();
    c = std::make_unique<ClientFixture>(QStringLiteral("127.0.0.1"), 1, QStringLiteral("me"));
    c->set("DEF_GET_DIR", downloads->path() + u'/');
    c->p->mainFrame().Show();
}

void TestDccFile::cleanup() {
    // Reverse order of init(): the fixture and the client it holds are gone before the folder they
    // saved into is removed.
    c.reset();
    downloads.reset();
}

void TestDccFile::receive_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("sent");
    // The sender waits for the acknowledgement of its last byte before it
    // closes; otherwise it closes after its last byte.
    QTest::addColumn<bool>("waitsForAck");
    QTest::addColumn<QString>("result");

    QTest::newRow("exact, waits for the ack") << qint64(3000) << qint64(3000) << true << "Complete";
    QTest::newRow("exact, closes at once") << qint64(3000) << qint64(3000) << false << "Complete";
    // 2999 of 3000 bytes and then a close: the file keeps what came and the dialog asks for a
    // retry.
    QTest::newRow("one byte short")
        << qint64(3000) << qint64(2999) << false << "Incomplete transfer, please retry";
    QTest::newRow("closed before any data")
        << qint64(3000) << qint64(0) << false << "Incomplete transfer, please retry";
    // 500 bytes past the offered size: only the first 3000 reach the file, as receive() checks
    // with data.left(size), and the transfer still counts as complete.
    QTest::newRow("bytes beyond the size") << qint64(3000) << qint64(3500) << false << "Complete";
    QTest::newRow("empty file") << qint64(0) << qint64(0) << false << "Complete";
}

void TestDccFile::receive() {
    QFETCH(qint64, size);
    QFETCH(qint64, sent);
    QFETCH(bool, waitsForAck);
    QFETCH(QString, result);
    IrcScriptedPeer sender;
    QSignalSpy ended(&transfer(), &DccFileTransfer::receiveEnded);
    frm_dccget* dialog = start(sender, size, target());
    QVERIFY(dialog);
    const QByteArray data = pattern(sent);
    sender.send(data);
    // Here the sender never closes, so the single receiveEnded has to come from the receiver
    // ending the transfer itself once it has acknowledged the whole size.
    if (waitsForAck)
        QTRY_VERIFY_WITH_TIMEOUT(acksIn(sender.received()).contains(quint32(size)), 5000);
    else
        sender.closeClient();
    // receiveEnded comes once; its second argument says whether the transfer counts as complete.
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    QCOMPARE(dialog->Label1->text(), result);
    // For 3500 bytes sent the file holds only the first 3000; for fewer it holds just what was
    // sent.
    QCOMPARE(contents(target()), data.left(size));
    QCOMPARE(ended.first().at(1).toBool(), result == u"Complete");
}

void TestDccFile::acknowledgesEachArrival() {
    IrcScriptedPeer sender;
    // 1124 = 512 + 512 + 100, so the third block completes the file.
    frm_dccget* dialog = start(sender, 1124, target());
    QVERIFY(dialog);
    QStringList progress;
    for (const int block : {512, 512, 100}) {
        // Each block goes only after the previous one is acknowledged, so every arrival is
        // acknowledged on its own.
        QVERIFY(sendAndWaitForAck(sender, pattern(block)));
        progress.append(dialog->ProgressBar1->text());
    }
    // Twelve bytes: one 4-byte acknowledgement per block, each the running count so far.
    QCOMPARE(sender.received(), QByteArray::fromHex("000002000000040000000464"));
    QTRY_COMPARE_WITH_TIMEOUT(dialog->Label1->text(), QStringLiteral("Complete"), 5000);
    QCOMPARE(dialog->ProgressBar1->value(), 100);
    QCOMPARE(dialog->Command1->text(), QStringLiteral("Clo&se"));
    // The tooltip sits on the dialog's own panel and names the sender by the nick from its mask.
    QCOMPARE(dialog->ownPanel()->ToolTipText(), QStringLiteral("Get from bob 100% complete"));
}

void TestDccFile::countCrossing2To32() {
    // The count starts 60 bytes below 2^32 of a file 40 bytes beyond it.
    IrcScriptedPeer sender;
    // 2^32 + 40 bytes; the receive starts at size − 100 = 2^32 − 60, so the first 50 bytes bring
    // the count to 2^32 − 10 and the next 50 to the full size.
    const qint64 size = (qint64(1) << 32) + 40;
    transfer().setNextReceiveStart(size - 100);
    frm_dccget* dialog = start(sender, size, target());
    QVERIFY(dialog);
    QVERIFY(sendAndWaitForAck(sender, pattern(50)));
    // (2^32 − 10) of (2^32 + 40) is just under 100%, shown as 99: the percent is rounded down.
    QCOMPARE(dialog->ProgressBar1->value(), 99);
    QCOMPARE(dialog->ownPanel()->ToolTipText(), QStringLiteral("Get from bob 99% complete"));
    QVERIFY(sendAndWaitForAck(sender, pattern(50)));
    // Acknowledgements carry only the low 32 bits of the count: 2^32 − 10 is 0xfffffff6, and 2^32
    // + 40 wraps to 0x28, that is 40.
    QCOMPARE(acksIn(sender.received()), (QList<quint32>{0xfffffff6u, 0x28u}));
    QTRY_COMPARE_WITH_TIMEOUT(dialog->Label1->text(), QStringLiteral("Complete"), 5000);
    QCOMPARE(dialog->ProgressBar1->value(), 100);
}

void TestDccFile::percentOfAnEighteenDigitSize() {
    // The largest size an offer gives: count × 100 does not fit 64 bits.
    IrcScriptedPeer sender;
    // 999,999,999,999,999,999 bytes; the count is 989,999,999,999,999,999, and that times 100 is
    // about 9.9 × 10^19, beyond even an unsigned 64-bit value at about 1.8 × 10^19.
    const qint64 size = 999'999'999'999'999'999;
    const qint64 count = size - 10'000'000'000'000'000; // 98.99…%
    // The receive starts 50 bytes short, so one 50-byte block brings the count to exactly count.
    transfer().setNextReceiveStart(count - 50);
    frm_dccget* dialog = start(sender, size, target());
    QVERIFY(dialog);
    QVERIFY(sendAndWaitForAck(sender, pattern(50)));
    QCOMPARE(dialog->Label1->text(),
             QString::number(count) + QStringLiteral(" of ") + QString::number(size));
    // 98.99…% shows as 98, rounded down as in countCrossing2To32.
    QCOMPARE(dialog->ProgressBar1->value(), 98);
    QCOMPARE(dialog->ownPanel()->ToolTipText(), QStringLiteral("Get from bob 98% complete"));
}

void TestDccFile::progressShownTenTimesASecond_data() {
    // The program's clock moves by this much before each arrival.
    QTest::addColumn<int>("stepMs");
    // The progress texts seen by the sender before the last arrival.
    QTest::addColumn<int>("shown");

    // A held clock never lets the interval pass, so after the first arrival's 1 of 1000 no later
    // count is shown before the last arrival.
    QTest::newRow("held clock") << 0 << 1;
    // One 99 ms step falls short of the interval and two steps, 198 ms, do not, so arrivals 1, 3,
    // …, 999 are shown: 500 texts.
    QTest::newRow("99 ms apart") << 99 << 500;
    // Every step reaches the interval, so each of arrivals 1 to 999 is shown: 999 texts.
    QTest::newRow("100 ms apart") << 100 << 999;
    // A clock that goes back at each arrival counts as the interval having passed, so each arrival
    // is shown, as with 100 ms steps.
    QTest::newRow("clock set back") << -1000 << 999;
}

void TestDccFile::progressShownTenTimesASecond() {
    QFETCH(int, stepMs);
    QFETCH(int, shown);
    constexpr int size = 1000;
    // A fixed program clock, so only the steps made below decide when progress is due.
    QDateTime now(QDate(2026, 1, 1), QTime(12, 0));
    c->p->clock.setFixed(now);
    IrcScriptedPeer sender;
    QSignalSpy ended(&transfer(), &DccFileTransfer::receiveEnded);
    frm_dccget* dialog = start(sender, size, target());
    QVERIFY(dialog);
    // One byte per arrival: the next goes once the last is acknowledged.
    QStringList texts;
    // Each acknowledgement triggers the next byte: the label is read after arrival n is
    // acknowledged and before n + 1 goes, and only a change is recorded, so texts counts the
    // distinct showings.
    connect(&sender, &IrcScriptedPeer::bytesReceived, this, [&] {
        // After the 1000th acknowledgement nothing more is sent, and the last arrival's text is
        // not recorded.
        if (sender.received().size() / 4 >= size)
            return;
        if (texts.isEmpty() || texts.constLast() != dialog->Label1->text())
            texts.append(dialog->Label1->text());
        now = now.addMSecs(stepMs);
        c->p->clock.setFixed(now);
        sender.send("x");
    });
    sender.send("x");
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
    QCOMPARE(texts.size(), shown);
    QCOMPARE(texts.first(), QStringLiteral("1 of 1000"));
    QList<quint32> acks;
    // Every byte is acknowledged, 1, 2, …, 1000, whether or not its count was shown.
    for (quint32 count = 1; count <= size; ++count)
        acks.append(count);
    QTRY_COMPARE_WITH_TIMEOUT(acksIn(sender.received()), acks, 5000);
    // The last arrival was shown at once: the dialog saw the whole count.
    QCOMPARE(dialog->Command1->text(), QStringLiteral("Clo&se"));
    QCOMPARE(dialog->Label1->text(), QStringLiteral("Complete"));
    QCOMPARE(dialog->ProgressBar1->value(), 100);
    QCOMPARE(dialog->ownPanel()->ToolTipText(), QStringLiteral("Get from bob 100% complete"));
}

void TestDccFile::emptyFileCompletesAtConnect() {
    IrcScriptedPeer sender;
    QSignalSpy ended(&transfer(), &DccFileTransfer::receiveEnded);
    transfer().ReceiveSetUp(offer(sender.port(), 0), QStringLiteral("bob!b@host"), target());
    // A guarded pointer: a dialog deleted meanwhile would read as null rather than leave a
    // dangling pointer.
    const QPointer<frm_dccget> dialog = transfer().receiveDialog(target());
    QVERIFY(dialog);
    QVERIFY(sender.waitForClient());
    // A sender that writes on and never closes: none of it is the file's.
    sender.send(pattern(64 * 1024));
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    QCOMPARE(ended.first().at(1).toBool(), true);
    QCOMPARE(dialog->Label1->text(), QStringLiteral("Complete"));
    QCOMPARE(dialog->Command1->text(), QStringLiteral("Clo&se"));
    QCOMPARE(dialog->ProgressBar1->value(), 100);
    QCOMPARE(dialog->ownPanel()->ToolTipText(), QStringLiteral("Get from bob 100% complete"));
    // dccfile still holds one entry after the receive has ended.
    QCOMPARE(c->p->mainFrame().dccfile->Count(), 1);
    // The receiver closes the connection; the sender never does here.
    QTRY_VERIFY_WITH_TIMEOUT(!sender.hasClient(), 5000);
    QVERIFY(QFileInfo(target()).isFile());
    // The file exists though nothing was written to it.
    QCOMPARE(QFileInfo(target()).size(), 0);
}

void TestDccFile::lastArrivalOfABurstShown() {
    QDateTime now(QDate(2026, 1, 1), QTime(12, 0));
    c->p->clock.setFixed(now);
    IrcScriptedPeer sender;
    // A 4000-byte file; the first 1000 bytes are shown at once as the first arrival.
    frm_dccget* dialog = start(sender, 4000, target());
    QVERIFY(dialog);
    sender.send(pattern(1000));
    QTRY_COMPARE_WITH_TIMEOUT(dialog->Label1->text(), QStringLiteral("1000 of 4000"), 5000);
    // Half the file 60 ms after that showing, then silence.
    now = now.addMSecs(60);
    c->p->clock.setFixed(now);
    // Still within the interval since 1000 was shown, so 2000 is held back though it gets
    // acknowledged.
    sender.send(pattern(1000));
    QTRY_VERIFY_WITH_TIMEOUT(acksIn(sender.received()).contains(2000u), 5000);
    // Due when the interval since the last showing is up, by the clock.
    QCOMPARE(transfer().progressCatchUpMs(target()), int(DccFileTransfer::ProgressIntervalMs - 60));
    // Moving the clock to exactly that moment, with no further arrival, is enough for the held
    // count to be shown.
    c->p->clock.setFixed(now.addMSecs(DccFileTransfer::ProgressIntervalMs - 60));
    QTRY_COMPARE_WITH_TIMEOUT(dialog->Label1->text(), QStringLiteral("2000 of 4000"), 5000);
    // -1: no showing is pending any longer.
    QCOMPARE(transfer().progressCatchUpMs(target()), -1);
    QCOMPARE(dialog->ProgressBar1->value(), 50);
    QCOMPARE(dialog->ownPanel()->ToolTipText(), QStringLiteral("Get from bob 50% complete"));
}

void TestDccFile::endedReceiveShowsItsFinalCount() {
    // A fixed clock, so the second block falls within the interval after the first was shown.
    c->p->clock.setFixed(QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    IrcScriptedPeer sender;
    QSignalSpy ended(&transfer(), &DccFileTransfer::receiveEnded);
    frm_dccget* dialog = start(sender, 4000, target());
    QVERIFY(dialog);
    sender.send(pattern(1000));
    QTRY_COMPARE_WITH_TIMEOUT(dialog->Label1->text(), QStringLiteral("1000 of 4000"), 5000);
    // Another 1000 bytes within the interval, and the sender is gone.
    sender.send(pattern(1000));
    sender.closeClient();
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    QCOMPARE(dialog->Label1->text(), QStringLiteral("Incomplete transfer, please retry"));
    // 50% is 2000 of 4000: the held-back count is shown when the receive ends, while the label
    // gives the result.
    QCOMPARE(dialog->ProgressBar1->value(), 50);
    QCOMPARE(dialog->ownPanel()->ToolTipText(), QStringLiteral("Get from bob 50% complete"));
    // Both blocks reached the file.
    QCOMPARE(contents(target()), pattern(1000).repeated(2));
}

void TestDccFile::silentSenderTimesOut_data() {
    // The clock is set back an hour as the sender falls silent.
    QTest::addColumn<bool>("setBack");
    QTest::newRow("clock moving on") << false;
    QTest::newRow("clock set back") << true;
}

void TestDccFile::silentSenderTimesOut() {
    QFETCH(bool, setBack);
    // The wait goes by the program's clock, held here and moved by hand.
    QDateTime now(QDate(2026, 1, 1), QTime(12, 0));
    c->p->clock.setFixed(now);
    IrcScriptedPeer sender;
    constexpr int idleMs = 300;
    // 300 ms of silence by the program clock ends a receive.
    transfer().setIdleTimeout(idleMs);
    QSignalSpy ended(&transfer(), &DccFileTransfer::receiveEnded);
    frm_dccget* dialog = start(sender, 1000, target());
    QVERIFY(dialog);
    // Each arrival starts the wait again: together they outlast it.
    for (int i = 0; i < 5; ++i) {
        // Each step is 250 ms, short of the 300 ms wait, and the five steps together make 1250 ms.
        now = now.addMSecs(idleMs - 50);
        c->p->clock.setFixed(now);
        QVERIFY(sendAndWaitForAck(sender, pattern(100)));
    }
    // The last arrival now lies ahead of the clock.
    if (setBack) {
        // An hour back: the last arrival's time now lies 3600 s after the clock's reading.
        now = now.addSecs(-3600);
        c->p->clock.setFixed(now);
    }
    // However often the wait is looked at meanwhile, it has not run out.
    QTest::qWait(2 * idleMs);
    QCOMPARE(ended.size(), 0);
    if (setBack) {
        // The wait starts again from the clock as it reads: the silence ends
        // the transfer long before the clock is back at the last arrival.
        // The clock moves on a little at each look.
        const QDateTime setBackTo = now;
        // Each look moves the clock on 50 ms; the transfer must end within 10 s of real time.
        QVERIFY(QTest::qWaitFor(
            [&] {
                now = now.addMSecs(50);
                c->p->clock.setFixed(now);
                return !ended.isEmpty();
            },
            10000));
        // It ended well within ten minutes of the set-back reading, far short of the hour the
        // clock would need to reach the last arrival again.
        QVERIFY(now < setBackTo.addSecs(600));
    } else {
        // Exactly the idle wait after the last arrival is enough to end it.
        c->p->clock.setFixed(now.addMSecs(idleMs));
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    }
    QCOMPARE(ended.first().at(1).toBool(), false);
    QCOMPARE(dialog->Label1->text(), QStringLiteral("Incomplete transfer, please retry"));
    QTRY_VERIFY_WITH_TIMEOUT(!sender.hasClient(), 5000);
    // All five 100-byte blocks stay in the file.
    QCOMPARE(contents(target()), pattern(100).repeated(5));
}

void TestDccFile::connectThatNeverCompletesTimesOut() {
    // The receiver's connect to this port stays pending, since the port's queue is full.
    FullListener sender;
    QVERIFY(sender.fill());
    // 500 ms: the idle wait also covers a connect that never completes.
    transfer().setIdleTimeout(500);
    QSignalSpy ended(&transfer(), &DccFileTransfer::receiveEnded);
    transfer().ReceiveSetUp(offer(sender.port(), 100), QStringLiteral("bob!b@host"), target());
    const QPointer<frm_dccget> dialog = transfer().receiveDialog(target());
    QVERIFY(dialog);
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    QCOMPARE(ended.first().at(1).toBool(), false);
    QCOMPARE(dialog->Label1->text(), QStringLiteral("Incomplete transfer, please retry"));
    // It never connected: no file was made.
    QVERIFY(!QFileInfo::exists(target()));
}

void TestDccFile::writeFailureEndsUnacknowledged() {
    IrcScriptedPeer sender;
    int writes = 0;
    // ++writes runs first, so only the first call writes and can succeed; every later call returns
    // false without writing, because && stops there.
    transfer().writeBlock = [&writes](QFile& file, const QByteArray& bytes) {
        return ++writes == 1 && file.write(bytes) == bytes.size();
    };
    frm_dccget* dialog = start(sender, 3000, target());
    QVERIFY(dialog);
    QVERIFY(sendAndWaitForAck(sender, pattern(1000)));
    // Marks the server window's lines, so only lines from here on count.
    c->markServerLines();
    sender.send(pattern(1000));
    QTRY_COMPARE_WITH_TIMEOUT(dialog->Label1->text(),
                              QStringLiteral("Incomplete transfer, please retry"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!sender.hasClient(), 5000);
    // Only the first block's acknowledgement: the failed block is never acknowledged.
    QCOMPARE(sender.received(), DccFileAck(1000));
    // One error line for the failed write.
    QCOMPARE(c->newServerLines().size(), 1);
    QVERIFY(c->newServerLines().first().startsWith(QStringLiteral("Error: ")));
}

void TestDccFile::fileThatCannotBeCreated() {
    // A plain file where the folder should be: fails for root too.
    QFile plain(target(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A path under that plain file, which cannot be created.
    const QString path = target(QStringLiteral("plain/f.bin"));
    IrcScriptedPeer sender;
    c->markServerLines();
    frm_dccget* dialog = start(sender, 100, path);
    QVERIFY(dialog);
    // The receive fails at connect, before any data comes.
    QTRY_COMPARE_WITH_TIMEOUT(dialog->Label1->text(),
                              QStringLiteral("Incomplete transfer, please retry"), 5000);
    // Data sent after the failure is not acknowledged, and the receiver closes the connection.
    sender.send(pattern(100));
    QTRY_VERIFY_WITH_TIMEOUT(!sender.hasClient(), 5000);
    QVERIFY(sender.received().isEmpty());
    QCOMPARE(c->newServerLines().size(), 1);
    QVERIFY(c->newServerLines().first().startsWith(QStringLiteral("Error: ")));
}

void TestDccFile::existingFileLeftAlone() {
    // A file of the accepted name appears before the connection is made.
    IrcScriptedPeer sender;
    // Set up without start(), so the file can be made after the offer is accepted and before the
    // test waits for the connection.
    transfer().ReceiveSetUp(offer(sender.port(), 10), QStringLiteral("bob!b@host"), target());
    frm_dccget* dialog = transfer().receiveDialog(target());
    QVERIFY(dialog);
    QFile existing(target());
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    QVERIFY(sender.waitForClient());
    sender.send(pattern(10));
    // The received file goes to the next free name, with _1 before the extension.
    const QString renamed = target(QStringLiteral("f_1.bin"));
    QTRY_COMPARE_WITH_TIMEOUT(contents(renamed), pattern(10), 5000);
    QCOMPARE(contents(target()), QByteArray("mine"));
    // The caption and the label follow the new name.
    QCOMPARE(dialog->Caption(), renamed);
    QCOMPARE(dialog->lbl_file->text(), QStringLiteral("Saving file ") + renamed);
    QTRY_COMPARE_WITH_TIMEOUT(dialog->Label1->text(), QStringLiteral("Complete"), 5000);
}

void TestDccFile::samePathRefused() {
    IrcScriptedPeer first;
    IrcScriptedPeer second;
    QVERIFY(start(first, 100, target()));
    c->markServerLines();
    // Same target path, another sender and mask.
    transfer().ReceiveSetUp(offer(second.port(), 100), QStringLiteral("eve!e@host"), target());
    // The second sender sees no connection within 300 ms.
    QVERIFY(!second.waitForClient(300));
    QCOMPARE(c->newServerLines().size(), 1);
    QVERIFY(c->newServerLines().first().startsWith(QStringLiteral("Error: ")));
    // Receive panels are counted by their " from " text; only the first receive has one.
    QCOMPARE(c->panels().filter(QStringLiteral(" from ")).size(), 1);
}

void TestDccFile::twoReceivesKeptApart() {
    IrcScriptedPeer bob;
    IrcScriptedPeer carol;
    // Two receives into different files, from different masks.
    frm_dccget* fromBob = start(bob, 1000, target(QStringLiteral("b.bin")));
    frm_dccget* fromCarol =
        start(carol, 400, target(QStringLiteral("c.bin")), QStringLiteral("carol!c@host"));
    QVERIFY(fromBob && fromCarol);
    // The clock is fixed after both connections and before any data.
    const QDateTime start(QDate(2026, 1, 1), QTime(12, 0));
    c->p->clock.setFixed(start);
    // bob's 500 of 1000 and carol's 100 of 400 are each a first arrival and so shown at once.
    QVERIFY(sendAndWaitForAck(bob, pattern(500, 1)));
    QVERIFY(sendAndWaitForAck(carol, pattern(100, 2)));
    // Late enough for bob's progress to be shown again.
    c->p->clock.setFixed(start.addMSecs(DccFileTransfer::ProgressIntervalMs));
    // The interval has passed for bob, so 750 is shown.
    QVERIFY(sendAndWaitForAck(bob, pattern(250, 3)));
    // Each sender sees only its own counts.
    QCOMPARE(acksIn(bob.received()), (QList<quint32>{500, 750}));
    QCOMPARE(acksIn(carol.received()), (QList<quint32>{100}));
    QCOMPARE(fromBob->Label1->text(), QStringLiteral("750 of 1000"));
    QCOMPARE(fromCarol->Label1->text(), QStringLiteral("100 of 400"));
    QCOMPARE(fromBob->ownPanel()->ToolTipText(), QStringLiteral("Get from bob 75% complete"));
    QCOMPARE(fromCarol->ownPanel()->ToolTipText(), QStringLiteral("Get from carol 25% complete"));
    // The tag is the target path, " from " and the full mask.
    QCOMPARE(fromBob->Tag(), target(QStringLiteral("b.bin")) + QStringLiteral(" from bob!b@host"));
    // Closing carol's connection fails her receive and leaves bob's count and connection as they
    // were.
    carol.closeClient();
    QTRY_COMPARE_WITH_TIMEOUT(fromCarol->Label1->text(),
                              QStringLiteral("Incomplete transfer, please retry"), 5000);
    QCOMPARE(fromBob->Label1->text(), QStringLiteral("750 of 1000"));
    QVERIFY(bob.hasClient());
}

void TestDccFile::buttonCancelsTheTransfer() {
    IrcScriptedPeer sender;
    const QPointer<frm_dccget> dialog = start(sender, 1000, target());
    QVERIFY(dialog);
    QVERIFY(sendAndWaitForAck(sender, pattern(300)));
    // The panel count before the click, to check that exactly one panel goes.
    const int panels = c->panels().size();
    // While the transfer runs, the button cancels it: the connection closes and the dialog is
    // deleted.
    dialog->Command1->click();
    QTRY_VERIFY_WITH_TIMEOUT(!sender.hasClient(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, 5000);
    QCOMPARE(c->panels().size(), panels - 1);
    // The 300 bytes already written stay in the file.
    QCOMPARE(contents(target()), pattern(300));
}

void TestDccFile::exitLeavesThePartialFile() {
    IrcScriptedPeer sender;
    QVERIFY(start(sender, 1000, target()));
    QVERIFY(sendAndWaitForAck(sender, pattern(300)));
    // Records any prompts; the exit must raise none.
    ScriptedAnswerer answers;
    int ends = 0;
    // Counts the program's end instead of ending the test process.
    c->p->endProgram = [&ends] { ++ends; };
    c->p->exitSequence().run();
    QTRY_COMPARE_WITH_TIMEOUT(ends, 1, 5000);
    QVERIFY(answers.requests().isEmpty());
    // Destroying the fixture ends the transfer; the file keeps its 300 bytes.
    c.reset();
    QCOMPARE(contents(target()), pattern(300));
}

void TestDccFile::offeredNameLandsInTheFolder() {
    // Through the offer as a server brings it, accepted as suggested.
    IrcScriptedPeer server;
    // Replaces the fixture from init() with one connected to a scripted server, so the offer
    // arrives as a server line.
    c = std::make_unique<ClientFixture>(server.host(), server.port(), QStringLiteral("me"));
    c->set("DEF_GET_DIR", downloads->path() + u'/');
    c->p->mainFrame().Show();
    QVERIFY(c->connect());
    QVERIFY(server.waitForClient());
    IrcScriptedPeer sender;
    AcceptSuggestions answers;
    QSignalSpy ended(&transfer(), &DccFileTransfer::receiveEnded);
    // A CTCP SEND naming ../../evil, with offer()'s loopback address written in decimal, the
    // sender's port and a size of 5.
    c->serverSays(server, {":bob!b@h PRIVMSG me :\x01"
                           "DCC SEND ../../evil 2130706433 " +
                           QByteArray::number(sender.port()) + " 5\x01"});
    // AcceptSuggestions answers the one prompt by taking the suggested path.
    QTRY_COMPARE_WITH_TIMEOUT(answers.requests().size(), 1, 5000);
    QVERIFY(sender.waitForClient());
    sender.send("12345");
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);
    const QString path = ended.first().at(0).toString();
    // The saved file lies directly in the downloads folder: the ../../ in the offered name does
    // not lead out of it.
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(downloads->path()).absolutePath());
    QCOMPARE(contents(path), QByteArray("12345"));
}

void TestDccFile::send_data() {
    QTest::addColumn<qint64>("size");
    // The acknowledgements the receiver gives once it has every byte, cut
    // into arrivals as given.
    QTest::addColumn<QByteArrayList>("acks");
    QTest::addColumn<bool>("closedBySender");

    // 307,217 bytes: more than 300 KiB and not a whole number of KiB.
    const qint64 big = 300 * 1024 + 17;
    QTest::newRow("final ack") << big << QByteArrayList{DccFileAck(big)} << true;
    // One byte short: the sender keeps the connection open.
    QTest::newRow("ack one short") << big << QByteArrayList{DccFileAck(big - 1)} << false;
    QTest::newRow("final ack cut in two")
        << big << QByteArrayList{DccFileAck(big).left(2), DccFileAck(big).mid(2)} << true;
    QTest::newRow("the last of two acks counts")
        << big << QByteArrayList{DccFileAck(big - 1) + DccFileAck(big)} << true;
    // Nothing to send and no acknowledgement, yet the sender closes.
    QTest::newRow("empty file") << qint64(0) << QByteArrayList{} << true;
}

void TestDccFile::send() {
    QFETCH(qint64, size);
    QFETCH(QByteArrayList, acks);
    QFETCH(bool, closedBySender);
    const QByteArray data = pattern(size, 5);
    // The file is written into the fixture's program folder.
    const QString path = c->folder.write(QStringLiteral("out.bin"), data);
    ScriptedAnswerer answers;
    QSignalSpy ended(&transfer(), &DccFileTransfer::sendEnded);
    // The index of the listening slot in dccsend; 0 or less fails the test.
    const int index = transfer().offerFile(path);
    QVERIFY(index > 0);
    QTcpSocket receiver;
    // Connects to that slot's listening port as the receiver.
    receiver.connectToHost(QStringLiteral("127.0.0.1"),
                           quint16((*c->p->mainFrame().dccsend)[index]->LocalPort()));
    QByteArray got;
    connect(&receiver, &QTcpSocket::readyRead, this, [&] { got += receiver.readAll(); });
    // All the data arrives before any acknowledgement is written, so the sender does not wait for
    // acknowledgements to send.
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), size, 5000);
    QCOMPARE(got, data);
    for (const QByteArray& ack : acks) {
        receiver.write(ack);
        // 20 ms between writes, so each write reaches the sender as a separate arrival.
        QTest::qWait(20);
    }
    if (closedBySender) {
        QTRY_COMPARE_WITH_TIMEOUT(receiver.state(), QAbstractSocket::UnconnectedState, 5000);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().at(1).toBool(), true);
        // The slot is freed once the send ends.
        QVERIFY(!c->p->mainFrame().dccsend->isLoaded(index));
    } else {
        // 200 ms with no close: a short acknowledgement does not end the send.
        QTest::qWait(200);
        QCOMPARE(receiver.state(), QAbstractSocket::ConnectedState);
        QCOMPARE(ended.size(), 0);
    }
    // The "ok" box came without holding the transfer up.
    QTRY_COMPARE_WITH_TIMEOUT(answers.requests().size(), 1, 5000);
    // The one prompt is the plain ok box.
    QCOMPARE(answers.requests().first().prompt, QStringLiteral("ok"));
}

void TestDccFile::silentReceiverTimesOut() {
    const QString path = c->folder.write(QStringLiteral("out.bin"), pattern(1000));
    ScriptedAnswerer answers;
    // 200 ms of silence ends a send; the receiver below connects and never acknowledges.
    transfer().setIdleTimeout(200);
    QSignalSpy ended(&transfer(), &DccFileTransfer::sendEnded);
    const int index = transfer().offerFile(path);
    QTcpSocket receiver;
    receiver.connectToHost(QStringLiteral("127.0.0.1"),
                           quint16((*c->p->mainFrame().dccsend)[index]->LocalPort()));
    // The sender closes for lack of acknowledgements and reports failure.
    QTRY_COMPARE_WITH_TIMEOUT(receiver.state(), QAbstractSocket::UnconnectedState, 5000);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().at(1).toBool(), false);
    QVERIFY(!c->p->mainFrame().dccsend->isLoaded(index));
}

void TestDccFile::sendQueueStaysBounded() {
    // More than the system's buffers hold, to a receiver that reads nothing.
    const QString path = c->folder.write(QStringLiteral("out.bin"), pattern(16 * 1024 * 1024));
    ScriptedAnswerer answers;
    platform::WinsockArray& dccsend = *c->p->mainFrame().dccsend;
    const int index = transfer().offerFile(path);
    QVERIFY(index > 0);
    // The most that waited in the socket each time the transfer filled it.
    qint64 most = 0;
    // The largest bytesToWrite seen at the connection and after each send progress.
    const auto measure = [&] { most = qMax(most, dccsend[index]->bytesToWrite()); };
    connect(&dccsend, &platform::WinsockArray::ConnectionRequest, this, measure);
    connect(&dccsend, &platform::WinsockArray::SendProgress, this, measure);
    QTcpSocket receiver;
    // With a 64 KiB read buffer Qt stops reading from the socket once it is full, so the data
    // backs up in the system's buffers.
    receiver.setReadBufferSize(64 * 1024);
    receiver.connectToHost(QStringLiteral("127.0.0.1"), quint16(dccsend[index]->LocalPort()));
    QVERIFY(receiver.waitForConnected(5000));
    // At least one fill has been measured.
    QTRY_VERIFY_WITH_TIMEOUT(most > 0, 5000);
    // Half a second more for further fills.
    QTest::qWait(500);
    // The transfer never had more than SendAhead bytes waiting in the socket.
    QVERIFY(most <= DccFileTransfer::SendAhead);
    // The stalled send stays loaded.
    QVERIFY(dccsend.isLoaded(index));
}

void TestDccFile::listenerNobodyReaches() {
    const QString path = c->folder.write(QStringLiteral("out.bin"), pattern(10));
    // A listener waits 100 ms for a connection.
    transfer().setListenTimeout(100);
    const int index = transfer().offerFile(path);
    // Loaded at once, and freed once the wait passes with nobody connecting.
    QVERIFY(c->p->mainFrame().dccsend->isLoaded(index));
    QTRY_VERIFY_WITH_TIMEOUT(!c->p->mainFrame().dccsend->isLoaded(index), 5000);
}

PARLONE_TEST_MAIN(TestDccFile)
#include "tst_dccfile.moc"
