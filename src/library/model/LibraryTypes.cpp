/*
 * Converts the editable fields to and from their text and holds the fixed role lists. The two
 * conversions must stay inverse to each other. Each list is built on its first call and then
 * handed out by reference, and keyRoles is cut from libraryRoles by position.
 */
#include "library/model/LibraryTypes.h"

namespace library {

QString libEditFieldText(LibEditField field) {
    return field == LibEditField::Bpm ? QStringLiteral("bpm") : QStringLiteral("key");
}

std::optional<LibEditField> libEditFieldFromText(const QString& text) {
    if (text == QLatin1String("key")) {
        return LibEditField::Key;
    }
    if (text == QLatin1String("bpm")) {
        return LibEditField::Bpm;
    }
    return std::nullopt;
}

const QStringList& libraryRoles() {
    static const QStringList roles{
        QStringLiteral("drums"),   QStringLiteral("kick"),        QStringLiteral("snare"),
        QStringLiteral("hat"),     QStringLiteral("perc"),        QStringLiteral("bass"),
        QStringLiteral("chords"),  QStringLiteral("pads"),        QStringLiteral("lead"),
        QStringLiteral("arp"),     QStringLiteral("vocal"),       QStringLiteral("fx"),
        QStringLiteral("oneshot"), QStringLiteral("multisample"), QStringLiteral("unknown")};
    return roles;
}

const QStringList& keyRoles() {
    // Takes "drums" to "fx". The three roles left out must stay last in libraryRoles, and a role
    // added before them needs a larger count here.
    static const QStringList roles = libraryRoles().mid(0, 12);
    return roles;
}

const QStringList& mainRoles() {
    static const QStringList roles{QStringLiteral("drums"),  QStringLiteral("bass"),
                                   QStringLiteral("chords"), QStringLiteral("pads"),
                                   QStringLiteral("lead"),   QStringLiteral("arp"),
                                   QStringLiteral("vocal"),  QStringLiteral("fx")};
    return roles;
}

} // namespace library
