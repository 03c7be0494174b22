// A line far longer than any line of the view, as a damaged settings value
// can make one: it is shown whole, wrapped, for work in proportion to its
// length.

#include "console/AddColorText.h"
#include "console/absRichEdit.h"
#include "core/Program.h"
#include "platform/richedit/RichTextBox.h"
#include "platform/richedit/WrapLayout.h"
#include "tests/console/ShownConsole.h"
#include "tests/support/TempProgramFolder.h"
#include "tests/support/TestMain.h"

#include <ctime>
#include <utility>

using platform::WrapLayout;

namespace {

const QString kPrefix = QStringLiteral("Connecting to server: ");

// Seconds of processor time this process has used.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A run of `length` characters with no place to break a line in it.
QString run(int length) {
    QString text(length, QLatin1Char('a'));
    for (int i = 0; i < length; i += 10)
        text[i] = QLatin1Char('0' + i / 10 % 10);
    return text;
}

// Words to the same length.
QString words(int length) {
    QString text;
    while (text.size() < length)
        text += QStringLiteral("word ");
    text.truncate(length);
    return text;
}

} // namespace

class TestLongLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void aLongRunCostsAsMuchAsWords_data();
    void aLongRunCostsAsMuchAsWords();
    void aLongRunIsShownWholeOnFullLines();
    void wordsWrapAtWordsUnlessARunIsLonger_data();
    void wordsWrapAtWordsUnlessARunIsLonger();

private:
    absRichEdit& console() { return *m_console; }
    // Writes as the windows do: the caret at the end before and after.
    void hostWrite(const QString& text);

    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<Program> m_program;
    std::unique_ptr<absRichEdit> m_console;
};

void TestLongLines::init() {
    m_folder = std::make_unique<TempProgramFolder>();
    m_program = std::make_unique<Program>(m_folder->path());
    m_console = std::make_unique<absRichEdit>(*m_program);
}

void TestLongLines::cleanup() {
    m_console.reset();
    m_program.reset();
    m_folder.reset();
}

void TestLongLines::hostWrite(const QString& text) {
    console().setSelStart(console().FileSize());
    AddColorText(console(), text);
    console().setSelStart(console().FileSize());
}

// Every way the paragraph comes to be laid out: shown after a write, counted
// in a console not shown, laid out again when it grows in place, and counted
// from the top after a zoom has undone every layout. A run
// with no place to break costs about what the same length of words costs
// (word wrapping alone costs the run's length squared: seconds here).
void TestLongLines::aLongRunCostsAsMuchAsWords_data() {
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("grownInPlace");
    QTest::addColumn<bool>("zoomed");
    QTest::newRow("shown") << true << false << false;
    QTest::newRow("counted, not shown") << false << false << false;
    QTest::newRow("grown in place") << true << true << false;
    QTest::newRow("zoomed, not shown") << false << false << true;
}

void TestLongLines::aLongRunCostsAsMuchAsWords() {
    QFETCH(bool, shown);
    QFETCH(bool, grownInPlace);
    QFETCH(bool, zoomed);
    constexpr int length = 200000;
    if (shown)
        ShowSized(console(), 300, 5);
    // The seconds it took to show `text` after the prefix, and the lines.
    const auto cost = [&](const QString& text) -> std::pair<double, qint32> {
        console().rtfText->setZoom(0, 0);
        console().setText(QString());
        QCoreApplication::processEvents();
        const double before = cpuSeconds();
        if (grownInPlace) {
            hostWrite(QStringLiteral("\r\n") + kPrefix + text.left(length / 2));
            console().rtfText->closeEditBatch();
            hostWrite(text.mid(length / 2));
        } else {
            hostWrite(QStringLiteral("\r\n") + kPrefix + text);
        }
        QCoreApplication::processEvents();
        if (zoomed) {
            // Lines below take the view off it; then the zoom undoes every
            // layout, and counting lays it out from the top.
            for (int n = 0; n < 50; ++n)
                hostWrite(QStringLiteral("\r\nline %1").arg(n));
            console().rtfText->lineCount();
            console().rtfText->setZoom(3, 2);
        }
        const qint32 lines = console().GetTotalLines();
        return {cpuSeconds() - before, lines};
    };
    const auto [wordsSeconds, wordsLines] = cost(words(length));
    const auto [runSeconds, runLines] = cost(run(length));
    // Wrapped, both: many lines of a few dozen characters.
    QVERIFY2(wordsLines > length / 200 && runLines > length / 200,
             qPrintable(QStringLiteral("%1, %2 lines").arg(wordsLines).arg(runLines)));
    QVERIFY2(runSeconds < 5 * wordsSeconds + 0.5,
             qPrintable(QStringLiteral("run %1 s, words %2 s").arg(runSeconds).arg(wordsSeconds)));
}

// Broken anywhere, the run keeps every character, in order, on lines that
// each hold some of it.
void TestLongLines::aLongRunIsShownWholeOnFullLines() {
    ShowSized(console(), 300, 5);
    const QString text = run(50000);
    console().setText(text);
    platform::RichTextBox& box = *console().rtfText;
    const qint32 lines = box.lineCount();
    QVERIFY2(lines > 50000 / 200, qPrintable(QString::number(lines)));
    QString shown;
    qint32 previous = 0;
    for (qint32 line = 1; line <= lines; ++line) {
        const qint32 start = line < lines ? box.lineIndex(line) : box.TextLength();
        QVERIFY2(start > previous, qPrintable(QStringLiteral("line %1").arg(line)));
        QCOMPARE(box.lineLength(previous), start - previous);
        shown += box.Text().mid(previous, start - previous);
        previous = start;
    }
    QCOMPARE(shown, text);
    QCOMPARE(console().Text(), text);
}

// What follows "Connecting to server: " starts the second line where word
// wrapping puts it: after a space, unless it is a run longer than LongRun,
// which is broken anywhere from the first line on.
void TestLongLines::wordsWrapAtWordsUnlessARunIsLonger_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<bool>("secondLineAfterASpace");
    QTest::newRow("words") << words(3 * WrapLayout::LongRun) << true;
    QTest::newRow("a run of LongRun") << run(WrapLayout::LongRun) << true;
    QTest::newRow("a longer run") << run(WrapLayout::LongRun + 1) << false;
    QTest::newRow("a longer run, then words")
        << run(WrapLayout::LongRun + 1) + QLatin1Char(' ') + words(1000) << false;
}

void TestLongLines::wordsWrapAtWordsUnlessARunIsLonger() {
    QFETCH(QString, tail);
    QFETCH(bool, secondLineAfterASpace);
    ShowSized(console(), 300, 5);
    const QString text = kPrefix + tail;
    console().setText(text);
    const qint32 second = console().rtfText->lineIndex(1);
    QVERIFY(second > 0);
    QCOMPARE(text.at(second - 1) == QLatin1Char(' '), secondLineAfterASpace);
    // A paragraph below it is laid out by the rule of its own.
    console().setText(run(WrapLayout::LongRun + 1) + QStringLiteral("\r\n") + text);
    const qint32 first = console().rtfText->lineFromChar(WrapLayout::LongRun + 3);
    const qint32 start = console().rtfText->lineIndex(first + 1) - (WrapLayout::LongRun + 3);
    QCOMPARE(text.at(start - 1) == QLatin1Char(' '), secondLineAfterASpace);
}

PARLONE_TEST_MAIN(TestLongLines)
#include "tst_longlines.moc"
