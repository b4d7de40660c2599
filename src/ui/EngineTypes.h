#pragma once

#include "engine/model/EngineClient.h"
#include "engine/model/EnginePhase.h"
#include "engine/model/EngineStatus.h"
#include "engine/model/ExportUI.h"
#include "engine/model/KeyOption.h"
#include "engine/model/LaneModel.h"
#include "engine/model/PlayFeedback.h"
#include "engine/model/RowListModel.h"
#include "engine/model/SongMapModel.h"
#include "engine/model/Toast.h"
#include "engine/model/ToastModel.h"

#include <QObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

// The engine client's types as QML sees them, so views declare
// `property EngineClient client` and every read of it is checked by qmllint
// and compiled by qmlcachegen. Every view module depends on Velmorin.UI, so
// they are declared once, here. Views never make them: the application hands
// the one client down. The key options' and lanes' list models are final
// and default-constructible, which QML_FOREIGN cannot declare: they stay
// plain models.
namespace ui::qml {

struct EngineClientType {
    Q_GADGET
    QML_FOREIGN(engine::EngineClient)
    QML_NAMED_ELEMENT(EngineClient)
    QML_UNCREATABLE("the application's one client is handed to views")
};

struct PlayFeedbackType {
    Q_GADGET
    QML_FOREIGN(engine::PlayFeedback)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct RowListModelType {
    Q_GADGET
    QML_FOREIGN(engine::RowListModel)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct ToastModelType {
    Q_GADGET
    QML_FOREIGN(engine::ToastModel)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct EnginePhaseType {
    Q_GADGET
    QML_FOREIGN(engine::EnginePhase)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct EngineStatusType {
    Q_GADGET
    QML_FOREIGN(engine::EngineStatus)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct ExportUIType {
    Q_GADGET
    QML_FOREIGN(engine::ExportUI)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct KeyOptionType {
    Q_GADGET
    QML_FOREIGN(engine::KeyOption)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct LaneModelType {
    Q_GADGET
    QML_FOREIGN(engine::LaneModel)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct SongMapModelType {
    Q_GADGET
    QML_FOREIGN(engine::SongMapModel)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

struct ToastType {
    Q_GADGET
    QML_FOREIGN(engine::Toast)
    QML_ANONYMOUS
    QML_UNCREATABLE("read through its owner")
};

} // namespace ui::qml
