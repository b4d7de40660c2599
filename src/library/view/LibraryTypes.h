#pragma once

#include "library/model/LibraryListModels.h"
#include "library/model/LibraryModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The Library model's types as QML sees them, so views declare
// `property LibraryModel library` and qmllint and qmlcachegen check every read,
// through the model's parts too (`library.panel.open`).
namespace library::qml {

struct LibraryModelType {
    Q_GADGET
    QML_FOREIGN(library::LibraryModel)
    QML_NAMED_ELEMENT(LibraryModel)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct PanelStateType {
    Q_GADGET
    QML_FOREIGN(library::PanelState)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through the library model")
};

struct LibraryRequestsType {
    Q_GADGET
    QML_FOREIGN(library::LibraryRequests)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through the library model")
};

struct FirstRunType {
    Q_GADGET
    QML_FOREIGN(library::FirstRun)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through the library model")
};

struct QualityScorerType {
    Q_GADGET
    QML_FOREIGN(library::QualityScorer)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through the library model")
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
