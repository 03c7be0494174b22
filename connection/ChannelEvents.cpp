/*
 * Turns the IRC control's channel events into what the windows show. The constructor wires each
 * control signal to a handler, and every handler that names a channel finds its window through
 * channelWindow, then writes a line and adjusts that window's nick list. Two pieces of state are
 * shared across calls. The first is the CHANMODES letters learned from the 005 reply, which decide
 * how ModeChanged pairs mode letters with their arguments. The second is the set of channels whose
 * names list is arriving, which NamesReply fills and which the 366 reply or the user's own join
 * empties. A new socket connection resets both, so nothing learned from one server carries over to
 * the next.
 */
#include "connection/ChannelEvents.h"

#include "connection/ConnectionEvents.h"
#include "connection/EventSettings.h"
#include "connection/frm_main.h"
#include "connection/mod_TrayIcon.h"
#include "core/ConversationWindow.h"
#include "core/Program.h"
#include "core/ServerEcho.h"
#include "core/TextUtils.h"
#include "core/WindowLookup.h"
#include "core/mod_connect.h"
#include "core/mod_set.h"
#include "platform/irc/Yarv.h"
#include "windows/frm_chan.h"

using events::isOn;
using events::setting;
using platform::Yarv;

ChannelEvents::ChannelEvents(Program& program, Yarv& irc, QObject* parent)
    : QObject(parent), m_program(program) {
    // Defaults are set before any signal can arrive, so a MODE line received before the server's
    // 005 reply is still parsed with the usual argument letters.
    resetServerFeatures();
    connect(&irc, &Yarv::UserJoined, this, &ChannelEvents::Yarv1_UserJoined);
    connect(&irc, &Yarv::UserParted, this, &ChannelEvents::Yarv1_UserParted);
    connect(&irc, &Yarv::UserKicked, this, &ChannelEvents::Yarv1_UserKicked);
    connect(&irc, &Yarv::UserQuit, this, &ChannelEvents::Yarv1_UserQuit);
    connect(&irc, &Yarv::NickChanged, this, &ChannelEvents::Yarv1_NickChanged);
    connect(&irc, &Yarv::ModeChanged, this, &ChannelEvents::Yarv1_ModeChanged);
    connect(&irc, &Yarv::NamesReply, this, &ChannelEvents::Yarv1_NamesReply);
    connect(&irc, &Yarv::ChannelModeReply, this, &ChannelEvents::Yarv1_ChannelModeReply);
    connect(&irc, &Yarv::UserModeReply, this, &ChannelEvents::Yarv1_UserModeReply);
    connect(&irc, &Yarv::TopicReply, this, &ChannelEvents::Yarv1_TopicReply);
    connect(&irc, &Yarv::TopicSetByReply, this, &ChannelEvents::Yarv1_TopicSetByReply);
    connect(&irc, &Yarv::TopicChanged, this, &ChannelEvents::Yarv1_TopicChanged);
    // The generic reply signal carries more fields than are needed; only the command and its
    // parameters reach serverReply, which acts on 005 and 366 alone.
    connect(&irc, &Yarv::ServerReply, this,
            [this](const QString&, const QString& command, const QString&,
                   const QStringList& params, const QString&) { serverReply(command, params); });
    // A new connection may reach a server whose CHANMODES differ. A names list cut off by the drop
    // must not leave its channel marked as arriving, or the next list would be appended to the
    // stale one instead of replacing it.
    connect(&irc, &Yarv::SocketConnected, this, [this] {
        resetServerFeatures();
        m_namesArriving.clear();
    });
}

void ChannelEvents::resetServerFeatures() {
    m_alwaysArgumentModes = QStringLiteral("beIk");
    m_setArgumentModes = QStringLiteral("l");
}

void ChannelEvents::serverReply(const QString& command, const QStringList& params) {
    // The first parameter is lowered to match the keys of m_namesArriving; if there are no
    // parameters, value(0) is empty and nothing is removed.
    if (command == u"366") {
        m_namesArriving.remove(params.value(0).toLower());
        return;
    }
    if (command != u"005")
        return;
    // The channel types and status modes are the control's to read; only
    // the modes that take an argument are kept here.
    for (const QString& token : params) {
        // Each CHANMODES token found overwrites the previous values, so the last one received
        // wins.
        if (!token.startsWith(QLatin1String("CHANMODES=")))
            continue;
        // Lists, modes that always take an argument, modes that take one
        // when set, modes that never do; anything shorter is broken.
        const QStringList kinds = token.sliced(10).split(u',');
        // With fewer than four groups, the values already held stay as they were.
        if (kinds.size() < 4)
            continue;
        m_alwaysArgumentModes = kinds.value(0) + kinds.value(1);
        m_setArgumentModes = kinds.value(2);
    }
}

// This is a linear scan of every form with a case-insensitive tag match, so "#Chan" and "#chan"
// find the same window. A form with the right tag but the wrong kind is skipped and the scan goes
// on.
ChannelWindow* ChannelEvents::channelWindow(const Program& program, const QString& channel) {
    // By kind as well as by name: a chat or a query never stands for a
    // channel, whatever its name.
    for (Form* form : program.forms()) {
        if (form->Tag().compare(channel, Qt::CaseInsensitive) != 0)
            continue;
        if (auto* chan = dynamic_cast<ChannelWindow*>(form))
            return chan;
    }
    return nullptr;
}

bool ChannelEvents::isSelf(const QString& nick) const {
    // The profile nickname is read on every call, so the check follows the update that
    // Yarv1_NickChanged makes to that setting.
    return nick.compare(setting(m_program, "PROFILE_NICKNAME"), Qt::CaseInsensitive) == 0;
}

bool ChannelEvents::isChannel(const QString& target) const {
    // Which prefixes mark a channel comes from the program's server syntax, not from a fixed '#'.
    return m_program.serverSyntax().isChannel(target);
}

// Worked example with the defaults: "+l" takes an argument and "-l" does not, while "k" takes one
// with either sign. Any letter in prefixModes always takes a nick.
bool ChannelEvents::takesArgument(QChar mode, QChar sign) const {
    return m_program.serverSyntax().prefixModes().contains(mode) ||
           m_alwaysArgumentModes.contains(mode) ||
           (sign == u'+' && m_setArgumentModes.contains(mode));
}

void ChannelEvents::closeChannel(const QString& channel) {
    // The window is cast to Form so it can be compared with what WindowOfPanel returns, and then
    // unloaded.
    auto* window = dynamic_cast<Form*>(channelWindow(m_program, channel));
    if (window == nullptr)
        return;
    // The window's own panel, not one of another window of that name.
    platform::SwitchBar* bar = m_program.mainFrame().StatusBar1;
    // Panels are numbered from 1 through Count inclusive. The loop stops at the first panel that
    // belongs to this window.
    for (int i = 1; i <= bar->Count(); ++i) {
        if (WindowOfPanel(m_program, i) == window) {
            bar->Remove(i);
            break;
        }
    }
    window->Unload();
}

void ChannelEvents::Yarv1_UserJoined(const QString& mask, const QString& channel) {
    Program& p = m_program;
    const QString nick = Yarv::NickFromMask(mask);
    const QString joinColour = setting(p, "WIN_CHAN_JOINCOLOR");
    // The user's own join opens or reuses the channel's window; anyone else's join only adds a
    // line and a name.
    if (isSelf(nick)) {
        // Only a channel is ever joined; a server naming anything else opens
        // nothing.
        if (!isChannel(channel))
            return;
        // The names that follow make the list afresh.
        m_namesArriving.remove(channel.toLower());
        ChannelWindow* chan = channelWindow(m_program, channel);
        if (chan) {
            // Joined again while its window is open: the window stays, and
            // the names and topic that follow fill it afresh.
            chan->ClearNames();
            chan->setTopic(QString());
        } else {
            // While the program is closing, a join opens no new window.
            if (p.closing)
                return;
            auto* window = new frm_chan(p);
            window->setTag(channel);
            window->setCaption(channel + QStringLiteral(" [") +
                               QString::number(window->ListCount()) + QStringLiteral("] "));
            window->Show();
            frm_main& frame = p.mainFrame();
            // AddPanel returns the new panel's index; its tooltip is set to the channel, and
            // SelectPanel then makes it the current panel.
            frame.StatusBar1->Panel(frame.AddPanel(channel, 1))->setToolTipText(channel);
            SelectPanel(p, channel);
            chan = window;
        }
        // Both paths reach this point, after a reused window is cleared or a new one is made, so
        // the shown total matches the emptied or new list.
        chan->UpdateNicksTotal();
        if (isOn(p, "SHOW_JOIN"))
            chan->disp(QStringLiteral("** Now talking in ") + channel, false, joinColour);
        return;
    }
    // Another user's join to a channel with no open window is dropped whole.
    ChannelWindow* chan = channelWindow(m_program, channel);
    if (!chan)
        return;
    if (isOn(p, "SHOW_JOIN"))
        chan->disp(QStringLiteral("** ") + nick + QStringLiteral(" (") + GetUserHost(mask) +
                       QStringLiteral(") has joined ") + channel,
                   false, joinColour);
    // A single nick is passed here, while NamesReply passes a whole names reply and NickChanged
    // passes a nick with its status in front.
    chan->AddNames(nick);
    chan->UpdateNicksTotal();
}

void ChannelEvents::Yarv1_UserParted(const QString& mask, const QString& channel) {
    const QString nick = Yarv::NickFromMask(mask);
    if (isSelf(nick)) {
        // Only a channel is ever left; a server naming anything else closes
        // nothing.
        if (isChannel(channel))
            closeChannel(channel);
        return;
    }
    // Another user's part updates the list only when the channel's window is open.
    ChannelWindow* chan = channelWindow(m_program, channel);
    if (!chan)
        return;
    if (isOn(m_program, "SHOW_PART"))
        chan->disp(QStringLiteral("** ") + nick + QStringLiteral(" (") + GetUserHost(mask) +
                       QStringLiteral(") has parted ") + channel,
                   false, setting(m_program, "WIN_CHAN_PARTCOLOR"));
    chan->RemoveName(nick);
    chan->UpdateNicksTotal();
}

void ChannelEvents::Yarv1_UserKicked(const QString& byMask, const QString& channel,
                                     const QString& kickedNick, const QString& reason) {
    Program& p = m_program;
    const QString kicker = Yarv::NickFromMask(byMask);
    // When someone else is kicked, it is handled like a part, with the kicker and reason in the
    // line.
    if (!isSelf(kickedNick)) {
        ChannelWindow* chan = channelWindow(m_program, channel);
        if (!chan)
            return;
        if (isOn(p, "SHOW_KICK"))
            chan->disp(QStringLiteral("** ") + kickedNick + QStringLiteral(" was kicked by ") +
                           kicker + QStringLiteral(" (") + reason + u')',
                       false, setting(p, "WIN_CHAN_KICKCOLOR"));
        chan->RemoveName(kickedNick);
        chan->UpdateNicksTotal();
        return;
    }
    // A kick from anything but a channel is ignored whole: no line, no rejoin.
    if (!isChannel(channel))
        return;
    // The window is closed first, so the kick is reported in the server window rather than the
    // channel's.
    closeChannel(channel);
    // When the user kicked themselves, the line reads "by yourself".
    const QString by = isSelf(kicker) ? QStringLiteral("yourself") : kicker;
    ServerEcho(p,
               QStringLiteral("-#- You were kicked from ") + channel + QStringLiteral(" by ") + by +
                   QStringLiteral(" (") + reason + u')',
               setting(p, "WIN_SERVER_KICKCOLOR"));
    if (isOn(p, "USE_AUTOREJOIN")) {
        ServerEcho(p, QStringLiteral("Attempting rejoin..."));
        // Only a JOIN is sent here; when the server confirms it, Yarv1_UserJoined opens a fresh
        // window for the channel.
        p.mainFrame().Yarv1->SendCommand(QStringLiteral("JOIN ") + channel);
    }
}

void ChannelEvents::Yarv1_UserQuit(const QString& mask, QString reason) {
    Program& p = m_program;
    // The tray status is refreshed for every quit, the user's own included.
    UpdateTrayStatus(p);
    if (isOn(p, "SHOW_QUIT"))
        ServerEcho(p,
                   QStringLiteral("-#- |") + mask + QStringLiteral("| has quit (") + reason +
                       QStringLiteral(")."),
                   setting(p, "WIN_SERVER_QUITCOLOR"));
    // This default applies only to the channel lines below; the server-window line above used the
    // reason as received.
    if (reason.isEmpty())
        reason = QStringLiteral("exited without reason");
    const QString nick = Yarv::NickFromMask(mask);
    // The user's own quit disconnects and touches no nick list.
    if (isSelf(nick)) {
        DisconnectServer(p);
        return;
    }
    const QList<Form*> forms = p.forms();
    for (Form* form : forms) {
        auto* chan = dynamic_cast<ChannelWindow*>(form);
        // Only tagged channel windows whose list holds the nick are changed, so a user who shared
        // three channels gets one line in each of the three.
        if (!chan || form->Tag().isEmpty() || !chan->IsONChan(nick))
            continue;
        chan->RemoveName(nick);
        chan->UpdateNicksTotal();
        if (isOn(p, "SHOW_QUITACTIVE"))
            chan->disp(QStringLiteral("** ") + nick + QStringLiteral(" has quit (") + reason + u')',
                       false, setting(p, "WIN_CHAN_QUITCOLOR"));
    }
}

void ChannelEvents::Yarv1_NickChanged(const QString& oldMask, const QString& newNick) {
    Program& p = m_program;
    const QString oldNick = Yarv::NickFromMask(oldMask);
    const QList<Form*> forms = p.forms();
    for (Form* form : forms) {
        auto* chan = dynamic_cast<ChannelWindow*>(form);
        if (!chan || form->Tag().isEmpty() || !chan->IsONChan(oldNick))
            continue;
        // The nick keeps its status in this channel.
        const QString entry = chan->UserChanStat(oldNick) + newNick;
        // The old entry is removed and a new one added, rather than renamed in place.
        chan->RemoveName(oldNick);
        chan->AddNames(entry);
        if (isOn(p, "SHOW_NICK"))
            chan->disp(QStringLiteral("** ") + oldNick + QStringLiteral(" is now know as ") + entry,
                       false, setting(p, "WIN_CHAN_NICKCOLOR"));
    }
    // Every window has already been updated for any nick, the user's own included. Only the user's
    // own change also stores the new nick and reports it.
    if (!isSelf(oldNick))
        return;
    // The new nick is stored first, so later isSelf checks and ShowConnectedTo see it.
    Setting(p, QStringLiteral("PROFILE_NICKNAME"), newNick);
    ServerEcho(p, QStringLiteral("- You are now known as ") + newNick,
               setting(p, "WIN_SERVER_NICKCOLOR"));
    ShowConnectedTo(p, setting(p, "SERVER_URL"));
}

void ChannelEvents::Yarv1_ModeChanged(const QString& byMask, const QString& target,
                                      const QString& modes) {
    Program& p = m_program;
    if (isOn(p, "SHOW_CHANNELMODE"))
        ServerEcho(p, QStringLiteral("-#- |") + byMask + u'/' + target +
                          QStringLiteral("| mode: ") + modes);
    const QString by = Yarv::NickFromMask(byMask);
    // When the setter is the target, or the target is not a channel, it is a user mode. It gives
    // one server-window line and touches no channel.
    if (by == target || !isChannel(target)) {
        ServerEcho(p, QStringLiteral("** User mode: ") + modes);
        return;
    }
    ChannelWindow* chan = channelWindow(m_program, target);
    if (!chan)
        return;
    chan->disp(QStringLiteral("** ") + by + QStringLiteral(" sets mode: ") + modes);

    // Walk the mode string keeping the sign; each letter that takes an
    // argument takes the next one.
    const QStringList words = modes.split(u' ', Qt::SkipEmptyParts);
    const QString letters = words.value(0);
    qsizetype next = 1;
    // The sign starts as '+' for a mode string that begins with a letter.
    QChar sign = u'+';
    for (const QChar letter : letters) {
        if (letter == u'+' || letter == u'-') {
            sign = letter;
            continue;
        }
        if (!takesArgument(letter, sign))
            continue;
        // If there are fewer arguments than letters that need them, the walk stops at the first
        // letter left without one.
        if (next >= words.size())
            break;
        const QString& argument = words.at(next++);
        // Only o and v change nick-list entries. Other letters still use up their arguments, so
        // the letters after them pair with the right words.
        if (letter == u'o' || letter == u'v')
            chan->DoMode(QString(sign) + letter, argument);
    }
}

void ChannelEvents::Yarv1_NamesReply(const QString& channel, const QString& names) {
    Program& p = m_program;
    if (isOn(p, "SHOW_NAMES"))
        ServerEcho(p, QStringLiteral("Names/") + channel + QStringLiteral(": ") + names,
                   setting(p, "WIN_SERVER_NAMESCOLOR"));
    ChannelWindow* chan = channelWindow(m_program, channel);
    // Without a window, the channel is not marked as arriving, so a list for it leaves no state
    // behind.
    if (!chan)
        return;
    // A new names list replaces the one shown.
    const QString key = channel.toLower();
    // Example: two names replies for #c. The first marks #c and clears the list, and the second
    // only appends, until 366 or a new join removes the mark.
    if (!m_namesArriving.contains(key)) {
        m_namesArriving.insert(key);
        chan->ClearNames();
    }
    chan->AddNames(names);
    chan->UpdateNicksTotal();
}

void ChannelEvents::Yarv1_ChannelModeReply(const QString& channel, const QString& modes) {
    // The channel's mode reply is shown only when SHOW_CHANNELMODE is on, and only in an open
    // window of that channel.
    if (!isOn(m_program, "SHOW_CHANNELMODE"))
        return;
    if (ChannelWindow* chan = channelWindow(m_program, channel))
        chan->disp(QStringLiteral("** ") + channel + QStringLiteral(" mode: ") + modes);
}

void ChannelEvents::Yarv1_UserModeReply(const QString& modes) {
    // The user-mode reply is shown as set by the stored profile nickname.
    ServerEcho(m_program, QStringLiteral("** ") + setting(m_program, "PROFILE_NICKNAME") +
                              QStringLiteral(" sets mode: ") + modes);
}

void ChannelEvents::Yarv1_TopicReply(const QString& channel, const QString& topic) {
    ChannelWindow* chan = channelWindow(m_program, channel);
    if (!chan)
        return;
    // The caption topic has color codes stripped; the line below shows the topic as sent.
    chan->setTopic(StripColorCodes(topic));
    chan->disp(channel + QStringLiteral(" topic is: ") + topic);
}

void ChannelEvents::Yarv1_TopicSetByReply(const QString& channel, const QString& setBy,
                                          const QString& setAt) {
    if (ChannelWindow* chan = channelWindow(m_program, channel))
        chan->disp(QStringLiteral("** Topic set ") + setAt + QStringLiteral(" by ") + setBy);
}

void ChannelEvents::Yarv1_TopicChanged(const QString& byMask, const QString& channel,
                                       const QString& topic) {
    ChannelWindow* chan = channelWindow(m_program, channel);
    if (!chan)
        return;
    // The caption never shows control codes; the line keeps them.
    chan->setTopic(StripColorCodes(topic));
    chan->disp(QStringLiteral("** ") + Yarv::NickFromMask(byMask) +
               QStringLiteral(" changes topic to: ") + topic);
}
