#include "lanes/model/LogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lanes {

void appendLogLine(const QString& path, const QString& line) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Append only: a failed open never truncates or replaces what is there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        return;
    }
    file.write((line + u'\n').toUtf8());
}

QString logTimeNow() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

} // namespace lanes
