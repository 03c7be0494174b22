/*
 * Runs DCC chats over elements of a WinsockArray. listenFor or connectTo loads an element, records
 * a Chat under its index and starts a single-shot timer that drops the chat if no peer arrives in
 * time. On accept or connect, a frm_dccChat window opens. Received bytes are buffered per chat and
 * shown line by line in rounds started by the zero-interval m_show timer, with each round limited
 * by m_showBudgetMs so one busy peer cannot hold the others up. The handlers check that an index
 * is still in m_chats before acting on it. drop ends a chat by stopping its timer, removing its
 * record and unloading its element.
 */
#include "connection/DccChatSockets.h"

#include "connection/DccAddress.h"
#include "connection/DccOfferPrompts.h"
#include "connection/EventSettings.h"
#include "connection/frm_main.h"
#include "core/Program.h"
#include "core/ServerEcho.h"
#include "core/mod_set.h"
#include "platform/irc/Ctcp.h"
#include "platform/text/DecodeText.h"
#include "platform/winsock/WinsockArray.h"
#include "windows/frm_dccChat.h"

#include <QElapsedTimer>
#include <QTimer>

#include <utility>

using events::setting;
using platform::Winsock;
using platform::WinsockArray;

DccChatSockets::DccChatSockets(Program& program, WinsockArray& sockets, QObject* parent)
    : QObject(parent), m_program(program), m_sockets(sockets), m_show(new QTimer(this)) {
    // A zero-interval single shot runs the showing from the event loop, not inside the signal that
    // scheduled it.
    m_show->setSingleShot(true);
    m_show->setInterval(0);
    connect(m_show, &QTimer::timeout, this, &DccChatSockets::showWaiting);
    connect(&sockets, &WinsockArray::ConnectionRequest, this,
            &DccChatSockets::DCC_ConnectionRequest);
    connect(&sockets, &WinsockArray::Connected, this, &DccChatSockets::DCC_Connect);
    connect(&sockets, &WinsockArray::DataArrival, this, &DccChatSockets::DCC_DataArrival);
    connect(&sockets, &WinsockArray::Closed, this, &DccChatSockets::DCC_Close);
    connect(&sockets, &WinsockArray::Error, this, &DccChatSockets::DCC_Error);
}

int DccChatSockets::listenFor(const QString& nick) {
    const int index = m_sockets.LoadNext();
    Winsock* socket = m_sockets[index];
    // Port 0 lets the system choose the listening port.
    socket->setLocalPort(0);
    socket->Tag = nick;
    socket->setReadBufferSize(ReceiveBufferBytes);
    // The record exists before Listen, so drop can remove it if listening fails.
    m_chats.insert(index, Chat());
    if (!socket->Listen()) {
        drop(index);
        // A return of -1 tells the caller that no listener was made.
        return -1;
    }
    startTimer(index, m_listenTimeoutMs);
    return index;
}

void DccChatSockets::connectTo(const QString& nick, const QString& host, quint16 port) {
    const int index = m_sockets.LoadNext();
    Winsock* socket = m_sockets[index];
    socket->Tag = nick;
    socket->setReadBufferSize(ReceiveBufferBytes);
    m_chats.insert(index, Chat());
    ServerEcho(m_program, QStringLiteral("DCC Chat Acknowledgement sent to: ") + nick, QString(),
               0);
    // The timer is started before Connect, so a connection that ends quickly already has a timer
    // to stop.
    startTimer(index, m_connectTimeoutMs);
    socket->Connect(host, port);
}

frm_dccChat* DccChatSockets::windowOf(int index) const {
    for (frm_dccChat* chat : DccChatWindows(m_program)) {
        if (chat->socketIndex() == index)
            return chat;
    }
    return nullptr;
}

void DccChatSockets::startTimer(int index, int ms) {
    // Any earlier timer is stopped first, so a chat holds at most one.
    stopTimer(index);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, index] {
        Winsock* socket = m_sockets[index];
        // By the time this fires, the element or its chat record may already be gone; then nothing
        // is done.
        if (socket == nullptr || !m_chats.contains(index))
            return;
        // The message depends on the socket's state: still connecting means an outgoing attempt,
        // anything else means a listener nobody reached.
        const bool connecting = socket->State() == Winsock::sckConnecting;
        ServerEcho(m_program,
                   QStringLiteral("Error: DCC chat with ") + socket->Tag +
                       (connecting ? QStringLiteral(": the connection was not made in time")
                                   : QStringLiteral(": nobody connected in time")),
                   QString(), 0);
        drop(index);
    });
    m_chats[index].timer = timer;
    timer->start(ms);
}

void DccChatSockets::stopTimer(int index) {
    const auto it = m_chats.find(index);
    if (it == m_chats.end() || !it->timer)
        return;
    it->timer->stop();
    // deleteLater is used because the timeout lambda itself reaches this method through drop, so
    // the timer must not be deleted while its own signal is running.
    it->timer->deleteLater();
    it->timer = nullptr;
}

void DccChatSockets::drop(int index) {
    stopTimer(index);
    m_chats.remove(index);
    m_sockets.Unload(index);
}

void DccChatSockets::windowGone(int index, const frm_dccChat* window) {
    // By then a new chat may hold the element, and keeps its state.
    const auto it = m_chats.constFind(index);
    // The window pointer is compared, so a late signal from an old window cannot drop a newer chat
    // on the same index.
    if (it != m_chats.cend() && it->window == window)
        drop(index);
}

qsizetype DccChatSockets::heldBytes(int index) const {
    const auto it = m_chats.constFind(index);
    // The result is the bytes buffered but not yet shown, or 0 for an index with no chat.
    return it == m_chats.cend() ? 0 : it->buffer.size() - it->shown;
}

void DccChatSockets::DCC_ConnectionRequest(int index, qintptr requestID) {
    Winsock* socket = m_sockets[index];
    // Only a chat's own listener takes a peer, and only one: element 0 and
    // a chat already under way refuse.
    if (socket == nullptr || index == 0 || !m_chats.contains(index) ||
        socket->State() != Winsock::sckListening || windowOf(index) != nullptr)
        return;
    // The listener is closed and the same element accepts the peer, so that element now carries
    // the chat's connection.
    stopTimer(index);
    socket->Close();
    // A failed accept, or a program that is closing, drops the chat without opening a window.
    if (!socket->Accept(requestID) || m_program.closing) {
        drop(index);
        return;
    }
    openWindow(index);
}

void DccChatSockets::DCC_Connect(int index) {
    // A connect for an unknown index, or for a chat that already has a window, is ignored.
    if (!m_chats.contains(index) || windowOf(index) != nullptr)
        return;
    stopTimer(index);
    if (m_program.closing) {
        drop(index);
        return;
    }
    openWindow(index);
}

void DccChatSockets::openWindow(int index) {
    Program& p = m_program;
    const QString nick = m_sockets[index]->Tag;
    auto* chat = new frm_dccChat(p, index);
    chat->setTag(nick);
    m_chats[index].window = chat;
    // Both unloading and destruction end the chat; windowGone's pointer check makes the second
    // call do nothing.
    const auto gone = [this, index, chat] { windowGone(index, chat); };
    connect(chat, &Form::unloaded, this, gone);
    connect(chat, &QObject::destroyed, this, gone);
    chat->Show();
    chat->addPanel();
    chat->disp(QStringLiteral("DCC Connection Established"), false,
               setting(p, "WIN_QUERY_CONSOLE_FORECOLOR"));
    chat->setCaption(QStringLiteral("DCC Chat to: ") + nick);
    ApplyQueryLooks(p, *chat);
    // Bytes that came with the connection are shown as any others.
    if (m_sockets[index] && m_sockets[index]->BytesReceived() > 0)
        scheduleShow(index);
}

void DccChatSockets::DCC_DataArrival(int index, qint64 bytesTotal) {
    Q_UNUSED(bytesTotal);
    // Read in the chat's turn, once the lines it holds are shown.
    if (m_sockets[index] != nullptr && m_chats.contains(index) && windowOf(index) != nullptr)
        scheduleShow(index);
}

void DccChatSockets::scheduleShow(int index) {
    // Each index is queued at most once.
    if (!m_waiting.contains(index))
        m_waiting.append(index);
    if (!m_show->isActive())
        m_show->start();
}

void DccChatSockets::showWaiting() {
    QElapsedTimer turn;
    turn.start();
    // Each chat shows a line at least; those with more go again next turn.
    const QList<int> round = std::exchange(m_waiting, {});
    for (const int index : round) {
        // true means the time budget ran out, so the chat goes back in the queue.
        if (showLines(index, turn))
            scheduleShow(index);
    }
}

bool DccChatSockets::showLines(int index, const QElapsedTimer& turn) {
    // The QPointer turns null if a shown line leads to the window being deleted.
    const QPointer<frm_dccChat> window = windowOf(index);
    for (;;) {
        // A chat that has ended, or whose window a line closed, takes no more.
        const auto it = m_chats.find(index);
        Winsock* socket = m_sockets[index];
        if (!window || it == m_chats.end() || socket == nullptr ||
            !m_program.forms().contains(window.data()))
            return false;
        QByteArrayView line;
        if (!takeLine(*it, *socket, line)) {
            // The closed flag is used once: after the last line, the buffer is emptied and the
            // close announced.
            if (std::exchange(it->closed, false)) {
                it->buffer = QByteArray();
                it->shown = 0;
                announceClose(*window);
            }
            return false;
        }
        showLine(*window, line);
        if (turn.elapsed() >= m_showBudgetMs)
            return true;
    }
}

// Example: buffer "hi\r\nyo" with shown 0 gives "hi" and sets shown to 3. Next, the '\n' ends an
// empty line, which is skipped. Then "yo" has no terminator and is shorter than
// ReceiveBufferBytes, so the socket is read.
bool DccChatSockets::takeLine(Chat& chat, Winsock& socket, QByteArrayView& line) {
    for (;;) {
        const char* data = chat.buffer.constData();
        const qsizetype size = chat.buffer.size();
        qsizetype end = chat.shown;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        if (end < size) {
            const QByteArrayView found(data + chat.shown, end - chat.shown);
            chat.shown = end + 1;
            // After a cut line, the next terminator ends its dropped rest, which is skipped rather
            // than shown.
            if (!std::exchange(chat.dropping, false) && !found.isEmpty()) {
                line = found;
                return true;
            }
            continue;
        }
        // A line reaching ReceiveBufferBytes without a terminator is shown once, cut at that size;
        // its later pieces are dropped until a terminator arrives.
        if (size - chat.shown >= ReceiveBufferBytes) {
            // A line longer than the buffer: shown cut, its rest dropped.
            const QByteArrayView cut(data + chat.shown, ReceiveBufferBytes);
            chat.shown = size;
            if (!std::exchange(chat.dropping, true)) {
                line = cut;
                return true;
            }
            continue;
        }
        // Only the start of a line is left: the socket is read now, and
        // what has been shown goes.
        const QByteArray more = socket.GetData();
        // With no new data the partial line stays buffered, and false is returned.
        if (more.isEmpty())
            return false;
        // The buffer is compacted only when more data is read.
        chat.buffer.remove(0, chat.shown);
        chat.shown = 0;
        chat.buffer.append(more);
    }
}

void DccChatSockets::showLine(frm_dccChat& window, QByteArrayView bytes) {
    Program& p = m_program;
    const QString line = platform::DecodeUtf8OrLatin1(bytes);
    const QString nick = window.Tag();
    // A framed ACTION shows as an action; any other line, including other CTCP frames, shows as a
    // message.
    const std::optional<platform::Ctcp::Message> frame = platform::Ctcp::unframe(line);
    if (frame && frame->command.compare(u"ACTION", Qt::CaseInsensitive) == 0) {
        window.disp(QStringLiteral("* ") + nick + u' ' + frame->params.trimmed(), false,
                    setting(p, "WIN_QUERY_ACTIONCOLOR"));
        return;
    }
    window.disp(u'<' + nick + QStringLiteral("> ") + line, false, setting(p, "WIN_QUERY_MSGCOLOR"));
}

void DccChatSockets::DCC_Close(int index) {
    Winsock* socket = m_sockets[index];
    if (socket == nullptr || !m_chats.contains(index))
        return;
    stopTimer(index);
    // A close with no window means the offer never became a chat.
    if (windowOf(index) == nullptr) {
        // An offer that never became a chat leaves nothing.
        drop(index);
        return;
    }
    // What the peer sent before it went is shown first, then the close.
    Chat& chat = m_chats[index];
    // What is still buffered is kept and the socket's remaining data appended; the close is
    // announced by showLines after these lines.
    chat.buffer.remove(0, chat.shown);
    chat.shown = 0;
    chat.buffer.append(socket->GetData());
    socket->Close();
    chat.closed = true;
    scheduleShow(index);
}

void DccChatSockets::announceClose(frm_dccChat& window) {
    window.disp(QStringLiteral("DCC Connection Closed"), false,
                setting(m_program, "WIN_QUERY_CONSOLE_FORECOLOR"));
    AskCloseChatWindow(m_program, &window);
}

void DccChatSockets::DCC_Error(int index, int number, const QString& description) {
    Q_UNUSED(number);
    Winsock* socket = m_sockets[index];
    if (socket == nullptr || !m_chats.contains(index))
        return;
    // When the chat has a window, an error is handled like a close, with remaining lines shown
    // first.
    if (windowOf(index) != nullptr) {
        // An error ends a chat as a close does.
        DCC_Close(index);
        return;
    }
    ServerEcho(m_program,
               QStringLiteral("Error: DCC chat with ") + socket->Tag + QStringLiteral(": ") +
                   description,
               QString(), 0);
    drop(index);
}
