/*
 * Registers the summon model classes with QML without putting any QML macros in the model headers.
 * Each empty struct stands in for one class: it names the class as foreign, gives it its QML name
 * and forbids creating it from QML. The structs have no data or behaviour, and their registration
 * is all they are for. The model headers are included in full because registration needs the
 * complete types.
 */
#pragma once

#include "summon/model/DraftShaping.h"
#include "summon/model/SeedRequests.h"
#include "summon/model/SpeechInput.h"
#include "summon/model/SummonArc.h"
#include "summon/model/SummonConversation.h"
#include "summon/model/SummonDraft.h"
#include "summon/model/SummonLanding.h"
#include "summon/model/SummonModel.h"
#include "summon/model/SummonSeed.h"
#include "summon/model/WordsReading.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Summon's model types as QML sees them, so views declare
// `property SummonModel summon` and qmllint and qmlcachegen check every read.
namespace summon::qml {

// QML can use the name as a property type and reach the class's enums through it, but an attempt
// to create one in QML fails with the message given. The structs below follow the same pattern, so
// another model class needs its own struct here and its header included above.
struct SummonModelType {
    Q_GADGET
    QML_FOREIGN(summon::SummonModel)
    QML_NAMED_ELEMENT(SummonModel)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct SummonDraftType {
    Q_GADGET
    QML_FOREIGN(summon::SummonDraft)
    QML_NAMED_ELEMENT(SummonDraft)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct SummonArcType {
    Q_GADGET
    QML_FOREIGN(summon::SummonArc)
    QML_NAMED_ELEMENT(SummonArc)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct SummonSeedType {
    Q_GADGET
    QML_FOREIGN(summon::SummonSeed)
    QML_NAMED_ELEMENT(SummonSeed)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct SummonConversationType {
    Q_GADGET
    QML_FOREIGN(summon::SummonConversation)
    QML_NAMED_ELEMENT(SummonConversation)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct SpeechInputType {
    Q_GADGET
    QML_FOREIGN(summon::SpeechInput)
    QML_NAMED_ELEMENT(SpeechInput)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct DraftShapingType {
    Q_GADGET
    QML_FOREIGN(summon::DraftShaping)
    QML_NAMED_ELEMENT(DraftShaping)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct WordsReadingType {
    Q_GADGET
    QML_FOREIGN(summon::WordsReading)
    QML_NAMED_ELEMENT(WordsReading)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct SummonLandingType {
    Q_GADGET
    QML_FOREIGN(summon::SummonLanding)
    QML_NAMED_ELEMENT(SummonLanding)
    QML_UNCREATABLE("made by the application, handed to views")
};

struct SeedRequestsType {
    Q_GADGET
    QML_FOREIGN(summon::SeedRequests)
    QML_NAMED_ELEMENT(SeedRequests)
    QML_UNCREATABLE("made by the application, handed to views")
};

} // namespace summon::qml
