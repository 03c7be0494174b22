// A profile that names a server by address and port connects there at an
// instant-connecting start, whatever the server list holds, and the exit
// writes the same port back; against a real ngircd.

#include "config/frm_setup.h"
#include "config/mod_servers.h"
#include "connection/frm_main.h"
#include "core/Program.h"
#include "core/RecordFile.h"
#include "core/mod_kernel.h"
#include "core/mod_startup.h"
#include "tests/support/NgircdServer.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/TestMain.h"

#include <QComboBox>
#include <QSignalSpy>

namespace {

// Which servers.ini the row starts with: none at all, the shipped default file, or a hand-written
// list of two entries for the test server's host.
enum class List { None, Shipped, Own };

// The value of `key` in a settings.ini.
QString savedValue(const QByteArray& file, const QString& key) {
    // Takes the first record whose first field equals key and returns its second field. A key that
    // is absent gives an empty string, which then fails the comparisons at the end.
    for (const QStringList& record : RecordFile::parse(file, 2).records) {
        if (record.constFirst() == key)
            return record.at(1);
    }
    return QString();
}

} // namespace

class TestStartupNgircd : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void profilePortIsKept_data();
    void profilePortIsKept();
};

void TestStartupNgircd::profilePortIsKept_data() {
    // "selected" is the index the setup dialog's server list must show after the start, with -1
    // for no entry. "style" is the SERVER_STYLE the settings must hold, both while running and
    // once saved.
    QTest::addColumn<List>("list");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("style");
    // The shipped list holds 127.0.0.1 on 6667.
    QTest::newRow("no servers.ini: the shipped list is written") << List::None << -1 << "Mine";
    QTest::newRow("the shipped list on disk") << List::Shipped << -1 << "Mine";
    // The entry of the profile's address and port is selected and its style
    // copied, as before.
    QTest::newRow("127.0.0.1 twice, on 6667 and on the profile's port")
        << List::Own << 1 << "Bouncer";
}

void TestStartupNgircd::profilePortIsKept() {
    QFETCH(List, list);
    QFETCH(int, selected);
    QFETCH(QString, style);
    NgircdServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    // The profile's port must differ from 6667. Otherwise a start that wrongly connected through a
    // list entry on 6667 could not be told from one that kept the profile's port.
    QVERIFY(server.port() != 6667);
    const QString port = QString::number(server.port());

    const TempProgramFolder folder;
    folder.write(QStringLiteral("settings.ini"),
                 RecordFile::format({{"PROMPT_SWIZ", "0"},
                                     {"SERVER_URL", server.host()},
                                     {"SERVER_PORT", port},
                                     {"SERVER_STYLE", "Mine"},
                                     {"USE_INSTANTCONNECT", "1"},
                                     {"PROFILE_NICKNAME", "walker"},
                                     {"PROFILE_ALTERNATE", "walker_"},
                                     {"PROFILE_USERNAME", "walk"},
                                     {"PROFILE_EMAIL", "walk@example.org"},
                                     {"PROFILE_REALNAME", "Walk Through"}}));
    // This character joins the fields of one servers.ini entry. entry builds each entry as host,
    // port, and then the name twice.
    const QChar sep(21);
    const auto entry = [&](const QString& entryPort, const QString& name) {
        return QStringList{server.host(), entryPort, name, name}.join(sep);
    };
    // For List::Own the list holds the test host on 6667 at index 0, the same host on the
    // profile's port at index 1, and an empty record after them. The third data row expects index
    // 1 and its "Bouncer" style.
    if (list == List::Shipped)
        folder.write(QStringLiteral("servers.ini"), DefaultServersFile());
    else if (list == List::Own)
        folder.write(QStringLiteral("servers.ini"),
                     RecordFile::format({{entry(QStringLiteral("6667"), QStringLiteral("Local"))},
                                         {entry(port, QStringLiteral("Bouncer"))},
                                         {QString()}}));

    // The answerer collects every question the program asks. The last check wants none, so an
    // instant-connecting start with a full profile must run without a single prompt.
    ScriptedAnswerer answers;
    {
        // The block ends the Program before settings.ini is read back, so that file is read only
        // after the exit has finished.
        Program p(folder.path());
        int ends = 0;
        // endProgram is replaced by a counter, so the exit command ends this Program without
        // quitting the test process.
        p.endProgram = [&ends] { ++ends; };
        Main(p);
        if (list == List::None)
            QCOMPARE(folder.read(QStringLiteral("servers.ini")), DefaultServersFile());
        // The shipped list (no row selects from it) leaves -1, while the own list picks the entry
        // whose host and port match the profile.
        QCOMPARE(p.setupDialog().List1->currentIndex(), selected);
        QCOMPARE(p.settings.value(QStringLiteral("SERVER_STYLE")), style);

        platform::Yarv& irc = *p.mainFrame().Yarv1;
        QSignalSpy welcomed(&irc, &platform::Yarv::Welcome);
        // Waits up to five seconds for the welcome. Its first argument must be this server's name,
        // which shows the connection reached the ngircd on the profile's port.
        QVERIFY(welcomed.wait(5000));
        QCOMPARE(welcomed.constFirst().constFirst().toString(), server.name());
        QCOMPARE(irc.CurrentNick(), QStringLiteral("walker"));

        ExecCommand(p, QStringLiteral("exit"));
        // QTRY polls, with the event loop running, for up to fifteen seconds until the exit has
        // called endProgram exactly once.
        QTRY_COMPARE_WITH_TIMEOUT(ends, 1, 15000);
    }
    const QByteArray saved = folder.read(QStringLiteral("settings.ini"));
    QCOMPARE(savedValue(saved, QStringLiteral("SERVER_URL")), server.host());
    QCOMPARE(savedValue(saved, QStringLiteral("SERVER_PORT")), port);
    QCOMPARE(savedValue(saved, QStringLiteral("SERVER_STYLE")), style);
    QCOMPARE(answers.requests().size(), 0);
}

PARLONE_TEST_MAIN(TestStartupNgircd)
#include "tst_startup_ngircd.moc"
