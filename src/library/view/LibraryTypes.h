#pragma once

#include "library/model/LibraryListModels.h"
#include "library/model/LibraryModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The Library model's types as QML sees them, so views declare
// `property LibraryModel library` and qmllint and qmlcachegen check every read.
namespace library::qml {

struct LibraryModelType {
    Q_GADGET
    QML_FOREIGN(library::LibraryModel)
    QML_NAMED_ELEMENT(LibraryModel)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct LibRowListModelType {
    Q_GADGET
    QML_FOREIGN(library::LibRowListModel)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct LibRootListModelType {
    Q_GADGET
    QML_FOREIGN(library::LibRootListModel)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

} // namespace library::qml
