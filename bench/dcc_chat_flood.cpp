// DCC chat peers that flood: a chat the program offers is taken up by a
// peer on loopback, in a thread of its own, that writes numbered lines as
// fast as the connection takes them for 5 s; once with short lines, once
// with 8,000-byte lines. The chat window is shown, as the user sees it.
// Figures: the short lines shown per second; the longest gap between two
// firings of a 0 ms timer while either flood runs (how long the user may
// wait for anything else); and what either flood added to the process's
// peak resident memory. Then the user closes the chat in mid flood: the
// window and its socket go at once, and the console holds the newest lines,
// in order, each once, within its bound.

#include "bench/ResidentMemory.h"
#include "connection/DccChatSockets.h"
#include "connection/frm_main.h"
#include "console/absRichEdit.h"
#include "core/Program.h"
#include "platform/winsock/WinsockArray.h"
#include "tests/support/TempProgramFolder.h"
#include "windows/frm_dccChat.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

constexpr int FloodMs = 5000;
constexpr int RunTimeoutMs = 60000;
constexpr qsizetype BatchBytes = 64 * 1024;
const QByteArray ShortLine = "line 000000000 of the flood, written as fast as the peer can\r\n";
constexpr qsizetype LongLineBytes = 8000;
constexpr qsizetype NumberAt = 5;
constexpr int Digits = 9;

struct Figures {
    double linesPerSecond = 0;
    qint64 longestTurnNs = 0;
    double residentGrowthMiB = 0;
};

int fail(const char* what) {
    std::fprintf(stderr, "dcc_chat_flood: %s\n", what);
    return 1;
}

// The peer: connects to `port` and writes numbered lines made from `line`
// until the program closes the chat in mid flood, or until `stop` or the
// run's own deadline. It never ends the flood first: its deadline counts
// from its connect, before the window opens, and a chat that ended on the
// peer's side would show its close among the lines.
void flood(quint16 port, const QByteArray& line, const std::atomic<bool>& stop) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(RunTimeoutMs);
    const qsizetype linesPerBatch = std::max<qsizetype>(1, BatchBytes / line.size());
    QByteArray batch = line.repeated(linesPerBatch);
    qint64 next = 0;
    qsizetype sent = batch.size(); // nothing of a batch is made yet
    while (!stop && std::chrono::steady_clock::now() < deadline) {
        if (sent == batch.size()) {
            // Each line of the batch gets its number written over.
            for (qsizetype i = 0; i < linesPerBatch; ++i) {
                char* digits = batch.data() + i * line.size() + NumberAt;
                for (qint64 n = next++, k = Digits - 1; k >= 0; --k, n /= 10)
                    digits[k] = char('0' + n % 10);
            }
            sent = 0;
        }
        pollfd writable{fd, POLLOUT, 0};
        if (::poll(&writable, 1, 50) < 0)
            break;
        if ((writable.revents & POLLOUT) == 0)
            continue;
        const ssize_t n =
            ::send(fd, batch.constData() + sent, size_t(batch.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            break; // the program closed the chat
        sent += n;
    }
    ::close(fd);
}

// The number of line `line` ("<peer> line N ..."), or -1.
qint64 numberOf(QStringView line) {
    const QStringView prefix = u"<peer> line ";
    if (!line.startsWith(prefix))
        return -1;
    bool ok = false;
    const qint64 n = line.sliced(prefix.size(), Digits).toLongLong(&ok);
    return ok ? n : -1;
}

// One flood of lines made from `line`, from the chat's offer to its close;
// nullopt (and a line on stderr) when it does not go as it should.
std::optional<Figures> runFlood(Program& p, const QByteArray& line) {
    const auto failed = [](const char* what) {
        fail(what);
        return std::optional<Figures>();
    };
    DccChatSockets& chats = *p.mainFrame().dccChatSockets;
    const double residentBefore = residentMiB();
    const bool peakReset = resetPeakResident();
    double peakSampled = residentBefore;
    const int index = chats.listenFor(QStringLiteral("peer"));
    if (index < 0)
        return failed("the chat does not listen");
    const auto port = quint16((*p.mainFrame().DCC)[index]->LocalPort());
    std::atomic<bool> stop = false;
    std::thread peer(flood, port, line, std::cref(stop));

    // The run goes in a plain event loop, as the program's own.
    QEventLoop run;
    QTimer::singleShot(RunTimeoutMs, &run, &QEventLoop::quit);
    QElapsedTimer clock;
    QElapsedTimer sinceLast;
    qint64 longestTurnNs = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longestTurnNs = std::max(longestTurnNs, sinceLast.nsecsElapsed());
        peakSampled = std::max(peakSampled, residentMiB());
        sinceLast.start();
    });
    QPointer<frm_dccChat> chat;
    QString text;
    qint32 consoleSize = 0;
    double seconds = 0;
    double residentPeak = 0;
    // The flood is timed from the chat window's opening.
    QTimer opened;
    opened.setInterval(0);
    QObject::connect(&opened, &QTimer::timeout, [&] {
        if (DccChatWindows(p).isEmpty())
            return;
        opened.stop();
        chat = DccChatWindows(p).first();
        clock.start();
        sinceLast.start();
        turns.start();
        QTimer::singleShot(FloodMs, &run, [&] {
            turns.stop();
            seconds = clock.nsecsElapsed() / 1e9;
            residentPeak = std::max(peakSampled, peakReset ? peakResidentMiB() : 0.0);
            if (!chat)
                return run.quit();
            text = chat->console->Text();
            consoleSize = chat->console->FileSize();
            // The user closes the chat while the peer still writes.
            int cancel = 0;
            chat->Form_QueryUnload(cancel, 0);
            run.quit();
        });
    });
    opened.start();
    run.exec();
    stop = true;
    peer.join();
    if (seconds == 0)
        return failed("no chat window opened");
    if (!chat)
        return failed("the chat window closed during the flood");
    if (p.forms().contains(chat.data()) || p.mainFrame().DCC->isLoaded(index))
        return failed("the chat did not close");
    if (consoleSize > frm_dccChat::TrimAbove)
        return failed("the console passed its bound");

    // The newest lines, in order, each once; the first of them is line 0
    // while the console still holds the chat's opening.
    QStringList lines = text.split(QStringLiteral("\r\n")).mid(1);
    if (lines.isEmpty())
        return failed("the console is empty");
    const bool fromTheStart = lines.first() == u"DCC Connection Established";
    if (fromTheStart)
        lines.removeFirst();
    if (lines.isEmpty())
        return failed("no line was shown");
    qint64 next = numberOf(lines.first());
    if (next < 0 || (fromTheStart && next != 0))
        return failed("the console does not start with a whole line");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (numberOf(lines.at(i)) != next++) {
            std::fprintf(stderr, "dcc_chat_flood: line %lld of %lld, line %lld expected: %s\n",
                         static_cast<long long>(i), static_cast<long long>(lines.size()),
                         static_cast<long long>(next - 1), qPrintable(lines.at(i).left(40)));
            return failed("lines were lost, doubled or shown out of order");
        }
    }
    // Kept out of the way of the next flood.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Figures{double(next) / seconds, longestTurnNs, residentPeak - residentBefore};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempProgramFolder folder;
    Program p(folder.path());
    p.settings.setValue(QStringLiteral("PROFILE_NICKNAME"), QStringLiteral("bench"));
    p.mainFrame().resize(1024, 768);
    p.mainFrame().Show();

    QByteArray longLine = ShortLine.first(NumberAt + Digits + 1);
    longLine += QByteArray(LongLineBytes - longLine.size() - 2, 'x') + "\r\n";
    const std::optional<Figures> shortLines = runFlood(p, ShortLine);
    if (!shortLines)
        return 1;
    const std::optional<Figures> longLines = runFlood(p, longLine);
    if (!longLines)
        return 1;

    std::printf("dcc_chat_flood_lines_per_s: %.0f lines/s\n", shortLines->linesPerSecond);
    std::printf("dcc_chat_flood_longest_turn_ms: %.1f ms\n",
                double(std::max(shortLines->longestTurnNs, longLines->longestTurnNs)) / 1e6);
    std::printf("dcc_chat_flood_rss_growth_mib: %.1f MiB\n",
                std::max(shortLines->residentGrowthMiB, longLines->residentGrowthMiB));
    return 0;
}
