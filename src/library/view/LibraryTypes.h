#pragma once

#include "library/model/LibraryModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The Library model's types as QML sees them, so views declare
// `property LibraryModel library` and qmllint and qmlcachegen check every read.
// The roots' and rows' list models (final and default-constructible, which
// QML_FOREIGN cannot declare) stay plain models.
namespace library::qml {

struct LibraryModelType {
    Q_GADGET
    QML_FOREIGN(library::LibraryModel)
    QML_NAMED_ELEMENT(LibraryModel)
    QML_UNCREATABLE("made by the application, handed to views")
};

} // namespace library::qml
