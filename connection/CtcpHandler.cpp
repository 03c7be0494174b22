/*
 * Answers and shows CTCP traffic. Requests from blocked nicks are dropped. ACTION becomes a line
 * in a channel or query window and may raise an alert, DCC goes to the offer prompts, and PING and
 * VERSION are answered only when the reply limit m_limit allows. Every request other than ACTION,
 * when SHOW_CTCP is on, and every reply, when SHOW_CTCPREPLY is exactly 1, is echoed to the server
 * window as one line.
 */
#include "connection/CtcpHandler.h"

#include "connection/Alerts.h"
#include "connection/ChannelEvents.h"
#include "connection/DccOfferPrompts.h"
#include "connection/EventSettings.h"
#include "connection/MessageEvents.h"
#include "connection/frm_main.h"
#include "connection/mod_TrayIcon.h"
#include "core/CommandSupport.h"
#include "core/ConversationWindow.h"
#include "core/Program.h"
#include "core/ProgramVersion.h"
#include "core/ServerEcho.h"
#include "core/TextUtils.h"
#include "core/Val.h"
#include "platform/irc/Yarv.h"
#include "windows/frm_blocks.h"

using events::isOn;
using events::setting;
using platform::Yarv;

namespace {

// The credit at the end of the VERSION reply.
constexpr auto kCredit = "- a desktop IRC client for Linux";

// A CTCP request or reply in the server window, as one line in the console
// and in the server log alike: a line or paragraph separator sent inside it
// is a blank, so it forges no line of its own.
void echo(Program& p, const QString& from, const QString& target, const QString& command,
          const QString& params) {
    // Example: a PING from "nick!u@h" to "me" with params "123" gives "-C- |nick!u@h/me| [PING]
    // 123".
    QString line = QStringLiteral("-C- |") + from + u'/' + target + QStringLiteral("| [") +
                   command + QStringLiteral("] ") + params;
    line.replace(QChar::LineSeparator, u' ').replace(QChar::ParagraphSeparator, u' ');
    ServerEcho(p, line, setting(p, "WIN_SERVER_CTCPCOLOR"), 0);
}

} // namespace

CtcpHandler::CtcpHandler(Program& program, Yarv& irc, DccOfferPrompts& offers, QObject* parent)
    : QObject(parent), m_program(program), m_irc(irc), m_offers(offers) {
    connect(&irc, &Yarv::CtcpRequest, this, &CtcpHandler::Yarv1_CtcpRequest);
    connect(&irc, &Yarv::CtcpReply, this, &CtcpHandler::Yarv1_CtcpReply);
}

bool CtcpHandler::mayReply() {
    // The limit is checked against the program's clock, and only on the paths that would send a
    // reply.
    return m_limit.allow(m_program.clock.now());
}

void CtcpHandler::Yarv1_CtcpRequest(const QString& fromMask, const QString& target,
                                    const QString& command, const QString& params) {
    Program& p = m_program;
    const QString nick = Yarv::NickFromMask(fromMask);
    if (IsBlocked(p, nick))
        return;
    // The kind is compared in upper case, so "ping" and "PING" are alike; the echo keeps the
    // command as sent.
    const QString kind = command.toUpper();
    // ACTION is conversation, not a CTCP exchange, so it skips the CTCP echo and the reply limit.
    if (kind == u"ACTION") {
        action(fromMask, nick, target, params);
        return;
    }
    if (isOn(p, "SHOW_CTCP"))
        echo(p, fromMask, target, command, params);
    if (kind == u"DCC") {
        // DCC offers reach the prompts whatever the reply limit says.
        m_offers.offered(fromMask, params);
    } else if (kind == u"PING") {
        if (mayReply())
            m_irc.SendCTCPReply(nick, QStringLiteral("PING"), params);
    } else if (kind == u"VERSION") {
        if (!mayReply())
            return;
        const ProgramVersion v = CurrentVersion();
        // VERSION is sent as a raw NOTICE with its own \x01 framing, not through SendCTCPReply.
        m_irc.SendCommand(
            QStringLiteral("NOTICE ") + nick + QStringLiteral(" :\x01VERSION ") +
            QStringLiteral("Parlone v%1.%2.%3 ").arg(v.major).arg(v.minor).arg(v.revision) +
            QLatin1StringView(kCredit) + u'\x01');
    }
}

void CtcpHandler::action(const QString& fromMask, const QString& nick, const QString& target,
                         const QString& params) {
    Program& p = m_program;
    // Buddy mode: an action to the user while the frame sits in the tray.
    if (alertsWanted(p) &&
        QString::compare(target, setting(p, "PROFILE_NICKNAME"), Qt::CaseInsensitive) == 0) {
        const QString plain = StripColorCodes(params);
        RaiseAlert(p, {QStringLiteral("Message from: ") + nick + u' ' + plain,
                       events::colourIndex(p, "WIN_QUERY_CONSOLE_FORECOLOR"),
                       events::colourIndex(p, "WIN_QUERY_CONSOLE_BACKCOLOR"),
                       u'*' + nick + u' ' + plain, QStringLiteral("ACTION")});
    }
    const QString line = QStringLiteral("* ") + nick + u' ' + params;
    // An action to a channel shows only in that channel's open window; with none open it is
    // dropped and never falls through to a query.
    if (m_offers.isChannel(target)) {
        if (ChannelWindow* chan = ChannelEvents::channelWindow(p, target))
            chan->disp(line, false, setting(p, "WIN_CHAN_ACTIONCOLOR"));
        return;
    }
    // An empty nick gets no query window.
    if (nick.isEmpty())
        return;
    Form* query = MessageEvents::QueryWindowFor(p, nick, fromMask);
    if (query == nullptr)
        return;
    if (ConversationWindow* display = LineDisplay(query))
        display->disp(line, false, setting(p, "WIN_QUERY_ACTIONCOLOR"));
    UpdateTrayStatus(p);
}

void CtcpHandler::Yarv1_CtcpReply(const QString& from, const QString& target,
                                  const QString& command, const QString& params) {
    Program& p = m_program;
    // Replies are echoed only when the setting's numeric value is exactly 1.
    if (Val(setting(p, "SHOW_CTCPREPLY")) != 1.0)
        return;
    echo(p, from, target, command, params);
}
