#include "core/SafeFileName.h"

#include "core/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// Room under the file system's 255 bytes for a "_" in front and "_<n>".
constexpr qsizetype kMaxMappedBytes = 255 - 16;
// An extension longer than this is not kept when a name is cut.
constexpr qsizetype kMaxKeptExtensionBytes = 32;

// Characters that change how a name reads without showing themselves: every
// format character (bidirectional controls, which can disguise an extension
// or turn the text after the name around, and the zero-width, soft-hyphen,
// interlinear and tag characters, which draw as nothing), and the line and
// paragraph separators (which break a shown name into lines of its own). The
// zero-width non-joiner and joiner are not among them: Persian words and
// emoji sequences need them.
bool isHiddenControl(char32_t c) {
    if (c == 0x200C || c == 0x200D)
        return false;
    return c == 0x2028 || c == 0x2029 || QChar::category(c) == QChar::Other_Format;
}

qsizetype utf8Length(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                 QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

// The longest start of `text` within `maxBytes` of UTF-8, never splitting a
// surrogate pair.
QString cutToBytes(const QString& text, qsizetype maxBytes) {
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        const qsizetype step = pair ? 2 : 1;
        const qsizetype add = utf8Length(QStringView(text).mid(i, step));
        if (bytes + add > maxBytes)
            break;
        bytes += add;
        i += step;
    }
    return text.left(i);
}

// Splits at the last "." that is not the first character.
void splitExtension(const QString& name, QString* stem, QString* extension) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) {
        *stem = name;
        extension->clear();
    } else {
        *stem = name.left(dot);
        *extension = name.mid(dot);
    }
}

// Where `path` leads once links are followed: its deepest part that exists,
// resolved, and the rest after it. Links and "." or ".." lead to the same
// place as the path they stand for.
QString resolvedPath(const QString& path) {
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    for (;;) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty())
            return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + u'/' + rest);
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0)
            return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        rest = rest.isEmpty() ? existing.mid(slash + 1) : existing.mid(slash + 1) + u'/' + rest;
        existing.truncate(slash);
    }
}

class ReservedNames {
public:
    explicit ReservedNames(const QStringList& names) {
        for (const QString& name : names)
            m_patterns.append(
                QRegularExpression(QRegularExpression::wildcardToRegularExpression(name),
                                   QRegularExpression::CaseInsensitiveOption));
    }
    bool matches(const QString& name) const {
        for (const QRegularExpression& pattern : m_patterns)
            if (pattern.match(name).hasMatch())
                return true;
        return false;
    }

private:
    QList<QRegularExpression> m_patterns;
};

} // namespace

QStringList ProgramFixedFiles() {
    return {
        QStringLiteral("settings.ini"), QStringLiteral("popups.ini"), QStringLiteral("servers.ini"),
        QStringLiteral("main.win"),     QStringLiteral("server.win"), QStringLiteral("notify.win"),
        QStringLiteral("alias.win"),    QStringLiteral("popups.win"), QStringLiteral("help.exe"),
        QStringLiteral("parlone"),      QStringLiteral("*.so"),       QStringLiteral("*.so.*"),
        QStringLiteral("logs"),         QStringLiteral("cmd")};
}

QStringList ProgramOwnFiles() {
    return ProgramFixedFiles() << QStringLiteral("*.win") << QStringLiteral("*.app");
}

QStringList LogFolderFiles() {
    return {QStringLiteral("server.log")};
}

QStringList CmdFolderFiles() {
    return {QStringLiteral("startup.ini")};
}

QStringList ReceivedFileReserved(const QString& programFolder, const QString& folder) {
    const QString target = resolvedPath(folder);
    if (target == resolvedPath(programFolder))
        return ProgramOwnFiles();
    if (target == resolvedPath(FindPathNoCase(programFolder, QStringLiteral("cmd"))))
        return CmdFolderFiles();
    if (target == resolvedPath(FindPathNoCase(programFolder, QStringLiteral("logs"))))
        return LogFolderFiles();
    return {};
}

bool IsProgramOwnFile(const QString& programFolder, const QString& path) {
    const QFileInfo info(path);
    return ReservedNames(ReceivedFileReserved(programFolder, info.absolutePath()))
        .matches(info.fileName());
}

bool IsInScriptFolder(const QString& programFolder, const QString& folder) {
    // The folder scripts are run from, as the program finds them.
    const QString scripts = resolvedPath(FindPathNoCase(programFolder, QStringLiteral("cmd")));
    const QString target = resolvedPath(folder);
    return target == scripts || target.startsWith(scripts + u'/');
}

QString SafeFileNameComponent(const QString& name) {
    const QString trimmed = name.trimmed();
    QString mapped;
    mapped.reserve(trimmed.size());
    // By code point, so that characters outside the basic plane are judged
    // by their own category; a lone surrogate is no character at all.
    for (qsizetype i = 0; i < trimmed.size();) {
        const char16_t unit = trimmed[i].unicode();
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < trimmed.size() &&
                          trimmed[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(unit, trimmed[i + 1].unicode()) : unit;
        const qsizetype units = pair ? 2 : 1;
        if (QChar::isSurrogate(c) || c == u'/' || c == u'\\' ||
            QChar::category(c) == QChar::Other_Control || isHiddenControl(c))
            mapped += u'_';
        else
            mapped += QStringView(trimmed).sliced(i, units);
        i += units;
    }
    if (mapped.startsWith(u'.'))
        mapped[0] = u'_';

    if (utf8Length(mapped) > kMaxMappedBytes) {
        QString stem;
        QString extension;
        splitExtension(mapped, &stem, &extension);
        if (utf8Length(extension) > kMaxKeptExtensionBytes) {
            stem = mapped;
            extension.clear();
        }
        mapped = cutToBytes(stem, kMaxMappedBytes - utf8Length(extension)) + extension;
    }
    return mapped;
}

QString SafeFileName(const QString& folder, const QString& name, const QStringList& reservedNames,
                     IfExists ifExists) {
    QString candidate = SafeFileNameComponent(name);
    if (candidate.isEmpty())
        return QString();

    const ReservedNames reserved(reservedNames);
    if (reserved.matches(candidate)) {
        candidate.prepend(u'_');
        // A whole kind of file is reserved ("*.win"): the name loses its dots.
        if (reserved.matches(candidate))
            candidate.replace(u'.', u'_');
        if (reserved.matches(candidate))
            return QString();
    }

    if (ifExists == IfExists::NewName) {
        QSet<QString> taken;
        const QStringList entries =
            QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : entries)
            taken.insert(entry.toLower());
        if (taken.contains(candidate.toLower())) {
            QString stem;
            QString extension;
            splitExtension(candidate, &stem, &extension);
            // One of the first entries + 1 numbers is free; the reserved list
            // may rule out a few more.
            const qsizetype tries = entries.size() + 1 + 64;
            QString next;
            for (qsizetype n = 1; n <= tries && next.isEmpty(); ++n) {
                const QString numbered = stem + u'_' + QString::number(n) + extension;
                if (!taken.contains(numbered.toLower()) && !reserved.matches(numbered))
                    next = numbered;
            }
            if (next.isEmpty())
                return QString();
            candidate = next;
        }
    }

    if (folder.isEmpty())
        return candidate;
    return folder.endsWith(u'/') ? folder + candidate : folder + u'/' + candidate;
}
