// A file received as the user accepts an offer ("File recieve" answered),
// from a sender on loopback, in a thread of its own, that writes the file in
// 64 KiB blocks and waits for the acknowledgement of each block's last byte
// before it writes the next, as senders set to wait for acknowledgements do.
//
// Each block reaches the program in two parts, as a real link spaces a
// block's packets: the second part is written once the program has read the
// first and its event loop has looked at the sockets again, so that the
// program sends the first part's acknowledgement before it reads the rest.
// That acknowledgement reaches a sender with nothing more to send, and so
// nothing to carry its TCP ACK; the block's last acknowledgement follows it
// while it is still unconfirmed, and a socket that sends by Nagle's rule
// holds that one until the sender's delayed ACK, some 40 ms later. The
// sender sends its own bytes at once and keeps its quick-ACK mode off, as on
// a connection that has run a while.
//
// The second part is written from an event posted when the program reads
// the first part: Qt's event loop over GLib (its own on Linux) runs posted
// events after it has polled the sockets and before it acts on them, so the
// second part arrives after that poll. The sender checks that every block
// was acknowledged in two TCP segments at least, and fails otherwise.
//
// Figures: the blocks whose last acknowledgement came 30 ms or more after
// the block's last byte was written, and the rate of the whole transfer,
// from the sender's first byte to the last acknowledgement. The received
// file is checked against the sent bytes after the clock stops.

#include "connection/DccFileTransfer.h"
#include "connection/DccOfferPrompts.h"
#include "connection/frm_main.h"
#include "core/Program.h"
#include "platform/winsock/WinsockArray.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <semaphore>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr qint64 BlockBytes = 64 * 1024;
constexpr qint64 FirstPartBytes = BlockBytes / 2;
constexpr int Blocks = 80;
constexpr qint64 FileBytes = Blocks * BlockBytes;
constexpr auto LateAfter = std::chrono::milliseconds(30);
constexpr auto PeerTimeout = std::chrono::seconds(60);
constexpr int RunTimeoutMs = 120000;

int fail(const char* what) {
    std::fprintf(stderr, "dcc_receive_lockstep: %s\n", what);
    return 1;
}

QByteArray fileBytes() {
    QByteArray bytes(FileBytes, Qt::Uninitialized);
    for (qint64 i = 0; i < FileBytes; ++i)
        bytes[i] = char((i * 131 + i / BlockBytes) & 0xff);
    return bytes;
}

bool sendAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

void setTcpOption(int fd, int option, int value) {
    ::setsockopt(fd, IPPROTO_TCP, option, &value, sizeof value);
}

// The TCP segments with data that `fd` has received so far.
quint32 dataSegmentsIn(int fd) {
    tcp_info info{};
    socklen_t size = sizeof info;
    return ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 ? info.tcpi_data_segs_in : 0;
}

struct PeerResult {
    const char* failure = "the program never connected";
    int lateAcks = 0;
    Clock::duration elapsed{};
};

// The sender. The program's event loop calls writeRest() in the turn after
// the one that read a block's first part (see main).
class Peer {
public:
    Peer(int listener, const QByteArray& file) : m_listener(listener), m_file(file) {}

    void run(PeerResult& result) { result.failure = serve(result); }

    // Has the rest of the block written, if the program has just read the
    // first part, and returns once it is.
    void writeRest() {
        if (!m_firstPartSent.exchange(false))
            return;
        m_firstPartRead.release();
        (void)m_restWritten.try_acquire_for(std::chrono::seconds(5));
    }
    // Whether a block's first part is out and its rest not yet written.
    bool firstPartSent() const { return m_firstPartSent; }

    std::atomic<bool> stop = false;

private:
    // Whether `fd` has something to read within `ms`, unless stopped.
    bool readable(int fd, int ms) const {
        pollfd in{fd, POLLIN, 0};
        return !stop && ::poll(&in, 1, ms) > 0 && (in.revents & POLLIN) != 0;
    }

    const char* serve(PeerResult& result) {
        const auto deadline = Clock::now() + PeerTimeout;
        while (!readable(m_listener, 50)) {
            if (stop || Clock::now() > deadline)
                return "the program never connected";
        }
        const int fd = ::accept(m_listener, nullptr, nullptr);
        if (fd < 0)
            return "the connection could not be accepted";
        setTcpOption(fd, TCP_NODELAY, 1);
        const char* failure = lockstep(fd, result);
        ::close(fd);
        return failure;
    }

    const char* lockstep(int fd, PeerResult& result) {
        const auto start = Clock::now();
        const auto deadline = start + PeerTimeout;
        QByteArray acks;
        for (int block = 0; block < Blocks; ++block) {
            const char* bytes = m_file.constData() + block * BlockBytes;
            const quint32 segmentsBefore = dataSegmentsIn(fd);
            m_firstPartSent = true;
            if (!sendAll(fd, bytes, FirstPartBytes))
                return "the program closed the connection";
            if (!m_firstPartRead.try_acquire_for(PeerTimeout))
                return "the program did not read the first part of a block";
            const bool restSent = sendAll(fd, bytes + FirstPartBytes, BlockBytes - FirstPartBytes);
            const auto written = Clock::now();
            m_restWritten.release();
            if (!restSent)
                return "the program closed the connection";

            const qint64 blockEnd = (block + 1) * BlockBytes;
            qint64 acknowledged = 0;
            while (acknowledged < blockEnd) {
                // Off again each time: the kernel turns it back on once a delayed
                // ACK has gone out.
                setTcpOption(fd, TCP_QUICKACK, 0);
                if (!readable(fd, 50)) {
                    if (stop || Clock::now() > deadline)
                        return "the block's last acknowledgement never came";
                    continue;
                }
                char in[256];
                const ssize_t n = ::recv(fd, in, sizeof in, 0);
                if (n <= 0)
                    return "the program closed the connection";
                acks.append(in, n);
                // The acknowledgements are counts, most significant byte
                // first; the newest whole one counts.
                const qsizetype whole = acks.size() / 4 * 4;
                if (whole == 0)
                    continue;
                const auto* last = reinterpret_cast<const uchar*>(acks.constData()) + whole - 4;
                acknowledged = qint64(quint32(last[0]) << 24 | quint32(last[1]) << 16 |
                                      quint32(last[2]) << 8 | quint32(last[3]));
                acks.remove(0, whole);
            }
            if (Clock::now() - written >= LateAfter)
                ++result.lateAcks;
            if (dataSegmentsIn(fd) - segmentsBefore < 2)
                return "a block was acknowledged in one segment: the program read its second "
                       "part before it sent the first part's acknowledgement";
        }
        result.elapsed = Clock::now() - start;
        return nullptr;
    }

    int m_listener;
    const QByteArray& m_file;
    std::atomic<bool> m_firstPartSent = false;
    std::binary_semaphore m_firstPartRead{0};
    std::binary_semaphore m_restWritten{0};
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TempProgramFolder folder;
    QTemporaryDir downloads;
    if (!folder.isValid() || !downloads.isValid())
        return fail("no temporary folder");

    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 ||
        ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return fail("the sender cannot listen");
    const quint16 port = ntohs(address.sin_port);

    const QByteArray sent = fileBytes();
    const QString target = downloads.filePath(QStringLiteral("lockstep.bin"));
    Program p(folder.path());
    p.settings.setValue(QStringLiteral("DEF_GET_DIR"), downloads.path() + u'/');
    p.mainFrame().Show();
    // The user accepts the offer into the download folder.
    ScriptedAnswerer answers;
    answers.queueInput(target);

    Peer peer(listener, sent);
    PeerResult result;
    std::thread sender([&peer, &result, &app] {
        peer.run(result);
        if (result.failure != nullptr)
            QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    // The arrival of a block's first part posts the writing of the rest.
    QObject::connect(p.mainFrame().dccfile, &platform::WinsockArray::DataArrival, &app, [&] {
        if (peer.firstPartSent())
            QMetaObject::invokeMethod(
                &app, [&peer] { peer.writeRest(); }, Qt::QueuedConnection);
    });
    bool complete = false;
    QObject::connect(p.mainFrame().dccFileTransfer, &DccFileTransfer::receiveEnded, &app,
                     [&](const QString&, bool whole) {
                         complete = whole;
                         app.quit();
                     });
    QTimer::singleShot(RunTimeoutMs, &app, &QCoreApplication::quit);
    p.mainFrame().dccOffers->offered(
        QStringLiteral("sender!s@localhost"),
        QStringLiteral("SEND lockstep.bin 2130706433 %1 %2").arg(port).arg(FileBytes));
    app.exec();
    // A receive that ended whole has handed its last acknowledgement to the
    // system: the sender is left to read it.
    if (!complete)
        peer.stop = true;
    sender.join();
    ::close(listener);

    if (result.failure != nullptr)
        return fail(result.failure);
    if (!complete)
        return fail("the file did not arrive complete");
    QFile received(target);
    if (!received.open(QIODevice::ReadOnly) || received.readAll() != sent)
        return fail("the received file differs from the sent one");
    const double seconds = std::chrono::duration<double>(result.elapsed).count();
    std::printf("dcc_receive_lockstep_late_acks: %d count\n", result.lateAcks);
    std::printf("dcc_receive_lockstep_mib_per_s: %.1f MiB/s\n",
                double(FileBytes) / (1024.0 * 1024.0) / seconds);
    return 0;
}
