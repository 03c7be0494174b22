// Names from the network or the keyboard turned into files the program
// writes: they stay in their folder, never become hidden, "." or "..", never
// land on the program's own files and, when asked, never replace a file.

#include "core/SafeFileName.h"
#include "tests/support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

// Counts the bytes of the UTF-8 encoding, not the characters, because the length limit the tests
// check is in bytes: 200 copies of U+00E9 are 200 characters but 400 bytes.
qsizetype utf8Bytes(const QString& name) {
    return name.toUtf8().size();
}

} // namespace

// Each slot makes its own TempProgramFolder, so no case sees files left by another, and every
// expected result is a path inside that folder.
class TestSafeFileName : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mapsIntoFolder_data();
    void mapsIntoFolder();
    void refusesOnlyEmptyNames_data();
    void refusesOnlyEmptyNames();
    void cutsLongNames_data();
    void cutsLongNames();
    void newNameForExistingFile_data();
    void newNameForExistingFile();
    void reuseKeepsExistingFile();
    void ownFilesOfOtherFolders_data();
    void ownFilesOfOtherFolders();
    void writtenFileStaysInFolder();
};

// Each row pairs a raw name with the file name expected inside the folder. For example, "../x"
// becomes "_._x": the leading dot and the slash each become "_", and the dot between them stays.
void TestSafeFileName::mapsIntoFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");

    QTest::newRow("parent folder") << "../x"
                                   << "_._x";
    QTest::newRow("absolute path") << "/etc/passwd"
                                   << "_etc_passwd";
    QTest::newRow("backslash") << "a\\b"
                               << "a_b";
    QTest::newRow("hidden") << ".hidden"
                            << "_hidden";
    QTest::newRow("channel with slash") << "#a/b"
                                        << "#a_b";
    QTest::newRow("dot") << "."
                         << "_";
    QTest::newRow("dot dot") << ".."
                             << "_.";
    // The literal is split into pieces so that a hex escape cannot swallow the next letter;
    // written whole, "\x01b" would be read as the single escape 0x01b.
    QTest::newRow("control characters") << QStringLiteral("a\x01"
                                                          "b\x7f"
                                                          "c\nd")
                                        << "a_b_c_d";
    QTest::newRow("C1 control") << "a\u0085b"
                                << "a_b";
    // U+202E, the right-to-left override, would reverse how the rest of the name is displayed. It
    // becomes "_" like any other format control, so the real ".exe" ending stays visible.
    QTest::newRow("disguised extension") << "photo\u202egpj.exe"
                                         << "photo_gpj.exe";
    QTest::newRow("isolate") << "a\u2066b"
                             << "a_b";
    QTest::newRow("zero-width space") << "a\u200bb"
                                      << "a_b";
    QTest::newRow("invisible operators") << "a\u2060\u2064b"
                                         << "a__b";
    QTest::newRow("byte order mark") << "a\ufeffb"
                                     << "a_b";
    QTest::newRow("soft hyphen") << "a\u00adb"
                                 << "a_b";
    QTest::newRow("deprecated format controls") << "a\u206a\u206b\u206c\u206d\u206e\u206fb"
                                                << "a______b";
    QTest::newRow("interlinear annotation") << "a\ufff9\ufffa\ufffbb"
                                            << "a___b";
    QTest::newRow("Arabic number sign") << "a\u0600b"
                                        << "a_b";
    // Outside the basic plane: one "_" for each character, not each half.
    QTest::newRow("tag characters") << "report\U000E0001\U000E0041\U000E007F.pdf"
                                    << "report___.pdf";
    QTest::newRow("musical format characters") << "a\U0001D173b"
                                               << "a_b";
    QTest::newRow("line and paragraph separators") << "a\u2028b\u2029c"
                                                   << "a_b_c";
    // The zero-width non-joiner and joiner are kept, while the other invisible characters above
    // are replaced. These two rows pin that exception.
    QTest::newRow("non-joiner kept") << "\u0645\u06cc\u200c\u062e\u0648\u0627\u0645.txt"
                                     << "\u0645\u06cc\u200c\u062e\u0648\u0627\u0645.txt";
    QTest::newRow("joiner kept") << "\U0001F469\u200d\U0001F4BB.png"
                                 << "\U0001F469\u200d\U0001F4BB.png";
    // A high surrogate with no low half after it is not a whole character, and it becomes one "_".
    QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xD800) + u'b' << "a_b";
    QTest::newRow("surrogate pair kept") << "x\U0001F600.txt"
                                         << "x\U0001F600.txt";
    // Blanks at both ends are trimmed away, not replaced with "_".
    QTest::newRow("blanks around") << "  song.mp3  "
                                   << "song.mp3";
    QTest::newRow("dots inside kept") << "a.b.tar.gz"
                                      << "a.b.tar.gz";
    // Names of the program's own files get a leading "_", and case is ignored when they are
    // matched. For .win, .APP and library names, the expected result also turns the dots into "_",
    // while the .ini names keep theirs.
    QTest::newRow("settings file") << "settings.ini"
                                   << "_settings.ini";
    QTest::newRow("settings file, other case") << "Settings.INI"
                                               << "_Settings.INI";
    QTest::newRow("popups file") << "popups.ini"
                                 << "_popups.ini";
    QTest::newRow("servers file") << "servers.ini"
                                  << "_servers.ini";
    QTest::newRow("main window state") << "main.win"
                                       << "_main_win";
    QTest::newRow("any window state") << "bob.win"
                                      << "_bob_win";
    QTest::newRow("profile") << "home.APP"
                             << "_home_APP";
    QTest::newRow("library") << "libplatform.so"
                             << "_libplatform_so";
    QTest::newRow("versioned library") << "libplatform.so.1"
                                       << "_libplatform_so_1";
    QTest::newRow("executable") << "parlone"
                                << "_parlone";
    QTest::newRow("logs folder") << "LOGS"
                                 << "_LOGS";
    QTest::newRow("cmd folder") << "cmd"
                                << "_cmd";
    // Only whole names are reserved. A name that merely starts with a reserved one is kept as it
    // is.
    QTest::newRow("near miss kept") << "settings.ini.txt"
                                    << "settings.ini.txt";
}

// The comparison checks the exact path and also checks that the file's parent is the folder
// itself. Together they show that no separator or dot segment in the name led anywhere else.
void TestSafeFileName::mapsIntoFolder() {
    QFETCH(QString, name);
    QFETCH(QString, file);

    TempProgramFolder folder;
    const QString path = SafeFileName(folder.path(), name, ProgramOwnFiles(), IfExists::NewName);
    QCOMPARE(path, folder.path() + u'/' + file);
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
}

// An empty return means the name was refused. Names that map to something, even "/" or a lone
// control character, are accepted as "_".
void TestSafeFileName::refusesOnlyEmptyNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("reserved");
    QTest::addColumn<bool>("refused");

    QTest::newRow("empty") << "" << ProgramOwnFiles() << true;
    QTest::newRow("blanks") << "   " << ProgramOwnFiles() << true;
    QTest::newRow("one control character") << "\x01" << ProgramOwnFiles() << false;
    QTest::newRow("slash") << "/" << ProgramOwnFiles() << false;
    // A list that reserves every name leaves nothing to write.
    QTest::newRow("everything reserved") << "x" << QStringList{"*"} << true;
}

void TestSafeFileName::refusesOnlyEmptyNames() {
    QFETCH(QString, name);
    QFETCH(QStringList, reserved);
    QFETCH(bool, refused);

    TempProgramFolder folder;
    QCOMPARE(SafeFileName(folder.path(), name, reserved, IfExists::NewName).isEmpty(), refused);
}

// Each row goes past 255 bytes: 300 + 4 bytes, 200 × 2 + 4 bytes, and 100 × 4 + 4 bytes. In the
// last row the 301-character extension cannot be kept whole, so its expected ending is empty,
// which endsWith always accepts.
void TestSafeFileName::cutsLongNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");

    QTest::newRow("ASCII") << QString(300, u'a') + QStringLiteral(".txt") << ".txt";
    QTest::newRow("two-byte characters")
        << QString(200, QChar(0xE9)) + QStringLiteral(".jpg") << ".jpg";
    QTest::newRow("four-byte characters")
        << QStringLiteral("\U0001F600").repeated(100) + QStringLiteral(".png") << ".png";
    QTest::newRow("long extension") << QStringLiteral("a.") + QString(300, u'b') << "";
}

void TestSafeFileName::cutsLongNames() {
    QFETCH(QString, name);
    QFETCH(QString, extension);

    TempProgramFolder folder;
    // Existing files force the longest numbered name.
    const QString first = SafeFileName(folder.path(), name, ProgramOwnFiles(), IfExists::NewName);
    const QString fileName = QFileInfo(first).fileName();
    QVERIFY(utf8Bytes(fileName) <= 255);
    QVERIFY(fileName.endsWith(extension));
    QVERIFY(QString::fromUtf8(fileName.toUtf8()) == fileName); // no surrogate cut in half

    QFile file(first);
    // NewOnly fails if the file is already there, so the open both proves the name was free and
    // makes it taken for the next call.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::NewOnly), qPrintable(file.errorString()));
    file.close();
    // With the first name now taken, a numbered name is needed. It must still fit in 255 bytes, so
    // the stem is cut further to make room for the number.
    const QString second = SafeFileName(folder.path(), name, ProgramOwnFiles(), IfExists::NewName);
    QVERIFY(second != first);
    QVERIFY(utf8Bytes(QFileInfo(second).fileName()) <= 255);
    QFile other(second);
    QVERIFY2(other.open(QIODevice::WriteOnly | QIODevice::NewOnly),
             qPrintable(other.errorString()));
}

// The number goes before the last dot, as in "a.tar.gz" becoming "a.tar_1.gz". Names already taken
// are matched without regard to case. Numbering applies to the name after mapping, so ".hidden"
// finds "_hidden" taken.
void TestSafeFileName::newNameForExistingFile_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");

    QTest::newRow("free") << QStringList{"other.jpg"} << "photo.jpg"
                          << "photo.jpg";
    QTest::newRow("taken") << QStringList{"photo.jpg"} << "photo.jpg"
                           << "photo_1.jpg";
    QTest::newRow("taken twice") << QStringList{"photo.jpg", "photo_1.jpg"} << "photo.jpg"
                                 << "photo_2.jpg";
    QTest::newRow("taken in other case") << QStringList{"PHOTO.JPG"} << "photo.jpg"
                                         << "photo_1.jpg";
    QTest::newRow("no extension") << QStringList{"README"} << "README"
                                  << "README_1";
    QTest::newRow("last dot") << QStringList{"a.tar.gz"} << "a.tar.gz"
                              << "a.tar_1.gz";
    QTest::newRow("mapped name taken") << QStringList{"_hidden"} << ".hidden"
                                       << "_hidden_1";
    QTest::newRow("reserved name taken") << QStringList{"_settings.ini"} << "settings.ini"
                                         << "_settings_1.ini";
}

void TestSafeFileName::newNameForExistingFile() {
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, file);

    TempProgramFolder folder;
    // Each existing file holds "old" so the loop below can show that picking a name changed none
    // of them.
    for (const QString& entry : existing)
        folder.write(entry, "old");
    const QString path = SafeFileName(folder.path(), name, ProgramOwnFiles(), IfExists::NewName);
    QCOMPARE(path, folder.file(file));
    for (const QString& entry : existing)
        QCOMPARE(folder.read(entry), QByteArray("old"));
}

void TestSafeFileName::reuseKeepsExistingFile() {
    TempProgramFolder folder;
    folder.write(QStringLiteral("chan.log"), "line\r\n");
    // With Reuse, an existing file that is not reserved in the log folder comes back under its own
    // name, so a log can keep growing in the same file.
    QCOMPARE(
        SafeFileName(folder.path(), QStringLiteral("chan.log"), LogFolderFiles(), IfExists::Reuse),
        folder.file(QStringLiteral("chan.log")));

    // A link that points nowhere is still a name in use for a received file.
    QVERIFY(QFile::link(folder.file(QStringLiteral("gone")), folder.file(QStringLiteral("x.txt"))));
    // The link x.txt points at a file that does not exist, yet NewName still moves on to "_1". It
    // treats the link itself as the name in use, not the file it points to.
    QCOMPARE(
        SafeFileName(folder.path(), QStringLiteral("x.txt"), ProgramOwnFiles(), IfExists::NewName),
        folder.file(QStringLiteral("x_1.txt")));
}

void TestSafeFileName::ownFilesOfOtherFolders_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("reserved");
    QTest::addColumn<QString>("file");

    // A channel "#server" logs to "server.log" beside the server window's log.
    QTest::newRow("server log") << "server.log" << LogFolderFiles() << "_server.log";
    QTest::newRow("server log, other case") << "SERVER.log" << LogFolderFiles() << "_SERVER.log";
    QTest::newRow("channel log") << "chan.log" << LogFolderFiles() << "chan.log";
    // A detached query keeps its own "<nick>.win", but never the frame's.
    QTest::newRow("nick window state") << "bob.win" << ProgramFixedFiles() << "bob.win";
    QTest::newRow("frame window state") << "main.win" << ProgramFixedFiles() << "_main.win";
    QTest::newRow("notify window state") << "Notify.win" << ProgramFixedFiles() << "_Notify.win";
    QTest::newRow("profile") << "home.app" << ProgramFixedFiles() << "home.app";
}

// The folder is empty and Reuse is used, so the result shows the mapping alone, with no numbering.
void TestSafeFileName::ownFilesOfOtherFolders() {
    QFETCH(QString, name);
    QFETCH(QStringList, reserved);
    QFETCH(QString, file);

    TempProgramFolder folder;
    QCOMPARE(SafeFileName(folder.path(), name, reserved, IfExists::Reuse), folder.file(file));
}

// Every open uses NewOnly and every file stays, so all four names must differ. The folder "get"
// ends up with exactly four files, hidden ones counted. The root holds nothing but "get", so no
// name reached the folder above.
void TestSafeFileName::writtenFileStaysInFolder() {
    TempProgramFolder root;
    QDir().mkpath(root.file(QStringLiteral("get")));
    const QString get = root.file(QStringLiteral("get"));
    for (const QString& name : {QStringLiteral("../settings.ini"), QStringLiteral("..\\x"),
                                QStringLiteral(".."), QStringLiteral("/tmp/evil")}) {
        const QString path = SafeFileName(get, name, ProgramOwnFiles(), IfExists::NewName);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::NewOnly), qPrintable(path));
        file.write("received");
    }
    QCOMPARE(QDir(get).entryList(QDir::Files | QDir::Hidden).size(), 4);
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("get")});
}

// Runs without an application object; these tests only work with strings and files.
QTEST_APPLESS_MAIN(TestSafeFileName)
#include "tst_safefilename.moc"
