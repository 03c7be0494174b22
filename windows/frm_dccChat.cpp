/*
 * Runs a direct chat over one element of the main frame's DCC socket array: typed lines go out as
 * UTF-8 ending CR LF, and the console is trimmed by size. `disp` counts a line as unread whenever
 * another child is active and marks the window's switchbar panel. `Form_Activate` clears that
 * count, restores the panel and insets it while raising every other panel. Lines starting with "/"
 * other than "/me" run as commands with this window as their origin, and a failed send shows "DCC
 * Connection Closed" instead of echoing the line.
 */
#include "windows/frm_dccChat.h"

#include "connection/frm_main.h"
#include "console/absRichEdit.h"
#include "console/toolkit/mod_tbscroll.h"
#include "core/CommandWindow.h"
#include "core/Program.h"
#include "core/WindowLookup.h"
#include "core/mod_kernel.h"
#include "platform/irc/Ctcp.h"
#include "platform/richedit/RichTextBox.h"
#include "platform/window/SwitchBar.h"
#include "platform/winsock/WinsockArray.h"
#include "windows/WindowLog.h"

#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>

using namespace platform;

namespace {

// "/me" as a command: alone, or before a blank.
bool isMe(const QString& line) {
    // The match ignores case: "/me" and "/ME waves" count, "/meow" does not.
    return line.startsWith(QStringLiteral("/me"), Qt::CaseInsensitive) &&
           (line.size() == 3 || line.at(3) == u' ');
}

} // namespace

frm_dccChat::frm_dccChat(Program& program, int socket)
    : ConversationForm(program, {QString(), QStringLiteral("WIN_QUERY_")}), m_socket(socket) {
    setCaption(QStringLiteral("DCC Chat"));
    windowLog().setChatLog(true);
}

Winsock* frm_dccChat::socket() const {
    Program& p = program();
    // Null when there is no main frame; otherwise the frame's DCC element at this chat's index.
    return p.hasMainFrame() ? p.mainFrame().DCC->at(m_socket) : nullptr;
}

void frm_dccChat::addPanel() {
    frm_main& frame = program().mainFrame();
    // The panel carries the tag and picture 15. Held as a QPointer, the member turns null if the
    // panel object is destroyed elsewhere.
    m_panel = frame.StatusBar1->Panel(frame.AddPanel(Tag(), 15));
}

int frm_dccChat::ownSwitchbarPanel() const {
    // Form_QueryUnload removes a panel only when this is not 0.
    return PanelIndex(program(), m_panel.data());
}

QString frm_dccChat::logName() const {
    return QStringLiteral("DCC-") + Tag() + QStringLiteral(".log");
}

void frm_dccChat::disp(const QString& txt, bool timestamp, const QString& col) {
    Q_UNUSED(timestamp);
    // Blank or whitespace-only lines are neither shown nor counted.
    if (txt.trimmed().isEmpty())
        return;
    // Counting follows the frame's active child, not the focus: a line that arrives while another
    // child is active raises the count and puts picture 10 on the panel, with the count in its
    // tooltip.
    if (ActiveChild(program()) != this) {
        ++m_mwait;
        if (m_panel) {
            m_panel->setToolTipText(QStringLiteral("|DCC| ") + Tag() + u'(' +
                                    QString::number(m_mwait) +
                                    QStringLiteral(" messages waiting.)"));
            m_panel->setPicture(program().mainFrame().il.Picture(10));
        }
    }
    dispLine(txt, false, col);
    trimConsole();
}

void frm_dccChat::trimConsole() {
    const qint32 size = console->FileSize();
    if (size <= TrimAbove)
        return;
    // Every line starts with its line break, so the text up to the end of a
    // line goes, and what stays starts at a break as before.
    const RichTextBox& box = *console->rtfText;
    const qint32 last = box.paragraphCount() - 1;
    // With a console of 1,000,050 characters, every paragraph through the one holding character
    // 100,050 is cut, which leaves at most about 900,000. The cap at last - 1 keeps the newest
    // paragraph, and a console of one paragraph gives -1, so nothing goes.
    const qint32 through = std::min(box.paragraphOf(size - TrimTo), last - 1);
    if (through < 0)
        return;
    console->removeHead(box.paragraphEnd(through));
    // The console's writes wait for its next paint, and until then its
    // document keeps every character written, the ones just removed too: a
    // flood would pile up many times the bound between two paints. Ending
    // the writes here lets it drop them, once per trim.
    box.closeEditBatch();
}

bool frm_dccChat::send(const QString& line) {
    Winsock* chat = socket();
    // With no socket, or one not connected, nothing is sent and the caller shows the closed
    // notice.
    if (chat == nullptr || chat->State() != Winsock::sckConnected)
        return false;
    chat->SendData((line + QStringLiteral("\r\n")).toUtf8());
    return true;
}

void frm_dccChat::commandlineEnter() {
    const QString text = commandline->text();
    // The trimmed text decides what happens and is what gets sent, while the history keeps the
    // text as typed.
    const QString line = text.trimmed();
    if (line.isEmpty())
        return;
    insertHistory(text);
    commandline->clear();
    Program& p = program();
    // "/me" is left to the branch below, so it goes to the peer rather than to the command parser.
    if (line.startsWith(u'/') && !isMe(line)) {
        // A command runs as in any window, in this window, and nothing goes
        // to the peer.
        QScopedValueRollback origin(p.commandOrigin, QPointer<Form>(this));
        // ParseLine takes a string it may modify, so it gets a copy; commandOrigin goes back to
        // its old value when this scope ends.
        QString command = line;
        ParseLine(p, command, QString());
        return;
    }
    const QString nick = p.settings.value(QStringLiteral("PROFILE_NICKNAME"));
    const QString closed = QStringLiteral("DCC Connection Closed");
    if (isMe(line)) {
        // Whatever follows "/me", trimmed: "/me  waves " sends and shows "waves".
        const QString rest = line.mid(3).trimmed();
        if (!send(Ctcp::frame(u"ACTION", rest))) {
            disp(closed, false, setting(QStringLiteral("CONSOLE_FORECOLOR")));
            return;
        }
        disp(QStringLiteral("* ") + nick + u' ' + rest, false,
             setting(QStringLiteral("ACTIONCOLOR")));
    } else {
        if (!send(line)) {
            disp(closed, false, setting(QStringLiteral("CONSOLE_FORECOLOR")));
            return;
        }
        // The line is echoed only after the send succeeded, in the default colour.
        disp(u'<' + nick + QStringLiteral("> ") + line);
    }
    commandline->setCursorPosition(0);
}

void frm_dccChat::Form_Activate() {
    Program& p = program();
    m_mwait = 0;
    if (m_panel) {
        m_panel->setPicture(p.mainFrame().il.Picture(15));
        m_panel->setToolTipText(QStringLiteral("|DCC| ") + Tag());
        const int own = ownSwitchbarPanel();
        SwitchBar* bar = p.mainFrame().StatusBar1;
        // Panels are numbered from 1 through Count.
        for (int i = 1; i <= bar->Count(); ++i)
            bar->Panel(i)->setBevel(i == own ? SwitchBarPanel::sbrInset
                                             : SwitchBarPanel::sbrRaised);
    }
    caretToEnd();
    TBScroll(console, false, true);
}

void frm_dccChat::Form_QueryUnload(int& Cancel, int UnloadMode) {
    Q_UNUSED(Cancel);
    Q_UNUSED(UnloadMode);
    Program& p = program();
    // Without a main frame the panel is left alone, and the window still unloads.
    if (p.hasMainFrame()) {
        if (const int panel = ownSwitchbarPanel())
            p.mainFrame().StatusBar1->Remove(panel);
    }
    Unload();
}

QList<frm_dccChat*> DccChatWindows(Program& program) {
    QList<frm_dccChat*> chats;
    for (Form* form : program.forms()) {
        // qobject_cast leaves out every form of another class, so the list keeps the order of
        // program.forms().
        if (auto* chat = qobject_cast<frm_dccChat*>(form))
            chats << chat;
    }
    return chats;
}
