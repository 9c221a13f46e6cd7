#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to `path` whole or not at all: a build stopped halfway leaves no cut picture behind.
bool SaveBytes(const QByteArray& bytes, const QString& path);
