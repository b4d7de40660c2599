#pragma once

#include "songfiles/model/PreferencesModel.h"
#include "songfiles/model/SongFiles.h"
#include "songfiles/model/SongQuestions.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The song files' model types as QML sees them, so views declare
// `property SongFiles songFiles` and qmllint and qmlcachegen check every read.
namespace songfiles::qml {

struct SongFilesType {
    Q_GADGET
    QML_FOREIGN(songfiles::SongFiles)
    QML_NAMED_ELEMENT(SongFiles)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct PreferencesModelType {
    Q_GADGET
    QML_FOREIGN(songfiles::PreferencesModel)
    QML_NAMED_ELEMENT(PreferencesModel)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct SongQuestionsType {
    Q_GADGET
    QML_FOREIGN(songfiles::SongQuestions)
    QML_NAMED_ELEMENT(SongQuestions)
    QML_UNCREATABLE("made by the application, handed to views")
};

} // namespace songfiles::qml
