/*
 * Receives the IRC client's channel messages, private messages and notices, and shows each line
 * where it belongs. Channel lines go to the channel's window when it is open. Private messages go
 * to a query window, opened on demand and found again by its "?"-prefixed tag. A notice goes to
 * its channel, or otherwise is echoed wherever the user is looking. Private messages and
 * non-channel notices can also raise an alert when alertsWanted allows. Colours are read from
 * named settings.
 */
#include "connection/MessageEvents.h"

#include "connection/Alerts.h"
#include "connection/ChannelEvents.h"
#include "connection/EventSettings.h"
#include "connection/frm_main.h"
#include "connection/mod_TrayIcon.h"
#include "core/CommandSupport.h"
#include "core/ConversationWindow.h"
#include "core/Form.h"
#include "core/Program.h"
#include "core/ProgramCommands.h"
#include "core/ServerEcho.h"
#include "core/TextUtils.h"
#include "core/WindowLookup.h"
#include "core/mod_set.h"
#include "platform/irc/Yarv.h"
#include "windows/frm_query.h"

using events::colourIndex;
using events::isOn;
using events::setting;
using platform::SwitchBarPanel;
using platform::Yarv;

namespace {

// Shows a line in the channel's window, when it is open.
void showInChannel(Program& p, const QString& channel, const QString& line, const char* colourKey) {
    // A line for a channel that has no open window is dropped without any trace.
    if (ChannelWindow* chan = ChannelEvents::channelWindow(p, channel))
        chan->disp(line, false, setting(p, colourKey));
}

} // namespace

MessageEvents::MessageEvents(Program& program, Yarv& irc, QObject* parent)
    : QObject(parent), m_program(program) {
    connect(&irc, &Yarv::ChannelMessage, this, &MessageEvents::Yarv1_ChannelMessage);
    connect(&irc, &Yarv::PrivateMessage, this, &MessageEvents::Yarv1_PrivateMessage);
    connect(&irc, &Yarv::NoticeReceived, this, &MessageEvents::Yarv1_NoticeReceived);
}

void MessageEvents::Yarv1_ChannelMessage(const QString& fromMask, const QString& channel,
                                         const QString& text) {
    showInChannel(m_program, channel,
                  u'<' + Yarv::NickFromMask(fromMask) + QStringLiteral("> ") + text,
                  "WIN_CHAN_MSGCOLOR");
}

void MessageEvents::Yarv1_PrivateMessage(const QString& fromMask, const QString& text) {
    Program& p = m_program;
    // The server-window copy is written before the nick is checked, so even a mask with no nick is
    // echoed.
    if (isOn(p, "SHOW_QUERY"))
        ServerEcho(p, QStringLiteral("-?- |") + fromMask + QStringLiteral("| ") + text,
                   setting(p, "WIN_SERVER_QUERYCOLOR"), 0);
    const QString nick = Yarv::NickFromMask(fromMask);
    if (nick.isEmpty())
        return;
    Form* query = QueryWindowFor(p, nick, fromMask);
    // No window is returned while the program is closing, and then the message is shown only in
    // the server window, if at all.
    if (query == nullptr)
        return;
    // The nick as the window has it: the first message's letter case.
    if (ConversationWindow* display = LineDisplay(query))
        display->disp(u'<' + query->Tag().mid(1) + QStringLiteral("> ") + text, false,
                      setting(p, "WIN_QUERY_MSGCOLOR"));
    if (!alertsWanted(p))
        return;
    // The alert text has its colour codes stripped.
    const QString plain = StripColorCodes(text);
    RaiseAlert(p, {QStringLiteral("Message from: ") + nick + QStringLiteral(" - ") + plain,
                   colourIndex(p, "WIN_QUERY_CONSOLE_FORECOLOR"),
                   colourIndex(p, "WIN_QUERY_CONSOLE_BACKCOLOR"),
                   u'<' + nick + QStringLiteral("> ") + plain, QStringLiteral("MESSAGE")});
    // The tray's tip counts the new line.
    UpdateTrayStatus(p);
}

void MessageEvents::Yarv1_NoticeReceived(const QString& fromMask, const QString& target,
                                         const QString& text) {
    Program& p = m_program;
    // With SHOW_NOTICE off, every notice is dropped, whether for a channel or for the user, and no
    // alert is raised.
    if (!isOn(p, "SHOW_NOTICE"))
        return;
    const QString nick = Yarv::NickFromMask(fromMask);
    if (p.serverSyntax().isChannel(target)) {
        // Channel notices never raise an alert.
        showInChannel(p, target, u'-' + nick + QStringLiteral("- ") + text, "WIN_CHAN_NOTICECOLOR");
        return;
    }
    // Shown as "echo" shows a line, wherever the user is looking, in the
    // notice colour.
    const int colour = colourIndex(p, "WIN_SERVER_NOTICECOLOR");
    // The colour code goes in front; with colour 4, for example, the line starts "\x034 - nick -
    // ".
    EchoLine(p, (u'\x03' + QString::number(colour) + QStringLiteral(" - ") + nick +
                 QStringLiteral(" - ") + text)
                    .trimmed());
    // The note tile shows the notice as it came, codes and all.
    if (alertsWanted(p))
        RaiseAlert(p, {QStringLiteral("(Notice from: ") + nick + QStringLiteral(") - ") + text,
                       colour, colourIndex(p, "WIN_SERVER_CONSOLE_BACKCOLOR"),
                       u'[' + nick + QStringLiteral("] ") + StripColorCodes(text),
                       QStringLiteral("NOTICE")});
}

Form* MessageEvents::QueryWindowFor(Program& p, const QString& nick, const QString& mask) {
    // The tag is "?" plus the nick as first seen, and later messages find the window by this tag.
    const QString tag = u'?' + nick;
    const int index = FindForm(p, tag);
    if (index >= 0)
        return p.forms().at(index);
    // An existing window is still returned while closing; only new ones are refused.
    if (p.closing)
        return nullptr;
    auto* query = new frm_query(p);
    query->setTag(tag);
    query->setCaption(nick + QStringLiteral(" (") + GetUserHost(mask) + u')');
    int panel = FindPanel(p, tag);
    // A result of 0 from FindPanel means there is no panel yet, so one is added with picture 5.
    if (panel == 0)
        panel = p.mainFrame().AddPanel(tag, 5);
    p.mainFrame().StatusBar1->Panel(panel)->setBevel(SwitchBarPanel::sbrRaised);
    ApplyQueryLooks(p, *query);
    return query;
}
