// The program started with a settings value of 10 MB: once it has shown its
// frame and written the value into the server window, it goes quiet, having
// used about the processor time of a start with a usual value.

#include "tests/support/TempProgramFolder.h"
#include "tests/support/TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

#include <optional>
#include <unistd.h>

namespace {

// Seconds of processor time a running process has used, from /proc.
std::optional<double> cpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which is in parentheses: utime
    // and stime are the 12th and 13th of them.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) /
           double(sysconf(_SC_CLK_TCK));
}

} // namespace

class TestLongSetting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aLongServerUrlCostsAboutAUsualStart();

private:
    // The processor time of a start with this server address, read once the
    // process has used none for a second; nothing when it never did within
    // a minute.
    std::optional<double> quietStart(const QByteArray& url);

    QTcpServer m_listener;
};

std::optional<double> TestLongSetting::quietStart(const QByteArray& url) {
    TempProgramFolder folder;
    QByteArray settings =
        "\"PROMPT_SWIZ\",\"0\"\r\n\"USE_INSTANTCONNECT\",\"1\"\r\n\"SERVER_URL\",\"" + url +
        "\"\r\n\"SERVER_PORT\",\"" + QByteArray::number(m_listener.serverPort()) + "\"\r\n";
    for (const char* key : {"PROFILE_NICKNAME", "PROFILE_ALTERNATE", "PROFILE_USERNAME",
                            "PROFILE_EMAIL", "PROFILE_REALNAME"})
        settings += QByteArray("\"") + key + "\",\"tester\"\r\n";
    folder.write(QStringLiteral("settings.ini"), settings);

    QProcess parlone;
    parlone.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    parlone.setStandardOutputFile(QProcess::nullDevice());
    parlone.start(QCoreApplication::applicationDirPath() + QStringLiteral("/parlone"),
                  {QStringLiteral("--program-folder"), folder.path()});
    if (!parlone.waitForStarted(30000))
        return std::nullopt;
    std::optional<double> quiet;
    std::optional<double> last;
    QElapsedTimer since;
    QElapsedTimer running;
    running.start();
    while (!quiet && running.elapsed() < 60000 && parlone.state() == QProcess::Running) {
        QThread::msleep(100);
        const std::optional<double> now = cpuSeconds(parlone.processId());
        if (!now)
            break;
        if (!last || *now > *last) {
            last = now;
            since.start();
        } else if (since.elapsed() >= 1000) {
            quiet = now;
        }
    }
    parlone.kill();
    parlone.waitForFinished(30000);
    return quiet;
}

void TestLongSetting::aLongServerUrlCostsAboutAUsualStart() {
    // The address answers: the usual start connects and waits.
    QVERIFY(m_listener.listen(QHostAddress::LocalHost));
    const std::optional<double> usual = quietStart("127.0.0.1");
    QVERIFY(usual);
    const std::optional<double> damaged = quietStart(QByteArray(10 * 1024 * 1024, 'a'));
    QVERIFY2(damaged, "the start with a 10 MB address did not go quiet within a minute");
    // A second or so in a release build; this build checks every memory
    // access of the program's own code, and the machine may be busy.
    QVERIFY2(*damaged - *usual < 6.0,
             qPrintable(QStringLiteral("%1 s against %2 s").arg(*damaged).arg(*usual)));
}

PARLONE_TEST_MAIN(TestLongSetting)
#include "tst_longsetting.moc"
