// Start-up in a temporary program folder, offscreen.

#include "config/frm_popups.h"
#include "config/frm_setup.h"
#include "config/frm_sw.h"
#include "config/mod_servers.h"
#include "connection/frm_main.h"
#include "console/absRichEdit.h"
#include "core/Program.h"
#include "core/RecordFile.h"
#include "core/SettingsFile.h"
#include "core/SettingsKeys.h"
#include "core/mod_startup.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/TestMain.h"
#include "windows/frm_chan.h"
#include "windows/frm_server.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Two entries share an address, with different ports.
const QByteArray kServers = "\"irc.one.example\x15"
                            "6667\x15One\x15OneNet\"\r\n"
                            "\"Irc.Two.Example\x15"
                            "7000\x15Two\x15TwoNet\"\r\n"
                            "\"irc.two.example\x15"
                            "7001\x15Two again\x15TwoNet\"\r\n"
                            "\"\"\r\n";

const QString kWalkthroughQuestion =
    QStringLiteral("Would you like to use the Setup Walkthrough\r\nfor easy configuration?");

// Records, with each question, whether any window was on screen by then.
class WatchingAnswerer : public ScriptedAnswerer {
public:
    // The Program is held by reference, so it must outlive this answerer; the test that uses it
    // declares the Program first, so the answerer is destroyed before it.
    explicit WatchingAnswerer(Program& program) : m_program(program) {}
    // Scans every form the Program has loaded before handing the request to the base class, which
    // still gives the queued answer. The recorded flag therefore reflects the screen at the moment
    // the question is asked, not after it is answered.
    int messageBox(const platform::DialogRequest& request) override {
        bool shown = false;
        // Once one visible form is found, the short-circuit skips isVisible() for the remaining
        // forms. The loop itself still runs to the end.
        for (const Form* form : m_program.forms())
            shown = shown || form->isVisible();
        windowsShown.append(shown);
        return ScriptedAnswerer::messageBox(request);
    }
    // Holds one entry per question, in the order asked. A single start with one question gives a
    // one-element list.
    QList<bool> windowsShown;

private:
    Program& m_program;
};

} // namespace

// QtTest runs each private slot as a test. Each test builds its own temporary folder and Program,
// and runs Main on it. A slot ending in _data supplies the rows for the test of the same name,
// which then runs once per row.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyFolder();
    void serverUrlSelectsEntryIgnoringCase();
    void unknownServerUrlSelectsNothing();
    void selectionNeedsUrlAndPort_data();
    void selectionNeedsUrlAndPort();
    void startupScriptIsLoadedNotRewritten();
    void missingStartupScriptIsCreatedByFirstEdit();
    void unreadableStartupScriptKeepsTheEditorLocked();
    void failedStartupScriptWriteIsReportedOnce();
    void instantConnectWithAnIncompleteProfile();
    void setupShownAndFrameMinimised();
    void firstStartGetsEveryDefaultAndOneQuestion();
    void firstStartShowsWhatTheServerSays_data();
    void firstStartShowsWhatTheServerSays();
    void aSavedDisplaySwitchIsKept();
    void answerNoIsRemembered();
    void answerYesAsksAgain();
    void questionComesBeforeAnyWindowIsShown();
    void filesAreLoadedBeforeTheDefaults();
    void serverListAtStart_data();
    void serverListAtStart();
    void firstStartOffersTheLocalServer();
};

void TestStartup::emptyFolder() {
    // The first-run question is answered No.
    ScriptedAnswerer answers;
    // Main asks the walkthrough question on a first start, so each test on an empty folder queues
    // one answer before calling Main.
    answers.queueMessageBoxAnswer(platform::vbNo);
    TempProgramFolder folder;
    Program p(folder.path());
    Main(p);

    QVERIFY(QFileInfo(folder.file(QStringLiteral("logs"))).isDir());
    QVERIFY(QFileInfo(folder.file(QStringLiteral("cmd"))).isDir());
    // A colour comes back as one packed integer, with its components weighted 1, 256 and 65536.
    // Colour "1" is 10 + 2560 + 655360 = 657930, and LGREY is 212 + 53248 + 13107200 = 13160660.
    QCOMPARE(p.palette.GetColor(QStringLiteral("1")), 10 + 256 * 10 + 65536 * 10);
    QCOMPARE(p.palette.GetColor(QStringLiteral("LGREY")), 212 + 256 * 208 + 65536 * 200);

    frm_main& frame = p.mainFrame();
    QVERIFY(frame.isVisible());
    QCOMPARE(frame.Caption(), QStringLiteral("Parlone"));
    // The status bar has exactly one panel, and Panel() counts from 1, so Panel(1) is that only
    // panel.
    QCOMPARE(frame.StatusBar1->Count(), 1);
    QCOMPARE(frame.StatusBar1->Panel(1)->Text(), QStringLiteral("Server"));

    frm_server& server = p.serverWindow();
    QVERIFY(server.Visible());
    QCOMPARE(server.Tag(), QStringLiteral("Server"));
    // Only the server window becomes an MDI subwindow. The loaded channel window is not added to
    // the area.
    QCOMPARE(frame.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(frame.mdiArea()->subWindowList().constFirst()->widget(), &server);

    // The channel window was loaded and not shown. It is looked for among
    // the open windows: asking the program for it would load it now.
    QList<const frm_chan*> channels;
    for (const Form* form : p.forms()) {
        if (const auto* chan = qobject_cast<const frm_chan*>(form))
            channels << chan;
    }
    QCOMPARE(channels.size(), 1);
    QVERIFY(!channels.constFirst()->isVisible());
    // defaultChannel() hands back the very object already found among the forms. Calling it after
    // the scan therefore loads no second channel window.
    QCOMPARE(&p.defaultChannel(), channels.constFirst());
    // Neither SHOW_SETUP nor USE_MINISTART is set here, so the setup dialog stays hidden and the
    // frame opens in its normal state.
    QVERIFY(!p.setupDialog().isVisible());
    QCOMPARE(frame.WindowState(), int(Form::vbNormal));
}

void TestStartup::serverUrlSelectsEntryIgnoringCase() {
    // The first-run question is answered No.
    ScriptedAnswerer answers;
    answers.queueMessageBoxAnswer(platform::vbNo);
    TempProgramFolder folder;
    folder.write(QStringLiteral("servers.ini"), kServers);
    Program p(folder.path());
    // Settings written before Main are what Main's server selection reads. Here both
    // "Irc.Two.Example" and "irc.two.example" match the address when letter case is ignored, and
    // port 7000 narrows the match to index 1.
    p.settings.setValue(QStringLiteral("SERVER_URL"), QStringLiteral("IRC.two.EXAMPLE"));
    p.settings.setValue(QStringLiteral("SERVER_PORT"), QStringLiteral("7000"));
    p.settings.setValue(QStringLiteral("SERVER_FRIENDLY_NAME"), QStringLiteral("Mine"));
    // The selection turns the dialog to its first page.
    p.setupDialog().SSTab1->setCurrentIndex(2);
    Main(p);

    frm_setup& setup = p.setupDialog();
    // The list holds three entries, in file order.
    QCOMPARE(setup.List1->count(), 3);
    QCOMPARE(setup.List1->itemText(0), QStringLiteral("One"));
    // The first entry of that address and port.
    QCOMPARE(setup.List1->currentIndex(), 1);
    QCOMPARE(setup.SSTab1->currentIndex(), 0);
    // List1_Click copied the entry, with the list's own spelling.
    QCOMPARE(p.settings.value(QStringLiteral("SERVER_URL")), QStringLiteral("Irc.Two.Example"));
    QCOMPARE(p.settings.value(QStringLiteral("SERVER_PORT")), QStringLiteral("7000"));
    QCOMPARE(p.settings.value(QStringLiteral("SERVER_STYLE")), QStringLiteral("TwoNet"));
    // The name box shows the selected entry's name, "Two", rather than the profile's friendly
    // name.
    QCOMPARE(setup.txt_si_name->text(), QStringLiteral("Two"));
    QCOMPARE(setup.txt_si_url->text(), QStringLiteral("Irc.Two.Example"));
    // The friendly name is shown, not stored.
    QCOMPARE(p.settings.value(QStringLiteral("SERVER_FRIENDLY_NAME")), QStringLiteral("Mine"));
}

// With an address no entry has, nothing is selected: the dialog keeps page 2, and no entry's port
// is copied into the profile.
void TestStartup::unknownServerUrlSelectsNothing() {
    // The first-run question is answered No.
    ScriptedAnswerer answers;
    answers.queueMessageBoxAnswer(platform::vbNo);
    TempProgramFolder folder;
    folder.write(QStringLiteral("servers.ini"), kServers);
    Program p(folder.path());
    p.settings.setValue(QStringLiteral("SERVER_URL"), QStringLiteral("irc.three.example"));
    p.setupDialog().SSTab1->setCurrentIndex(2);
    Main(p);
    QCOMPARE(p.setupDialog().List1->currentIndex(), -1);
    QCOMPARE(p.setupDialog().SSTab1->currentIndex(), 2);
    // An unset key reads back as an empty QString. Main did not fill SERVER_PORT because there was
    // no selection.
    QCOMPARE(p.settings.value(QStringLiteral("SERVER_PORT")), QString());
}

// The entry selected at start-up is the first whose address (any letter
// case) and port (as text) are the profile's, both trimmed; with none the
// profile's address, port and style stay as they are.
void TestStartup::selectionNeedsUrlAndPort_data() {
    // Each row gives the profile's address and port before Main, the expected List1 index (-1 when
    // nothing is selected), and the address, port and style expected afterwards.
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("urlAfter");
    QTest::addColumn<QString>("portAfter");
    QTest::addColumn<QString>("styleAfter");
    // Converts Latin-1 C strings to QString, so that each row fits one call.
    const auto row = [](const char* name, const char* url, const char* port, int selected,
                        const char* urlAfter, const char* portAfter, const char* styleAfter) {
        QTest::newRow(name) << QString::fromLatin1(url) << QString::fromLatin1(port) << selected
                            << QString::fromLatin1(urlAfter) << QString::fromLatin1(portAfter)
                            << QString::fromLatin1(styleAfter);
    };
    // Port 7000 picks index 1, and the stored address takes that entry's spelling,
    // "Irc.Two.Example".
    row("the first entry's port", "irc.two.example", "7000", 1, "Irc.Two.Example", "7000",
        "TwoNet");
    // An upper-case address with port 7001 selects index 2. The stored address becomes the entry's
    // lower-case spelling.
    row("the second entry's port", "IRC.TWO.EXAMPLE", "7001", 2, "irc.two.example", "7001",
        "TwoNet");
    row("both trimmed", " irc.two.example ", " 7001 ", 2, "irc.two.example", "7001", "TwoNet");
    // The address matches two entries, but neither has port 6667. Nothing is selected, so the
    // style stays "Mine".
    row("a port no entry of the address has", "irc.two.example", "6667", -1, "irc.two.example",
        "6667", "Mine");
    // Port 7000 exists in the list, but under a different address. Both must match the same entry.
    row("another entry's port", "irc.one.example", "7000", -1, "irc.one.example", "7000", "Mine");
    row("no port", "irc.one.example", "", -1, "irc.one.example", "", "Mine");
    // Ports are compared as text, so "06667" does not equal "6667" and nothing is selected.
    row("the port written otherwise", "irc.one.example", "06667", -1, "irc.one.example", "06667",
        "Mine");
}

void TestStartup::selectionNeedsUrlAndPort() {
    QFETCH(QString, url);
    QFETCH(QString, port);
    QFETCH(int, selected);
    QFETCH(QString, urlAfter);
    QFETCH(QString, portAfter);
    QFETCH(QString, styleAfter);
    ScriptedAnswerer answers;
    answers.queueMessageBoxAnswer(platform::vbNo);
    TempProgramFolder folder;
    folder.write(QStringLiteral("servers.ini"), kServers);
    Program p(folder.path());
    p.settings.setValue(QStringLiteral("SERVER_URL"), url);
    p.settings.setValue(QStringLiteral("SERVER_PORT"), port);
    // Presetting the style to "Mine" shows whether a selection copied the entry's style over it.
    p.settings.setValue(QStringLiteral("SERVER_STYLE"), QStringLiteral("Mine"));
    Main(p);
    QCOMPARE(p.setupDialog().List1->currentIndex(), selected);
    // Trimming makes the comparison hold whether or not the stored value keeps the row's padding.
    QCOMPARE(p.settings.value(QStringLiteral("SERVER_URL")).trimmed(), urlAfter);
    QCOMPARE(p.settings.value(QStringLiteral("SERVER_PORT")).trimmed(), portAfter);
    QCOMPARE(p.settings.value(QStringLiteral("SERVER_STYLE")), styleAfter);
}

void TestStartup::startupScriptIsLoadedNotRewritten() {
    // The first-run question is answered No.
    ScriptedAnswerer answers;
    answers.queueMessageBoxAnswer(platform::vbNo);
    TempProgramFolder folder;
    // Latin-1 bytes and LF line ends: loading must not write the file back.
    const QByteArray script = "/join #caf\xe9\n/echo hi\n";
    folder.write(QStringLiteral("cmd/startup.ini"), script);
    // Profiles are files whose extension is "app" in any letter case, listed without the extension
    // and in the order shown. "three.txt" is ignored.
    folder.write(QStringLiteral("one.app"), "");
    folder.write(QStringLiteral("Two.APP"), "");
    folder.write(QStringLiteral("three.txt"), "");
    // Hidden files are no profiles: ".app" would give an empty entry.
    folder.write(QStringLiteral(".app"), "");
    folder.write(QStringLiteral(".four.app"), "");
    Program p(folder.path());
    Main(p);

    frm_setup& setup = p.setupDialog();
    // The byte 0xE9 is read as Latin-1 and appears as é in the editor.
    QCOMPARE(setup.start_command->toPlainText(), QStringLiteral("/join #caf\u00e9\n/echo hi\n"));
    QVERIFY(!setup.start_command->isReadOnly());
    // The file's bytes, including their LF line ends, are untouched after loading. Filling the
    // editor at start therefore does not trigger the save that edits do.
    QCOMPARE(folder.read(QStringLiteral("cmd/startup.ini")), script);
    QCOMPARE(setup.cb_app->count(), 2);
    QCOMPARE(setup.cb_app->itemText(0), QStringLiteral("one"));
    QCOMPARE(setup.cb_app->itemText(1), QStringLiteral("Two"));

    // A later edit saves the editor's text exactly, with no line end added.
    setup.start_command->setPlainText(QStringLiteral("/join #new"));
    QCOMPARE(folder.read(QStringLiteral("cmd/startup.ini")), QByteArray("/join #new"));
}

// With no script on disk, Main leaves the editor empty and writable and creates no file. The first
// edit then writes it into the cmd folder that Main created.
void TestStartup::missingStartupScriptIsCreatedByFirstEdit() {
    // The first-run question is answered No.
    ScriptedAnswerer answers;
    answers.queueMessageBoxAnswer(platform::vbNo);
    TempProgramFolder folder;
    Program p(folder.path());
    Main(p);
    frm_setup& setup = p.setupDialog();
    QVERIFY(setup.start_command->toPlainText().isEmpty());
    QVERIFY(!setup.start_command->isReadOnly());
    QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("cmd/startup.ini"))));
    setup.start_command->setPlainText(QStringLiteral("/join #parlone"));
    QCOMPARE(folder.read(QStringLiteral("cmd/startup.ini")), QByteArray("/join #parlone"));
}

void TestStartup::unreadableStartupScriptKeepsTheEditorLocked() {
    ScriptedAnswerer answers;
    answers.queueMessageBoxAnswer(platform::vbNo);
    TempProgramFolder folder;
    // A folder where the script should be: there, but not readable as a file.
    QVERIFY(QDir().mkpath(folder.file(QStringLiteral("cmd/startup.ini"))));
    Program p(folder.path());
    Main(p);
    // The editor is locked because the script could not be read. Main also leaves the directory in
    // place rather than replacing it.
    QVERIFY(p.setupDialog().start_command->isReadOnly());
    QVERIFY(QFileInfo(folder.file(QStringLiteral("cmd/startup.ini"))).isDir());
}

void TestStartup::failedStartupScriptWriteIsReportedOnce() {
    ScriptedAnswerer answers;
    answers.queueMessageBoxAnswer(platform::vbNo);
    TempProgramFolder folder;
    Program p(folder.path());
    Main(p);
    bool fail = true;
    // Every file write goes through p.fileWriter. The lambda captures fail by reference, so
    // flipping it later switches between a reported failure and a real atomic save.
    p.fileWriter = [&fail](const QString& path, const QByteArray& bytes, QString* error) {
        if (fail) {
            *error = QStringLiteral("disk full");
            return false;
        }
        return RecordFile::saveAtomically(path, bytes, error);
    };
    // Counts how many times the write error appears in the server window's console text.
    const auto errorLines = [&p] {
        return p.serverWindow().console->Text().count(
            QStringLiteral("Error: startup.ini could not be written (disk full)"));
    };
    QTextEdit* editor = p.setupDialog().start_command;
    editor->setPlainText(QStringLiteral("/j"));
    editor->setPlainText(QStringLiteral("/jo"));
    // Two failing edits in a row produce one error line, not two.
    QCOMPARE(errorLines(), 1);
    fail = false;
    // A successful write resets the report, so the next failure is reported again. That is why the
    // count reaches 2 below.
    editor->setPlainText(QStringLiteral("/join #a"));
    QCOMPARE(folder.read(QStringLiteral("cmd/startup.ini")), QByteArray("/join #a"));
    fail = true;
    editor->setPlainText(QStringLiteral("/join #ab"));
    QCOMPARE(errorLines(), 2);
    // The failed write leaves the last good content on disk.
    QCOMPARE(folder.read(QStringLiteral("cmd/startup.ini")), QByteArray("/join #a"));
}

void TestStartup::instantConnectWithAnIncompleteProfile() {
    ScriptedAnswerer answers;
    answers.queueMessageBoxAnswer(platform::vbNo);
    TempProgramFolder folder;
    // settings.ini holds one quoted "KEY","VALUE" record per CRLF-ended line.
    folder.write(QStringLiteral("settings.ini"), "\"USE_INSTANTCONNECT\",\"1\"\r\n"
                                                 "\"PROFILE_NICKNAME\",\"parlone\"\r\n");
    Program p(folder.path());
    Main(p);
    const QString text = p.serverWindow().console->Text();
    // The nickname is set but the server address is not, so the connect error lists only the
    // missing URL. QVERIFY2 prints the whole console text if the check fails.
    QVERIFY2(
        text.contains(QStringLiteral("Connect Error(s): \r\n- Missing server URL in profile.")),
        qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("- Missing nickname in profile.")));
    // After the failed check, Yarv1 reports no connection.
    QVERIFY(!p.mainFrame().Yarv1->IsConnected());
}

void TestStartup::setupShownAndFrameMinimised() {
    // The first-run question is answered No.
    ScriptedAnswerer answers;
    answers.queueMessageBoxAnswer(platform::vbNo);
    // The second No is for the second Program below, which also starts in an empty folder. The
    // same answerer serves both Main calls.
    answers.queueMessageBoxAnswer(platform::vbNo);
    TempProgramFolder folder;
    Program p(folder.path());
    p.settings.setValue(QStringLiteral("SHOW_SETUP"), QStringLiteral("1"));
    p.settings.setValue(QStringLiteral("USE_MINISTART"), QStringLiteral("1"));
    Main(p);
    QVERIFY(p.setupDialog().isVisible());
    QCOMPARE(p.mainFrame().WindowState(), int(Form::vbMinimized));

    // Only the exact text "1" switches a start-up flag on.
    TempProgramFolder other;
    Program q(other.path());
    // A trailing space or "TRUE" fails the exact "1" test, so the dialog stays hidden and the
    // frame normal.
    q.settings.setValue(QStringLiteral("SHOW_SETUP"), QStringLiteral("1 "));
    q.settings.setValue(QStringLiteral("USE_MINISTART"), QStringLiteral("TRUE"));
    Main(q);
    QVERIFY(!q.setupDialog().isVisible());
    QCOMPARE(q.mainFrame().WindowState(), int(Form::vbNormal));
}

void TestStartup::firstStartGetsEveryDefaultAndOneQuestion() {
    TempProgramFolder folder;
    Program p(folder.path());
    // The answerer only needs to exist before Main runs, so it can be built after the Program.
    ScriptedAnswerer answers;
    answers.queueMessageBoxAnswer(platform::vbNo);
    Main(p);

    // A first start asks exactly one question, as a Yes/No box.
    QCOMPARE(answers.requests().size(), 1);
    const platform::DialogRequest& question = answers.requests().constFirst();
    QCOMPARE(question.prompt, kWalkthroughQuestion);
    QCOMPARE(question.title, QStringLiteral("Use Walkthrough?"));
    QCOMPARE(question.buttons, int(platform::vbYesNo));

    int defaults = 0;
    // Walks every key that has a default and checks the value Main stored for it; keys without a
    // default are skipped.
    for (const SettingKey& key : SettingsKeys::all()) {
        if (!key.hasDefault())
            continue;
        ++defaults;
        const bool colour =
            key.kind == SettingKind::LookColor || key.kind == SettingKind::EventColor;
        // A colour key's default is a palette name. It is resolved with GetColor and stored as
        // decimal text, so the expected value is built the same way.
        const QString expected = colour ? QString::number(p.palette.GetColor(key.defaultValue))
                                        : QString(key.defaultValue);
        QCOMPARE(p.settings.value(key), expected);
    }
    // The count pins the number of defaulted keys. Adding or removing a default changes it.
    QCOMPARE(defaults, 61);
    QCOMPARE(p.settings.value(u"WIN_SERVER_QUERYCOLOR"), QString::number(p.palette.color(0)));
    // Answering No stores "0" in PROMPT_SWIZ, which the answerNoIsRemembered test relies on.
    QCOMPARE(p.settings.value(u"PROMPT_SWIZ"), QStringLiteral("0"));
    // Keys without a default stay empty.
    QCOMPARE(p.settings.value(u"WIN_CHAN_LIST_FONT"), QString());
    QCOMPARE(p.settings.value(u"WIN_SERVER_CONSOLE_FONTSIZE"), QString());
    // The dialog's port box shows the default value after start-up.
    QCOMPARE(p.setupDialog().txt_dcc_port->text(), QStringLiteral("4000"));
}

void TestStartup::firstStartShowsWhatTheServerSays_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("box"); // index in chk_md
    QTest::addColumn<QString>("value");
    const auto row = [](const char* key, int box, const char* value) {
        QTest::newRow(key) << QString::fromLatin1(key) << box << QString::fromLatin1(value);
    };
    // Each row's box number is the key's index in chk_md, counting 0 to 19 in row order.
    row("SHOW_CTCP", 0, "1");
    row("SHOW_CTCPREPLY", 1, "1");
    row("SHOW_ERROR", 2, "1");
    row("SHOW_IRCMESSAGES", 3, "1");
    row("SHOW_JOIN", 4, "1");
    row("SHOW_PART", 5, "1");
    row("SHOW_KICK", 6, "1");
    row("SHOW_NICK", 7, "1");
    row("SHOW_NOTICE", 8, "1");
    row("SHOW_NOTICEACTIVE", 9, "1");
    row("SHOW_QUERY", 10, "1");
    row("SHOW_QUIT", 11, "1");
    row("SHOW_QUITACTIVE", 12, "1");
    row("SHOW_CHANNELMODE", 13, "1");
    // The nick list already shows the names.
    row("SHOW_NAMES", 14, "0");
    row("SHOW_MOTD", 15, "1");
    // A ping every few minutes would bury the rest.
    row("SHOW_SERVERPING", 16, "0");
    row("SHOW_SERVERERROR", 17, "1");
    row("SHOW_WELCOME", 18, "1");
    row("SHOW_SERVERNOTICE", 19, "1");
}

void TestStartup::firstStartShowsWhatTheServerSays() {
    QFETCH(QString, key);
    QFETCH(int, box);
    QFETCH(QString, value);

    TempProgramFolder folder;
    Program p(folder.path());
    // The switch is already in place when the first-run question comes.
    struct Peeking : ScriptedAnswerer {
        // This is set before Main, so the override can read the Program's settings while the
        // question is on screen.
        Program* program = nullptr;
        QString key;
        QString seen;
        int messageBox(const platform::DialogRequest& request) override {
            // Reads the key at the moment of the question. The value seen proves the default is
            // already stored before anything is answered.
            seen = program->settings.value(key);
            return ScriptedAnswerer::messageBox(request);
        }
    } answers;
    answers.program = &p;
    answers.key = key;
    answers.queueMessageBoxAnswer(platform::vbNo);
    Main(p);

    QCOMPARE(answers.seen, value);
    QCOMPARE(p.settings.value(key), value);
    // Each checkbox mirrors its key: it is checked only when the value is "1".
    QCOMPARE(p.setupDialog().chk_md.at(box)->isChecked(), value == u"1");
    // The setup dialog itself still opens only when asked to.
    QCOMPARE(p.settings.value(u"SHOW_SETUP"), QString());
}

// The saved "0" in PROMPT_SWIZ suppresses the question, so nothing is queued. A saved "0" for
// SHOW_JOIN survives the defaults, while SHOW_PART, absent from the file, still gets "1".
void TestStartup::aSavedDisplaySwitchIsKept() {
    TempProgramFolder folder;
    folder.write(QStringLiteral("settings.ini"), "\"PROMPT_SWIZ\",\"0\"\r\n"
                                                 "\"SHOW_JOIN\",\"0\"\r\n");
    Program p(folder.path());
    ScriptedAnswerer answers;
    Main(p);
    QCOMPARE(p.settings.value(u"SHOW_JOIN"), QStringLiteral("0"));
    QVERIFY(!p.setupDialog().chk_md.at(4)->isChecked());
    QCOMPARE(p.settings.value(u"SHOW_PART"), QStringLiteral("1"));
}

void TestStartup::answerNoIsRemembered() {
    TempProgramFolder folder;
    {
        // The inner block destroys the first Program before the second one reads the same folder.
        // SaveSettings must run inside it so the answer reaches the file.
        Program p(folder.path());
        ScriptedAnswerer answers;
        answers.queueMessageBoxAnswer(platform::vbNo);
        Main(p);
        SaveSettings(p);
    }
    Program next(folder.path());
    ScriptedAnswerer answers;
    Main(next);
    // The saved PROMPT_SWIZ of "0" means the second start asks nothing.
    QCOMPARE(answers.requests().size(), 0);
    QCOMPARE(next.settings.value(u"PROMPT_SWIZ"), QStringLiteral("0"));
}

void TestStartup::answerYesAsksAgain() {
    TempProgramFolder folder;
    {
        Program p(folder.path());
        ScriptedAnswerer answers;
        answers.queueMessageBoxAnswer(platform::vbYes);
        Main(p);
        // Answering Yes leaves PROMPT_SWIZ unset, so the next start in this folder asks again.
        QCOMPARE(p.settings.value(u"PROMPT_SWIZ"), QString());
        SaveSettings(p);
    }
    Program next(folder.path());
    ScriptedAnswerer answers;
    answers.queueMessageBoxAnswer(platform::vbNo);
    Main(next);
    QCOMPARE(answers.requests().size(), 1);
    QCOMPARE(answers.requests().constFirst().prompt, kWalkthroughQuestion);
}

void TestStartup::questionComesBeforeAnyWindowIsShown() {
    TempProgramFolder folder;
    Program p(folder.path());
    WatchingAnswerer answers(p);
    answers.queueMessageBoxAnswer(platform::vbNo);
    Main(p);
    // Exactly one question was asked, and no form was visible when it was. Main shows its windows
    // only afterwards.
    QCOMPARE(answers.windowsShown, QList<bool>{false});
    QVERIFY(p.serverWindow().Visible());
}

void TestStartup::filesAreLoadedBeforeTheDefaults() {
    TempProgramFolder folder;
    // Values from settings.ini are read first. The defaults then fill only the keys still empty,
    // and "PROMPT_SWIZ" of "0" means no question is asked.
    folder.write(QStringLiteral("settings.ini"), "\"WIN_CHAN_JOINCOLOR\",\"4\"\r\n"
                                                 "\"PROMPT_SWIZ\",\"0\"\r\n"
                                                 "\"SET_DCC_PORT\",\"5000\"\r\n"
                                                 "\"SHOW_SETUP\",\"1\"\r\n");
    folder.write(QStringLiteral("popups.ini"), "\"SERVER\",\"List\",\"/list\"\r\n");
    Program p(folder.path());
    ScriptedAnswerer answers;
    Main(p);
    QCOMPARE(answers.requests().size(), 0);
    // A colour read from the file as palette index "4" is stored as palette.color(4). SET_DCC_PORT
    // keeps 5000 instead of its default.
    QCOMPARE(p.settings.value(u"WIN_CHAN_JOINCOLOR"), QString::number(p.palette.color(4)));
    QCOMPARE(p.settings.value(u"SET_DCC_PORT"), QStringLiteral("5000"));
    // The unset part colour still gets its default, which resolves to palette.color(6).
    QCOMPARE(p.settings.value(u"WIN_CHAN_PARTCOLOR"), QString::number(p.palette.color(6)));
    QVERIFY(p.setupDialog().isVisible());
    // popups.ini was loaded at start: one SERVER record gives one item, named "List".
    QCOMPARE(p.popupsWindow().pop_server_list->count(), 1);
    QCOMPARE(p.popupsWindow().pop_server_list->item(0)->text(), QStringLiteral("List"));
}

// servers.ini is written from the shipped list only when there is none; one
// that is there, empty or not, is read as it stands.
void TestStartup::serverListAtStart_data() {
    // Each row says whether servers.ini exists before start and what it holds, and whether the
    // writer fails. It also gives the file's expected bytes afterwards and the in-memory list as
    // fileBytes() renders it.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<QByteArray>("written"); // servers.ini afterwards
    QTest::addColumn<QByteArray>("listed");  // the list, as servers.ini would hold it
    // These are the shipped list's bytes, which a start without servers.ini writes.
    const QByteArray shipped = DefaultServersFile();
    QTest::newRow("none") << false << QByteArray() << false << shipped << shipped;
    // When the write fails, no file exists, but the list in memory is still the shipped one.
    QTest::newRow("none, and the folder takes no file")
        << false << QByteArray() << true << QByteArray() << shipped;
    // An empty file stays empty on disk. The list in memory renders as a single empty record.
    QTest::newRow("empty") << true << QByteArray("") << false << QByteArray("")
                           << QByteArray("\"\"\r\n");
    QTest::newRow("the user's own") << true << kServers << false << kServers << kServers;
}

void TestStartup::serverListAtStart() {
    QFETCH(bool, present);
    QFETCH(QByteArray, file);
    QFETCH(bool, writeFails);
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, listed);
    ScriptedAnswerer answers;
    answers.queueMessageBoxAnswer(platform::vbNo);
    TempProgramFolder folder;
    if (present)
        folder.write(QStringLiteral("servers.ini"), file);
    Program p(folder.path());
    int serverWrites = 0;
    // Counts every write aimed at servers.ini. On a failure it returns false without setting an
    // error message.
    p.fileWriter = [&](const QString& path, const QByteArray& bytes, QString* error) {
        if (path.endsWith(u"/servers.ini"))
            ++serverWrites;
        if (writeFails)
            return false;
        return RecordFile::saveAtomically(path, bytes, error);
    };
    Main(p);
    // servers.ini is written once, and only when it was absent at start.
    QCOMPARE(serverWrites, present ? 0 : 1);
    QCOMPARE(p.servers.fileBytes(), listed);
    // The setup list shows one line per entry of the loaded list.
    QCOMPARE(p.setupDialog().List1->count(), p.servers.ServerCount());
    const QString path = folder.file(QStringLiteral("servers.ini"));
    QCOMPARE(QFileInfo::exists(path), !writeFails);
    if (!writeFails)
        QCOMPARE(folder.read(QStringLiteral("servers.ini")), written);
    // No message about the failed write.
    QCOMPARE(answers.requests().size(), 1);

    // The setup dialog's "Load" reads the file as it is, and writes none.
    QFile::remove(path);
    // With the file removed, Load leaves an empty list and writes no file back.
    p.setupDialog().Command6->click();
    QCOMPARE(p.servers.ServerCount(), 0);
    QVERIFY(!QFileInfo::exists(path));
}

// A first start in an empty folder: the walkthrough's server box starts on
// the local server, and "Use this server:" makes it the one to connect to.
void TestStartup::firstStartOffersTheLocalServer() {
    ScriptedAnswerer answers;
    // Answering Yes opens the walkthrough. Its window is the last request the answerer receives,
    // as a modal window.
    answers.queueMessageBoxAnswer(platform::vbYes);
    TempProgramFolder folder;
    Program p(folder.path());
    Main(p);
    QCOMPARE(answers.requests().constLast().kind, platform::DialogRequest::ModalWindow);
    // The shipped list has more than two entries, and the first is not the local address.
    // Selecting the local server is therefore the box's own choice, not the list's first entry.
    QVERIFY(p.servers.ServerCount() > 2);
    QVERIFY(p.servers.GetServerField(0, QStringLiteral("URL")) != u"127.0.0.1");

    frm_sw& w = p.setupWizard();
    // The box starts at index 1, on the local server entry.
    QCOMPARE(w.Combo1->currentIndex(), 1);
    QCOMPARE(w.Combo1->currentText(), QStringLiteral("Local server (scripts/run)"));
    // Option2 is the "Use this server:" choice. With page 2 shown, Command6 stores the local
    // address and port 6667 in the profile and moves the walkthrough to page 3.
    w.Option2->setChecked(true);
    w.SSTab1->setCurrentIndex(2);
    w.Command6->click();
    QCOMPARE(p.settings.value(u"SERVER_URL"), QStringLiteral("127.0.0.1"));
    QCOMPARE(p.settings.value(u"SERVER_PORT"), QStringLiteral("6667"));
    QCOMPARE(w.page(), 3);
}

PARLONE_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
