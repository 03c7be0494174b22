/*
 * Receives files on the `dccfile` sockets and sends files on the `dccsend` sockets, keeping one
 * Receive or Send per socket index in maps keyed by that index. The constructor routes each
 * array's signals to handlers, and a socket error ends a transfer the way a close does. A receive
 * runs ReceiveSetUp, connect, dccfile_Connect (creates the file), then dccfile_DataArrival (write,
 * acknowledge, show progress at a limited rate), until endReceive. A send runs offerFile (listen),
 * dccsend_ConnectionRequest (open and accept), fillSend as the socket drains, and
 * acknowledgements, until endSend. Both end paths erase the map entry before unloading the socket,
 * then emit their signal.
 */
#include "connection/DccFileTransfer.h"

#include "connection/DccAddress.h"
#include "connection/DccOfferPrompts.h"
#include "connection/frm_main.h"
#include "core/Program.h"
#include "core/ProgramFiles.h"
#include "core/SafeFileName.h"
#include "core/ServerEcho.h"
#include "core/TextUtils.h"
#include "platform/irc/Yarv.h"
#include "platform/window/SwitchBar.h"
#include "platform/winsock/WinsockArray.h"
#include "windows/frm_dccget.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>

using platform::Winsock;

namespace {

// Every failure line of this file goes through here, so each one starts with "Error: ".
void error(Program& p, const QString& text) {
    ServerEcho(p, QStringLiteral("Error: ") + text, QString(), 0);
}

// The default writeBlock: a short write, or -1 on failure, never equals the size and so counts as
// failure.
bool writeAll(QFile& file, const QByteArray& bytes) {
    return file.write(bytes) == bytes.size();
}

// A running single-shot timer: `expired` runs unless it is started again
// within `ms`.
std::unique_ptr<QTimer> idleTimer(QObject* context, int ms, const std::function<void()>& expired) {
    // The caller's Receive or Send owns the timer, so it is destroyed with that entry; `context`
    // ties the slot to this object.
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, context, expired);
    timer->start(ms);
    return timer;
}

// The integer part of received / size × 100 (size above 0), exact for every
// size an offer can give (18 digits), where received × 100 would not fit
// 64 bits: two decimal digits of a long division.
int percentOf(qint64 received, qint64 size) {
    // This also keeps a zero size away from the divisions below when received is not negative.
    if (received >= size)
        return 100;
    const auto whole = static_cast<quint64>(size);
    // Received is below size here, at most 18 digits, so ten times it stays below 10^19 and fits
    // 64 unsigned bits.
    const quint64 tenths = static_cast<quint64>(qMax<qint64>(received, 0)) * 10;
    // Example: received 1, size 3 gives tenths 10, hundredths 10 % 3 × 10 = 10, and 10 / 3 × 10 +
    // 10 / 3 = 33.
    const quint64 hundredths = tenths % whole * 10;
    return static_cast<int>(tenths / whole * 10 + hundredths / whole);
}

// The label texts endReceive shows, by whether the count reached the size.
const QString kComplete = QStringLiteral("Complete");
const QString kIncomplete = QStringLiteral("Incomplete transfer, please retry");

} // namespace

// writeBlock starts as writeAll; tests may replace it.
DccFileTransfer::DccFileTransfer(Program& program, platform::WinsockArray& dccfile,
                                 platform::WinsockArray& dccsend, QObject* parent)
    : QObject(parent), writeBlock(&writeAll), m_program(program), m_dccfile(dccfile),
      m_dccsend(dccsend) {
    using platform::WinsockArray;
    connect(&m_dccfile, &WinsockArray::Connected, this, &DccFileTransfer::dccfile_Connect);
    // The byte count is dropped because the handler takes whatever the socket holds.
    connect(&m_dccfile, &WinsockArray::DataArrival, this,
            [this](int index, qint64) { dccfile_DataArrival(index); });
    connect(&m_dccfile, &WinsockArray::SendComplete, this, &DccFileTransfer::dccfile_SendComplete);
    connect(&m_dccfile, &WinsockArray::Closed, this, &DccFileTransfer::dccfile_Close);
    // An error on a receive socket ends the receive just as a close does.
    connect(&m_dccfile, &WinsockArray::Error, this,
            [this](int index, int, const QString&) { dccfile_Close(index); });
    connect(&m_dccsend, &WinsockArray::ConnectionRequest, this,
            &DccFileTransfer::dccsend_ConnectionRequest);
    connect(&m_dccsend, &WinsockArray::DataArrival, this,
            [this](int index, qint64) { dccsend_DataArrival(index); });
    connect(&m_dccsend, &WinsockArray::SendProgress, this,
            [this](int index, qint64, qint64) { dccsend_SendProgress(index); });
    connect(&m_dccsend, &WinsockArray::Closed, this, &DccFileTransfer::dccsend_Close);
    // An error on a send socket ends the send, unacknowledged, as a close does.
    connect(&m_dccsend, &WinsockArray::Error, this,
            [this](int index, int, const QString&) { dccsend_Close(index); });
}

// A transfer still running when the frame goes closes its file; a partial
// file stays.
DccFileTransfer::~DccFileTransfer() = default;

// A linear scan of the running receives; the first one whose path matches is returned, nullptr
// when none matches.
frm_dccget* DccFileTransfer::receiveDialog(const QString& path) const {
    for (const auto& [index, receive] : m_receives) {
        if (receive.path == path)
            return receive.dialog;
    }
    return nullptr;
}

int DccFileTransfer::progressCatchUpMs(const QString& path) const {
    for (const auto& [index, receive] : m_receives) {
        if (receive.path == path)
            return receive.catchUp->isActive() ? receive.catchUp->interval() : -1;
    }
    return -1;
}

// ---------------------------------------------------------------- receive

void DccFileTransfer::ReceiveSetUp(const DccOffer& offer, const QString& senderMask,
                                   const QString& path) {
    Program& p = m_program;
    // Nothing is set up while the program closes or without a main frame, whose status bar gets
    // the dialog's panel.
    if (p.closing || !p.hasMainFrame())
        return;
    // Resolved against the program folder to an absolute path, so two spellings of one file
    // compare equal in the check below.
    const QString target = QFileInfo(ProgramFolderPath(p.folder(), path)).absoluteFilePath();
    for (const auto& [index, receive] : m_receives) {
        if (receive.path == target) {
            error(p, QStringLiteral("DCC get of ") + target +
                         QStringLiteral(": another transfer writes that file"));
            return;
        }
    }
    const QString host = LongIP2Dotted(QString::number(offer.address));
    if (host == u"0.0.0.0") {
        error(p, QStringLiteral("DCC get of ") + target +
                     QStringLiteral(": no address to connect to"));
        return;
    }
    // Emitted only once both refusals have been passed, and before any socket is loaded.
    emit receiveSetUp(offer, senderMask, path);

    const int index = m_dccfile.LoadNext();
    Winsock* socket = m_dccfile[index];
    // Port 0 lets the system choose the local port.
    socket->setLocalPort(0);
    socket->Tag = target;

    Receive& receive = m_receives[index];
    receive.path = target;
    receive.senderMask = senderMask;
    receive.nick = platform::Yarv::NickFromMask(senderMask);
    receive.size = offer.size;
    // The test-seam start count applies to this one receive only and is reset to 0.
    receive.received = std::exchange(m_nextReceiveStart, 0);
    // A sender that never sends, or never lets the connection complete,
    // does not keep the file open.
    receive.heard = p.clock.now();
    // Captures the index, not the entry; checkIdle looks the entry up again.
    receive.idle = idleTimer(this, m_idleTimeoutMs, [this, index] { checkIdle(index); });
    // A burst's last arrival is shown once no other comes to show it.
    receive.catchUp = std::make_unique<QTimer>();
    receive.catchUp->setSingleShot(true);
    // Looked up again by index; showWhenDue decides afresh whether the interval is up.
    connect(receive.catchUp.get(), &QTimer::timeout, this, [this, index] {
        const auto it = m_receives.find(index);
        if (it != m_receives.end())
            showWhenDue(it->second, m_program.clock.now());
    });

    auto* dialog = new frm_dccget(p);
    receive.dialog = dialog;
    dialog->TMP->setText(QString::number(offer.size));
    showPath(receive);
    dialog->Show();
    frm_main& frame = p.mainFrame();
    // The panel is added after Show and showPath, so it takes the Tag that showPath has already
    // set.
    dialog->setOwnPanel(frame.StatusBar1->Panel(frame.AddPanel(dialog->Tag(), 6)));
    // The close request finds the element's current index and does nothing once that socket has
    // been unloaded or its receive has ended.
    const QPointer<Winsock> element(socket);
    connect(dialog, &frm_dccget::closeRequested, this, [this, element] {
        const int at = element ? m_dccfile.indexOf(element.data()) : -1;
        if (at >= 0 && m_receives.count(at) != 0)
            endReceive(at);
    });

    // The connect comes last, after the whole Receive exists, so every socket signal finds it.
    socket->Connect(host, offer.port);
}

void DccFileTransfer::showPath(Receive& receive) {
    if (!receive.dialog)
        return;
    frm_dccget& dialog = *receive.dialog;
    dialog.lbl_file->setText(QStringLiteral("Saving file ") + receive.path);
    dialog.setCaption(receive.path);
    dialog.setTag(receive.path + QStringLiteral(" from ") + receive.senderMask);
    // There is no panel during the first call from ReceiveSetUp; later calls, after a rename, also
    // update the panel text.
    if (platform::SwitchBarPanel* panel = dialog.ownPanel())
        panel->setText(dialog.Tag());
}

bool DccFileTransfer::createFile(Receive& receive) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto file = std::make_unique<QFile>(receive.path);
        // NewOnly refuses an existing file, so nothing is ever written over. Unbuffered hands each
        // block straight to the system, so writeBlock's result covers it.
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            receive.file = std::move(file);
            return true;
        }
        // On a second failure, or when no file of that name exists, the failure is real and is
        // reported.
        if (attempt > 0 || !QFileInfo::exists(receive.path)) {
            error(m_program, QStringLiteral("DCC get of ") + receive.path +
                                 QStringLiteral(": cannot create the file: ") +
                                 file->errorString());
            return false;
        }
        // A file of that name appeared since the user chose it: never
        // written over, a new name instead.
        const QFileInfo info(receive.path);
        const QString folder = info.absolutePath();
        const QString renamed =
            SafeFileName(folder, info.fileName(), ReceivedFileReserved(m_program.folder(), folder),
                         IfExists::NewName);
        // An empty name from SafeFileName ends the attempt without an error line from here.
        if (renamed.isEmpty())
            return false;
        receive.path = renamed;
        showPath(receive);
    }
    return false;
}

void DccFileTransfer::dccfile_Connect(int index) {
    const auto it = m_receives.find(index);
    if (it == m_receives.end())
        return;
    Receive& receive = it->second;
    if (!createFile(receive)) {
        endReceive(index);
        return;
    }
    // The Tag follows a rename done by createFile.
    m_dccfile[index]->Tag = receive.path;
    // An empty file is whole once it exists: nothing the sender writes
    // belongs to it.
    if (receive.received >= receive.size) {
        showProgress(receive, m_program.clock.now());
        endReceive(index);
    }
}

void DccFileTransfer::checkIdle(int index) {
    const auto it = m_receives.find(index);
    if (it == m_receives.end())
        return;
    Receive& receive = it->second;
    const QDateTime now = m_program.clock.now();
    // Silence is measured by the program's clock rather than trusted to the timer. Example: a
    // limit of 120000 and 50000 ms silent restarts the timer for 70000.
    const qint64 silent = receive.heard.msecsTo(now);
    if (silent >= m_idleTimeoutMs) {
        endReceive(index);
        return;
    }
    // A clock set back starts the wait again rather than ending a transfer.
    if (silent < 0)
        receive.heard = now;
    receive.idle->start(static_cast<int>(m_idleTimeoutMs - qMax<qint64>(silent, 0)));
}

void DccFileTransfer::dccfile_DataArrival(int index) {
    Winsock* socket = m_dccfile[index];
    const auto it = m_receives.find(index);
    if (socket == nullptr || it == m_receives.end())
        return;
    Receive& receive = it->second;
    // Taken before the checks below, so bytes that arrive after the end or before the file exists
    // are still drained and discarded.
    QByteArray bytes = socket->GetData();
    if (receive.ending || !receive.file)
        return;
    // Bytes beyond the offered size are not the file's, and an arrival that
    // adds nothing to the file does not keep the receive alive.
    const qint64 room = receive.size - receive.received;
    // Example: size 1000, received 990 and 50 bytes arriving keeps 10. A negative room clamps to
    // 0, which leaves nothing, so the arrival is ignored.
    if (bytes.size() > room)
        bytes.truncate(static_cast<qsizetype>(qMax<qint64>(room, 0)));
    if (bytes.isEmpty())
        return;
    const QDateTime now = m_program.clock.now();
    receive.heard = now;
    if (!writeBlock(*receive.file, bytes)) {
        error(m_program, QStringLiteral("DCC get of ") + receive.path +
                             QStringLiteral(": cannot write the file: ") +
                             receive.file->errorString());
        endReceive(index);
        return;
    }
    receive.received += bytes.size();
    // The running total is acknowledged only after a successful write, so a failed write is never
    // acknowledged.
    socket->SendData(DccFileAck(receive.received));

    if (receive.received < receive.size) {
        showWhenDue(receive, now);
        return;
    }
    // The whole file is shown at once, for the dialog reads its text.
    showProgress(receive, now);
    // Marked `ending` so later arrivals are ignored and SendComplete can finish the receive. It
    // ends now only when the acknowledgement has already left.
    receive.ending = true;
    if (socket->bytesToWrite() == 0)
        endReceive(index);
}

void DccFileTransfer::showWhenDue(Receive& receive, const QDateTime& now) {
    // A slow sender's many small arrivals would otherwise redraw the dialog
    // for each one. A clock set back counts as the interval gone by.
    const qint64 since = receive.shown.isValid() ? receive.shown.msecsTo(now) : -1;
    // An invalid `shown` gives -1 and shows at once. Example: an interval of 100 and 30 ms since
    // the last show starts catchUp for 70; a catchUp already running keeps its deadline.
    if (since < 0 || since >= ProgressIntervalMs)
        showProgress(receive, now);
    else if (!receive.catchUp->isActive())
        receive.catchUp->start(static_cast<int>(ProgressIntervalMs - since));
}

void DccFileTransfer::showProgress(Receive& receive, const QDateTime& now) {
    // What is shown now needs no catch-up.
    receive.catchUp->stop();
    receive.shown = now;
    showCount(receive);
    if (receive.dialog)
        receive.dialog->setProgressText(QString::number(receive.received) + QStringLiteral(" of ") +
                                        QString::number(receive.size));
}

void DccFileTransfer::showCount(const Receive& receive) {
    if (!receive.dialog)
        return;
    const int percent = percentOf(receive.received, receive.size);
    receive.dialog->ProgressBar1->setValue(percent);
    if (platform::SwitchBarPanel* panel = receive.dialog->ownPanel())
        panel->setToolTipText(QStringLiteral("Get from ") + receive.nick + u' ' +
                              QString::number(percent) + QStringLiteral("% complete"));
}

void DccFileTransfer::dccfile_SendComplete(int index) {
    const auto it = m_receives.find(index);
    // Only a receive marked `ending` closes once its last acknowledgement is written.
    if (it != m_receives.end() && it->second.ending)
        endReceive(index);
}

void DccFileTransfer::dccfile_Close(int index) {
    if (m_receives.count(index) != 0)
        endReceive(index);
}

void DccFileTransfer::endReceive(int index) {
    const auto it = m_receives.find(index);
    if (it == m_receives.end())
        return;
    // The entry is moved out and erased before the unload, so a handler reached again for this
    // index finds nothing and returns.
    Receive receive = std::move(it->second);
    m_receives.erase(it);
    if (receive.file)
        receive.file->close();
    m_dccfile.Unload(index);
    // Complete only when a file was created and the count equals the offered size.
    const bool complete = receive.file && receive.received == receive.size;
    // The bar and the panel keep the final count; the label says how it
    // ended.
    showCount(receive);
    if (receive.dialog)
        receive.dialog->setProgressText(complete ? kComplete : kIncomplete);
    // Carries the final path, which may be a renamed one.
    emit receiveEnded(receive.path, complete);
}

// ---------------------------------------------------------------- send

int DccFileTransfer::offerFile(const QString& path) {
    const int index = m_dccsend.LoadNext();
    Winsock* socket = m_dccsend[index];
    socket->setLocalPort(0);
    socket->Tag = path;
    QString failure;
    // Listen may report its failure through the Error signal; the lambda captures a local by
    // reference and is disconnected at once.
    const QMetaObject::Connection onError =
        connect(socket, &Winsock::Error, this,
                [&failure](int, const QString& description) { failure = description; });
    const bool listening = socket->Listen();
    disconnect(onError);
    if (!listening) {
        ServerEcho(m_program,
                   QStringLiteral("Error: DCC send of ") + path + QStringLiteral(": ") + failure,
                   QString(), 0);
        m_dccsend.Unload(index);
        return -1;
    }
    // An offer nobody takes up is withdrawn.
    const QPointer<Winsock> offered(socket);
    // Unloads only when the same socket is still at that index and still listening; an element
    // that was accepted or reloaded is left alone.
    QTimer::singleShot(m_listenTimeoutMs, this, [this, index, offered] {
        if (offered && m_dccsend[index] == offered.data() &&
            offered->State() == Winsock::sckListening)
            m_dccsend.Unload(index);
    });
    return index;
}

void DccFileTransfer::dccsend_ConnectionRequest(int index, qintptr requestID) {
    Winsock* socket = m_dccsend[index];
    // A connection is ignored unless the element is listening and has no send yet.
    if (socket == nullptr || socket->State() != Winsock::sckListening || m_sends.count(index) != 0)
        return;
    auto file = std::make_unique<QFile>(socket->Tag);
    // The file is opened before the accept, so an unreadable file refuses the peer and frees the
    // element.
    if (!file->open(QIODevice::ReadOnly)) {
        error(m_program, QStringLiteral("DCC send of ") + socket->Tag +
                             QStringLiteral(": cannot read the file: ") + file->errorString());
        m_dccsend.Unload(index);
        return;
    }
    // The listening socket is closed and the same element accepts the request.
    socket->Close();
    if (!socket->Accept(requestID)) {
        m_dccsend.Unload(index);
        return;
    }
    Send& send = m_sends[index];
    send.path = socket->Tag;
    send.size = file->size();
    send.file = std::move(file);
    // Silence for the idle time ends the send unacknowledged.
    send.idle = idleTimer(this, m_idleTimeoutMs, [this, index] { endSend(index, false); });
    TellAboutAcceptedSend(m_program);
    fillSend(index);
}

void DccFileTransfer::fillSend(int index) {
    const auto it = m_sends.find(index);
    Winsock* socket = m_dccsend[index];
    if (it == m_sends.end() || socket == nullptr)
        return;
    Send& send = it->second;
    // Checked before sending, so a send already done ends without a read.
    if (DccSendFinished(send.size, send.written, send.acks.last())) {
        endSend(index, true);
        return;
    }
    // Example: SendAhead is 262144; with 200000 queued, the read is min(65536, 62144, remaining),
    // so the queue stays at or below SendAhead.
    while (send.written < send.size && socket->bytesToWrite() < SendAhead) {
        const QByteArray block = send.file->read(
            std::min({SendBlock, SendAhead - socket->bytesToWrite(), send.size - send.written}));
        // An empty read before the size is reached means a read error or a file that shrank;
        // either ends the send.
        if (block.isEmpty()) {
            error(m_program, QStringLiteral("DCC send of ") + send.path +
                                 QStringLiteral(": cannot read the file: ") +
                                 send.file->errorString());
            endSend(index, false);
            return;
        }
        socket->SendData(block);
        send.written += block.size();
    }
}

void DccFileTransfer::dccsend_SendProgress(int index) {
    const auto it = m_sends.find(index);
    if (it == m_sends.end())
        return;
    // Each block the socket hands on restarts the wait, as does each acknowledgement.
    it->second.idle->start(m_idleTimeoutMs);
    fillSend(index);
}

void DccFileTransfer::dccsend_DataArrival(int index) {
    Winsock* socket = m_dccsend[index];
    const auto it = m_sends.find(index);
    if (socket == nullptr || it == m_sends.end())
        return;
    Send& send = it->second;
    // Acknowledgements arrive as bytes; DccAckReader assembles them, and last() is the most recent
    // one.
    send.acks.feed(socket->GetData());
    send.idle->start(m_idleTimeoutMs);
    if (DccSendFinished(send.size, send.written, send.acks.last()))
        endSend(index, true);
}

void DccFileTransfer::dccsend_Close(int index) {
    if (m_sends.count(index) != 0) {
        endSend(index, false);
        return;
    }
    // With no send yet, the element was an offer still listening, so it is only unloaded.
    m_dccsend.Unload(index);
}

void DccFileTransfer::endSend(int index, bool acknowledged) {
    const auto it = m_sends.find(index);
    if (it == m_sends.end())
        return;
    const QString path = it->second.path;
    // Erased before the unload, as in endReceive, so a handler reached again finds no entry.
    m_sends.erase(it);
    m_dccsend.Unload(index);
    emit sendEnded(path, acknowledged);
}
