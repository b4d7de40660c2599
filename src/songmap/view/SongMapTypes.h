#pragma once

#include "songmap/model/ListeningBack.h"
#include "songmap/model/MapDrafts.h"
#include "songmap/model/Review.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The song map's model types as QML sees them, so views declare
// `property Review review` and qmllint and qmlcachegen check every read.
namespace songmap::qml {

struct ReviewType {
    Q_GADGET
    QML_FOREIGN(songmap::Review)
    QML_NAMED_ELEMENT(Review)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct MapDraftsType {
    Q_GADGET
    QML_FOREIGN(songmap::MapDrafts)
    QML_NAMED_ELEMENT(MapDrafts)
    QML_UNCREATABLE("made by the application, handed to views")
};

// The parts of listening back, reached as `review.branchCard`, `review.hintPill`
// and `review.sections`.
struct BranchCardType {
    Q_GADGET
    QML_FOREIGN(songmap::BranchCard)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct HintPillType {
    Q_GADGET
    QML_FOREIGN(songmap::HintPill)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct SectionMovesType {
    Q_GADGET
    QML_FOREIGN(songmap::SectionMoves)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct ListeningBackType {
    Q_GADGET
    QML_FOREIGN(songmap::ListeningBack)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

// What listening back is doing, read as `review.review` (the footer's
// status reads whether it is active).
struct ReviewUIType {
    Q_GADGET
    QML_FOREIGN(songmap::ReviewUI)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

} // namespace songmap::qml
