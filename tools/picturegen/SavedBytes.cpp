/*
 * Writes through QSaveFile, so the target changes only when commit succeeds.
 */
#include "SavedBytes.h"

#include <QSaveFile>

bool SaveBytes(const QByteArray& bytes, const QString& path) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
