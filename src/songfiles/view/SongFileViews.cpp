/*
 * Gives the song dialogs their filter and file ending, and shortcuts in the platform's notation.
 */
#include "SongFileViews.h"

#include <QKeySequence>

namespace songfiles {

QStringList SongFileViews::songFilters() {
    return {QStringLiteral("Velmorin song (*.velmorin)")};
}

QString SongFileViews::saveFileName(const QString& name) {
    // A name that already has the ending is kept, so it isn't doubled.
    return name.endsWith(QStringLiteral(".velmorin")) ? name : name + QStringLiteral(".velmorin");
}

QString SongFileViews::shortcutText(const QString& sequence) {
    return QKeySequence(sequence, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

} // namespace songfiles
