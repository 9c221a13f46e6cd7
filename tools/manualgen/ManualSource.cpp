/*
 * Turns a manual's source text into header fields and a Markdown body. Reading a file only decodes
 * it as UTF-8 and hands it to the text parser, which first takes the optional header, then filters
 * comments out of the remaining lines. Any failure throws std::runtime_error, so a caller never
 * receives a half-parsed source.
 */
#include "ManualSource.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

} // namespace

const QString& ManualSource::PageBreakMarker() {
    static const QString marker = QStringLiteral("@@newpage@@");
    return marker;
}

ManualSource ManualSource::FromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return FromText(QString::fromUtf8(file.readAll()), path);
}

ManualSource ManualSource::FromText(const QString& text, const QString& origin) {
    ManualSource source;
    source.origin_ = origin;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Splitting at the line feed leaves the carriage return of CRLF files behind.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }

    qsizetype first = 0;
    // Only a "---" on the very first line opens a header; elsewhere it stays in the body.
    if (!lines.isEmpty() && lines.first().trimmed() == QLatin1String("---")) {
        qsizetype i = 1;
        for (; i < lines.size() && lines[i].trimmed() != QLatin1String("---"); ++i) {
            const QString line = lines[i].trimmed();
            if (line.isEmpty())
                continue;
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            // Rejects a missing colon (-1) and an empty key (0). Later colons belong to the value:
            // "title: A: B" gives "title" and "A: B".
            if (colon <= 0)
                Fail(QStringLiteral("%1:%2: expected \"key: value\" in the header").arg(origin).arg(i + 1));
            source.meta_.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        }
        if (i == lines.size())
            Fail(QStringLiteral("%1: the header is not closed with \"---\"").arg(origin));
        first = i + 1;
    }

    static const QRegularExpression single(QStringLiteral("^\\s*<!--(.*)-->\\s*$"));
    QStringList body;
    bool inComment = false;
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (inComment) {
            inComment = !line.contains(QLatin1String("-->"));
            continue;
        }
        // Must precede the check for an opening "<!--", which a one-line comment would also pass,
        // swallowing the lines after it.
        if (const QRegularExpressionMatch match = single.match(line); match.hasMatch()) {
            // The blank lines make the marker a Markdown paragraph of its own.
            if (match.captured(1).trimmed() == QLatin1String("newpage"))
                body << QString() << PageBreakMarker() << QString();
            continue;
        }
        if (line.trimmed().startsWith(QLatin1String("<!--"))) {
            inComment = true;
            continue;
        }
        body << line;
    }
    if (inComment)
        Fail(QStringLiteral("%1: a comment is not closed with \"-->\"").arg(origin));
    source.markdown_ = body.join(QLatin1Char('\n'));
    return source;
}

// A key with an empty value is returned as empty; only an absent key throws.
QString ManualSource::Meta(const QString& key) const {
    const auto it = meta_.constFind(key);
    if (it == meta_.constEnd())
        Fail(QStringLiteral("%1: the header has no \"%2\"").arg(origin_, key));
    return *it;
}
