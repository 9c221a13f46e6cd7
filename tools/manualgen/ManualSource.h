#pragma once

#include <QHash>
#include <QString>

// The manual's source file: a small "key: value" header between two "---" lines, then Markdown.
// HTML comments standing on their own lines are remarks for the people who edit the text (and markers
// for the tests) and never reach the reader; a one-line comment "newpage" starts a new page.
class ManualSource {
public:
    static ManualSource FromFile(const QString& path);
    static ManualSource FromText(const QString& text, const QString& origin);

    // Throws std::runtime_error when the header lacks the key, so a typo fails the build.
    QString Meta(const QString& key) const;
    const QString& Markdown() const { return markdown_; }

    // Stands alone as a paragraph where the source asked for a new page.
    static const QString& PageBreakMarker();

private:
    QString origin_;
    QHash<QString, QString> meta_;
    QString markdown_;
};
