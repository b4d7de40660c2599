#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace ui {

// One face that registered: the name its file carries ("VMin-Medium") and
// what the font database calls it.
struct RegisteredFace {
    QString family;
    QString styleName;
    int weight = 400;

    bool operator==(const RegisteredFace&) const = default;
};

using FaceTable = QHash<QString, RegisteredFace>;

struct FontRegistration {
    FaceTable faces;
    QString folder; // the candidate folder the fonts came from; empty when none held any
};

// Registers, for this process only, every .ttf and .otf file (extension
// compared lower-cased) in the first candidate folder, searched with its
// subfolders, that holds at least one; later candidates are not looked at.
// A face is known by its file name without the extension.
FontRegistration registerFontsFrom(const QStringList& candidateFolders);

// The folders the application's fonts are looked for in: Fonts in the
// resources folder, then Resources/Fonts under the current directory.
QStringList fontFolders();

// Registers the application's fonts once per process and answers the faces
// that registered. Writes "Velmorin: type <preset>, <n> faces registered".
const FaceTable& registeredFaces();

} // namespace ui
