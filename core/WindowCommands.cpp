/*
 * Carries out the window commands: clearing, closing, maximising, minimising, restoring and
 * arranging windows, and the "window" command, which acts on the server window or on a window
 * found by tag. windowCommand reads the command's second word as the target and its third as the
 * action, then hands both to serverWindowCommand or namedWindowCommand. Sizes passed to Move are
 * in twips, rounded to whole numbers by twips().
 */
#include "core/WindowCommands.h"

#include "connection/frm_main.h"
#include "connection/mod_TrayIcon.h"
#include "console/absRichEdit.h"
#include "core/CommandContext.h"
#include "core/CommandSupport.h"
#include "core/Form.h"
#include "core/Program.h"
#include "core/ProgramFiles.h"
#include "core/Val.h"
#include "core/WindowLookup.h"
#include "core/mod_connect.h"
#include "platform/window/Twips.h"
#include "windows/ConversationForm.h"
#include "windows/frm_query.h"
#include "windows/frm_server.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

// The console of a window that shows conversation text; nullptr for others.
absRichEdit* consoleOf(Form* window) {
    // qobject_cast gives nullptr for any window that is not a ConversationForm, so callers can
    // pass any Form.
    auto* conversation = qobject_cast<ConversationForm*>(window);
    return conversation ? conversation->console : nullptr;
}

void clearConsole(Form* window) {
    if (auto* conversation = qobject_cast<ConversationForm*>(window))
        conversation->clearConsole();
}

// Writes the console's text and CR LF to `file` (emptied first); a path that
// cannot be written writes nothing and says nothing.
void saveConsole(Form* window, const QString& file) {
    // Without a console or a file name the call returns before anything is written.
    absRichEdit* console = consoleOf(window);
    if (console == nullptr || file.isEmpty())
        return;
    // Errors ignored; only a regular file (or none yet) is written, so a pipe
    // at the path never holds the program.
    WriteRegularFile(file, (console->Text() + QStringLiteral("\r\n")).toUtf8());
}

int twips(double value) {
    // std::lround rounds halves away from zero, so 4000.5 becomes 4001.
    return static_cast<int>(std::lround(value));
}

// The restored place of a window the switchbar's menu puts back: at (10, 10)
// with two thirds of the frame's width and four sevenths of its height.
void restoreInFrame(Program& p, Form& window) {
    // The state goes back to normal before Move. A frame 9000 twips wide and 7000 high gives 6000
    // by 4000.
    const frm_main& frame = p.mainFrame();
    window.setWindowState(Form::vbNormal);
    window.Move(10, 10, twips(frame.Width() / 1.5), twips(frame.Height() / 1.75));
}

void serverWindowCommand(CommandContext& command, const QString& action) {
    Program& p = command.program;
    frm_server& server = p.serverWindow();
    // Any action other than these four does nothing. The file for "save" is the command's trimmed
    // tail from position 3, not a single word.
    if (action == u"max")
        server.setWindowState(Form::vbMaximized);
    else if (action == u"min")
        server.setWindowState(Form::vbMinimized);
    else if (action == u"rest")
        restoreInFrame(p, server);
    else if (action == u"save")
        saveConsole(&server, command.trimmedTail(3));
}

void namedWindowCommand(CommandContext& command, const QString& action) {
    Program& p = command.program;
    const QString tag = command.word(3);
    // A tag that no open window has gives a negative index, and the command does nothing.
    const int index = FindForm(p, tag);
    if (index < 0)
        return;
    Form* window = p.forms().at(index);
    if (action == u"close") {
        window->requestClose(Form::vbFormControlMenu);
    } else if (action == u"max") {
        window->setWindowState(Form::vbMaximized);
    } else if (action == u"min") {
        window->setWindowState(Form::vbMinimized);
    } else if (action == u"rest") {
        restoreInFrame(p, *window);
    } else if (action == u"detach") {
        // Only a query window whose tag begins with "?" is detached.
        if (auto* query = qobject_cast<frm_query*>(window); query && tag.startsWith(u'?'))
            query->Desktop();
    } else if (action == u"save") {
        // Here the file comes from tail position 4, because word 3 is the tag.
        if (IsChannelWindow(window) || tag.startsWith(u'?'))
            saveConsole(window, command.trimmedTail(4));
    }
}

} // namespace

void clearCommand(CommandContext& command) {
    Program& p = command.program;
    Form* window = command.window();
    // Other windows have no conversation text to clear, so they are left alone.
    if (!IsServerWindow(p, window) && !IsChannelWindow(window) && !IsQueryWindow(window))
        return;
    clearConsole(window);
    if (IsQueryWindow(window)) {
        // A query is also cleared in the window whose tag is its own with "?" in front.
        const int twin = FindForm(p, u'?' + window->Tag());
        if (twin >= 0)
            clearConsole(p.forms().at(twin));
    }
}

void closeCommand(CommandContext& command) {
    Program& p = command.program;
    Form* window = command.window();
    // The window must still be found under its own tag before it is asked to close.
    if ((IsChannelWindow(window) || IsQueryWindow(window)) && FindForm(p, window->Tag()) >= 0)
        window->requestClose(Form::vbFormControlMenu);
}

void maxCommand(CommandContext& command) {
    Program& p = command.program;
    frm_main& frame = p.mainFrame();
    // The frame is maximised, taken out of the tray and shown before the server window is
    // maximised and the frame raised and activated.
    frame.setWindowState(Form::vbMaximized);
    TrayRemove(p);
    frame.Show();
    p.serverWindow().setWindowState(Form::vbMaximized);
    frame.windowWidget()->raise();
    frame.windowWidget()->activateWindow();
}

void minCommand(CommandContext& command) {
    MinimizeMain(command.program);
}

void restoreCommand(CommandContext& command) {
    frm_main& frame = command.program.mainFrame();
    frame.setWindowState(Form::vbNormal);
    // The size comes from the primary screen in twips. A screen 28800 twips wide gives a frame
    // 14400 wide, placed at (1, 1).
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    frame.Move(1, 1, twips(platform::PixelsToTwipsX(screen.width()) / 2.0),
               twips(platform::PixelsToTwipsY(screen.height()) / 3.0));
}

void winarrangeCommand(CommandContext& command) {
    // std::nearbyint rounds halves to even, so "2.5" arranges as 2. Only results 0 to 3 reach
    // Arrange, and a NaN fails both tests.
    const double number = std::nearbyint(Val(command.word(1)));
    if (number >= 0 && number <= 3)
        command.program.mainFrame().Arrange(static_cast<int>(number));
}

void windowCommand(CommandContext& command) {
    // Both words are lowercased, so "SERVER MAX" works like "server max".
    const QString which = command.word(1).toLower();
    const QString action = command.word(2).toLower();
    if (which == u"server")
        serverWindowCommand(command, action);
    else if (which == u"normal")
        namedWindowCommand(command, action);
}
