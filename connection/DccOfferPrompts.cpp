/*
 * Takes DCC offers from other users, refuses the ones that fail a check, and puts the rest to the
 * user as questions that are shown without waiting. offered() reads the parameters and then tries
 * each refusal reason in turn, and the first reason found is the only one reported, as one
 * server-window line. A chat offer answered Yes is handed to the chat sockets. For a file offer,
 * the answer becomes a path under the program folder, which moves to the download folder when it
 * falls among the scripts or on one of the program's own files, and is then handed to the file
 * transfer. Every answer callback holds a QPointer to this object and first checks that the object
 * still exists and that the program is not closing.
 */
#include "connection/DccOfferPrompts.h"

#include "connection/ChannelTypes.h"
#include "connection/DccAddress.h"
#include "connection/DccChatSockets.h"
#include "connection/DccFileTransfer.h"
#include "core/Program.h"
#include "core/ProgramFiles.h"
#include "core/SafeFileName.h"
#include "core/ServerBoxes.h"
#include "core/ServerEcho.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/irc/Yarv.h"
#include "windows/frm_dccChat.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Questions are put only while the program is not ending and no server box is already open; both
// offered() and AskCloseChatWindow rely on this.
bool mayAsk(const Program& p) {
    return !p.closing && !p.serverBoxOpen;
}

// The user's download folder, made when missing.
QString downloadFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // mkpath also makes missing parent folders and leaves an existing folder as it is, so calling
    // it each time is harmless.
    QDir().mkpath(folder);
    return folder;
}

// The download folder in place of one the file may not go to; a line in the
// server window says `why`.
QString downloadsInstead(Program& p, const QString& why) {
    const QString instead = downloadFolder();
    ServerEcho(p,
               QStringLiteral("DCC get: ") + why + QStringLiteral("; the file is saved in ") +
                   instead + QStringLiteral(" instead"),
               QString(), 0);
    return instead;
}

// The download folder in place of `folder`, which holds the scripts the
// user runs by name: no file from outside goes there.
QString insteadOfScripts(Program& p, const QString& folder) {
    return downloadsInstead(p, folder + QStringLiteral(" holds the scripts Parlone runs"));
}

} // namespace

// A single limiter serves chat and file offers alike: 5 offers in any 30000 ms.
DccOfferPrompts::DccOfferPrompts(Program& program, DccChatSockets& chats, DccFileTransfer& files,
                                 QObject* parent)
    : QObject(parent), m_program(program), m_chats(chats), m_files(files),
      m_prompts(PromptSpanMs, PromptsPerSpan) {}

bool DccOfferPrompts::isChannel(const QString& target) const {
    return IsChannelName(m_program, target);
}

void DccOfferPrompts::offered(const QString& fromMask, const QString& params) {
    Program& p = m_program;
    // An offer that ReadDccOffer cannot read comes back with kind None and is dropped without any
    // line.
    const DccOffer offer = ReadDccOffer(params);
    if (offer.kind == DccOfferKind::None)
        return;
    const QString nick = platform::Yarv::NickFromMask(fromMask);
    // The checks run in order and each runs only while no reason has been found yet. Because of
    // that, the limiter is consulted, and counts an offer, only when every earlier check has
    // passed, so refused offers use up no slots.
    QString refusal = DccNickRefusal(nick, ChannelTypesOf(p));
    if (refusal.isEmpty())
        refusal = offer.refusal;
    if (refusal.isEmpty() && !mayAsk(p))
        refusal = QStringLiteral("another question is open");
    if (refusal.isEmpty() && !m_prompts.allow(p.clock.now()))
        refusal = QStringLiteral("too many offers");
    if (!refusal.isEmpty()) {
        ServerEcho(p,
                   QStringLiteral("Error: DCC offer from ") + fromMask +
                       QStringLiteral(" refused: ") + refusal,
                   QString(), 0);
        return;
    }
    if (offer.kind == DccOfferKind::Chat)
        askChat(fromMask, nick, offer);
    else
        askFile(fromMask, offer, defaultPath(offer));
}

void DccOfferPrompts::askChat(const QString& fromMask, const QString& nick, const DccOffer& offer) {
    // The callback runs later, and this object may be destroyed by then; the QPointer turns null
    // when that happens.
    const QPointer<DccOfferPrompts> self(this);
    ServerMsgBox(m_program,
                 QStringLiteral("Chat request from: ") + fromMask +
                     QStringLiteral("\r\nChat with them?"),
                 platform::vbYesNo, QString(), [self, nick, offer](int answer) {
                     if (!self || self->m_program.closing || answer != platform::vbYes)
                         return;
                     // The address arrives as a number; it is made into text and then into dotted
                     // form for the connection.
                     self->m_chats.connectTo(nick, LongIP2Dotted(QString::number(offer.address)),
                                             offer.port);
                 });
}

void DccOfferPrompts::askFile(const QString& fromMask, const DccOffer& offer,
                              const QString& suggested) {
    const QPointer<DccOfferPrompts> self(this);
    const QString prompt = fromMask + QStringLiteral(" is trying to send you a file.\r\n") +
                           offer.safeName + QStringLiteral(" Size: ") + offer.sizeWord +
                           QStringLiteral(" bytes.\r\nClick OK to accept, or CANCEL to reject.");
    ServerInputBox(
        m_program, prompt, QStringLiteral("File recieve"), suggested,
        [self, fromMask, offer, suggested](const std::optional<QString>& answer) {
            // Cancel gives no value; that and a blank answer both drop the offer silently.
            if (!self || self->m_program.closing || !answer || answer->trimmed().isEmpty())
                return;
            Program& p = self->m_program;
            // A relative answer is resolved under the program folder, the same way DEF_GET_DIR is.
            QString path = ProgramFolderPath(p.folder(), answer->trimmed());
            const QFileInfo info(path);
            // Nothing from outside goes among the scripts or takes the place
            // of one of the program's own files, existing or not: it is
            // saved under its name in the download folder.
            QString folder;
            if (IsInScriptFolder(p.folder(), info.absolutePath()))
                folder = insteadOfScripts(p, info.absolutePath());
            else if (IsProgramOwnFile(p.folder(), path))
                folder = downloadsInstead(p, info.fileName() +
                                                 QStringLiteral(" is one of Parlone's own files"));
            if (!folder.isEmpty()) {
                // An answer ending in a folder separator has no file name, so the offer's safe
                // name is used in its place.
                const QString name = info.fileName().isEmpty() ? offer.safeName : info.fileName();
                // An empty result from SafeFileName means no usable name was found, and the offer
                // is dropped.
                path = SafeFileName(folder, name, ReceivedFileReserved(p.folder(), folder),
                                    IfExists::NewName);
                if (path.isEmpty())
                    return;
            }
            // This check applies to the user's own path as well. A redirected path already has a
            // new name, so it normally passes.
            if (QFileInfo::exists(path)) {
                // Asked again, once the user has seen why.
                ServerMsgBox(self->m_program, QStringLiteral("File exists!"), platform::vbOKOnly,
                             QString(), [self, fromMask, offer, suggested](int) {
                                 if (self && !self->m_program.closing)
                                     self->askFile(fromMask, offer, suggested);
                             });
                return;
            }
            // From here on, the file transfer owns the offer and the chosen path.
            self->m_files.ReceiveSetUp(offer, fromMask, path);
        });
}

QString DccOfferPrompts::defaultPath(const DccOffer& offer) {
    Program& p = m_program;
    // A blank or missing DEF_GET_DIR falls back to the download folder.
    QString folder = p.settings.value(QStringLiteral("DEF_GET_DIR")).trimmed();
    folder = folder.isEmpty() ? downloadFolder() : ProgramFolderPath(p.folder(), folder);
    if (IsInScriptFolder(p.folder(), folder))
        folder = insteadOfScripts(p, folder);
    // The trailing slash tells SafeFileName that this is a folder it should place the name into.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // In the program folder, its cmd or its logs, the program's own files
    // are kept apart.
    return SafeFileName(folder, offer.safeName, ReceivedFileReserved(p.folder(), folder),
                        IfExists::NewName);
}

void AskCloseChatWindow(Program& program, const QPointer<frm_dccChat>& window) {
    if (!mayAsk(program))
        return;
    Program* p = &program;
    ServerMsgBox(program, QStringLiteral("Close window?"), platform::vbOKCancel, QString(),
                 [p, window](int answer) {
                     // The window may have closed while the box was open, so it must still exist
                     // and still be among the program's forms before anything is done to it.
                     if (answer != platform::vbOK || !window || p->closing ||
                         !p->forms().contains(window.data()))
                         return;
                     // Passing the unload request through Form_QueryUnload lets the window run its
                     // own close rules; the cancel value it returns is not looked at.
                     int cancel = 0;
                     window->Form_QueryUnload(cancel, 0);
                 });
}

void TellAboutAcceptedSend(Program& program) {
    // A notice, not a question: it takes no question's place.
    if (program.closing)
        return;
    platform::ShowMsgBox(QStringLiteral("ok"));
}
